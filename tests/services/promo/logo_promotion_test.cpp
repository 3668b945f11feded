// The news tag: when a promotion is pending, the badge and the once-per-version news strip,
// what a tap opens with and without a badge, and the tag's ways off the screen.
#include <gtest/gtest.h>

#include <map>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/system_ui.hpp"
#include "services/logo_promotion.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

class Blank : public platform::Scene {};

class NewsTagTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    ui = &native::install<native::SystemUi>(std::make_unique<native::ScriptedSystemUi>());
    app_configuration::resetRunCacheForTests();
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    rt->scenes().go("blank");
  }
  void configure(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->advance(1);
  }
  // A text promotion of version 3 at that highest solved level.
  void textPromotion(int solved, const std::string& content = "\"خبر جديد\"") {
    configure({{"promoUpdates", "3"}, {"promoType", "\"text\""}, {"promoContent", content}, {"promoLevelLimit", "100"}});
    app_settings::set(app_settings::promosShown, 2);
    app_settings::set(app_settings::maxSolvedLevelKey, solved);
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& c : ui->log.calls())
      if (c.op == "openURL") out.push_back(c.args.value("url", ""));
    return out;
  }
  void tapTag(platform::Ms after = 1000) { ASSERT_TRUE(testing_support::tapNamed(*rt, "newsTag", after)); }

  native::ScriptedRemoteConfig* remote = nullptr;
  native::ScriptedSystemUi* ui = nullptr;
};

TEST_F(NewsTagTest, PendingFromTheLevelLimitOrANewerVersion) {
  textPromotion(99);
  EXPECT_FALSE(logoPromotion::isPending());
  app_settings::set(app_settings::maxSolvedLevelKey, 100);
  EXPECT_TRUE(logoPromotion::isPending());
  app_settings::set(app_settings::promosShown, 3);
  EXPECT_FALSE(logoPromotion::isPending()) << "opened already";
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
  EXPECT_EQ(app_settings::get(app_settings::headersShown), 3);
  EXPECT_TRUE(testing_support::stageHasText(*rt, "خبر جديد"));
  rt->advance(8000);
  EXPECT_FALSE(logoPromotion::header()) << "it rises after 6.5 s";

  // Without network time the promotion stays pending.
  tapTag();
  EXPECT_TRUE(testing_support::stageHasText(*rt, "تعذّر الإتصال"));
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
  logoPromotion::hideIfNoPromo(2500);
  rt->advance(600);
  EXPECT_FALSE(logoPromotion::isVisible()) << "no badge: it goes at once";
  logoPromotion::show(1000, 0, true);
  EXPECT_FALSE(logoPromotion::isVisible()) << "nothing pending, nothing shown";
}

TEST_F(NewsTagTest, OpeningAPromotionMarksItShownAndOnlyALatinQuestionMarkAsks) {
  timetest::TimePeer peer;
  NetworkClock::reset();
  NetworkClock::setTimeSourceUrl(peer.url());
  NetworkClock::sync();
  rt->runUntilIdle(20000);
  ASSERT_TRUE(NetworkClock::isSynced());
  struct Case {
    const char* content;
    bool twoButtons;
  } cases[] = {{"\"هل تريد المزيد؟\"", false}, {"\"Want more?\"", true}};
  for (const auto& c : cases) {
    textPromotion(150, c.content);
    logoPromotion::show(1000, 0);
    rt->advance(1200);
    tapTag(600);
    EXPECT_TRUE(testing_support::stageHasText(*rt, "أخبار كوينفيك")) << c.content;
    EXPECT_EQ(testing_support::findNamed(rt->stage().root(), "لا") != nullptr, c.twoButtons) << c.content;
    EXPECT_EQ(app_settings::get(app_settings::promosShown), 3);
    EXPECT_FALSE(logoPromotion::isVisible()) << "the tag leaves once its promotion opened";
    rt->scenes().hideOverlay();
    rt->advance(500);
  }
  NetworkClock::reset();
}

}  // namespace
