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

// The parts of a picture's rows cover them once, in order, largest first, none under the
// least but the very last; the first is half of a thread's even share (four threads: an
// eighth of 668 rows is 84), and the last parts hold the least (16 rows). Without helpers,
// or with no rows, the caller takes them whole.
TEST(PixelWorkers, RowsAreSharedInPartsThatShrinkTowardsTheEnd) {
  auto& workers = PixelWorkers::shared();
  const int before = workers.helpers();
  workers.setHelpers(3);
  if (workers.helpers() == 3) {
    for (int rows : {668, 261, 1422, 17, 16, 5}) {
      const std::vector<int> starts = workers.shares(rows, 16);
      ASSERT_GE(starts.size(), 2u) << rows;
      EXPECT_EQ(starts.front(), 0);
      EXPECT_EQ(starts.back(), rows);
      for (std::size_t i = 1; i + 1 < starts.size(); ++i) {
        const int n = starts[i] - starts[i - 1];
        EXPECT_GE(n, 16) << rows << ", part " << i;
        if (i > 1) { EXPECT_LE(n, starts[i - 1] - starts[i - 2]) << rows << ", part " << i; }
      }
    }
    const std::vector<int> sea = workers.shares(668, 16);
    EXPECT_EQ(sea[1], 84);
    EXPECT_EQ(sea[sea.size() - 2] - sea[sea.size() - 3], 16);
    EXPECT_EQ(workers.shares(5, 16), (std::vector<int>{0, 5}));
  }
  workers.setHelpers(0);
  EXPECT_EQ(workers.shares(668, 16), (std::vector<int>{0, 668}));
  EXPECT_EQ(workers.shares(0, 16), (std::vector<int>{0}));
  workers.setHelpers(before);
}

}  // namespace
