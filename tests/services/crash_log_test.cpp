// The crash log's key values: the level a level's end leaves in it, a number for a map level
// and the date text for a dated one, whether analytics run or not.
#include <gtest/gtest.h>

#include "foundation/config/config_fixture.hpp"
#include "platform/native/crash_log.hpp"
#include "services/analytics.hpp"
#include "services/crash_report.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

class CrashLogTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    comm::crash_report::resetForTests();
    log = &native::install<native::CrashLog>(std::make_unique<native::ScriptedCrashLog>());
  }
  Json lastLevel() const {
    const auto* c = log->calls.last("setValue");
    return c && c->args["key"] == "level" ? c->args["value"] : Json();
  }
  native::ScriptedCrashLog* log = nullptr;
};

TEST_F(CrashLogTest, TheFinishedLevelIsKeptAsANumberOrADate) {
  setRemote({{"useCrashLog2", "false"}});
  comm::crash_report::configure();
  comm_analytics::levelCompleted(7);
  EXPECT_EQ(log->calls.count("setValue"), 0) << "a log that records nothing";

  comm::crash_report::resetForTests();
  setRemote({{"useCrashLog2", "true"}});
  comm::crash_report::configure();
  ASSERT_TRUE(comm::crash_report::isRecording());
  comm_analytics::levelCompleted(7);
  EXPECT_EQ(lastLevel(), Json(7));
  comm_analytics::levelCompleted(std::string_view("2024-03-11"));
  EXPECT_EQ(lastLevel(), Json("2024-03-11"));
}

}  // namespace
