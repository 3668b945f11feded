// The start-up step of the configuration: the remote source, the backend client, the fetch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/comm_parse.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_fixture.hpp"
#include "startup/remote_conf_setup.hpp"

using platform::Json;
namespace cfg = app_configuration;

namespace {

class RemoteConfSetupTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    comm::remoteConfSetup::resetForTests();
    comm_parse::resetForTests();
  }
};

}  // namespace

TEST_F(RemoteConfSetupTest, StartUpStepOrderAndNoWaiting) {
  comm::remoteConfSetup::run();
  EXPECT_EQ(remote->log.ops(), (std::vector<std::string>{"init", "fetch"}));
  EXPECT_TRUE(comm_parse::isInitialized());
  EXPECT_TRUE(comm_parse::isConfigured());
  EXPECT_EQ(comm_parse::settings().serverUrl, "https://backend.test.invalid/parse");
  EXPECT_EQ(comm_parse::settings().filesUrl, "https://backend.test.invalid/parse/files/");
  EXPECT_EQ(comm_parse::settings().renderToken, "dummy-token-1");
  EXPECT_EQ(comm_parse::settings().shaderCacheKey, "dummy-token-2");
  // The fetch is still pending: defaults answer meanwhile.
  EXPECT_EQ(cfg::get(cfg::videoAward), Json(10));

  comm::remoteConfSetup::run();  // once only
  EXPECT_EQ(remote->log.count("fetch"), 1);
}
