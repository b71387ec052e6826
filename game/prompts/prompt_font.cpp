#include "game/prompts/prompt_font.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/media/media.h"
#include "engine/platform/fonts.h"
#include "game/shell/game.h"

namespace cw {
namespace {

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string arciformFace(const Game& game) {
    auto* media = dynamic_cast<const eng::Media*>(game.engine.stage.images());
    if (!media) return {};
    auto path = media->paths().find("settings/fonts.json");
    if (!path) return {};
    std::ifstream in(*path);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return {};
    auto face = doc.value("/fonts/Arciform"_json_pointer, nlohmann::json::object());
    if (!face.is_object()) return {};
    for (const char* key : {"file", "fallback"}) {
        const std::string file = face.value(key, std::string());
        if (isFile(file)) return file;
    }
    return {};
}

std::string promptFont(const std::string& arciform, const std::string& text) {
    if (!arciform.empty() && eng::scriptOf(text) == eng::Script::Latin) return arciform;
    return eng::fontFileFor(text, true);
}

}  // namespace cw
