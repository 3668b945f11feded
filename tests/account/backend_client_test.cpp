// The backend client's settings from the deployment values.
#include <gtest/gtest.h>

#include "account/comm_parse.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "platform/core/console.hpp"

using platform::Json;

namespace {

class BackendClientTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    comm_parse::resetForTests();
  }
};

}  // namespace

TEST_F(BackendClientTest, BackendInitRunsOnceAndNeverPrintsCredentials) {
  Json d = dummyDeployment();
  d.erase("graphicsPoint");
  config_deployment::setForTests(d);
  comm_parse::init();
  EXPECT_FALSE(comm_parse::isConfigured());
  EXPECT_TRUE(platform::console::contains("comm_parse: no backend address is configured"));

  config_deployment::setForTests(dummyDeployment());
  comm_parse::init();  // a second call does nothing
  EXPECT_FALSE(comm_parse::isConfigured());

  comm_parse::resetForTests();
  d = dummyDeployment();
  d.erase("renderToken");
  d["gpuValidationKey"] = "dummy-token-3";  // a master key left in a deployment file is not read
  config_deployment::setForTests(d);
  comm_parse::init();
  EXPECT_TRUE(comm_parse::isConfigured());
  EXPECT_TRUE(platform::console::contains("a backend credential"));
  EXPECT_FALSE(platform::console::contains("dummy-token"));
  EXPECT_FALSE(platform::console::contains("gpuValidationKey"));
}
