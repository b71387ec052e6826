#pragma once
#include <string>
#include <vector>

#include "engine/display/types.h"

namespace eng {

// Decodes a definition's `textureImageData`: base64 of gzip- or zlib-compressed image bytes (plain image
// bytes are taken too). Null, with the reason in *why, when any stage fails.
PixelsPtr decodeEmbeddedImage(const std::string& base64, std::string* why = nullptr);

// The stages on their own, for tests and tools. Both return false on malformed input.
bool decodeBase64(const std::string& in, std::vector<unsigned char>& out);
bool inflateGzipOrZlib(const std::vector<unsigned char>& in, std::vector<unsigned char>& out);

}  // namespace eng
