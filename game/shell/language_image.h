#pragma once
#include <string>

namespace eng {
class ImageSource;
}

namespace cw {

// A word-carrying image in the child's language: stem + "_" + language + ".png" where the assets have that file,
// else the plain one, stem + plain + ".png" ("moveoutbutton" + "_en"). English always reads the plain file.
std::string languageImage(eng::ImageSource* images, const std::string& stem, const std::string& language,
                          const std::string& plain = "");

}  // namespace cw
