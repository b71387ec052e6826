/*
 * Checks nesting depth on the raw text, parses it without exceptions, and reads typed values from
 * the resulting objects. Each typed read goes through one lookup, which tells a missing key from
 * one of the wrong type, so that only the latter is logged. Readers for nested objects carry the
 * file name and a growing key prefix for those messages.
 */
#include "engine/core/json_read.h"

#include <cmath>

#include "engine/core/log.h"

namespace eng {
namespace {
const nlohmann::json& emptyObject() {
    // Static, because readers keep a pointer to it.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
}  // namespace

// Counts brackets without matching their kinds; malformed text is left to the parser. With
// maxDepth 1, "[[1]]" fails at the second bracket, where depth becomes 2.
bool jsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string* why, int maxDepth) {
    if (!jsonDepthWithin(text, maxDepth)) {
        if (why) *why = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    // The last argument turns exceptions off; a failed parse comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (why) *why = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

// Keeps a pointer to the object, not a copy, so the document must outlive this reader. Anything
// but an object is replaced by the shared empty one, so lookups need no type check.
JsonKeys::JsonKeys(std::string file, const nlohmann::json& object, std::string prefix)
    : file_(std::move(file)), obj_(object.is_object() ? &object : &emptyObject()), prefix_(std::move(prefix)) {}

// A key holding JSON null counts as present, so typed reads report it as the wrong type.
const nlohmann::json* JsonKeys::find(const char* key) const {
    auto it = obj_->find(key);
    return it == obj_->end() ? nullptr : &*it;
}

void JsonKeys::report(const char* key, const std::string& problem) const {
    log::line(file_ + ": key \"" + prefix_ + key + "\" " + problem);
}

void JsonKeys::wrongType(const char* key, const char* expected) const {
    report(key, std::string("is not ") + expected + "; using the default");
}

bool JsonKeys::has(const char* key) const { return find(key) != nullptr; }

bool JsonKeys::boolean(const char* key, bool fallback) const {
    const nlohmann::json* v = find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    wrongType(key, "true or false");
    return fallback;
}

double JsonKeys::number(const char* key, double fallback) const {
    const nlohmann::json* v = find(key);
    if (!v) return fallback;
    if (v->is_number()) {
        const double d = v->get<double>();
        if (std::isfinite(d)) return d;
    }
    wrongType(key, "a finite number");
    return fallback;
}

std::string JsonKeys::text(const char* key, const std::string& fallback) const {
    const nlohmann::json* v = find(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    wrongType(key, "a string");
    return fallback;
}

// The prefix grows with each level: reading "b" from object("a") reports problems under "a.b".
JsonKeys JsonKeys::object(const char* key) const {
    const nlohmann::json* v = find(key);
    if (v && !v->is_object()) wrongType(key, "an object");
    return JsonKeys(file_, v && v->is_object() ? *v : emptyObject(), prefix_ + key + ".");
}

const nlohmann::json* JsonKeys::array(const char* key) const {
    const nlohmann::json* v = find(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    wrongType(key, "an array");
    return nullptr;
}

}  // namespace eng
