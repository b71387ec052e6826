#pragma once
#include <string>
#include <vector>

namespace assetgen {

// The languages the word-carrying images are drawn in besides English and German, as their file-name tags.
const std::vector<std::string>& imageLanguages();

// The language tag of an image file: "rate_ja.png" -> "ja", "rate_de.png" -> "de", "rate.png" -> "en".
std::string languageOfPath(const std::string& path);

// An English word of the images in the given language (English itself where the table has none).
std::string say(const std::string& language, const std::string& english);

// Whether the language reads from the right (Arabic): pictures that tell a story in steps run that way.
bool rightToLeft(const std::string& language);

// The font family whose letters cover the language's script.
const char* textFace(const std::string& language);

}  // namespace assetgen
