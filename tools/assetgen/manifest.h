#pragma once
#include <string>
#include <vector>

namespace assetgen {

// One row of manifest.json: a file the game loads, with the size it is drawn at.
struct Entry {
    std::string path;
    std::string kind;    // image, sheet, mask, sound, music
    std::string format;  // png, jpg, mp3, wav
    int width = 0;       // content units
    int height = 0;
    int pixelW = 0;      // pixel size of the base file (content size unless fixed by the row)
    int pixelH = 0;
    bool twin2x = false;  // an "@2x" file at twice the pixels sits next to it
    int frameW = 0, frameH = 0, columns = 0, rows = 0, frameCount = 0;  // sheets only
    double minSeconds = 0, maxSeconds = 0;                              // sounds only
    bool loop = false;

    bool isSound() const { return kind == "sound" || kind == "music"; }
};

std::vector<Entry> loadManifest(const std::string& file);

// "a/b.png" -> "a/b@2x.png"
std::string twinPath(const std::string& path);

}  // namespace assetgen
