// The event stars bar: its count and fill at creation, the milestones it lights with and
// without animation, the next-milestone answers and the award table read from the
// configuration, the bar past 90 stars, and the milestone taps that open the reward
// information of the right island.
#include <gtest/gtest.h>

#include "event_popups_fixture.hpp"
#include "events/stars_filler.hpp"
#include "platform/audio/sounds.hpp"

namespace {

using platform::Json;
using platform::Ref;

// Builds star bars on a test stage and checks their texts, fill, milestones, sounds and popups. A
// test creates a bar with a starting star count, then grants stars, taps a milestone or advances
// virtual time, and reads the bar's own fields. Requirements and coin amounts come from the remote
// configuration, which some tests replace through useRemote. Milestone positions count from 1
// while the bar's stars container starts at 0, so the helpers subtract one. Sound and console
// records outlive a single bar, so tests clear them before the step they examine.
class StarsBar : public event_popup_tests::EventPopupsTest {
 protected:
  Ref<StarsFiller> bar(int stars, bool ramadan = true) {
    const auto& ca = rt->stage().content();
    StarsFillerOptions o;
    o.parent = layer();
    o.x = ca.centerX();
    o.y = ca.height - 100;
    o.starsCount = stars;
    o.isRamadan = ramadan;
    return StarsFiller::create(o);
  }
  static std::string shownCount(const StarsFiller& b) { return b.countText->text(); }
  static bool lit(const StarsFiller& b, int position) { return b.stars[std::size_t(position - 1)].isGranted; }
  // Returns "-" when the milestone has no text named "required", so a missing label differs from
  // an empty one.
  static std::string label(const StarsFiller& b, int position) {
    auto t = std::dynamic_pointer_cast<platform::Text>(find(b.stars[std::size_t(position - 1)].group, "required"));
    return t ? t->text() : "-";
  }
  // Visibility is read from the parent of the middle piece, because the fill's pieces are shown
  // and hidden together through their group.
  static bool fillShows(const StarsFiller& b) { return b.fillMiddle->parent()->isVisible; }
};

TEST_F(StarsBar, EmptyBar) {
  auto b = bar(0);
  const double W = 0.94 * 800;
  EXPECT_NEAR(find(b->bar, "barBack")->contentBounds().width(), W, 1e-6);
  EXPECT_EQ(shownCount(*b), "0");
  EXPECT_EQ(b->countShadow->text(), "0");
  EXPECT_EQ(b->totalText->text(), "/ 90");
  EXPECT_EQ(b->totalShadow->text(), "/ 90");
  EXPECT_LT(b->countText->x, b->stars[0].group->x) << "the count on the bar's left";
  EXPECT_FALSE(fillShows(*b));
  EXPECT_EQ(b->currentFill, 0);
  // The third milestone needs 87 stars although the total reads 90, so it stands at 87/90 of the
  // fill, just short of its end.
  const int required[] = {30, 60, 87};
  for (int i = 1; i <= 3; ++i) {
    const auto& m = b->stars[std::size_t(i - 1)];
    EXPECT_FALSE(m.isGranted);
    EXPECT_EQ(m.group->name, "milestone:" + std::to_string(i));
    EXPECT_EQ(label(*b, i), std::to_string(required[i - 1]));
    EXPECT_EQ(m.empty->file, "res/ui2/ramadan/map_ui/milestone_" + std::to_string(i) + "_empty.png");
    // Each milestone sits at its share of the fill plus a fifth of its picture's width: the first
    // at 30/90, a third of the way along.
    EXPECT_NEAR(m.group->x, b->fillStart + required[i - 1] / 90.0 * b->fillWidth + 0.2 * m.empty->width(), 1e-9);
  }
  EXPECT_DOUBLE_EQ(b->getNextFillPos(), b->fillStart);
}

TEST_F(StarsBar, CreatedWith62StarsLightsTwoWithoutAnimation) {
  platform::audio::Sounds::get().clearRecord();
  auto b = bar(62);
  EXPECT_EQ(shownCount(*b), "62");
  EXPECT_TRUE(fillShows(*b));
  EXPECT_NEAR(b->fillMiddle->width(), 62 / 90.0 * b->fillWidth, 1e-9);
  EXPECT_NEAR(b->fillRight->x, b->fillStart + 62 / 90.0 * b->fillWidth, 1e-9);
  EXPECT_TRUE(lit(*b, 1));
  EXPECT_TRUE(lit(*b, 2));
  EXPECT_FALSE(lit(*b, 3));
  for (int i : {1, 2}) {
    const auto& m = b->stars[std::size_t(i - 1)];
    ASSERT_TRUE(m.filled);
    EXPECT_EQ(m.filled->file, "res/ui2/ramadan/map_ui/milestone_" + std::to_string(i) + "_fill.png");
    EXPECT_DOUBLE_EQ(m.filled->xScale, 1) << "at its size at once";
    for (const auto& part : m.group->children()) {
      auto img = std::dynamic_pointer_cast<platform::Image>(part);
      EXPECT_FALSE(img && img->file.find("_empty") != std::string::npos) << "the unlit picture gone";
    }
  }
  for (const auto& r : platform::audio::Sounds::get().recorded()) EXPECT_NE(r.file, "starR.mp3") << "no star sound without animation";
}

TEST_F(StarsBar, NextMilestoneAnswers) {
  struct Case {
    int stars, n;
    std::optional<int> position;
  } cases[] = {{28, 3, 1}, {30, 3, std::nullopt}, {85, 2, 3}, {0, 3, std::nullopt}, {58, 3, 2}, {87, 3, std::nullopt}};
  for (const auto& c : cases) {
    auto b = bar(c.stars);
    EXPECT_EQ(b->willGrantAward(c.n), c.position) << c.stars << " + " << c.n;
    b->removeSelf();
  }
  auto b = bar(0);
  using Info = StarsFiller::AwardInfo;
  EXPECT_EQ(b->getAwardInfo(1), (Info{30, 30}));
  EXPECT_EQ(b->getAwardInfo(2), (Info{60, 50}));
  EXPECT_EQ(b->getAwardInfo(3), (Info{87, 90}));
  // A fourth award exists in the table at 100 stars, beyond the 90 the bar can show.
  EXPECT_EQ(b->getAwardInfo(4), (Info{100, 100}));
  EXPECT_EQ(b->getAwardInfo(5), std::nullopt);
  EXPECT_EQ(b->getAwardInfo(0), std::nullopt);

  // The same bar answers from the new lists, so the award table is read at the time of the call
  // and not kept from creation.
  useRemote({{"monthlyReqStars", "[30, 60, 90, 100]"}});
  EXPECT_EQ(b->getAwardInfo(3), (Info{90, 90}));
  EXPECT_EQ(b->getAwardInfo(4), std::nullopt) << "nothing after a third requirement of 90";
  // The third requirement is back at 87, so the missing answer for position 4 comes from the coin
  // list alone, which has three entries for four requirements.
  useRemote({{"monthlyReqStars", "[30, 60, 87, 100]"}, {"monthlyWinCoins", "[30, 50, 90]"}});
  EXPECT_EQ(b->getAwardInfo(4), std::nullopt) << "nothing beyond the coin list";
}

TEST_F(StarsBar, PastNinetyTheBarStaysFullAndTheNextPlaceMovesOn) {
  auto b = bar(88);
  // 88 + 3 = 91: starsCount keeps the real sum, while the shown count and the fill stop at 90.
  b->grantStars(3);
  EXPECT_EQ(b->starsCount, 91);
  EXPECT_EQ(shownCount(*b), "90");
  EXPECT_EQ(b->currentFill, 90);
  EXPECT_NEAR(b->fillMiddle->width(), b->fillWidth, 1e-9);
  // The next place uses the uncapped count, so it lies past the bar's right end at 91/90 of the
  // width.
  EXPECT_NEAR(b->getNextFillPos(), b->fillStart + 91 / 90.0 * b->fillWidth, 1e-9);
  b->grantStars(2, true, 0);
  rt->advance(700);
  EXPECT_EQ(shownCount(*b), "90");
  EXPECT_NEAR(b->fillMiddle->width(), b->fillWidth, 1e-9);
  EXPECT_NEAR(b->getNextFillPos(), b->fillStart + 93 / 90.0 * b->fillWidth, 1e-9);
  EXPECT_TRUE(lit(*b, 3));
}

// Stars flown in: after the delay the fill and both count texts move over 600 ms, the star
// sound plays at once, and the milestone reached grows in from 1 % of its size.
TEST_F(StarsBar, AnimatedGrant) {
  // 28 + 3 = 31 crosses the first requirement of 30, so this grant moves the fill and lights a
  // milestone together.
  auto b = bar(28);
  platform::audio::Sounds::get().clearRecord();
  b->grantStars(3, true, 200);
  ASSERT_EQ(platform::audio::Sounds::get().recorded().size(), 1u);
  EXPECT_EQ(platform::audio::Sounds::get().recorded()[0].file, "starR.mp3");
  const double from = 28 / 90.0 * b->fillWidth, to = 31 / 90.0 * b->fillWidth;
  EXPECT_TRUE(lit(*b, 1)) << "marked lit at once";
  ASSERT_TRUE(b->stars[0].filled);
  // Still 10 ms short of the 200 ms delay, so nothing has moved yet.
  rt->advance(190);
  EXPECT_NEAR(b->fillMiddle->width(), from, 1e-9);
  EXPECT_EQ(shownCount(*b), "28");
  EXPECT_NEAR(b->stars[0].filled->xScale, 0.01, 1e-9);
  // 500 ms in all, which is 300 of the 600 ms movement. The count stands at 28 + 1.5 = 29.5 and is
  // shown cut down to 29.
  rt->advance(310);  // half way
  EXPECT_NEAR(b->fillMiddle->width(), (from + to) / 2, 0.5);
  EXPECT_EQ(shownCount(*b), "29");
  rt->advance(400);
  EXPECT_NEAR(b->fillMiddle->width(), to, 1e-9);
  EXPECT_NEAR(b->fillRight->x, b->fillStart + to, 1e-9);
  EXPECT_EQ(shownCount(*b), "31");
  EXPECT_EQ(b->countShadow->text(), "31");
  rt->advance(600);
  EXPECT_DOUBLE_EQ(b->stars[0].filled->xScale, 1);
  EXPECT_EQ(b->stars[0].group->numChildren(), 2) << "the filled picture and the label, the unlit one removed";
  EXPECT_FALSE(lit(*b, 2));

  // From an empty bar the fill shows only once the delay has passed.
  auto e = bar(0);
  e->grantStars(2, true, 300);
  rt->advance(200);
  EXPECT_FALSE(fillShows(*e));
  rt->advance(200);
  EXPECT_TRUE(fillShows(*e));
}

// A milestone not yet lit opens the reward information of its island; a lit one does nothing.
TEST_F(StarsBar, MilestoneTapsOpenTheRightRewardInformation) {
  struct Case {
    bool ramadan;
    int position;
    const char* line1;
    const char* line2;
    const char* line3;
    const char* prize;
  } cases[] = {{false, 2, "إجمع 60 نجمة", "في مراحل الشهر لتربح", "الجائزة الفضية", "50 ذهبة"},
               {true, 3, "إجمع 87 نجمة", "في مراحل رمضان لتربح", "الجائزة الذهبية", "90 ذهبة"}};
  for (const auto& c : cases) {
    auto b = bar(10, c.ramadan);
    rt->advance(20);
    tap(b->stars[std::size_t(c.position - 1)].group);
    rt->advance(50);
    ASSERT_TRUE(modal()) << c.line1;
    EXPECT_EQ(popupContent()->name, "rewardInfo");
    EXPECT_EQ(popupText("line1"), c.line1);
    EXPECT_EQ(popupText("line2"), c.line2);
    EXPECT_EQ(popupText("line3"), c.line3);
    EXPECT_EQ(popupText("prizeAmount"), c.prize);
    // The popup must be gone before the next round, or its modal() check could pass on the old
    // one.
    closeByBack();
    b->removeSelf();
  }
  // 35 stars have already met the requirement of 30, so the first milestone is lit from creation.
  auto b = bar(35, false);
  rt->advance(20);
  tap(b->stars[0].group);
  rt->advance(50);
  EXPECT_FALSE(modal()) << "a lit milestone ignores the tap";
}

// Lists that do not hold three whole numbers leave the milestones without one out, with a
// console line, and the bar still counts.
TEST_F(StarsBar, ShortOrBrokenLists) {
  // The bad second entry also costs the third milestone, although 87 is a valid number: entries
  // after the first broken one are not used.
  useRemote({{"monthlyReqStars", R"([30, "sixty", 87])"}});
  platform::console::clear();
  auto b = bar(40);
  EXPECT_TRUE(b->stars[0].group);
  EXPECT_FALSE(b->stars[1].group);
  EXPECT_FALSE(b->stars[2].group);
  EXPECT_TRUE(lit(*b, 1));
  EXPECT_EQ(shownCount(*b), "40");
  EXPECT_TRUE(platform::console::contains("StarsFiller: monthlyReqStars holds \"sixty\""));
  // 40 + 30 = 70 would pass the usual 60, but without a second milestone there is nothing to
  // grant.
  EXPECT_EQ(b->willGrantAward(30), std::nullopt);
}

}  // namespace
