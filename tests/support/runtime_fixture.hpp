#pragma once
// A fresh runtime in virtual time for each test.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

namespace testing_support {

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::console::clear();
    platform::console::setEcho(false);
    rt = platform::Runtime::create();
  }
  void TearDown() override {
    rt.reset();
    platform::console::setEcho(true);
  }
  std::unique_ptr<platform::Runtime> rt;
};

}  // namespace testing_support
