// The news tag: when a promotion is pending, the badge and the once-per-version news strip,
// what a tap opens with and without a badge (the news, the picture, the cross-promotion
// panel), and the tag's ways off the screen.
#include <gtest/gtest.h>

#include <map>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "services/ad_banner.hpp"
#include "services/logo_promotion.hpp"
#include "services/promo/promo_fixture.hpp"
#include "support/stage_query.hpp"

namespace {

using platform::Json;

class NewsTagTest : public testing_support::PromoTest {
 protected:
  // A text promotion of version 3 at that highest solved level.
  void textPromotion(int solved, const std::string& content = "\"خبر جديد\"") {
    // The values are JSON text, so a string brings its own quotes inside the C++ literal.
    configure({{"promoUpdates", "3"}, {"promoType", "\"text\""}, {"promoContent", content}, {"promoLevelLimit", "100"}});
    // One below promoUpdates, which makes version 3 a promotion the player has not opened yet.
    app_settings::set(app_settings::promosShown, 2);
    app_settings::set(app_settings::maxSolvedLevelKey, solved);
  }
  // Taps the tag and lets the given time pass. An ASSERT inside a helper ends the helper alone;
  // the calling test goes on.
  void tapTag(platform::Ms after = 1000) { ASSERT_TRUE(testing_support::tapNamed(*rt, "newsTag", after)); }
};

TEST_F(NewsTagTest, PendingFromTheLevelLimitOrANewerVersion) {
  textPromotion(99);
  EXPECT_FALSE(logoPromotion::isPending());
  // The limit itself counts: 99 was one level short, 100 is enough.
  app_settings::set(app_settings::maxSolvedLevelKey, 100);
  EXPECT_TRUE(logoPromotion::isPending());
  app_settings::set(app_settings::promosShown, 3);
  EXPECT_FALSE(logoPromotion::isPending()) << "opened already";
  // promosShown is still 3 and the level goes to 0, so neither of the earlier conditions can hold.
  // The content alone decides: 999999 is newer than the running version, while "soon" below is no
  // version number.
  configure({{"promoType", "\"newVersion\""}, {"promoContent", "\"999999\""}});
  app_settings::set(app_settings::maxSolvedLevelKey, 0);
  EXPECT_TRUE(logoPromotion::isPending()) << "a new version counts at any level";
  configure({{"promoContent", "\"soon\""}});
  EXPECT_FALSE(logoPromotion::isPending());
}

TEST_F(NewsTagTest, PendingTagHasABadgeAndTheNewsStripComesOncePerVersion) {
  textPromotion(150);
  int tapped = 0;
  logoPromotion::show(1000, 500, false, [&] { ++tapped; });
  rt->advance(1200);
  ASSERT_TRUE(logoPromotion::tag());
  EXPECT_TRUE(logoPromotion::tag()->isVisible);
  ASSERT_TRUE(logoPromotion::header());
  // The version is stored as soon as the strip appears, not when it leaves. This stored 3 is what
  // keeps the strip away on the second visit.
  EXPECT_EQ(app_settings::get(app_settings::headersShown), 3);
  EXPECT_TRUE(testing_support::stageHasText(*rt, "خبر جديد"));
  rt->advance(8000);
  EXPECT_FALSE(logoPromotion::header()) << "it rises after 6.5 s";

  // Without network time the promotion stays pending.
  tapTag();
  EXPECT_TRUE(testing_support::stageHasText(*rt, "تعذّر الإتصال"));
  // The tap ended at the connection notice: the callback did not run and promosShown keeps its 2,
  // so the player can try again later.
  EXPECT_EQ(tapped, 0);
  EXPECT_EQ(app_settings::get(app_settings::promosShown), 2);

  // A second visit: the badge again, the strip not.
  logoPromotion::removeNow();
  logoPromotion::show(1000, 500);
  rt->advance(1200);
  EXPECT_FALSE(logoPromotion::header());
  EXPECT_TRUE(logoPromotion::isVisible());
}

TEST_F(NewsTagTest, WithoutABadgeTheTagOpensTheMakersPageAndHidesAtOnce) {
  configure({{"logoLink", "\"https://maker.example.invalid\""}});
  int tapped = 0;
  logoPromotion::show(1000, 0, false, [&] { ++tapped; });
  rt->advance(400);
  tapTag();
  EXPECT_EQ(opened(), std::vector<std::string>{"https://maker.example.invalid"});
  EXPECT_EQ(tapped, 1);
  logoPromotion::show(1000, 0, true);  // only when pending: the existing tag slides back
  EXPECT_TRUE(logoPromotion::isVisible());
  // The delay of 2500 ms is meant for a tag with a badge. This one has none, so 600 ms are enough
  // to see it gone.
  logoPromotion::hideIfNoPromo(2500);
  rt->advance(600);
  EXPECT_FALSE(logoPromotion::isVisible()) << "no badge: it goes at once";
  // The same call as above with the opposite result, because this time there is no tag left to
  // slide back.
  logoPromotion::show(1000, 0, true);
  EXPECT_FALSE(logoPromotion::isVisible()) << "nothing pending, nothing shown";
}

TEST_F(NewsTagTest, TheMakersPageOpensOnlyWhenItIsAnAllowedAddress) {
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "http://maker.example.invalid"}) {
    configure({{"logoLink", std::string("\"") + link + "\""}});
    logoPromotion::show(1000, 0);
    rt->advance(400);
    tapTag();
    EXPECT_TRUE(opened().empty()) << link;
    // Each address gets a tag of its own; a remaining one would carry over into the next round.
    logoPromotion::removeNow();
  }
}

TEST_F(NewsTagTest, OpeningAPromotionMarksItShownAndOnlyALatinQuestionMarkAsks) {
  timetest::TimePeer peer;
  // The order matters: forget any earlier time, name the source, then ask it. The request is
  // finished by the idle run below, and without a synced clock the taps would end at the
  // connection notice.
  NetworkClock::reset();
  NetworkClock::setTimeSourceUrl(peer.url());
  NetworkClock::sync();
  rt->runUntilIdle(20000);
  ASSERT_TRUE(NetworkClock::isSynced());
  struct Case {
    const char* content;
    // The first text ends in the Arabic question mark and gets a single button; the Latin one in
    // the second text adds the button named "لا".
    bool twoButtons;
  } cases[] = {{"\"هل تريد المزيد؟\"", false}, {"\"Want more?\"", true}};
  for (const auto& c : cases) {
    // Sets promosShown back to 2. The tap of the previous round raised it to 3, and the second
    // text would otherwise not be pending.
    textPromotion(150, c.content);
    logoPromotion::show(1000, 0);
    rt->advance(1200);
    tapTag(600);
    EXPECT_TRUE(testing_support::stageHasText(*rt, "أخبار كوينفيك")) << c.content;
    EXPECT_EQ(testing_support::findNamed(rt->stage().root(), "لا") != nullptr, c.twoButtons) << c.content;
    EXPECT_EQ(app_settings::get(app_settings::promosShown), 3);
    EXPECT_FALSE(logoPromotion::isVisible()) << "the tag leaves once its promotion opened";
    // The dialog of this round must be gone before the next, or its button would be found again.
    rt->scenes().hideOverlay();
    rt->advance(500);
  }
  NetworkClock::reset();
}

// Network time for the taps on a pending tag.
class SyncedNewsTagTest : public NewsTagTest {
 protected:
  void SetUp() override {
    NewsTagTest::SetUp();
    NetworkClock::reset();
    NetworkClock::setTimeSourceUrl(peer.url());
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    ASSERT_TRUE(NetworkClock::isSynced());
  }
  void TearDown() override {
    // The clock is reset while the peer, a member of this fixture, still exists.
    NetworkClock::reset();
    NewsTagTest::TearDown();
  }
  void promotion(const std::string& type, const std::string& content = "\"\"") {
    // The type is passed bare and quoted here, whereas the content must arrive as finished JSON
    // text, quotes included.
    configure({{"promoUpdates", "3"}, {"promoType", "\"" + type + "\""}, {"promoContent", content},
               {"promoLink", "\"https://promo.example.invalid\""}});
    app_settings::set(app_settings::promosShown, 2);
    app_settings::set(app_settings::maxSolvedLevelKey, 150);
  }
  timetest::TimePeer peer;
};

TEST_F(SyncedNewsTagTest, ABannerPromotionOpensThePanelWhichOutlivesTheTagUntilItIsHidden) {
  promotion("banner");
  // Its strip is the panel itself, which comes after a second and goes by itself.
  logoPromotion::show(1000, 500);
  EXPECT_FALSE(logoPromotion::header());
  // The panel exists as soon as show returns; just its entrance waits for the clock.
  auto strip = AdBanner::current();
  ASSERT_TRUE(strip);
  EXPECT_TRUE(strip->back) << "framed";
  rt->advance(10000);
  EXPECT_TRUE(strip->isRemoved()) << "it leaves after 7 s";

  tapTag(600);
  // The strip's panel has been removed by now, so this is a new one, opened by the tap.
  auto panel = AdBanner::current();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(logoPromotion::isVisible());
  EXPECT_EQ(app_settings::get(app_settings::promosShown), 3);
  rt->advance(3000);
  EXPECT_FALSE(panel->isRemoved()) << "the panel stays while the tag has gone";

  // With these arguments the tag is hidden but the open panel is left alone; the plain hide()
  // below takes the panel along.
  logoPromotion::hide(0, true, true);
  rt->advance(3000);
  EXPECT_FALSE(panel->isRemoved()) << "kept";
  logoPromotion::hide();
  rt->advance(3000);
  EXPECT_TRUE(panel->isRemoved()) << "hiding the tag sends it away";
}

TEST_F(SyncedNewsTagTest, APicturePromotionShowsItsPictureOrFallsBackToItsLink) {
  testing_support::PicturePeer pictures;
  promotion("image", "\"" + pictures.url("/picture.png") + "\"");
  logoPromotion::show(1000, 0);
  rt->advance(400);
  // A short wait, since the picture is still to be fetched; the idle run after it completes the
  // download.
  tapTag(10);
  rt->runUntilIdle(5000);
  ASSERT_TRUE(testing_support::findNamed(rt->stage().root(), "promoPicture"));
  EXPECT_TRUE(opened().empty());
  ASSERT_TRUE(rt->scenes().overlayOnBack) << "the back key closes it";
  ASSERT_TRUE(testing_support::tapNamed(*rt, "promoImage", 600));
  EXPECT_EQ(opened(), std::vector<std::string>{"https://promo.example.invalid"});
  EXPECT_FALSE(testing_support::findNamed(rt->stage().root(), "promoPicture"));
  EXPECT_FALSE(rt->scenes().overlayOnBack);

  // A picture that does not come opens the link instead.
  configure({{"promoUpdates", "4"}, {"promoContent", "\"" + pictures.url("/missing.png") + "\""}});
  logoPromotion::show(1000, 0);
  rt->advance(400);
  tapTag(10);
  rt->runUntilIdle(5000);
  EXPECT_FALSE(testing_support::findNamed(rt->stage().root(), "promoPicture"));
  // The log was not cleared: one link came from tapping the picture, the second from the failed
  // download.
  EXPECT_EQ(opened().size(), 2u);
}

}  // namespace
