#include "engine/platform/font_lookup.h"

namespace eng {

// A page has no font configuration: the faces it carries sit at the packaged paths, which the caller falls
// back to.
std::string systemFontFor(Script, bool, const std::string&) { return {}; }

}  // namespace eng
