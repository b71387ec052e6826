#include "engine/platform/settings.h"

#include <fstream>

#include "engine/core/log.h"

namespace eng {
namespace {
std::string textOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}
}  // namespace

PlatformSettings PlatformSettings::fromJson(const nlohmann::json& j) {
    PlatformSettings s;
    if (auto p = j.find("pages"); p != j.end() && p->is_object())
        for (auto it = p->begin(); it != p->end(); ++it)
            if (it.value().is_string()) s.pages[it.key()] = it.value().get<std::string>();
    if (auto a = j.find("adNetwork"); a != j.end() && a->is_object()) {
        AdNetworkSettings& ad = s.adNetwork;
        ad.publisherID = textOf(a->value("publisherID", nlohmann::json()));
        ad.securityToken = textOf(a->value("securityToken", nlohmann::json()));
        ad.online = a->value("online", ad.online);
        ad.initDelayMs = a->value("initDelayMs", ad.initDelayMs);
        ad.loadDelayMs = a->value("loadDelayMs", ad.loadDelayMs);
        ad.videoMs = a->value("videoMs", ad.videoMs);
    }
    return s;
}

std::optional<PlatformSettings> PlatformSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        log::line("Platform settings missing: " + path);
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log::line("Platform settings unreadable (not a JSON object): " + path);
        return std::nullopt;
    }
    return fromJson(j);
}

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
