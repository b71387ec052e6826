#pragma once

struct SDL_Window;

namespace rt {

// Sends the window what its close button would: WM_PROTOCOLS / WM_DELETE_WINDOW. False when the window is
// not an X11 one. (Apart from the tests: X11's macros do not mix with GoogleTest's headers.)
bool askToClose(SDL_Window* window);

}  // namespace rt
