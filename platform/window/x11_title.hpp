#pragma once
// The window's title in the X properties that SDL does not write right. Kept apart from the
// window itself: the X headers define plain words (None, Status, Bool) as macros.
#include <string>

struct SDL_Window;

namespace platform::window::x11 {

// Writes the legacy title WM_NAME in the ICCCM's own form (Latin-1 text when Latin-1 holds
// the title, else compound text); SDL writes it as Latin-1 whatever the title, so an Arabic
// title reaches window lists as stray bytes. Does nothing on another video driver.
void setLegacyTitle(SDL_Window* win, const std::string& title);

}  // namespace platform::window::x11
