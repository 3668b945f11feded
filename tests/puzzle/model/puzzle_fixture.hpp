#pragma once
// A fresh runtime, an empty data root and freshly opened stores for each test.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "puzzle/sheets/level_assets.hpp"
#include "support/runtime_fixture.hpp"

namespace puzzle_tests {

class PuzzleTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = std::filesystem::temp_directory_path() /
            ("pv_puzzle_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::files::setDataRoot(root_.string());
    comm_datasaver::forgetAll();
    levelAssets::testing::reset();
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    levelAssets::testing::reset();
    std::filesystem::remove_all(root_);
    RuntimeTest::TearDown();
  }
  // Drops every open store, as a new run of the app would: the next open reads the file.
  void reopenStores() { comm_datasaver::forgetAll(); }

  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path root_;
};

}  // namespace puzzle_tests
