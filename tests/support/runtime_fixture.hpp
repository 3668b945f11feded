#pragma once
// A fresh runtime in virtual time for each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

namespace testing_support {

// A fresh, empty data folder (documents, caches, tmp) under the system's temporary folder,
// named "<tag>-XXXXXX"; the platform's files module is pointed at it. Returns its path.
std::string useFreshDataRoot(const std::string& tag);
// Removes such a folder and everything in it.
void removeDataRoot(const std::string& root);

// Where the shots of one kind go for a look: $PV_SHOT_DIR when set, else `name` inside a
// folder of this run in the system's temporary folder ("pv-shots-<id of the process that
// started the tests>", shared by the test processes of one ctest run and by no other run).
std::string shotFolder(const std::string& name);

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
