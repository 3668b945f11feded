#pragma once
// Tests put the whole process back in its first state with runAll(). Each module with state
// that outlives a runtime registers its own reset next to that state, with PV_TEST_RESET in
// its source file; so only modules linked into a test binary take part. Resets run from the
// top library down (the build gives each library its place as PV_LAYER), and within a library
// in the order they were registered.
#include <functional>

namespace platform::test_resets {

// Registers a reset at that layer; returns true so that it can initialise a static.
bool add(int layer, std::function<void()> reset);

// Runs every registered reset, the highest layer first.
void runAll();

}  // namespace platform::test_resets

#ifndef PV_LAYER
#define PV_LAYER 0
#endif
#define PV_TEST_RESET_CAT2(a, b) a##b
#define PV_TEST_RESET_CAT(a, b) PV_TEST_RESET_CAT2(a, b)
// At namespace scope in a module's source file: PV_TEST_RESET([] { state() = State{}; });
#define PV_TEST_RESET(...)                                                                        \
  namespace {                                                                                     \
  [[maybe_unused]] const bool PV_TEST_RESET_CAT(pvTestReset, __LINE__) =                          \
      ::platform::test_resets::add(PV_LAYER, __VA_ARGS__);                                        \
  }
