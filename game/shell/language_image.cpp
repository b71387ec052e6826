#include "game/shell/language_image.h"

#include "engine/display/stage.h"

namespace cw {

std::string languageImage(eng::ImageSource* images, const std::string& stem, const std::string& language,
                          const std::string& plain) {
    if (images && !language.empty() && language != "en") {
        std::string own = stem + "_" + language + ".png";
        if (images->has(own)) return own;
    }
    return stem + plain + ".png";
}

}  // namespace cw
