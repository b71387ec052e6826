/*
 * Builds a PlatformSettings from JSON and answers lookups on it. load reads the file under a size
 * cap, parses it and hands the object to fromJson, which starts from the struct's defaults and
 * overwrites them key by key, so one bad value costs only itself. A file that cannot be read or
 * parsed gives nullopt rather than defaults, which leaves that choice to the caller.
 */
#include "engine/platform/settings.h"

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/small_file.h"

namespace eng {
namespace {
std::string textOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}
}  // namespace

PlatformSettings PlatformSettings::fromJson(const nlohmann::json& j, const std::string& file) {
    PlatformSettings s;
    const JsonKeys top(file, j);
    const JsonKeys pages = top.object("pages");
    for (auto it = pages.json().begin(); it != pages.json().end(); ++it) {
        // Pages have no defaults: an entry dropped here is later answered by page() like an
        // unknown name.
        if (it.value().is_string()) s.pages[it.key()] = it.value().get<std::string>();
        else pages.report(it.key().c_str(), "is not a string; the page is left out");
    }
    const JsonKeys a = top.object("adNetwork");
    AdNetworkSettings& ad = s.adNetwork;
    for (auto [key, out] : {std::pair{"publisherID", &ad.publisherID}, {"securityToken", &ad.securityToken}}) {
        if (!a.has(key)) continue;
        // The account values are digits and letters; a bare number is taken as its digits.
        const nlohmann::json& v = a.json().at(key);
        if (v.is_string() || v.is_number_integer()) *out = textOf(v);
        else a.report(key, "is not a string; using none");
    }
    ad.online = a.boolean("online", ad.online);
    for (auto [key, out] : {std::pair{"initDelayMs", &ad.initDelayMs}, {"loadDelayMs", &ad.loadDelayMs},
                            {"videoMs", &ad.videoMs}}) {
        // The default goes in as the fallback and is overwritten only by a value of zero or more:
        // -5 for videoMs is reported and leaves 3000.
        const double v = a.number(key, *out);
        if (v < 0) a.report(key, "is negative; using the default");
        else *out = v;
    }
    s.parentalGate = top.boolean("parentalGate", s.parentalGate);
    return s;
}

std::optional<PlatformSettings> PlatformSettings::load(const std::string& path) {
    SmallFile f = readSmallFile(path, kMaxSettingsBytes);
    if (!f.ok()) {
        log::line("Platform settings " + std::string(f.status == SmallFile::Status::Missing ? "missing" : "unreadable") +
                  " (" + f.why + "): " + path);
        return std::nullopt;
    }
    std::string why;
    std::optional<nlohmann::json> j = parseJsonText(f.content, &why);
    // Valid JSON such as an array is refused too, because fromJson reads by key.
    if (!j || !j->is_object()) {
        log::line("Platform settings unreadable (" + (j ? std::string("not a JSON object") : why) + "): " + path);
        return std::nullopt;
    }
    return fromJson(*j, path);
}

// An unknown name gives an empty string, which Pages::hasPageScheme refuses.
std::string PlatformSettings::page(const std::string& name) const {
    auto it = pages.find(name);
    return it == pages.end() ? std::string() : it->second;
}

std::vector<std::string> PlatformSettings::allowedPages() const {
    std::vector<std::string> out;
    for (const auto& [name, url] : pages) out.push_back(url);
    return out;
}

}  // namespace eng
