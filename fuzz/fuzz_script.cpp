// The script format: any bytes parse to events or to one line naming the first bad line, and every event
// carries the arguments its kind needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ParsedScript s = eng::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!s.ok() && (!s.events.empty() || s.error.rfind("line ", 0) != 0)) std::abort();
    using K = eng::ScriptEvent::Kind;
    for (const auto& e : s.events) {
        const size_t need = e.kind == K::Down || e.kind == K::Move || e.kind == K::Up || e.kind == K::Tap ? 2
                            : e.kind == K::Drag                                                           ? 4
                            : e.kind == K::Path                                                           ? 4
                                                                                                          : 0;
        if (e.points.size() < need || e.points.size() % 2 != 0 || !(e.ms >= 0)) std::abort();
        if (e.finger < 1 || e.finger > eng::kMaxScriptFinger) std::abort();
    }
    return 0;
}
