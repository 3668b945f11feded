// The passed-friend overlay: the two players with their ranks once their pictures came, one
// analytics event per opening, the back key, the scene below told when it has hidden, and the
// shared picture made once and reused.
#include <gtest/gtest.h>

#include "friends/scene_defeat_friend.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/analytics.hpp"
#include "platform/native/service.hpp"
#include "platform/native/share.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

struct Below : platform::Scene, DefeatHideListener {
  int told = 0;
  void onDefeatHide() override { ++told; }
};

class DefeatFriendTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    analytics = &native::install<native::Analytics>(std::make_unique<native::ScriptedAnalytics>());
    sharer = &native::install<native::Share>(std::make_unique<native::ScriptedShare>());
    scene_defeatFriend::registerScene(rt->scenes());
    rt->scenes().registerScene("below", [] { return std::make_unique<Below>(); });
    rt->scenes().registerScene("plain", [] { return std::make_unique<platform::Scene>(); });
  }
  void TearDown() override {
    platform::test_resets::runAll();
    native::resetAll();
    UiTest::TearDown();
  }
  scene_defeatFriend* open(const char* below, int level, bool ramadan = false) {
    rt->scenes().go(below);
    rt->advance(10);
    platform::SceneOptions o;
    o.isModal = true;
    o.params = Json{{"me", {{"id", "me"}, {"name", "Ahmad"}}},
                    {"loser", {{"id", "f1"}, {"name", "Sara"}}},
                    {"levelNum", level},
                    {"myRank", 2},
                    {"loserRank", 3},
                    {"isRamadan", ramadan}};
    rt->scenes().showOverlay(scene_defeatFriend::kName, o);
    rt->advance(3000);
    return dynamic_cast<scene_defeatFriend*>(rt->scenes().overlay());
  }
  int defeatEvents() const {
    int n = 0;
    for (const auto& c : analytics->calls.calls())
      n += c.op == "logEvent" && c.args["name"] == "popup_defeat";
    return n;
  }
  native::ScriptedAnalytics* analytics = nullptr;
  native::ScriptedShare* sharer = nullptr;
};

TEST_F(DefeatFriendTest, ShowsBothPlayersAndTellsTheSceneBelowOnceHidden) {
  scene_defeatFriend* d = open("below", 51);
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->myCircle && d->loserCircle);
  EXPECT_TRUE(d->myCircle->isVisible && d->loserCircle->isVisible) << "shown once their pictures came";
  EXPECT_LT(d->myCircle->y, d->loserCircle->y) << "the player stands higher";
  EXPECT_GT(d->myCircle->x, d->loserCircle->x) << "and on the right";
  EXPECT_DOUBLE_EQ(d->myCircle->xScale, 1);
  EXPECT_EQ(d->myRankText->text(), "#2");
  EXPECT_EQ(d->loserRankText->text(), "#3");
  EXPECT_DOUBLE_EQ(d->myRankText->xScale, 1);
  EXPECT_EQ(defeatEvents(), 1);
  const auto* event = analytics->calls.last("logEvent");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->args["params"], (Json{{"level", "51"}}));

  auto* below = dynamic_cast<Below*>(rt->scenes().currentScene());
  ASSERT_TRUE(below);
  ASSERT_TRUE(rt->scenes().overlayOnBack);
  EXPECT_TRUE(rt->scenes().overlayOnBack()) << "the back key is taken";
  rt->advance(400);
  EXPECT_FALSE(rt->scenes().overlay());
  EXPECT_EQ(below->told, 1);

  // A second passing opens it again and counts again; a scene below without the listener is
  // simply left.
  scene_defeatFriend* again = open("plain", 52);
  ASSERT_TRUE(again);
  EXPECT_EQ(defeatEvents(), 2);
  again->close();
  rt->advance(400);
  EXPECT_FALSE(rt->scenes().overlay());
}

TEST_F(DefeatFriendTest, TheSharedPictureIsMadeOnceAndTheDrawingComesBack) {
  sharer->installed = {"whatsapp"};
  scene_defeatFriend* d = open("below", 51);
  ASSERT_TRUE(d);
  d->share("whatsapp");
  rt->advance(500);  // captured, then shared (without a backend, a link falls back to the plain share)
  EXPECT_EQ(d->cardsMade, 1);
  EXPECT_FALSE(d->shareImagePath.empty());
  EXPECT_TRUE(platform::files::exists(d->shareImagePath, platform::files::Dir::Documents));
  EXPECT_EQ(d->drawGroup->parent(), d->dialog.get()) << "the drawing is back in the dialog";
  const auto* toApp = sharer->log.last("shareToApp");
  ASSERT_TRUE(toApp);
  EXPECT_EQ(toApp->args["network"], "whatsapp");

  rt->advance(3000);
  d->share("other");
  rt->advance(500);
  EXPECT_EQ(d->cardsMade, 1) << "the picture made before is reused";
  EXPECT_EQ(sharer->log.count("shareSheet"), 1);
}

// From the Ramadan map the card carries the day's moon in its corner and the Ramadan words;
// from the world map neither.
TEST_F(DefeatFriendTest, TheRamadanCardCarriesTheMoon) {
  scene_defeatFriend::setMoonMaker([] { return std::make_shared<platform::Group>(); });
  for (const bool ramadan : {true, false}) {
    scene_defeatFriend* d = open("below", 51, ramadan);
    ASSERT_TRUE(d);
    d->share("whatsapp");
    rt->advance(10);  // the card is out of sight until its picture is taken
    auto* card = d->drawGroup->parent();
    ASSERT_NE(card, d->dialog.get());
    bool moon = false, words = false;
    for (const auto& c : card->children()) {
      moon |= c->name == "cardMoon";
      if (auto* t = dynamic_cast<platform::Text*>(c.get())) words |= t->text() == "تجاوزت Sara في رمضان!";
    }
    EXPECT_EQ(moon, ramadan);
    EXPECT_EQ(words, ramadan);
    rt->advance(500);
    EXPECT_EQ(d->drawGroup->parent(), d->dialog.get());
    d->close();
    rt->advance(400);
  }
}

}  // namespace
