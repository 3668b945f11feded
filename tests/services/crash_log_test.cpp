// The crash log: the level a level's end leaves in it (a number for a map level, the date text
// for a dated one), the user id and key values, errors with the frames read from a trace,
// unhandled errors, and the printing substitute while the log is off.
#include <gtest/gtest.h>

#include "foundation/config/config_fixture.hpp"
#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"
#include "platform/native/crash_log.hpp"
#include "services/analytics.hpp"
#include "services/crash_report.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

// Checks what reaches a scripted crash log, or the console when recording is off. SetUp clears the
// reporter's earlier state and installs the scripted log; each test that records then sets the
// remote switch and calls configure(), in that order, since the choice between real log and
// printing substitute is made from that switch. The trace test needs neither, because framesOf
// works from its text and limit alone.
class CrashLogTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    comm::crash_report::resetForTests();
    log = &native::install<native::CrashLog>(std::make_unique<native::ScriptedCrashLog>());
  }
  // Looks only at the latest setValue. If there is none, or it carries another key, the result is
  // a null Json, which matches no level.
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

  // The first half ran with recording off, so the reporter is reset before it is configured again
  // with the switch on.
  comm::crash_report::resetForTests();
  setRemote({{"useCrashLog2", "true"}});
  comm::crash_report::configure();
  ASSERT_TRUE(comm::crash_report::isRecording());
  comm_analytics::levelCompleted(7);
  EXPECT_EQ(lastLevel(), Json(7));
  // The explicit string_view picks the text form of levelCompleted, as opposed to the numeric one
  // above.
  comm_analytics::levelCompleted(std::string_view("2024-03-11"));
  EXPECT_EQ(lastLevel(), Json("2024-03-11"));
}

TEST_F(CrashLogTest, FramesFromATrace) {
  // Eleven lines give seven frames. The heading, the blank line, "(inlined)" and "main.cpp: in
  // main" yield none.
  const std::string trace =
      "stack traceback:\n"
      "\tboard/scene_board.cpp:120: in function 'puzzleFinished'\n"
      "\n"
      "\thelpers/utils.cpp:7: in function <helpers/utils.cpp:3>\n"
      "\t?: in function 'onComplete'\n"
      "\t?: in function '?'\n"
      "\t?: in function <?:12>\n"
      "\t(inlined)\n"
      "\t./build/app/pelorvansk(_ZN11scene_board14puzzleFinishedEv+0x1a) [0x55d0c0ffee]\n"
      "\t/lib/x86_64-linux-gnu/libc.so.6(+0x29d90) [0x7f00]\n"
      "\tmain.cpp: in main\n";
  // Directories are cut from file names, and a missing file, line or method becomes "unknown" or
  // 0. "<helpers/utils.cpp:3>" keeps its brackets, while "<?:12>" loses them. The native symbol is
  // demangled to scene_board::puzzleFinished(), and the libc line, which has only an offset, keeps
  // just its library name.
  const Json frames = comm::crash_report::framesOf(trace, 10);
  auto f = [](const char* method, const char* file, int line) {
    return Json{{"methodName", method}, {"fileName", file}, {"lineNumber", line},
                {"declaringClass", comm::crash_report::kDeclaringClass}};
  };
  EXPECT_EQ(frames, (Json::array({f("puzzleFinished", "scene_board.cpp", 120), f("<helpers/utils.cpp:3>", "utils.cpp", 7),
                                  f("onComplete", "unknown", 0), f("unknown", "unknown", 0), f("?:12", "unknown", 0),
                                  f("scene_board::puzzleFinished()", "pelorvansk", 0), f("unknown", "libc.so.6", 0)})))
      << frames.dump(1);
  // The limit keeps the first frames and may be 0, giving an empty array. Text with no readable
  // line still gives one placeholder frame, so a report is not left without any.
  EXPECT_EQ(comm::crash_report::framesOf(trace, 3).size(), 3u);
  EXPECT_EQ(comm::crash_report::framesOf(trace, 0), Json::array());
  EXPECT_EQ(comm::crash_report::framesOf("nothing to read here\n\n", 6), Json::array({f("unknown", "unknown", 0)}));
}

TEST_F(CrashLogTest, ErrorsKeysAndUnhandledErrorsReachTheLog) {
  setRemote({{"useCrashLog2", "true"}, {"stackDepth", "6"}});
  comm::crash_report::configure();
  comm::crash_report::setUserId("u-7");
  comm::crash_report::setBoolValue("guest", false);
  // With only a message given, the code defaults to 0 and the frames come from the running
  // program. Their number depends on the build, so only the range is checked: at least 1, at most
  // the configured stackDepth of 6.
  comm::crash_report::recordError("the board is gone");
  const auto* error = log->calls.last("recordError");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->args["message"], "the board is gone");
  EXPECT_EQ(error->args["code"], 0);
  EXPECT_GE(error->args["frames"].size(), 1u);
  EXPECT_LE(error->args["frames"].size(), 6u);
  EXPECT_EQ(log->calls.last("setUserId")->args["id"], "u-7");
  EXPECT_EQ(log->calls.last("setValue")->args, (Json{{"key", "guest"}, {"value", false}}));

  // An error that escapes a timer is recorded, and the game goes on.
  rt->after(10, [] { throw std::runtime_error("tile out of range"); });
  bool later = false;
  // Due after the throwing timer, so it is reached only if the loop survives the exception.
  rt->after(20, [&] { later = true; });
  rt->advance(30);
  EXPECT_TRUE(later);
  EXPECT_EQ(log->calls.last("recordError")->args["message"], "tile out of range");
  // One error was recorded by the direct call and one by the escaped exception.
  EXPECT_EQ(log->calls.count("recordError"), 2);
}

TEST_F(CrashLogTest, WhileOffEveryRecordIsPrinted) {
  setRemote({{"useCrashLog2", "false"}});
  comm::crash_report::configure();
  comm::crash_report::log("show P1");
  comm::crash_report::setUserId("u-7");
  comm::crash_report::recordError("broken", 3, Json::array());
  // The installed log must see nothing, as the records go to the substitute instead.
  EXPECT_TRUE(log->calls.calls().empty());
  std::string all;
  // Lines are joined, so the checks do not depend on which line holds a text or on what else was
  // printed.
  for (const auto& l : platform::console::lines()) all += l + "\n";
  EXPECT_NE(all.find("show P1"), std::string::npos) << all;
  EXPECT_NE(all.find("u-7"), std::string::npos);
  EXPECT_NE(all.find("error: broken 3"), std::string::npos);
}

}  // namespace
