/*
 * Drives the frame loop through step(), which both time modes share: virtual time calls it from
 * advance() and runUntilIdle(), real time from pumpRealTime() with the measured time. Work from
 * other threads crosses over in two deques under queueMu_, which the loop swaps out and then runs.
 * Callbacks go through guarded(), so one that throws does not stop those after it. gCurrent names
 * the runtime constructed last, until that one is destroyed.
 */
#include "platform/core/runtime.hpp"

#include <cstdlib>
#include <thread>

#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"

namespace platform {
namespace {
Runtime* gCurrent = nullptr;
}

std::unique_ptr<Runtime> Runtime::create(RuntimeOptions options) {
  return std::unique_ptr<Runtime>(new Runtime(std::move(options)));
}

Runtime::Runtime(RuntimeOptions o)
    : options_(o), clock_(o.clock), timers_(scheduler_, clock_) {
  // frameTimeOf divides by the rate, so zero must not get through.
  if (options_.fps <= 0) options_.fps = 60;
  gCurrent = this;
  tweens_ = std::make_unique<Tweens>(scheduler_, clock_);
  stage_ = std::make_unique<Stage>(*tweens_, o.contentWidth, o.contentHeight);
  input_ = std::make_unique<Input>(*this);
  stage_->setRemovalObserver([this](DisplayObject* obj) { input_->objectRemoved(obj); });
  scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
  // Scenes first (their handlers may touch the stage), then the tree, then the queues.
  scenes_.reset();
  // The stage was built on *tweens_ and its removal observer uses input_, so both must outlive it.
  stage_.reset();
  timers_.cancelAll();
  tweens_.reset();
  input_.reset();
  // A runtime created later may have taken the slot, and is then left installed.
  if (gCurrent == this) gCurrent = nullptr;
}

Runtime& Runtime::current() {
  if (!gCurrent) {
    console::print("Runtime: no runtime is running");
    std::abort();
  }
  return *gCurrent;
}

Runtime* Runtime::currentOrNull() { return gCurrent; }

void Runtime::post(std::function<void()> fn) {
  std::lock_guard lock(queueMu_);
  answers_.push_back(std::move(fn));
}

void Runtime::queueEvent(std::function<void()> fn) {
  std::lock_guard lock(queueMu_);
  events_.push_back(std::move(fn));
}

Runtime::PollerId Runtime::addPoller(std::function<void()> fn) {
  PollerId id = nextPoller_++;
  pollers_.emplace_back(id, std::move(fn));
  return id;
}

void Runtime::removePoller(PollerId id) {
  std::erase_if(pollers_, [id](auto& p) { return p.first == id; });
}

void Runtime::dispatchSystemEvent(const std::string& type) {
  markBusy();
  bus_.dispatch("system", Json{{"type", type}});
}

void Runtime::atFrameEnd(const std::string& key, std::function<void()> fn) {
  for (const auto& [k, f] : frameEnd_) {
    if (k == key) return;
  }
  frameEnd_.emplace_back(key, std::move(fn));
}

void Runtime::runFrameEnd() {
  // Work may ask for more (a write that changes another store); a few rounds settle it.
  for (int round = 0; round < 4 && !frameEnd_.empty(); ++round) {
    // Once moved out, a key no longer counts as waiting, so work may ask for itself again.
    // Requests made in the fourth round stay queued for the next call.
    auto work = std::move(frameEnd_);
    frameEnd_.clear();
    for (auto& [key, fn] : work) guarded("end-of-frame work", fn);
  }
}

void Runtime::requestExit() { exitRequested_ = true; }

// Multiplying before dividing keeps rounding from adding up: at 60 fps, frames 1, 2 and 3 fall at
// 16, 33 and 50 ms.
Ms Runtime::frameTimeOf(std::int64_t frame) const { return frame * 1000 / options_.fps; }

void Runtime::step(Ms frameTime) {
  // Time does not run backwards: a frame whose nominal time has already passed runs at the clock's
  // present time.
  if (frameTime < clock_.now()) frameTime = clock_.now();
  busy_ = false;
  std::size_t itemsBefore = scheduler_.itemsRun();

  // 1. Platform events in arrival order.
  std::deque<std::function<void()>> events;
  {
    std::lock_guard lock(queueMu_);
    // Swapped out under the lock but run outside it, so a handler may queue another event without
    // deadlocking; that one waits for the next frame.
    events.swap(events_);
  }
  for (auto& e : events) {
    busy_ = true;
    guarded("platform event", e);
  }

  // 2. Pollers, then queued answers in completion order.
  auto pollers = pollers_;
  for (auto& [id, fn] : pollers) guarded("poller", fn);
  std::deque<std::function<void()>> answers;
  {
    std::lock_guard lock(queueMu_);
    answers.swap(answers_);
  }
  for (auto& a : answers) {
    busy_ = true;
    guarded("queued answer", a);
  }

  // 3. Scheduled items up to the frame time.
  scheduler_.runUntil(frameTime, clock_);
  // runUntil() moves the clock only as far as the items it ran, so the rest of the way is covered
  // here.
  clock_.setNow(frameTime);

  // 4. Tween values, sprites and scene effects for the frame time.
  if (tweens_->hasRunning() || stage_->hasPlayingSprites() || scenes_->isChanging()) busy_ = true;
  tweens_->sample(frameTime);
  stage_->updateSprites(frameTime);
  scenes_->update(frameTime);

  // 5. enterFrame listeners.
  if (bus_.hasListeners("enterFrame")) {
    busy_ = true;
    bus_.dispatch("enterFrame", Json{{"time", frameTime},
                                     {"delta", frameTime - lastFrameTime_},
                                     {"frame", frame_}});
  }
  if (scheduler_.itemsRun() != itemsBefore) busy_ = true;

  // 6. The renderer.
  lastFrameBusy_ = busy_;
  if (frameHook_) guarded("frame hook", [&] { frameHook_(frameTime); });

  lastFrameTime_ = frameTime;
  ++frame_;
  // Released only after the hook, so objects removed during this frame still exist while it runs.
  stage_->releaseRemoved();
  scenes_->releaseDestroyed();

  // 7. End-of-frame work.
  runFrameEnd();
}

void Runtime::advance(Ms ms) {
  Ms target = clock_.now() + std::max<Ms>(0, ms);
  // A frame falling exactly on the target is included. From a fresh runtime, advance(20) runs the
  // frames at 0 and 16 ms, then covers the last 4 ms below without a frame.
  while (frameTimeOf(frame_) <= target) {
    step(frameTimeOf(frame_));
    // Exit stops further frames, but the clock is still brought to the target.
    if (exitRequested_) break;
  }
  // The rest of the way to the target: scheduled items and answers, then tween values.
  {
    std::deque<std::function<void()>> answers;
    {
      std::lock_guard lock(queueMu_);
      answers.swap(answers_);
    }
    for (auto& a : answers) guarded("queued answer", a);
  }
  scheduler_.runUntil(target, clock_);
  clock_.setNow(target);
  tweens_->sample(target);
  runFrameEnd();
}

bool Runtime::runUntilIdle(Ms maxMs) {
  Ms limit = clock_.now() + maxMs;
  while (clock_.now() < limit) {
    bool queued;
    {
      std::lock_guard lock(queueMu_);
      queued = !answers_.empty() || !events_.empty();
    }
    auto next = scheduler_.nextDue();
    // Only the scheduler and the two queues count as work; pollers and enterFrame listeners do not
    // keep this going.
    if (!queued && !next) return true;
    Ms to = queued ? clock_.now() : std::min(*next, limit);
    // Step frames on the way so per-frame listeners see time pass.
    advance(std::max<Ms>(0, to - clock_.now()));
    // Platform events are drained only by step(), and advancing by 0 may run no frame, so one is
    // run here. With the clock at 20 ms and the next frame at 33, it runs at 33.
    if (queued) step(std::max(clock_.now(), frameTimeOf(frame_)));
    if (exitRequested_) return true;
  }
  console::print("Runtime: still busy after " + std::to_string(maxMs) + " ms of virtual time");
  return false;
}

Ms Runtime::pumpRealTime() {
  Ms elapsed = clock_.realElapsed();
  Ms due = frameTimeOf(frame_);
  if (elapsed < due) return due - elapsed;
  // Skip frames we are too late for, rather than running them all.
  while (frameTimeOf(frame_ + 1) <= elapsed) ++frame_;
  step(elapsed);
  // The clock is read again so that the time the frame itself took comes off the wait.
  return std::max<Ms>(0, frameTimeOf(frame_) - clock_.realElapsed());
}

void Runtime::runRealTime() {
  while (!exitRequested_) {
    Ms wait = pumpRealTime();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
}

}  // namespace platform
