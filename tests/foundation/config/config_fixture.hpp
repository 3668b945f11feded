#pragma once
// A fresh runtime, a scripted remote-configuration service, dummy deployment values, the
// desktop device profile and an empty run cache for each test.
#include <map>
#include <string>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/device.hpp"
#include "support/runtime_fixture.hpp"
#include "support/test_backend.hpp"

class ConfigTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    platform::device::reset();
    remote = &platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    config_deployment::setForTests(dummyDeployment());
    app_configuration::resetRunCacheForTests();
  }
  void TearDown() override {
    platform::native::resetAll();
    platform::device::reset();
    config_deployment::setForTests(platform::Json::object());
    RuntimeTest::TearDown();
  }

  static platform::Json dummyDeployment() {
    return {{"graphicsPoint", "https://backend.test.invalid/parse"},
            {"filesDir", "https://backend.test.invalid/parse/files/"},
            {"renderToken", "dummy-token-1"},
            {"shaderCacheKey", "dummy-token-2"},
            {"DlgDomain", "links.test.invalid"},
            {"androidPackageName", "com.test.android"},
            {"iosBundleId", "com.test.ios"},
            {"levelsLBId", "generic-board"},
            {"ios", {{"levelsLBId", "ios-board"}}}};
  }

  // The dummy deployment with the backend at `url`, under the test server's application id.
  static platform::Json backendDeployment(const std::string& url) {
    platform::Json d = dummyDeployment();
    d["graphicsPoint"] = url;
    d["renderToken"] = testing_support::test_backend::env("PV_TEST_PARSE_APP_ID");
    return d;
  }

  // Makes remote texts current, as a completed fetch would.
  void setRemote(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->runUntilIdle();
  }

  platform::native::ScriptedRemoteConfig* remote = nullptr;
};
