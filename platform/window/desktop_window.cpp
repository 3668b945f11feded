/*
 * Shows the game's rendered frames in an SDL window and feeds the window's input back to the
 * runtime. open starts SDL's video and builds the window, renderer and texture; pump then runs
 * repeatedly, passing SDL events to handle and letting the runtime advance. The renderer's
 * callback copies redrawn areas into the texture, which present puts on screen and can show again
 * without a new frame. Input is queued on the runtime, while exit requests are made at once.
 */
#include "platform/window/desktop_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/window/x11_title.hpp"

#include <cairo.h>

namespace platform::window {

namespace {

// False on a machine whose kernel shows no graphics device (no /dev/dri/card* or renderD*: a
// server, a container, a virtual display). The GPU renderer there is Mesa drawing on the
// processor, which loads its compiler and a pool of threads (some 60 MB) only to show a picture
// the game has already drawn on the processor: SDL's software renderer shows it by copying.
bool hasGraphicsDevice() {
  // With the error code, a missing directory gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(Runtime& rt, WindowOptions o, std::string* whyNot) {
  auto refuse = [whyNot](const std::string& why) {
    if (whyNot)
      *whyNot = why;
    else
      console::print("window: " + why);
    return nullptr;
  };
  // One finger: mouse events carry touches too; SDL must not invent touches from the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // SDL reads this hint when a texture is created, so it has to precede the constructor's
  // SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return refuse(std::string("no display: ") + SDL_GetError());
  // Without a display SDL falls back to drivers that draw nowhere.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    // No object exists yet to undo SDL_InitSubSystem; from the constructor on, the destructor does
    // it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return refuse("no display: only SDL's \"" + driver + "\" video driver, which shows nothing");
  }
  std::string failure;
  auto w = std::unique_ptr<DesktopWindow>(new DesktopWindow(rt, o, failure));
  // Returning here destroys the half-built window, and its destructor releases whatever was made.
  if (!failure.empty()) return refuse(failure);
  return w;
}

DesktopWindow::DesktopWindow(Runtime& rt, WindowOptions o, std::string& failure) : rt_(rt), options_(o) {
  // The renderer comes first because its pixel size sets the window's proportions and the size of
  // the texture. The callback holds this, and upload returns early while there is no texture.
  renderer_ = render::install(rt, {o.pixelScale, {0, 0, 0, 1}}, [this](render::Renderer& r) { upload(r); });
  const int pw = renderer_->pixelWidth(), ph = renderer_->pixelHeight();
  int wh = o.height;
  if (wh <= 0) {
    // These bounds stay in use when SDL cannot report the display's: 1024 high gives a window 921
    // high.
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    wh = std::max(200, int(usable.h * 0.9));
  }
  // Keeps the frame's proportions: a 640 by 960 frame at a window height of 900 gives a width of
  // 600.
  int ww = std::max(100, int(std::lround(double(wh) * pw / ph)));
  win_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win_) {
    failure = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  x11::setLegacyTitle(win_, o.title);
  const bool gpu = !o.software && hasGraphicsDevice();
  // Without one the software renderer's window picture is X's own, not a GL texture either.
  if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (gpu) sdl_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!sdl_) sdl_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_) {
    failure = std::string("no renderer: ") + SDL_GetError();
    return;
  }
  // SDL scales the frame to the window with its proportions kept and centres it. It also converts
  // mouse positions in events to frame pixels, which handle depends on.
  SDL_RenderSetLogicalSize(sdl_, pw, ph);
  tex_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
  if (!tex_) failure = std::string("no texture: ") + SDL_GetError();
}

// The frame hook is emptied before the drawing objects go, and those are destroyed in reverse
// order of creation. The null checks cover a constructor that returned early.
DesktopWindow::~DesktopWindow() {
  rt_.setFrameHook({});
  if (tex_) SDL_DestroyTexture(tex_);
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (win_) SDL_DestroyWindow(win_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t DesktopWindow::windowId() const { return win_ ? SDL_GetWindowID(win_) : 0; }

// Applies SDL's scaling to go from content units to window coordinates, bars included. With
// pixelScale 2 and a 640 by 960 frame in an 800 by 960 window, scale is 1 and ox is 80, so (10,
// 20) gives (100, 40).
Point DesktopWindow::windowPointOf(double cx, double cy) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(win_, &ww, &wh);
  const double pw = renderer_->pixelWidth(), ph = renderer_->pixelHeight();
  const double scale = std::min(ww / pw, wh / ph);
  const double ox = (ww - pw * scale) / 2, oy = (wh - ph * scale) / 2;
  return {ox + cx * options_.pixelScale * scale, oy + cy * options_.pixelScale * scale};
}

void DesktopWindow::setSize(int w, int h) {
  if (win_) SDL_SetWindowSize(win_, std::max(1, w), std::max(1, h));
}

// Pushes a made-up event into SDL's queue, so it passes through pump and handle like a real one.
// Positions are window coordinates, as windowPointOf returns; the window id lets SDL match the
// event to the renderer and convert them to frame pixels.
void DesktopWindow::inject(Injected what, double wx, double wy) {
  SDL_Event e{};
  const std::uint32_t id = windowId();
  switch (what) {
    case Injected::MouseDown:
    case Injected::MouseUp:
      e.type = what == Injected::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = what == Injected::MouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = int(std::lround(wx));
      e.button.y = int(std::lround(wy));
      break;
    case Injected::MouseMove:
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = id;
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = int(std::lround(wx));
      e.motion.y = int(std::lround(wy));
      break;
    case Injected::Close:
    case Injected::Hidden:
    case Injected::Shown:
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = id;
      e.window.event = what == Injected::Close    ? SDL_WINDOWEVENT_CLOSE
                       : what == Injected::Hidden ? SDL_WINDOWEVENT_HIDDEN
                                                  : SDL_WINDOWEVENT_SHOWN;
      break;
  }
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

void DesktopWindow::upload(render::Renderer& r) {
  if (!tex_ || !r.frame()) return;
  // Only the boxes the frame redrew; a frame that drew nothing leaves the window as it is.
  if (r.lastRedrawn().empty()) return;
  cairo_surface_t* s = r.frame();
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (const render::PixelBox& b : r.lastRedrawn()) {
    const SDL_Rect rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    // The pointer moves to the box's first pixel at four bytes a pixel, while the pitch stays that
    // of the whole frame: with a stride of 2560, a box at x 10, y 3 starts at byte 7720. Pixels
    // outside the boxes remain from earlier frames.
    SDL_UpdateTexture(tex_, &rect, data + std::size_t(b.y0) * stride + std::size_t(b.x0) * 4, stride);
  }
  present();
}

void DesktopWindow::present() {
  if (!sdl_ || !tex_) return;
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  // Clearing paints the bars outside the frame black. The whole texture is copied because the back
  // buffer need not keep its contents after a present.
  SDL_RenderClear(sdl_);
  SDL_RenderCopy(sdl_, tex_, nullptr, nullptr);
  SDL_RenderPresent(sdl_);
  ++presented_;
}

void DesktopWindow::handle(const SDL_Event& e) {
  Input& input = rt_.input();
  const double s = options_.pixelScale;
  switch (e.type) {
    case SDL_QUIT: rt_.requestExit(); break;
    case SDL_MOUSEBUTTONDOWN:
      // A second press without a release is ignored, so Began and Ended alternate for the single
      // touch id 0.
      if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      {
        double x = e.button.x / s, y = e.button.y / s;
        rt_.queueEvent([&input, x, y] { input.touch(TouchPhase::Began, x, y, 0); });
      }
      break;
    case SDL_MOUSEMOTION:
      if (!mouseDown_) break;
      {
        double x = e.motion.x / s, y = e.motion.y / s;
        rt_.queueEvent([&input, x, y] { input.touch(TouchPhase::Moved, x, y, 0); });
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      {
        double x = e.button.x / s, y = e.button.y / s;
        rt_.queueEvent([&input, x, y] { input.touch(TouchPhase::Ended, x, y, 0); });
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: break;  // they arrive again as mouse events
    case SDL_TEXTINPUT: {
      // Copied, because the queued call may run after e has been reused for another event.
      std::string typed = e.text.text;
      rt_.queueEvent([&input, typed] { input.typeText(typed); });
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto k = e.key.keysym.sym;
      if (input.hasTextReceiver()) {
        // A text field has the keyboard: the editing keys are its own.
        std::optional<EditKey> edit;
        switch (k) {
          case SDLK_BACKSPACE: edit = EditKey::Backspace; break;
          case SDLK_DELETE: edit = EditKey::Delete; break;
          case SDLK_LEFT: edit = EditKey::Left; break;
          case SDLK_RIGHT: edit = EditKey::Right; break;
          case SDLK_HOME: edit = EditKey::Home; break;
          case SDLK_END: edit = EditKey::End; break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER: edit = EditKey::Enter; break;
          case SDLK_ESCAPE: edit = EditKey::Escape; break;
          default: break;
        }
        // Key releases stop here too, so letting go of Escape or Backspace in a text field does
        // not send "back".
        if (edit) {
          if (e.type == SDL_KEYDOWN) {
            bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            rt_.queueEvent([&input, key = *edit, shift] { input.editKey(key, shift); });
          }
          break;
        }
      }
      if (k != SDLK_ESCAPE && k != SDLK_BACKSPACE && k != SDLK_AC_BACK) break;
      if (e.type == SDL_KEYDOWN && e.key.repeat) break;
      KeyPhase phase = e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up;
      rt_.queueEvent([&input, phase] { input.key("back", phase); });
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          // Hiding and minimising may both be reported; the flag keeps suspend to one and pairs it
          // with one resume.
          if (!suspended_) {
            suspended_ = true;
            rt_.queueEvent([this] { rt_.dispatchSystemEvent("suspend"); });
          }
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          if (suspended_) {
            suspended_ = false;
            rt_.queueEvent([this] { rt_.dispatchSystemEvent("resume"); });
          }
          present();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: present(); break;
        case SDL_WINDOWEVENT_CLOSE: rt_.requestExit(); break;
        default: break;
      }
      break;
    default: break;
  }
}

bool DesktopWindow::pump() {
  SDL_Event e;
  // The system's text input (and its input method) only while a text field has the keyboard.
  if (bool want = rt_.input().hasTextReceiver(); want != bool(SDL_IsTextInputActive())) {
    if (want)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  while (SDL_PollEvent(&e)) handle(e);
  // Handling events can request exit, and stopping here keeps the runtime from advancing once
  // more.
  if (rt_.exitRequested()) return false;
  Ms wait = rt_.pumpRealTime();
  if (rt_.exitRequested()) return false;
  // The sleep ends early when an event arrives. SDL_WaitEventTimeout takes that event off the
  // queue, so it must be handled here. The 100 ms cap brings the loop back even when the runtime
  // allows a longer wait.
  if (wait > 0 && SDL_WaitEventTimeout(&e, int(std::min<Ms>(wait, 100)))) handle(e);
  return !rt_.exitRequested();
}

void DesktopWindow::run() {
  while (pump()) {
  }
}

}  // namespace platform::window
