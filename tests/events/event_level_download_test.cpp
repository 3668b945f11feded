// An event level whose puzzle is downloaded (ramadanLocal off): a record of a newer version
// asks for an update and opens nothing; one without a version opens the board with it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "event_map_fixture.hpp"
#include "foundation/config/config_deployment.hpp"
#include "support/content_peer.hpp"

namespace {

using event_map_tests::EventMapScene;
using platform::Json;

class EventLevelDownload : public EventMapScene {
 protected:
  void SetUp() override {
    EventMapScene::SetUp();
    config_deployment::setForTests(
        Json{{"base64Positions", onlinetest::kPositions}, {"dailyLink", content.url("/d/")}});
  }
  void TearDown() override {
    config_deployment::setForTests(Json::object());
    EventMapScene::TearDown();
  }
  // Level n's puzzle on the server, with that version (none: no "ver").
  void serve(int n, std::optional<int> ver) {
    const std::string id = RamadanUtils::ramadanDayToDate(n)->fmt("%Y-%m-%d");
    Json r{{"id", id}, {"type", 5}, {"rows", 1}, {"cols", 3}, {"letters", "بحر"},
           {"clues", {{{"a", "بحر"}, {"r", 1}, {"c", 3}, {"d", 1}}}}};
    if (ver) r["ver"] = *ver;
    content.set("/d/" + id, {200, onlinetest::scramble(r.dump()), "application/octet-stream"});
  }
  void settle(scene_ramadan_map& s) {
    for (int i = 0; i < 400 && s.downloadPending; ++i) {
      rt->advance(50);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    rt->advance(400);
  }
  onlinetest::ContentPeer content;
};

TEST_F(EventLevelDownload, ANewerRecordAsksForAnUpdateAndOneWithoutAVersionOpens) {
  ramadanDay(5.3, {{"ramadanLocal", "false"}});
  solve(2);
  serve(2, 4);
  serve(3, std::nullopt);
  auto* s = open();
  ASSERT_TRUE(s);
  rt->advance(500);
  s->levelClicked(nullptr, 2);
  settle(*s);
  EXPECT_EQ(dialogTitle(), "مطلوب تحديث اللعبة");
  EXPECT_FALSE(wasOpened("scene_board"));
  closeOverlay();

  s->levelClicked(nullptr, 3);
  settle(*s);
  ASSERT_TRUE(wasOpened("scene_board"));
  const Json p = flows_tests::opened().back().params;
  EXPECT_EQ(p["puzzData"].value("id", ""), RamadanUtils::ramadanDayToDate(3)->fmt("%Y-%m-%d"));
  EXPECT_FALSE(p.contains("localDaily"));
  EXPECT_EQ(p.value("monthlyLevel", 0), 3);
}

}  // namespace
