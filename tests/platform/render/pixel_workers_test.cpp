#include "platform/render/pixel_workers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::render::PixelWorkers;

// Many runs in a row, as frames come: every part runs once and only once, and each run has
// ended all its parts when it returns, whether the helpers are fast, slow or late. A helper
// that misses a run's start or wakes for an old one must neither hang the caller nor run a
// part twice.
TEST(PixelWorkers, EachPartRunsOnceBeforeRunReturns) {
  auto& workers = PixelWorkers::shared();
  const int before = workers.helpers();
  workers.setHelpers(3);
  const int partsOf[] = {1, 2, 3, 4, 7, 22, 64};
  for (int round = 0; round < 300; ++round) {
    const int parts = partsOf[round % 7];
    std::vector<std::atomic<int>> ran(static_cast<std::size_t>(parts));
    workers.run(parts, [&](int i) {
      // Now and then a part that takes a while, so that the others finish first.
      if ((round + i) % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      ran[std::size_t(i)].fetch_add(1);
    });
    for (int i = 0; i < parts; ++i) ASSERT_EQ(ran[std::size_t(i)].load(), 1) << "round " << round << ", part " << i;
  }
  workers.setHelpers(before);
}

}  // namespace
