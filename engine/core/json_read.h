#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Data files nest a handful of levels; anything deeper is broken or hostile (copies and comparisons of a
// JSON value recurse once per level).
inline constexpr int kMaxJsonDepth = 64;

// True when no array or object in the text nests deeper than maxDepth (strings are skipped).
bool jsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// The document, or nullopt with why set (not JSON, or nested too deeply). Never throws.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string* why,
                                            int maxDepth = kMaxJsonDepth);

// Typed reads of the keys of one object of a data file. A missing key gives the default silently; a key of
// the wrong type gives the default and one console line naming the file and the key. Never throws.
class JsonKeys {
  public:
    JsonKeys(std::string file, const nlohmann::json& object, std::string prefix = {});

    bool has(const char* key) const;
    bool boolean(const char* key, bool fallback) const;
    double number(const char* key, double fallback) const;  // finite numbers only
    std::string text(const char* key, const std::string& fallback = {}) const;
    // The keys of a nested object (empty keys when missing or not an object, reported if present).
    JsonKeys object(const char* key) const;
    // The array, or nullptr when missing or not an array (reported if present).
    const nlohmann::json* array(const char* key) const;

    const nlohmann::json& json() const { return *obj_; }
    bool valid() const { return obj_->is_object(); }
    // "file: key \"a.b\" ..." for callers' own checks.
    void report(const char* key, const std::string& problem) const;

  private:
    const nlohmann::json* find(const char* key) const;
    void wrongType(const char* key, const char* expected) const;

    std::string file_;
    const nlohmann::json* obj_;
    std::string prefix_;
};

}  // namespace eng
