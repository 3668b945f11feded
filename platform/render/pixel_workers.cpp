#include "platform/render/pixel_workers.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::render {

namespace {

// One call of run(): the parts are taken one by one, by whoever comes first.
struct Job {
  const std::function<void(int)>* f = nullptr;
  int parts = 0;
  std::atomic<int> next{0}, done{0};
  void work() {
    for (int i; (i = next.fetch_add(1)) < parts;) {
      (*f)(i);
      done.fetch_add(1, std::memory_order_release);
    }
  }
};

}  // namespace

struct PixelWorkers::State {
  std::mutex m;
  std::condition_variable wake;
  std::shared_ptr<Job> job;  // the latest; a helper that comes late finds nothing left in it
  std::uint64_t generation = 0;
  std::vector<std::thread> threads;

  void loop() {
    std::uint64_t seen = 0;
    for (;;) {
      std::shared_ptr<Job> j;
      {
        std::unique_lock lock(m);
        wake.wait(lock, [&] { return generation != seen; });
        seen = generation;
        j = job;
      }
      if (j) j->work();
    }
  }
};

PixelWorkers& PixelWorkers::shared() {
  // Never destroyed: its threads wait until the process ends, and nothing drawn while the
  // process winds down can find them gone.
  static PixelWorkers* workers = new PixelWorkers;
  return *workers;
}

void PixelWorkers::setHelpers(int n) {
  static const int most = std::max(0, int(std::thread::hardware_concurrency()) - 1);
  helpers_ = std::clamp(n, 0, std::min(16, most));
}

void PixelWorkers::run(int parts, const std::function<void(int)>& f) {
  if (parts <= 0) return;
  const int helpers = std::min(helpers_, parts - 1);
  if (helpers <= 0) {
    for (int i = 0; i < parts; ++i) f(i);
    return;
  }
  if (!state_) state_ = new State;
  while (int(state_->threads.size()) < helpers) state_->threads.emplace_back([s = state_] { s->loop(); });
  auto job = std::make_shared<Job>();
  job->f = &f;
  job->parts = parts;
  {
    std::lock_guard lock(state_->m);
    state_->job = job;
    ++state_->generation;
  }
  state_->wake.notify_all();
  job->work();
  // The last parts are short: wait for them without sleeping.
  while (job->done.load(std::memory_order_acquire) < parts) std::this_thread::yield();
  std::lock_guard lock(state_->m);
  if (state_->job == job) state_->job.reset();
}

}  // namespace platform::render
