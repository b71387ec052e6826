#pragma once
#include <functional>
#include <string>

namespace eng::log {

// Console lines of the engine and the game (diagnostics only, never shown to the player).
void line(const std::string& text);
// Tests capture the console through this sink; empty restores standard output.
void setSink(std::function<void(const std::string&)> sink);

}  // namespace eng::log
