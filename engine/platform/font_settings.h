#pragma once
#include <string>

namespace eng {

// The font settings file (settings/fonts.json): font names the game uses, mapped to files of the system's
// font packages: {"fonts": {"Name": {"file": "/usr/share/fonts/...", "fallback": "..."}}}.
// The file of a face: "file" if it names an existing font file, else "fallback", else "" (the caller's
// default face). A system path is the documented meaning here, so only absolute names of existing regular
// files are taken. A broken file or key gives one console line naming it; never throws.
std::string fontFaceFile(const std::string& settingsPath, const std::string& face);
// The same from the file's text; `file` names it in the console line.
std::string fontFaceFromText(const std::string& text, const std::string& file, const std::string& face);

}  // namespace eng
