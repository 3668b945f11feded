#pragma once
// A few threads that share the drawing thread's pure pixel work (the wobble over a screen of
// water): they see only the pixels handed to them, never the display tree, a callback or the
// runtime, and the drawing thread waits for them before it goes on.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::render {

class PixelWorkers {
 public:
  // The process's, with up to `helpers` threads besides the caller (made when first needed).
  static PixelWorkers& shared();
  // Runs f(0) .. f(parts - 1), part 0 and whatever is left on the calling thread, the others
  // on the helpers as they come free; returns when all are done. f must not throw.
  void run(int parts, const std::function<void(int)>& f);
  // Where the parts of `rows` rows start, and the end (parts + 1 numbers): large parts first,
  // then ever smaller ones down to `least` rows, so that whoever takes the last ones ends
  // about when the others end theirs (the caller, which waits for them all, then waits for
  // little). One part when no helper may help.
  std::vector<int> shares(int rows, int least) const;
  // How many threads besides the caller may help (0: the caller does all); threads already
  // made stay until the process ends.
  void setHelpers(int n);
  int helpers() const { return helpers_; }
  // How long the calling thread has waited in run() for parts that helpers were still on
  // (benchmarks: what a frame lost to a helper the machine held up).
  std::uint64_t waitedNs() const { return waitedNs_; }
  // Parts run so far, and those of them the helpers ran.
  std::uint64_t parts() const { return parts_; }
  std::uint64_t helpedParts() const;

  PixelWorkers(const PixelWorkers&) = delete;
  PixelWorkers& operator=(const PixelWorkers&) = delete;

 private:
  PixelWorkers() = default;
  struct State;
  State* state_ = nullptr;
  int helpers_ = 0;
  std::uint64_t waitedNs_ = 0, parts_ = 0;
};

}  // namespace platform::render
