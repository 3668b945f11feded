#include "platform/window/x11_title.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "platform/core/console.hpp"

namespace platform::window::x11 {

void setLegacyTitle(SDL_Window* win, const std::string& title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* d = info.info.x11.display;
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty text{};
  // A positive answer counts characters no X charset holds: the rest is still written.
  if (Xutf8TextListToTextProperty(d, list, 1, XStdICCTextStyle, &text) < Success) {
    console::print("window: the title could not be written as X text");
    return;
  }
  XSetWMName(d, info.info.x11.window, &text);
  XFree(text.value);
  XFlush(d);
}

}  // namespace platform::window::x11
