// The board's header and footer: the coin counter, the paid hint, the video hint, the
// ask-a-friend share, the help around the buttons and the stars bar.
#include "board_scene_fixture.hpp"

#include <filesystem>

#include "board/board_footer.hpp"
#include "board/board_header.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/share.hpp"
#include "platform/services/device.hpp"
#include "services/ads.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "support/ads_ready.hpp"

namespace boardtest {
namespace {

// The ads SDK where every rewarded video loads (while `fill`) and shows, pays and closes on demand.
class VideoAds : public platform::native::ScriptedAds {
 public:
  void load(platform::native::AdKind kind, const std::string& unitId) override {
    ScriptedAds::load(kind, unitId);
    if (kind != platform::native::AdKind::RewardedVideo) return;
    unit = unitId;
    if (fill) send(platform::native::AdPhase::Loaded, kind, unitId);
  }
  void video(platform::native::AdPhase phase) {
    send(phase, platform::native::AdKind::RewardedVideo, unit);
    platform::Runtime::current().advance(0);
  }
  int videos(const std::string& op) const { return count(op, platform::native::AdKind::RewardedVideo); }
  bool fill = true;
  std::string unit;
};

class ChromeTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    ads = &platform::native::install<platform::native::Ads>(std::make_unique<VideoAds>());
    testing_support::adsReady(*ads);
    // The start-up's reward: 10 coins with the source "video".
    comm_videoNetworks::init([] { coinsManager::update(Json{{"coins", 10}}, "video"); });
  }
  int shownDialogs() { return rt->scenes().overlayName() == popup_scene::kName ? 1 : 0; }
  VideoAds* ads = nullptr;
};

TEST_F(ChromeTest, TheCoinCounterFollowsTheBalance) {
  setCoins(40);
  auto* b = open({{"puzzleIndex", 5}});
  ASSERT_TRUE(b && b->header);
  EXPECT_EQ(b->header->hintCountText->text(), "40");
  clearPlayedSounds();
  coinsManager::update(Json{{"coins", 1}}, "coinTile");
  EXPECT_EQ(b->header->hintCountText->text(), "41");
  coinsManager::update(Json{{"coins", -11}});
  EXPECT_EQ(b->header->hintCountText->text(), "30");
  ASSERT_EQ(playedSounds().size(), 1u);  // a spend makes no sound
  EXPECT_NE(playedSounds()[0].find("collect5"), std::string::npos) << playedSounds()[0];
}

TEST_F(ChromeTest, AHintCostsTenCoinsOnlyWhenTheScreenAppliesIt) {
  struct Case {
    int coins;
    bool exposes;
    int after;
    bool asked;
  };
  for (const Case& c : {Case{9, true, 9, false}, Case{10, true, 0, true}, Case{10, false, 10, true},
                        Case{55, true, 45, true}}) {
    SCOPED_TRACE(c.coins);
    setCoins(c.coins);
    auto* b = open({{"puzzleIndex", 5}});
    ASSERT_TRUE(b && screen);
    screen->exposes = c.exposes;
    screen->calls.clear();
    b->hintClicked();
    EXPECT_EQ(coinsManager::coins(), c.after);
    EXPECT_EQ(!screen->calls.empty(), c.asked);
    if (c.coins < 10) { EXPECT_GE(ads->videos("load"), 1); }
    b->moveBack();
    rt->advance(400);
  }
}

TEST_F(ChromeTest, HintsCountFromLevelThreeAndNeverOnDatedPuzzles) {
  setCoins(200);
  auto* b = open({{"puzzleIndex", 2}});
  for (int i = 0; i < 3; ++i) b->hintClicked();
  EXPECT_EQ(b->hintsCount(), 0);
  b->moveBack();
  rt->advance(400);
  b = open({{"puzzleIndex", 3}});
  for (int i = 0; i < 4; ++i) b->hintClicked();
  EXPECT_EQ(b->hintsCount(), 4);
  b->moveBack();
  rt->advance(400);
  b = open({{"daily", true}, {"puzzData", dayRecord(5, "2024-03-10")}});
  b->hintClicked();
  EXPECT_EQ(b->hintsCount(), 0);
  EXPECT_EQ(coinsManager::coins(), 200 - 3 * 10 - 4 * 10 - 10);
}

TEST_F(ChromeTest, AVideoWatchedForAHintTurnsIntoOnePaidHint) {
  setCoins(3);
  app_settings::set(app_settings::maxSolvedLevelKey, 60);  // no warning this far up the map
  auto* b = open({{"puzzleIndex", 5}});
  ASSERT_TRUE(b && screen);
  comm_videoNetworks::load();
  rt->advance(10);
  ASSERT_TRUE(comm_videoNetworks::isAvailable());
  screen->calls.clear();
  b->videoHintClicked();
  EXPECT_TRUE(b->hintVideoPending());
  EXPECT_EQ(app_settings::get(app_settings::VidwatchedFor), "hint");
  EXPECT_EQ(ads->videos("show"), 1);
  ads->video(platform::native::AdPhase::Displayed);
  ads->video(platform::native::AdPhase::Reward);
  ads->video(platform::native::AdPhase::Closed);
  rt->advance(10);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"exposeNext"}));
  EXPECT_EQ(coinsManager::coins(), 3);  // +10 for the video, -10 for the hint
  EXPECT_FALSE(b->hintVideoPending());
}

TEST_F(ChromeTest, AVideoClosedWithoutRewardLeavesNothingPending) {
  setCoins(50);
  app_settings::set(app_settings::maxSolvedLevelKey, 60);
  auto* b = open({{"puzzleIndex", 5}});
  comm_videoNetworks::load();
  rt->advance(10);
  b->videoHintClicked();
  ads->video(platform::native::AdPhase::Displayed);
  ads->video(platform::native::AdPhase::Closed);
  EXPECT_FALSE(b->hintVideoPending());
  // A reward that comes later (a video shown for something else) buys no hint.
  screen->calls.clear();
  coinsManager::update(Json{{"coins", 10}}, "video");
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_EQ(coinsManager::coins(), 60);
}

TEST_F(ChromeTest, TheVideoWarningShowsTwiceLowOnTheMap) {
  app_settings::set(app_settings::maxSolvedLevelKey, 10);
  auto* b = open({{"puzzleIndex", 5}});
  comm_videoNetworks::load();
  rt->advance(10);
  for (int tap = 1; tap <= 3; ++tap) {
    SCOPED_TRACE(tap);
    b->videoHintClicked();
    rt->advance(200);
    EXPECT_EQ(shownDialogs(), tap <= 2 ? 1 : 0);
    EXPECT_EQ(ads->videos("show"), tap <= 2 ? 0 : 1);
    rt->scenes().hideOverlay();  // closed with its close icon: still counted
    rt->advance(600);
  }
  EXPECT_EQ(app_settings::get(app_settings::videoExpTimes), 2);
}

TEST_F(ChromeTest, WithoutAVideoTheButtonSaysSoAndAsksForOne) {
  auto* b = open({{"puzzleIndex", 5}});
  const int loads = ads->videos("load");
  ads->fill = false;
  ads->loaded.clear();  // the SDK has no video any more
  b->videoHintClicked();
  rt->advance(200);
  EXPECT_EQ(shownDialogs(), 1);
  EXPECT_EQ(ads->videos("load"), loads + 1);
  EXPECT_FALSE(b->hintVideoPending());
}

TEST_F(ChromeTest, AskingAFriendSharesThePictureOfTheBoard) {
  auto& share = platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
  auto* scripted = dynamic_cast<platform::native::ScriptedShare*>(&share);
  auto* b = open({{"puzzleIndex", 5}});
  app_settings::set(app_settings::shareExplained, true);
  b->shareLevel();
  const auto file = std::filesystem::path(*platform::files::pathFor("askfriend.jpg", platform::files::Dir::Documents));
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  EXPECT_TRUE(b->footer->isVisible);
  EXPECT_EQ(scripted->log.count("shareSheet"), 0);
  rt->advance(500);
  ASSERT_EQ(scripted->log.count("shareSheet"), 1);
  const Json args = scripted->log.last("shareSheet")->args;
  EXPECT_EQ(args.value("text", std::string()).rfind("ساعدني في حل السؤال\n#لعبة #بيلور_فانسك\n", 0), 0u) << args.dump();
  EXPECT_NE(args.dump().find("askfriend.jpg"), std::string::npos);
}

TEST_F(ChromeTest, TheFirstDatedPuzzleHidesTheButtonsUntilItsHelpCloses) {
  auto* b = open({{"daily", true}, {"puzzData", dayRecord(5, "2024-03-10")}});
  ASSERT_TRUE(b && screen);
  EXPECT_FALSE(b->footer->buttonsVisible());
  screen->calls.clear();
  rt->advance(2000);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"showIntroAnim", "pause"}));
  EXPECT_EQ(shownDialogs(), 1);
  auto* help = dynamic_cast<popup_scene*>(rt->scenes().overlay());
  ASSERT_TRUE(help);
  EXPECT_DOUBLE_EQ(help->dialogWidth(), 660);  // on an 800-wide screen
  EXPECT_DOUBLE_EQ(help->dialogHeight(), 520);
  // The help's button: the countdowns stand still until 5000 ms after the dialog has closed,
  // and the buttons pop in meanwhile.
  rt->advance(600);  // the dialog's button pops in
  auto found = shown("روعة");
  ASSERT_TRUE(found);
  found->deliverTap({});
  rt->advance(4900);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"showIntroAnim", "pause"}));
  EXPECT_TRUE(b->footer->buttonsVisible());
  rt->advance(1100);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"showIntroAnim", "pause", "resume"}));
  b->moveBack();
  rt->advance(400);

  // The next dated puzzle shows them at once.
  b = open({{"daily", true}, {"puzzData", dayRecord(5, "2024-03-11")}});
  EXPECT_TRUE(b->footer->buttonsVisible());
}

TEST_F(ChromeTest, TheFirstLevelsKeepTheButtonsOutOfReach) {
  auto* b = open({{"puzzleIndex", 1}});
  EXPECT_FALSE(b->footer->buttonsVisible());
  rt->advance(5000);
  EXPECT_FALSE(b->footer->buttonsVisible());
  b->moveBack();
  rt->advance(400);
  b = open({{"puzzleIndex", 2}});
  EXPECT_FALSE(b->footer->buttonsVisible());
  rt->advance(2000 + 2400);
  EXPECT_TRUE(b->footer->buttonsVisible());
}

TEST_F(ChromeTest, ButtonHeightsByRows) {
  EXPECT_DOUBLE_EQ(BoardFooter::buttonHeightFor(10, false), 110);
  EXPECT_DOUBLE_EQ(BoardFooter::buttonHeightFor(10, true), 99);
  EXPECT_DOUBLE_EQ(BoardFooter::buttonHeightFor(9, false), 115);
  EXPECT_DOUBLE_EQ(BoardFooter::buttonHeightFor(6, false), 122);
}

TEST_F(ChromeTest, TheMapButtonOfASlidOutHeaderOnlyBringsItBack) {
  auto* b = open({{"puzzleIndex", 3}});
  ASSERT_TRUE(b && b->header);
  b->header->hide(0);
  rt->advance(400);
  EXPECT_TRUE(b->header->hidden);
  b->header->mapButton->deliverTap({});
  rt->advance(400);
  EXPECT_FALSE(b->header->hidden);
  EXPECT_EQ(rt->scenes().currentSceneName(), scene_board::kName);
  b->header->mapButton->deliverTap({});
  rt->advance(400);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_map");
}

// The title line stays between the map button and the coin counter, whatever the level's
// number, subtitle or balance, also when the balance grows during the level.
TEST_F(ChromeTest, TheTitleKeepsClearOfTheMapButtonAndTheCounter) {
  struct Case {
    int level;
    int coins;
  } cases[] = {{1, 40}, {6, 40}, {508, 50}, {508, 123456}, {1500, 9999}};
  for (const auto& c : cases) {
    setCoins(c.coins);
    auto* b = open({{"puzzleIndex", c.level}});
    ASSERT_TRUE(b && b->header) << c.level;
    auto& h = *b->header;
    auto clear = [&](const std::string& when) {
      const double left = h.mapButton->contentBounds().xMax, right = h.coinsGroup->contentBounds().xMin;
      for (const auto& t : {h.title.title, h.title.number, h.title.subtitle, h.title.hollinTitle}) {
        if (!t || t->text().empty() || t->y != h.title.title->y) continue;
        const auto tb = t->contentBounds();
        EXPECT_GE(tb.xMin, left) << c.level << " " << t->text() << " " << when;
        EXPECT_LE(tb.xMax, right) << c.level << " " << t->text() << " " << when;
      }
    };
    clear("at the start");
    h.setCoins(12345678);
    clear("after a wider balance");
    rt->scenes().go("home");
    rt->advance(600);
  }
}

// A slid-out header leaves nothing of itself on the screen: not the band, not the map button
// that hangs below it.
TEST_F(ChromeTest, ASlidOutHeaderLeavesNothingOnTheScreen) {
  for (int level : {3, 7, 16}) {
    auto* b = open({{"puzzleIndex", level}});
    ASSERT_TRUE(b && b->header) << level;
    b->header->hide(0);
    rt->advance(400);
    EXPECT_LE(b->header->mapButton->contentBounds().yMax, 1e-9) << level;
    EXPECT_LE(b->header->contentBounds().yMax, 1e-9) << level;
    b->header->show();
    rt->advance(400);
    EXPECT_DOUBLE_EQ(b->header->y, 77 / 2.0) << level;
    rt->scenes().go("home");
    rt->advance(600);
  }
}

// On a notched iPhone (top inset 77) the header starts half the inset and 12 units below
// H / 2 and comes back from a slide at 0.6 of the inset below it.
TEST_F(ChromeTest, ANotchedPhonesHeaderStartsAndComesBackBelowTheNotch) {
  platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
  comm_device::reload();
  comm_device::calcSafeArea();
  auto* b = open({{"puzzleIndex", 10}});
  ASSERT_TRUE(b && b->header);
  EXPECT_DOUBLE_EQ(b->header->y, 77 / 2.0 + 77 / 2.0 + 12);
  b->header->hide(0);
  rt->advance(400);
  ASSERT_TRUE(b->header->hidden) << "level 10 has a header that slides on a notched phone";
  b->header->show();
  rt->advance(400);
  EXPECT_NEAR(b->header->y, 77 / 2.0 + 0.6 * 77, 1e-9);
  rt->scenes().go("home");
  rt->advance(600);
  platform::device::reset();
  comm_device::reload();
}

TEST_F(ChromeTest, StarsFlyIntoTheBarAndTheBarHidesAfterTheLast) {
  Json rec = dayRecord(5, "2024-03-10");
  rec["timers"] = Json{{"1", 30}};
  auto* b = open({{"daily", true}, {"puzzData", rec}});
  ASSERT_TRUE(b && b->header->starsBar);
  auto bar = b->header->starsBar;
  b->AddStar(std::nullopt, 100);  // no point: nothing
  rt->advance(2000);
  EXPECT_TRUE(bar->stars.empty());
  b->showStars(3, 500);
  rt->advance(1000);
  EXPECT_EQ(bar->stars.size(), 2u);  // one after another, about 600 ms apart
  EXPECT_FALSE(bar->hidden);
  rt->advance(800);
  EXPECT_EQ(bar->stars.size(), 3u);
  EXPECT_TRUE(bar->hidden);
  // A star that finishes the puzzle leaves the bar visible.
  b->AddStar(platform::Point{400, 700}, std::nullopt);
  rt->advance(2000);
  EXPECT_EQ(bar->stars.size(), 4u);
  EXPECT_FALSE(bar->hidden);
  // Kept centred: the row's middle stays on the bar's origin.
  EXPECT_NEAR(bar->stars.front()->x + bar->stars.back()->x, 0, 0.01);
}

}  // namespace
}  // namespace boardtest
