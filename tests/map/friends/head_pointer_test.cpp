// Head pins: rotation toward the level spot, the depth copies, colours, the bubble's places,
// name cutting, the pops, the move from the previous level and the avatar's cross-fade.
#include "map/head_pointer.hpp"

#include <cmath>
#include <vector>

#include "foundation/config/app_configuration.hpp"
#include "friends/player_image_handler.hpp"
#include "friends_fixture.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "ui/widgets/flip_card.hpp"

namespace {

using platform::Point;
using platform::Ref;

class HeadPointerTest : public map_tests::FriendsTest {
 protected:
  Ref<HeadPointer> pin(std::shared_ptr<social::Player> p, Point head = {400, 600}, Point level = {400, 500}) {
    return HeadPointer::create(layer(), std::move(p), head, level);
  }
  // A head spot around the level spot (400, 600) whose pin takes this rotation.
  static Point headFor(double rotation) {
    const double a = (rotation - 125) * M_PI / 180;
    return {400 + 100 * std::cos(a), 600 + 100 * std::sin(a)};
  }
};

TEST_F(HeadPointerTest, RotationPointsTheHeadAwayFromTheLevel) {
  struct Case {
    Point head, level;
    double rotation;
  } cases[] = {
      {{0, 100}, {0, 0}, 215},     // below its level spot
      {{0, -100}, {0, 0}, 35},     // above
      {{100, 0}, {0, 0}, 125},     // to the right
      {{-100, 0}, {0, 0}, 305},    // to the left
      {{0, 0}, {5, -100}, 217.86}, // the curtain's pins
  };
  for (const auto& c : cases) EXPECT_NEAR(HeadPointer::rotationFor(c.head, c.level), c.rotation, 0.01);
}

TEST_F(HeadPointerTest, DepthCopiesStandStraightDownWhateverTheTurn) {
  auto p = pin(player("f1", "سارة"));
  EXPECT_EQ(p->alpha, 0);  // the caller makes it visible
  ASSERT_EQ(p->sideGroup->numChildren(), HeadPointer::kDepthCopies);
  for (double r : {0.0, 35.0, 215.0, 300.0}) {
    p->rotateImage(r);
    EXPECT_NEAR(p->additionalCircles->rotation, -r, 1e-9);
    const auto tip = p->pointer->localToContent(0, 0);
    for (int k = 1; k <= HeadPointer::kDepthCopies; ++k) {
      const auto at = p->sideGroup->child(HeadPointer::kDepthCopies - k + 1)->localToContent(0, 0);
      EXPECT_NEAR(at.x - tip.x, 0, 1e-9) << r << " copy " << k;
      EXPECT_NEAR(at.y - tip.y, k - 1, 1e-9) << r << " copy " << k;
    }
  }
}

TEST_F(HeadPointerTest, ThePlayersOwnPinIsYellowWithAGoldenSide) {
  auto mine = pin(social::Player::get("local"));
  auto theirs = pin(player("f1", "سارة"));
  auto rgb = [](const Ref<platform::DisplayObject>& o) {
    return std::vector<int>{int(std::lround(o->fill.r * 255)), int(std::lround(o->fill.g * 255)),
                            int(std::lround(o->fill.b * 255))};
  };
  const auto frontCopy = [](const HeadPointer& p) { return p.sideGroup->child(p.sideGroup->numChildren()); };
  EXPECT_EQ(rgb(mine->pointer), (std::vector<int>{0xff, 0xe2, 0x40}));
  EXPECT_EQ(rgb(frontCopy(*mine)), (std::vector<int>{0xd2, 0x9d, 0x1f}));
  EXPECT_EQ(rgb(theirs->pointer), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(rgb(frontCopy(*theirs)), (std::vector<int>{0xa6, 0xc8, 0xd0}));
  const auto back = theirs->sideGroup->child(1);  // copy 9: black at 0.18
  EXPECT_EQ(rgb(back), (std::vector<int>{0, 0, 0}));
  EXPECT_NEAR(back->alpha, 0.18, 1e-9);
}

TEST_F(HeadPointerTest, BubblePlacesFollowTheDirectionOfTheHead) {
  auto withCard = pin(player("f1", "سارة"));
  ASSERT_TRUE(withCard->leftItem);
  ASSERT_TRUE(withCard->countryGroup);
  auto near = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; };
  // Below its level spot (theta 90): badge below right, card below left, name straight below.
  auto below = withCard->placesFor(215);
  EXPECT_TRUE(near(below.badge, {50 * std::cos(M_PI / 4), 50 * std::sin(M_PI / 4)}));
  EXPECT_TRUE(near(below.card, {-50 * std::cos(M_PI / 4), 50 * std::sin(M_PI / 4)}));
  EXPECT_TRUE(near(below.name, {0, 70}));
  // Above (theta 270): the two side points are level, the first (theta + 90, the right) takes
  // the badge; the name goes up by 65.
  auto above = withCard->placesFor(35);
  EXPECT_TRUE(near(above.badge, {50, 0}));
  EXPECT_TRUE(near(above.card, {-50, 0}));
  EXPECT_TRUE(near(above.name, {0, -65}));
  // Up and to the left (theta 225): the lower of the two side points takes the badge.
  auto upLeft = withCard->placesFor(350);
  EXPECT_GT(upLeft.badge.y, upLeft.card.y);
  EXPECT_NEAR(std::hypot(upLeft.name.x, upLeft.name.y), 65 + 25 * std::abs(std::cos(225 * M_PI / 180)), 1e-9);

  // Without stars there is no card, and the name stands along theta at 65.
  auto noCard = pin(player("f2", "علي", "dz", 30, 0));
  EXPECT_FALSE(noCard->leftItem);
  auto p = noCard->placesFor(215);
  EXPECT_TRUE(near(p.name, {0, 65}));
  EXPECT_NEAR(noCard->playerName->y, 65, 1e-9);
}

TEST_F(HeadPointerTest, NamesAreCutAtTheirSecondOrOnlySpace) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;
  } cases[] = {
      {"أحمد علي", {"أحمد ", "علي"}},
      {"أحمد علي حسن", {"أحمد علي ", "حسن"}},
      {"أحمد علي حسن سالم", {"أحمد علي ", "حسن سالم"}},
      {"أحمد", {"أحمد"}},
  };
  for (const auto& c : cases) EXPECT_EQ(HeadPointer::nameLines(c.name, true), c.lines) << c.name;
  EXPECT_EQ(HeadPointer::nameLines("أحمد علي حسن", false), std::vector<std::string>{"أحمد علي حسن"});

  auto sizes = [](const HeadPointer& p) {
    std::vector<double> s;
    for (const auto& c : p.playerName->children()) s.push_back(std::static_pointer_cast<platform::Text>(c)->fontSize());
    return s;
  };
  EXPECT_EQ(sizes(*pin(player("f1", "أحمد علي"))), (std::vector<double>{35, 32}));
  EXPECT_EQ(sizes(*pin(player("f2", "أحمد"))), (std::vector<double>{34}));
  useRemote({{"mapCutNames", "false"}});
  EXPECT_EQ(sizes(*pin(player("f3", "أحمد علي"))), (std::vector<double>{34}));
}

TEST_F(HeadPointerTest, CirclesPopOutAndTheCardGoesBackLeavingTheBadgeAlone) {
  auto p = pin(player("f1", "سارة"));  // below its level spot: badge at 45 degrees
  rt->advance(3400);                   // the card's opening double flip
  p->showCirclesWithAnimation(100);
  EXPECT_EQ(p->leftItem->alpha, 0);
  EXPECT_NEAR(p->leftItem->xScale, 0.01, 1e-9);
  rt->advance(100 + platform::kDefaultTweenTime);
  EXPECT_NEAR(p->leftItem->alpha, 1, 1e-9);
  EXPECT_NEAR(p->countryGroup->xScale, 1.2, 1e-9);
  EXPECT_FALSE(p->isFlagSolo);
  rt->advance(3400 + platform::kDefaultTweenTime);
  EXPECT_NEAR(p->leftItem->alpha, 0, 1e-9);
  EXPECT_TRUE(p->isFlagSolo);
  // The badge already stands more than 10 below the centre (50 sin 45): it stays.
  EXPECT_NEAR(p->countryGroup->y, 50 * std::sin(M_PI / 4), 1e-9);

  // Above its level spot (theta 270) the badge stands level with the centre and moves alone
  // to angle 0 (distance 45).
  auto up = pin(player("f2", "سارة"), {400, 400}, {400, 500});
  up->showCirclesWithAnimation();
  rt->advance(platform::kDefaultTweenTime + 3400 + platform::kDefaultTweenTime + 400);
  EXPECT_NEAR(up->countryGroup->x, 45, 1e-6);
  EXPECT_NEAR(up->countryGroup->y, 0, 1e-6);

  // Without a country there is no badge, and the card stays out.
  auto noFlag = pin(player("f3", "سارة", ""));
  EXPECT_FALSE(noFlag->countryGroup);
  noFlag->showCirclesWithAnimation();
  rt->advance(10000);
  EXPECT_NEAR(noFlag->leftItem->alpha, 1, 1e-9);
}

TEST_F(HeadPointerTest, NamePopsOutAndHidesAfter3400) {
  auto p = pin(player("f1", "سارة"));
  p->showNameWithAnimation(200);
  EXPECT_TRUE(p->playerName->isVisible);
  EXPECT_NEAR(p->playerName->xScale, 0.01, 1e-9);
  rt->advance(200 + platform::kDefaultTweenTime);
  EXPECT_NEAR(p->playerName->y, 70, 1e-9);
  EXPECT_NEAR(p->playerName->xScale, 1, 1e-9);
  rt->advance(3400 + platform::kDefaultTweenTime);
  EXPECT_FALSE(p->playerName->isVisible);
}

// A pin by the screen's edge, its head turned away from the level towards the edge (the map's
// last level on a narrow phone): its name pops out under the head, inside the screen.
TEST_F(HeadPointerTest, ANameByTheScreensEdgeStaysOnTheScreen) {
  const double W = rt->stage().content().width;
  struct Case {
    const char* side;
    Point head, level;
  } cases[] = {{"right", {W - 40, 600}, {W - 140, 600}}, {"left", {40, 600}, {140, 600}}};
  for (const auto& c : cases) {
    auto p = pin(player("f2", "عبدالرحمن", "dz", 30, 0), c.head, c.level);
    p->showNameWithAnimation(100);
    rt->advance(100 + platform::kDefaultTweenTime);
    const auto box = p->playerName->contentBounds();
    EXPECT_GE(box.xMin, 0) << c.side;
    EXPECT_LE(box.xMax, W) << c.side;
    // Under the head, clear of the avatar (35 units down to its lower edge).
    const auto head = p->additionalCircles->localToContent(0, 0);
    EXPECT_GT(box.yMin, head.y + 35 - 1) << c.side;
    EXPECT_LT(std::abs((box.xMin + box.xMax) / 2 - head.x), 120) << c.side;
    p->removeSelf();
  }
}

TEST_F(HeadPointerTest, MoveFromThePreviousLevelTurnsTheShortWay) {
  // The previous spots give rotation 350, the pin's own spots 10: the turn goes through 0.
  auto p = pin(social::Player::get("local"), headFor(10), {400, 600});
  const Point prev = headFor(350);
  bool done = false;
  p->transitionFrom(prev, {400, 600}, [&] { done = true; });
  EXPECT_NEAR(p->rotation, -10, 1e-9);
  EXPECT_NEAR(p->x, prev.x, 1e-9);
  EXPECT_NEAR(p->finalRotation, 10, 1e-9);
  double lowest = 1e9, highest = -1e9, biggest = 0;
  for (int t = 25; t < 1700; t += 25) {
    rt->advance(25);
    lowest = std::min(lowest, p->rotation);
    highest = std::max(highest, p->rotation);
    biggest = std::max(biggest, p->xScale);
    EXPECT_FALSE(done) << t;
  }
  rt->advance(25);
  EXPECT_TRUE(done);
  EXPECT_GE(lowest, -10 - 1e-9);
  EXPECT_LE(highest, 10 + 1e-9);
  EXPECT_NEAR(p->rotation, 10, 1e-9);
  EXPECT_NEAR(p->additionalCircles->rotation, -10, 1e-9);
  EXPECT_NEAR(p->x, p->headSpot.x, 1e-9);
  EXPECT_NEAR(biggest, 1.2, 0.02);  // the hop
  rt->advance(100);
  EXPECT_NEAR(p->xScale, 1, 1e-9);
}

TEST_F(HeadPointerTest, ALaterAvatarCrossFadesAndReadyRunsOnce) {
  std::function<void(const platform::Json&)> deliver;
  PlayerImageHandler::setTransferForTests([&](const std::string&, auto done) { deliver = std::move(done); });
  const platform::Json photo{{"filename", "res2/popup/profile/avatar_me_big.png"},
                             {"baseDirectory", static_cast<int>(platform::files::Dir::Resource)}};
  int ready = 0;
  auto p = HeadPointer::create(layer(), player("f1", "سارة"), {400, 600}, {400, 500}, [&](HeadPointer&) { ++ready; });
  EXPECT_EQ(ready, 1);
  ASSERT_TRUE(p->avatar);
  auto first = p->avatarImage;
  ASSERT_TRUE(first);
  EXPECT_EQ(p->parentRef()->child(p->parentRef()->numChildren()), p);
  EXPECT_EQ(p->child(p->numChildren()), p->additionalCircles);  // the bubble in front of the avatar
  ASSERT_TRUE(deliver);
  deliver(photo);
  auto second = p->avatarImage;
  ASSERT_NE(first, second);
  EXPECT_NEAR(second->alpha, 0.3, 1e-9);
  rt->advance(350);
  EXPECT_NEAR(second->alpha, 1, 1e-9);
  EXPECT_TRUE(first->isRemoved());
  EXPECT_EQ(ready, 1);

  // A picture that comes after the pin was removed is dropped.
  auto gone = HeadPointer::create(layer(), player("f2", "علي"), {400, 600}, {400, 500});
  auto late = deliver;
  const auto shown = gone->avatarImage;
  gone->removeSelf();
  late(photo);
  EXPECT_EQ(gone->avatarImage, shown);
}

}  // namespace
