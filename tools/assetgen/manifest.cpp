/*
 * Turns the manifest's JSON into Entry rows in file order and derives the name of a double-size
 * file. The kind is read before the sizes because isSound() decides which keys a row must have. An
 * unreadable file, bad JSON or a missing required key throws, so a caller gets the whole list or
 * none of it.
 */
#include "tools/assetgen/manifest.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace assetgen {

std::vector<Entry> loadManifest(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read manifest " + file);
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<Entry> out;
    for (const auto& j : doc.at("assets")) {
        Entry e;
        e.path = j.at("path").get<std::string>();
        e.kind = j.at("kind").get<std::string>();
        e.format = j.at("format").get<std::string>();
        if (!e.isSound()) {
            e.width = j.at("width").get<int>();
            e.height = j.at("height").get<int>();
            e.pixelW = e.width;
            e.pixelH = e.height;
            if (j.contains("pixels")) {
                e.pixelW = j["pixels"][0].get<int>();
                e.pixelH = j["pixels"][1].get<int>();
            }
            e.twin2x = j.value("twin2x", false);
            if (j.contains("frames")) {
                const auto& f = j["frames"];
                e.frameW = f.at("width").get<int>();
                e.frameH = f.at("height").get<int>();
                e.columns = f.at("columns").get<int>();
                e.rows = f.at("rows").get<int>();
                e.frameCount = f.at("count").get<int>();
            }
        } else {
            // A two-element array: shortest, then longest allowed length.
            e.minSeconds = j.at("seconds")[0].get<double>();
            e.maxSeconds = j.at("seconds")[1].get<double>();
            e.loop = j.value("loop", false);
        }
        out.push_back(std::move(e));
    }
    return out;
}

// The path must contain a dot, or the second substr throws std::out_of_range. The last dot counts,
// so dots in folder names do no harm as long as the file has an extension.
std::string twinPath(const std::string& path) {
    auto dot = path.rfind('.');
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

}  // namespace assetgen
