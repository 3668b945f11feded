#pragma once
// The Runtime owns everything that runs on the game's one thread: the clock, the scheduler,
// timers, tweens, frame listeners, the event bus, the display stage, input and the scenes.
//
// Order of one frame (step):
//   1. platform events in arrival order (system, keys, touch phases),
//   2. pollers (the HTTP client, native stand-ins), then queued answers in completion order,
//   3. scheduler passes up to the frame time (timers, tween starts and ends, effect ends),
//   4. tween values for the frame time,
//   5. "enterFrame" listeners,
//   6. the frame hook (the renderer and pending captures),
//   7. end-of-frame work (atFrameEnd), after removed objects and scenes are released.
//
// Real mode runs frames at 60 per second against the monotonic clock; virtual mode (tests,
// headless scripts) only moves when advance() or runUntilIdle() is called.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/event_bus.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/timers.hpp"

namespace platform {

class Tweens;
class Stage;
class Input;
class SceneManager;

struct RuntimeOptions {
  Clock::Mode clock = Clock::Mode::Virtual;
  double contentWidth = 800;
  double contentHeight = 1422;
  int fps = 60;
};

class Runtime {
 public:
  // Makes a runtime and installs it as the current one (the one the free functions of the
  // display and scene modules use). Destroying it uninstalls it.
  static std::unique_ptr<Runtime> create(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The current runtime. Calling it with none installed is a programming error (aborts).
  static Runtime& current();
  static Runtime* currentOrNull();

  const RuntimeOptions& options() const { return options_; }
  Clock& clock() { return clock_; }
  Ms now() const { return clock_.now(); }
  Scheduler& scheduler() { return scheduler_; }
  Timers& timers() { return timers_; }
  Tweens& tweens() { return *tweens_; }
  EventBus& bus() { return bus_; }
  Stage& stage() { return *stage_; }
  Input& input() { return *input_; }
  SceneManager& scenes() { return *scenes_; }

  // Shorthand for timers().after.
  TimerHandle after(Ms delay, std::function<void()> fn, int iterations = 1) {
    return timers_.after(delay, std::move(fn), iterations);
  }

  // Bound to an owner: ends (never runs again) when the owner is removed or destroyed.
  TimerHandle after(const Owner& owner, Ms delay, std::function<void()> fn, int iterations = 1) {
    return timers_.after(owner, delay, std::move(fn), iterations);
  }
  TimerHandle after(const Owner& owner, Ms delay, std::function<void(const TimerEvent&)> fn,
                    int iterations = 1) {
    return timers_.after(owner, delay, std::move(fn), iterations);
  }
  EventBus::ListenerId listen(const Owner& owner, const std::string& name, EventBus::Listener fn) {
    return bus_.listen(owner, name, std::move(fn));
  }

  // Queues an answer (a finished network request, a native service's reply) for the loop
  // thread. Safe to call from any thread; never runs fn inside the call.
  void post(std::function<void()> fn);
  // The same, dropped when the owner has ended by the time it would run.
  void post(const Owner& owner, std::function<void()> fn) { post(owner.bind(std::move(fn))); }

  // Something polled at the start of every frame on the loop thread (the HTTP client's
  // multi handle, a stand-in's queue). Returns an id for removePoller.
  using PollerId = std::uint64_t;
  PollerId addPoller(std::function<void()> fn);
  void removePoller(PollerId id);

  // "enterFrame" listeners get {name, time (ms), delta (ms), frame}.
  EventBus::ListenerId onEnterFrame(std::function<void(const Json&)> fn) {
    return bus_.addListener(kEnterFrame, std::move(fn));
  }
  EventBus::ListenerId onEnterFrame(const Owner& owner, std::function<void(const Json&)> fn) {
    return bus_.listen(owner, kEnterFrame, std::move(fn));
  }
  static constexpr const char* kEnterFrame = "enterFrame";

  // Called last in every frame with the frame time; the renderer installs itself here.
  void setFrameHook(std::function<void(Ms)> hook) { frameHook_ = std::move(hook); }

  // Work for the end of the frame: runs once at step 7 of the frame in progress, or of the
  // next frame when asked between frames (advance() also runs it when it stops between
  // frames). A second request under a key already waiting is dropped. The document stores
  // use it to write each changed file once per frame.
  void atFrameEnd(const std::string& key, std::function<void()> fn);
  // Runs the waiting end-of-frame work at once (start-up does after the steps it runs
  // outside any frame).
  void runFrameEnd();

  // Platform events from outside the loop (the window, a script) wait here until step 1
  // of the next frame. Safe from any thread.
  void queueEvent(std::function<void()> fn);

  // --- Virtual time -------------------------------------------------------------------
  // Moves virtual time forward by ms, running every frame and scheduled item on the way.
  // Tween values are left as of the target instant.
  void advance(Ms ms);
  // Advances until nothing is scheduled or queued (or maxMs passed). Returns true when idle.
  bool runUntilIdle(Ms maxMs = 10 * 60 * 1000);

  // --- Real time ----------------------------------------------------------------------
  // Runs one frame if one is due; returns the ms until the next frame is due.
  Ms pumpRealTime();
  // Frame loop until exit is requested.
  void runRealTime();

  // --- System -------------------------------------------------------------------------
  // System events "start", "resume", "suspend", "exit" go to bus listeners of "system"
  // as {name: "system", type}.
  void dispatchSystemEvent(const std::string& type);
  // Launch arguments (e.g. the notification that launched the app).
  const Json& launchArgs() const { return launchArgs_; }
  void setLaunchArgs(Json args) { launchArgs_ = std::move(args); }

  // The platform's exit (also what an unconsumed back key does). The loop ends after the
  // current frame.
  void requestExit();
  bool exitRequested() const { return exitRequested_; }

  std::int64_t frameCount() const { return frame_; }
  // True when the last frame did anything (ran a callback, an event, a tween or a
  // listener); the renderer skips frames in which nothing happened.
  bool lastFrameBusy() const { return lastFrameBusy_; }
  void markBusy() { busy_ = true; }

  // Runs one frame at time t (>= now). Public for the loops above and for tests.
  void step(Ms frameTime);

 private:
  explicit Runtime(RuntimeOptions options);
  Ms frameTimeOf(std::int64_t frame) const;

  RuntimeOptions options_;
  Clock clock_;
  Scheduler scheduler_;
  Timers timers_;
  EventBus bus_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SceneManager> scenes_;

  std::mutex queueMu_;
  std::deque<std::function<void()>> answers_;
  std::deque<std::function<void()>> events_;
  std::vector<std::pair<PollerId, std::function<void()>>> pollers_;
  PollerId nextPoller_ = 1;
  std::function<void(Ms)> frameHook_;
  std::vector<std::pair<std::string, std::function<void()>>> frameEnd_;
  Json launchArgs_ = Json::object();
  std::atomic<bool> exitRequested_{false};
  std::int64_t frame_ = 0;  // frames run so far
  Ms lastFrameTime_ = 0;
  bool busy_ = false;
  bool lastFrameBusy_ = true;
};

// A timer of the current runtime bound to an owner: after(*this, 300, [this] { ... }).
inline TimerHandle after(const Owner& owner, Ms delay, std::function<void()> fn, int iterations = 1) {
  return Runtime::current().after(owner, delay, std::move(fn), iterations);
}

}  // namespace platform
