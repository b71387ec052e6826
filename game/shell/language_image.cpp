#include "game/shell/language_image.h"

#include "engine/display/stage.h"

namespace cw {

std::string languageImage(eng::ImageSource* images, const std::string& stem, const std::string& language,
                          const std::string& plain) {
    if (images && !language.empty() && language != "en") {
        std::string own = stem + "_" + language + ".png";
        // Asked of the asset folders, so a missing variant is not reported; test doubles have no folders.
        const eng::AssetFiles* files = images->assetFiles();
        if (files ? files->assetFile(own).has_value() : images->contentSize(own).has_value()) return own;
    }
    return stem + plain + ".png";
}

}  // namespace cw
