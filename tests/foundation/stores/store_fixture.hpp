#pragma once
// A fresh virtual-time runtime and an empty documents folder for each test, with every open
// store forgotten so the next open reads its file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

class StoreTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-stores");
    comm_datasaver::forgetAll();
    setDeviceSeconds(1'700'000'000);
  }
  void TearDown() override {
    platform::files::testing::setCrashBeforeRename(nullptr);
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }

  void setDeviceSeconds(std::int64_t s) { rt->clock().setWallUnixMs(s * 1000); }
  std::int64_t deviceSeconds() { return rt->clock().wallUnixSeconds(); }

  std::string docPath(const std::string& name) {
    return platform::files::dirPath(platform::files::Dir::Documents) + "/" + name;
  }
  // The file's raw bytes; "<missing>" when there is none.
  std::string fileText(const std::string& name) {
    std::ifstream in(docPath(name), std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(docPath(name), std::ios::binary) << text;
  }
  platform::Json fileJson(const std::string& name) {
    return platform::Json::parse(fileText(name), nullptr, false);
  }
  // Ends the frame in progress: the stores changed in it write their files.
  void endFrame() { rt->step(rt->now()); }
  // Reopens every store from its file, as the next run of the game would (after its exit
  // wrote what was changed).
  void restart() { comm_datasaver::forgetAll(); }
  // Every write of the file layer fails from now on (before the rename).
  void failWrites() {
    platform::files::testing::setCrashBeforeRename([](const std::string&) { return true; });
  }
  void allowWrites() { platform::files::testing::setCrashBeforeRename(nullptr); }

  std::string root_;
};
