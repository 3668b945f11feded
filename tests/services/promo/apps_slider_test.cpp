// The home screen's carousel of the maker's games: its first layout, the 5-unit move rule,
// taps on the games and the arrows, the ends, its placing and its entrance.
#include <gtest/gtest.h>

#include "foundation/config/config_deployment.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "services/ad_banner.hpp"
#include "services/apps_slider.hpp"
#include "services/promo/promo_fixture.hpp"

namespace {

using platform::Json;
using platform::TouchPhase;

class AppsSliderTest : public testing_support::PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    config_deployment::setForTests(Json{{"storeDetailsUrl", "https://store.example.invalid/details"},
                                        {"storePackagePrefix", "com.maker."},
                                        {"storeCampaignUrl", "https://apps.example.invalid/app/id"},
                                        {"storeProviderToken", "777"}});
  }
  void TearDown() override {
    config_deployment::setForTests(Json::object());
    PromoTest::TearDown();
  }
  platform::Ref<AppsSlider> slider(int n) {
    Json list = Json::array();
    for (int i = 1; i <= n; ++i)
      list.push_back({testing_support::PicturePeer::kPicture, "لعبة " + std::to_string(i), "game" + std::to_string(i)});
    configure({{"adBannerList", list.dump()}});
    auto s = AppsSlider::create({rt->stage().sceneLayer()});
    s->x = 400;
    s->y = 700;
    return s;
  }
  // The centre of a game on the screen.
  platform::Point centre(const platform::Ref<AppsSlider>& s, int i) {
    auto b = s->gameViews[i - 1]->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A finger down on game i, moved dx in steps of at most 2 units, lifted.
  void swipe(const platform::Ref<AppsSlider>& s, int i, double dx) {
    auto p = centre(s, i);
    rt->input().touch(TouchPhase::Began, p.x, p.y);
    for (double d = 0; std::abs(d) < std::abs(dx);) {
      d += dx > 0 ? std::min(2.0, dx - d) : std::max(-2.0, dx - d);
      rt->input().touch(TouchPhase::Moved, p.x + d, p.y);
    }
    rt->input().touch(TouchPhase::Ended, p.x + dx, p.y);
    rt->advance(500);
  }
  double step() const { return 800 / 5.2 + 50; }
};

TEST_F(AppsSliderTest, TwoGamesShowTheSecondInTheMiddleAndTheFirstToItsLeft) {
  auto s = slider(2);
  ASSERT_EQ(s->gameViews.size(), 2u);
  EXPECT_EQ(s->current(), 2);
  EXPECT_NEAR(centre(s, 2).x, 400, 1);
  EXPECT_NEAR(centre(s, 1).x, 400 - step(), 1);
  EXPECT_DOUBLE_EQ(s->gameViews[0]->xScale, 0.8);
  EXPECT_DOUBLE_EQ(s->gameViews[1]->xScale, 1);
  EXPECT_EQ(s->currGameText->text(), s->games[1].getName());
  EXPECT_FALSE(s->title->isVisible);
  s->next();  // no third
  EXPECT_EQ(s->current(), 2);
}

TEST_F(AppsSliderTest, AMoveOfFiveUnitsStaysAndSixMovesOnePerTouch) {
  auto s = slider(4);
  swipe(s, 2, 5);
  EXPECT_EQ(s->current(), 2);
  swipe(s, 2, -5);
  EXPECT_EQ(s->current(), 2);
  swipe(s, 2, 6);  // to the right: the previous game
  EXPECT_EQ(s->current(), 1);
  EXPECT_NEAR(s->scrollView->getContentPosition().x, step(), 1e-6);
  EXPECT_NEAR(s->gameViews[1]->xScale, 0.8, 1e-9);
  EXPECT_NEAR(s->gameViews[0]->xScale, 1, 1e-9);
  EXPECT_EQ(s->currGameText->text(), s->games[0].getName());
  swipe(s, 1, 6);  // nothing before the first
  EXPECT_EQ(s->current(), 1);
  swipe(s, 1, -80);  // one move however far the finger goes
  EXPECT_EQ(s->current(), 2);
  EXPECT_NEAR(s->scrollView->getContentPosition().x, 0, 1e-6);
  // The two touches that moved no game ended on the current one: they opened it.
  EXPECT_EQ(opened(), std::vector<std::string>(2, *AdBanner::getLink(s->games[1].key)));
}

TEST_F(AppsSliderTest, TapsOpenTheCurrentGameOrMoveTowardsTheOneTapped) {
  auto s = slider(3);
  swipe(s, 1, 0);  // left of the current one: the previous
  EXPECT_EQ(s->current(), 1);
  swipe(s, 2, 0);  // right of it: the next
  EXPECT_EQ(s->current(), 2);
  EXPECT_TRUE(opened().empty());
  swipe(s, 2, 0);
  EXPECT_EQ(opened(), std::vector<std::string>{*AdBanner::getLink(s->games[1].key)});
  // The arrows: right to the next, left to the previous.
  auto tapAt = [&](const platform::Ref<platform::DisplayObject>& o) {
    auto b = o->contentBounds();
    rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    rt->advance(500);
  };
  tapAt(s->rightArrow);
  EXPECT_EQ(s->current(), 3);
  tapAt(s->leftArrow);
  tapAt(s->leftArrow);
  EXPECT_EQ(s->current(), 1);
}

TEST_F(AppsSliderTest, PlacedByItsNameTextAndComingInOnShowUp) {
  auto s = slider(3);
  s->setBottom(1300);
  EXPECT_NEAR(s->currGameText->contentBounds().yMax, 1300, 1);
  EXPECT_NEAR(s->getTop(), s->title->contentBounds().yMin, 1);
  EXPECT_LT(s->getTop(), s->scrollView->contentBounds().yMin);

  int done = 0;
  s->showUp(1000, {.time = 500, .onComplete = [&] { ++done; }});
  EXPECT_TRUE(s->title->isVisible);
  rt->advance(999);
  EXPECT_DOUBLE_EQ(s->scrollView->alpha, 0);
  EXPECT_DOUBLE_EQ(s->title->alpha, 0);
  rt->advance(501);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(s->scrollView->alpha, 1);
  rt->advance(200);  // the title and the name start 200 ms later
  EXPECT_DOUBLE_EQ(s->title->alpha, 1);
  EXPECT_DOUBLE_EQ(s->currGameText->alpha, 1);
  EXPECT_NEAR(s->currGameText->contentBounds().yMax, 1300, 1);
}

TEST_F(AppsSliderTest, OneGameStandsInTheMiddle) {
  auto one = slider(1);
  EXPECT_EQ(one->current(), 1);
  EXPECT_NEAR(centre(one, 1).x, 400, 1);
  one->previous();
  one->next();
  EXPECT_EQ(one->current(), 1);
}

TEST_F(AppsSliderTest, AnEmptyListShowsNoGameAndDoesNotFail) {
  auto none = slider(0);
  EXPECT_EQ(none->current(), 0);
  EXPECT_TRUE(none->gameViews.empty());
  none->next();
  none->showUp(0);
  rt->advance(1000);
  EXPECT_EQ(none->currGameText->text(), "");
}

}  // namespace
