// The desktop window on a virtual X display: it opens under its Arabic title, a click arrives
// at the right content coordinates through the letterbox, hiding suspends, and closing ends
// the loop cleanly.
// Xvfb is started on a free display; without it the test is skipped.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/window/desktop_window.hpp"
#include "support/virtual_display.hpp"

// Last: the X headers define plain words as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace platform;

template <class F>
bool pumpUntil(window::DesktopWindow& w, F done, int ms = 5000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < until)
    if (!w.pump()) break;
  return done();
}

// The legacy title WM_NAME of the one top-level window of the display that has one, as UTF-8,
// with the text form it is stored in ("STRING" is Latin-1).
std::string legacyTitle(std::string& form) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return "";
  std::string title;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && title.empty(); ++i) {
      XTextProperty p{};
      if (!XGetWMName(d, children[i], &p) || !p.value) continue;
      char* atom = XGetAtomName(d, p.encoding);
      form = atom ? atom : "";
      if (atom) XFree(atom);
      char** list = nullptr;
      int count = 0;
      if (Xutf8TextPropertyToTextList(d, &p, &list, &count) >= Success && count > 0) title = list[0];
      if (list) XFreeStringList(list);
      XFree(p.value);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(d);
  return title;
}

// The scenario itself, in a child process: SDL and the X libraries keep memory for the
// process that the leak checker of sanitized builds would report at exit, so the child ends
// with _exit. Answers "" when all went well, "skip: ..." or the first failure.
std::string windowScenario() {
  console::setEcho(false);
  RuntimeOptions o;
  o.clock = Clock::Mode::Real;
  o.contentWidth = 400;
  o.contentHeight = 600;
  auto rt = Runtime::create(o);
  window::WindowOptions wo;
  wo.height = 600;
  wo.software = true;  // a virtual display has no GPU
  wo.title = "بيلور فانسك";
  auto win = window::DesktopWindow::open(*rt, wo);
  if (!win) return "skip: the window did not open";
  // Window lists read the Arabic name from the legacy title too, in a form that holds it.
  std::string form;
  const std::string title = legacyTitle(form);
  if (title != "بيلور فانسك" || form == "STRING")
    return "the legacy title reads \"" + title + "\" (" + form + ")";

  Point tap{-1, -1};
  auto area = display::newRect(rt->stage().sceneLayer(), 200, 300, 400, 600);
  area->setFillColor(0.2, 0.5, 0.7);
  area->addTapListener([&](const TapEvent& e) {
    tap = {e.x, e.y};
    return true;
  });
  std::vector<std::string> system;
  rt->bus().addListener("system", [&](const Json& e) { system.push_back(e.value("type", "")); });
  if (!pumpUntil(*win, [&] { return win->framesPresented() > 0; })) return "no frame was presented";

  // Twice as wide as the content: bars left and right, the content in the middle.
  win->setSize(800, 600);
  pumpUntil(*win, [&] { return win->windowPointOf(0, 0).x > 150; }, 2000);
  Point at = win->windowPointOf(120, 450);
  if (std::abs(at.x - 320) > 1) return "letterbox offset wrong: x " + std::to_string(at.x);
  win->inject(window::DesktopWindow::Injected::MouseDown, at.x, at.y);
  win->inject(window::DesktopWindow::Injected::MouseUp, at.x, at.y);
  if (!pumpUntil(*win, [&] { return tap.x >= 0; })) return "no tap arrived";
  if (std::abs(tap.x - 120) > 2 || std::abs(tap.y - 450) > 2)
    return "tap at " + std::to_string(tap.x) + ", " + std::to_string(tap.y) + " instead of 120, 450";

  win->inject(window::DesktopWindow::Injected::Hidden);
  win->inject(window::DesktopWindow::Injected::Shown);
  pumpUntil(*win, [&] { return system.size() >= 2; }, 2000);
  if (system != std::vector<std::string>{"suspend", "resume"}) return "hide and show did not suspend and resume";

  win->inject(window::DesktopWindow::Injected::Close);
  if (!pumpUntil(*win, [&] { return rt->exitRequested(); }, 2000)) return "closing did not ask to exit";
  if (win->pump()) return "the loop went on after close";
  win.reset();
  rt.reset();
  return "";
}

TEST(DesktopWindow, ClickLandsOnContentCoordinatesAndCloseExits) {
  testing_support::VirtualDisplay x;
  if (!x.start()) GTEST_SKIP() << "no virtual display: " << x.why();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::setenv("DISPLAY", x.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string r = windowScenario();
    (void)!::write(fds[1], r.data(), r.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the window process crashed";
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

}  // namespace
