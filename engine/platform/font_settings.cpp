/*
 * Looks up a face name in a JSON settings file and returns the first of its listed paths that
 * exists on disk. Reading the file and interpreting its text are separate steps, so text from
 * elsewhere can enter at the second one.
 */
#include "engine/platform/font_settings.h"

#include <filesystem>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/small_file.h"

namespace eng {
namespace {
constexpr size_t kMaxFontSettingsBytes = 1 << 20;

bool isFontFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::path(path).is_absolute() && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::string fontFaceFile(const std::string& settingsPath, const std::string& face) {
    SmallFile f = readSmallFile(settingsPath, kMaxFontSettingsBytes);
    if (!f.ok()) {
        // Only an unusable file is logged; any other failed status quietly gives an empty result.
        if (f.status == SmallFile::Status::Unusable)
            log::line("Font settings unreadable (" + f.why + "): " + settingsPath);
        return {};
    }
    return fontFaceFromText(f.content, settingsPath, face);
}

std::string fontFaceFromText(const std::string& text, const std::string& file, const std::string& face) {
    std::string why;
    std::optional<nlohmann::json> doc = parseJsonText(text, &why);
    if (!doc || !doc->is_object()) {
        log::line("Font settings unreadable (" + (doc ? std::string("not a JSON object") : why) + "): " + file);
        return {};
    }
    const JsonKeys faceKeys = JsonKeys(file, *doc).object("fonts").object(face.c_str());
    // Order is priority: "fallback" is tried when "file" is empty, relative or not an existing
    // regular file.
    for (const char* key : {"file", "fallback"}) {
        const std::string file = faceKeys.text(key);
        if (!file.empty() && isFontFile(file)) return file;
    }
    return {};
}

}  // namespace eng
