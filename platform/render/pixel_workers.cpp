#include "platform/render/pixel_workers.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace platform::render {

namespace {

// One call of run(): the parts are taken one by one, by whoever comes first.
struct Job {
  const std::function<void(int)>* f = nullptr;
  int parts = 0;
  std::atomic<int> next{0}, done{0};
  // Runs parts until none is left; how many it ran.
  int work() {
    int ran = 0;
    for (int i; (i = next.fetch_add(1)) < parts; ++ran) {
      (*f)(i);
      if (done.fetch_add(1, std::memory_order_release) + 1 == parts) done.notify_all();
    }
    return ran;
  }
};

// A short pause inside a spin, that leaves the core to nobody else.
inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// No lock between the drawing thread and the helpers: a helper that the system stops while it
// holds one (on a busy machine, for a whole time slice) would stop the drawing thread too.
struct PixelWorkers::State {
  std::atomic<std::shared_ptr<Job>> job;  // the latest; a helper that comes late finds nothing left in it
  std::atomic<std::uint64_t> generation{0};
  std::vector<std::thread> threads;
  std::atomic<std::uint64_t> helped{0};  // parts the helpers ran

  void loop() {
    std::uint64_t seen = 0;
    for (;;) {
      generation.wait(seen, std::memory_order_acquire);
      const std::uint64_t now = generation.load(std::memory_order_acquire);
      if (now == seen) continue;
      seen = now;
      if (auto j = job.load(std::memory_order_acquire)) helped.fetch_add(std::uint64_t(j->work()), std::memory_order_relaxed);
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

std::uint64_t PixelWorkers::helpedParts() const {
  return state_ ? state_->helped.load(std::memory_order_relaxed) : 0;
}

std::vector<int> PixelWorkers::shares(int rows, int least) const {
  std::vector<int> starts{0};
  if (rows <= 0) return starts;
  // Each part takes half of an even share of what is left.
  const int threads = helpers_ + 1;
  least = std::max(1, least);
  for (int y = 0; y < rows;) {
    const int left = rows - y;
    const int n = helpers_ > 0 ? std::max(least, (left + 2 * threads - 1) / (2 * threads)) : left;
    starts.push_back(y += std::min(n, left));
  }
  return starts;
}

void PixelWorkers::run(int parts, const std::function<void(int)>& f) {
  if (parts <= 0) return;
  const int helpers = std::min(helpers_, parts - 1);
  parts_ += std::uint64_t(parts);
  if (helpers <= 0) {
    for (int i = 0; i < parts; ++i) f(i);
    return;
  }
  if (!state_) state_ = new State;
  while (int(state_->threads.size()) < helpers) state_->threads.emplace_back([s = state_] { s->loop(); });
  auto job = std::make_shared<Job>();
  job->f = &f;
  job->parts = parts;
  state_->job.store(job, std::memory_order_release);
  state_->generation.fetch_add(1, std::memory_order_release);
  state_->generation.notify_all();
  job->work();
  // The last parts are short: spin a little for them. Then sleep until the last one ends
  // (woken at once by its thread), rather than yielding the core: on a busy machine a yield
  // hands it to another program for a whole time slice, which the frame then waits out.
  if (job->done.load(std::memory_order_acquire) < parts) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int spins = 0; spins < 4000 && job->done.load(std::memory_order_acquire) < parts; ++spins) spinPause();
    for (int d; (d = job->done.load(std::memory_order_acquire)) < parts;) job->done.wait(d, std::memory_order_acquire);
    waitedNs_ += std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
  }
  // Only this thread stores a job: a helper that loads it later finds every part taken.
  state_->job.store(nullptr, std::memory_order_release);
}

}  // namespace platform::render
