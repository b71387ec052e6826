#pragma once
#include <string>

namespace assetgen {

// The sizes of the desktop's icon theme folders the program's icon is drawn at.
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// The program's icon, the first car under a bubble on its sky card, into
// outDir/hicolor/NxN/apps/carwash.png for each size. False (and why) if a file cannot be written.
bool writeAppIcons(const std::string& outDir, std::string& err);

}  // namespace assetgen
