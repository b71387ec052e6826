#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "engine/display/types.h"

namespace eng {

// Decodes a PNG or JPEG file into RGBA pixels; null (and the reason in *error) when it cannot.
std::shared_ptr<Pixels> decodeImageFile(const std::string& path, std::string* error = nullptr);

// Width and height of a PNG or JPEG file from its header, without decoding; nullopt for other files or
// a header that does not read.
std::optional<std::pair<int, int>> imageFileSize(const std::string& path);

// Writes pixels as a PNG file; false (and the reason in *error) on failure.
bool writePng(const Pixels& px, const std::string& path, std::string* error = nullptr);

// A solid magenta box: what a missing image shows, so the fault is seen and nothing crashes.
std::shared_ptr<Pixels> magentaStandIn(int width = 8, int height = 8);

}  // namespace eng
