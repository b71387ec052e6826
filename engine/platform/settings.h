#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The stand-in ad network: its account values and how it behaves (delays in content ms).
struct AdNetworkSettings {
    std::string publisherID;    // numeric
    std::string securityToken;  // 32 letters and digits; never written to the console or the trace
    bool online = true;         // offline: init and load never answer
    double initDelayMs = 500;   // init -> "init" event
    double loadDelayMs = 2000;  // load -> isLoaded true
    double videoMs = 3000;      // show -> "reward", then "closed"
};

// Settings of the platform layer, read from assets/settings/platform.json.
struct PlatformSettings {
    // Store and web pages the game may open, by the game's name for them ("gameurl", "siblinggame1", ...).
    std::map<std::string, std::string> pages;
    AdNetworkSettings adNetwork;
    // A grown-up holds a button before any page opens; off, pages open at the touch.
    bool parentalGate = true;

    // Settings files are small; a bigger one is not ours.
    static constexpr size_t kMaxSettingsBytes = 1 << 20;

    // Missing keys keep their defaults; a key of the wrong type keeps its default with one console line
    // naming `file` and the key.
    static PlatformSettings fromJson(const nlohmann::json& j, const std::string& file = "platform.json");
    // One console line and nullopt when the file is missing or broken.
    static std::optional<PlatformSettings> load(const std::string& path);

    std::string page(const std::string& name) const;
    std::vector<std::string> allowedPages() const;
};

}  // namespace eng
