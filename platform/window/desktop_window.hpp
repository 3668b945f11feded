#pragma once
// The desktop window: SDL2, resizable, the content area letterboxed inside it, the renderer's
// image uploaded as one texture per drawn frame.
//
// Input: the mouse is the one finger (touch id 0). SDL's own finger events are dropped, since
// a touch screen already sends them as mouse events too. Escape and Backspace are the back
// key. Hiding or minimising the window suspends the game, showing it again resumes it;
// closing it asks the game to exit.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {
class Runtime;
}
namespace platform::render {
class Renderer;
}

namespace platform::window {

struct WindowOptions {
  std::string title = "Pelor Vansk";
  double pixelScale = 1;  // renderer pixels per content unit
  int height = 0;         // initial window height in screen pixels; 0: fits the screen
  bool software = false;  // SDL's software renderer instead of the GPU (virtual displays)
};

class DesktopWindow {
 public:
  // nullptr when no window can be shown: no display, or only SDL's off-screen or dummy video
  // driver, which open windows nobody sees. The reason goes to `whyNot` when given, else to
  // one "window: ..." line.
  static std::unique_ptr<DesktopWindow> open(Runtime& rt, WindowOptions options = {},
                                             std::string* whyNot = nullptr);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Handles waiting window events, runs a frame when one is due and waits at most until the
  // next one. Returns false once the game asked to exit.
  bool pump();
  // Until the game exits or the window closes.
  void run();

  // Where a content point lies in the window (window coordinates), with the letterbox.
  Point windowPointOf(double cx, double cy) const;
  std::uint32_t windowId() const;
  render::Renderer& renderer() { return *renderer_; }
  // Resizes the window (screen pixels); the content stays letterboxed inside.
  void setSize(int w, int h);

  // Puts an event on SDL's own queue, as the system would (tests): mouse phases at window
  // coordinates, the close button, the window hidden or shown again.
  enum class Injected { MouseDown, MouseMove, MouseUp, Close, Hidden, Shown };
  void inject(Injected what, double windowX = 0, double windowY = 0);
  std::uint64_t framesPresented() const { return presented_; }
  bool isSuspended() const { return suspended_; }

 private:
  DesktopWindow(Runtime& rt, WindowOptions o, std::string& failure);
  void handle(const SDL_Event& e);
  void upload(render::Renderer& r);
  void present();

  Runtime& rt_;
  WindowOptions options_;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Texture* tex_ = nullptr;
  std::shared_ptr<render::Renderer> renderer_;
  bool suspended_ = false;
  bool mouseDown_ = false;
  std::uint64_t presented_ = 0;
};

}  // namespace platform::window
