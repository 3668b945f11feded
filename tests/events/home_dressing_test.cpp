// The home screen during Ramadan: the backdrop of the month's island on days 1 to 30, the
// hanging decorations and the paper borders with their delays per entry, the papers at the
// logo's anchors, and the decorations' swing.
#include <gtest/gtest.h>

#include "events/home_dressing.hpp"
#include "events/ramadan_decor.hpp"
#include "events/ramadan_map.hpp"
#include "map/home/home_fixture.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/input/input.hpp"

namespace {

using platform::Json;
using platform::Ref;

class RamadanHome : public home_tests::HomeTest {
 protected:
  // The base sets up the home screen first, then the dressing is installed on it. A test that
  // restarts has to install it again.
  void SetUp() override {
    HomeTest::SetUp();
    home_dressing::install();
  }
  // Ramadan began `days` days ago (day days + 1 runs now), or is switched off.
  void ramadanStartedDaysAgo(double days, bool enabled = true) {
    // The start is counted back from the current date, so a negative number puts it in the future:
    // -0.5 means Ramadan begins in half a day.
    const std::string start = ::date().adddays(-days).fmt("%d %h %Y %T");
    // Remote values are JSON texts, so the date goes through dump() to get its quotes while the
    // switch is a bare true or false.
    useRemote({{"ramadanStart", Json(start).dump()}, {"ramadanEnabled", enabled ? "true" : "false"}});
  }
  // Opens the home scene on Ramadan day 5.
  scene_main_menu* openOnDay5(bool gameEntry) {
    startAt(30);
    ramadanStartedDaysAgo(4);
    return open(gameEntry);
  }
  // Null when nothing on the screen has this name, or when what has it is not a group.
  Ref<platform::Group> group(const std::string& name) {
    return std::dynamic_pointer_cast<platform::Group>(onScreen(name));
  }
  static Ref<platform::DisplayObject> shapeOf(const Ref<platform::Group>& deco) {
    // Children count from 1, so the index numChildren() is the last one, drawn on top.
    return deco->child(deco->numChildren());  // the shape, over its rope
  }
};

TEST_F(RamadanHome, RamadanBackdropOnDays1To30Only) {
  // The edges of the month: half a day before it, its first moment, late on day 30 (29.9 days ago)
  // and the start of day 31 (30 days ago). The last case is day 5 with the event switched off.
  struct Case {
    double daysAgo;
    bool enabled, ramadan;
  } cases[] = {{-0.5, true, false}, {0, true, true}, {4, true, true}, {29.9, true, true},
               {30, true, false},   {4, false, false}};
  startAt(30);
  for (const auto& c : cases) {
    ramadanStartedDaysAgo(c.daysAgo, c.enabled);
    // Without this the intro sound of an earlier case would still be on record and count for this
    // one.
    platform::audio::Sounds::get().clearRecord();
    auto* s = open(true);
    ASSERT_TRUE(s && s->bg);
    EXPECT_EQ(s->isRamadan, c.ramadan) << c.daysAgo;
    EXPECT_EQ(s->bg->name == "ramadanBackdrop", c.ramadan) << c.daysAgo;
    EXPECT_EQ(bool(onScreen("fanooses")), c.ramadan) << c.daysAgo;
    bool intro = false;
    for (const auto& r : platform::audio::Sounds::get().recorded()) intro |= r.file == "ramadan_intro.mp3";
    EXPECT_EQ(intro, c.ramadan) << c.daysAgo;
    // Leaves the home scene so that the next case enters it anew under its own settings.
    rt->scenes().go(scene_map::kName);
    rt->advance(100);
  }
}

TEST_F(RamadanHome, BackdropBlurAndOverlayPerEntry) {
  struct Case {
    bool gameEntry;
    double blurAtOnce;
  } cases[] = {{true, 1}, {false, 10}};
  for (const auto& c : cases) {
    auto* s = openOnDay5(c.gameEntry);
    ASSERT_TRUE(s && s->bg && s->bg->island && s->bg->overlay);
    // The blur right after opening. On game entry it begins at 1 and grows to 12, while on the
    // other entry it is 10 from start to end.
    EXPECT_EQ(s->bg->island->effect->params["horizontalBlurSize"], c.blurAtOnce);
    // On game entry the island shrinks from twice its size, otherwise it keeps its size and only
    // fades in.
    EXPECT_NEAR(s->bg->island->xScale, c.gameEntry ? 2 : 1, 0.01);  // 1 ms into its tweens
    EXPECT_NEAR(s->bg->island->alpha, 0, 0.01);
    if (c.gameEntry) { EXPECT_DOUBLE_EQ(s->bg->overlay->alpha, 0.3); }
    rt->advance(2100);
    EXPECT_DOUBLE_EQ(s->bg->overlay->alpha, 0.5);
    EXPECT_DOUBLE_EQ(s->bg->island->xScale, 1);
    EXPECT_DOUBLE_EQ(s->bg->island->alpha, 1);
    EXPECT_DOUBLE_EQ(s->bg->island->effect->params["horizontalBlurSize"], c.gameEntry ? 12 : 10);
    // Settled: fitted inside the screen's width by 0.8 of its height, centred.
    const auto b = s->bg->island->contentBounds();
    EXPECT_LE(b.width(), 800 + 0.5);
    EXPECT_LE(b.height(), 0.8 * 1422 + 0.5);
    EXPECT_NEAR((b.xMin + b.xMax) / 2, 400, 1);
    rt->scenes().go(scene_map::kName);
    rt->advance(100);
  }
}

TEST_F(RamadanHome, BlurredBackdropLayers) {
  struct Case {
    bool fit, lightBlur;
    std::optional<double> alpha;
    const char* nature;
    double blur, overlayAlpha;
    bool birds;
  } cases[] = {{true, true, 0.0, "true", 1, 0, true}, {false, false, std::nullopt, "false", 10, 0.7, false}};
  for (const auto& c : cases) {
    useRemote({{"mainNature", c.nature}});
    auto parent = platform::display::newGroup(layer());
    auto bg = ramadan_map::blurredBg(parent, 800, 1422, c.fit, c.lightBlur, c.alpha);
    ASSERT_TRUE(bg->island && bg->overlay);
    EXPECT_EQ(bg->island->effect->params["verticalBlurSize"], c.blur);
    EXPECT_DOUBLE_EQ(bg->overlay->alpha, c.overlayAlpha);
    EXPECT_EQ(bg->child(bg->numChildren()), bg->overlay) << "the overlay lies over everything";
    const auto b = bg->island->contentBounds();
    if (c.fit) {
      EXPECT_LE(b.height(), 0.8 * 1422 + 0.5);
    } else {
      // The opposite of fitting: here 800 and 0.8 * 1422 = 1137.6 are lower limits, so the picture
      // may reach past the box but leaves no gap in it.
      EXPECT_GE(b.width(), 800 - 0.5);  // filling: at least the box in both directions
      EXPECT_GE(b.height(), 0.8 * 1422 - 0.5);
    }
    bool birds = false;
    // Birds are recognised as a group with "bird" in its name, apart from the island and the
    // overlay.
    for (const auto& child : bg->children()) birds |= child != bg->island && child != bg->overlay &&
                                                      std::dynamic_pointer_cast<platform::Group>(child) &&
                                                      child->name.find("bird") != std::string::npos;
    EXPECT_EQ(birds, c.birds) << c.nature;
    // Clears the layer, so the next case does not lie over this one's pictures.
    parent->removeSelf();
  }
}

TEST_F(RamadanHome, DecorationsAndPapersDropInAfterTheEntryDelays) {
  struct Case {
    bool gameEntry;
    // Delays in ms from opening the scene. The papers come much later on game entry.
    platform::Ms lanterns, papers;
  } cases[] = {{true, 100, 3200}, {false, 200, 500}};
  for (const auto& c : cases) {
    auto* s = openOnDay5(c.gameEntry);
    ASSERT_TRUE(s && s->isRamadan);
    auto fanooses = group("fanooses");
    ASSERT_TRUE(fanooses);
    ASSERT_EQ(fanooses->numChildren(), 7);
    auto lantern = std::dynamic_pointer_cast<platform::Group>(fanooses->child(1));
    auto shape = shapeOf(lantern);
    const double startY = shape->y;
    // A shape's resting place is y 0, so this start lifts it by its rope and its own height.
    EXPECT_NEAR(startY, -(170 + shape->height()), 0.01) << "the rope's length and the lantern's height above";
    auto right = onScreen("paperRight");
    auto bottom = onScreen("paperBottom");
    ASSERT_TRUE(right && bottom);
    const double rightStart = right->y, bottomStart = bottom->x;
    // The right paper waits 800 above its anchor and the bottom border 1600 to the right of the
    // screen's centre.
    EXPECT_DOUBLE_EQ(rightStart, s->LletterY - 800);
    EXPECT_DOUBLE_EQ(bottomStart, 400 + 1600);

    platform::Ms t = 1;  // open() took 1 ms
    // Takes times counted from the opening and advances by the difference, so calls must go
    // forward in time. The first one on game entry, until(95), advances 94 ms.
    auto until = [&](platform::Ms when) {
      rt->advance(when - t);
      t = when;
    };
    until(c.lanterns - 5);
    // Compared exactly: 5 ms before its delay a decoration must not have moved at all.
    EXPECT_EQ(shape->y, startY) << c.gameEntry;
    until(c.papers - 5);
    EXPECT_EQ(right->y, rightStart) << c.gameEntry;
    EXPECT_EQ(bottom->x, bottomStart);
    until(c.papers + 495);
    EXPECT_EQ(bottom->x, bottomStart) << "the bottom border starts 500 ms later";
    EXPECT_GT(right->y, rightStart);
    // By now the right paper has had 1310 ms and the bottom border, which started 500 ms later,
    // 810 ms. Both must have landed exactly.
    until(c.papers + 1310);
    EXPECT_DOUBLE_EQ(right->y, s->LletterY);
    EXPECT_DOUBLE_EQ(shape->y, 0);
    EXPECT_DOUBLE_EQ(shape->rotation, 0);
    EXPECT_DOUBLE_EQ(shape->yScale, 0.6) << "home decorations fall at their own size";
    EXPECT_DOUBLE_EQ(bottom->x, 400);
    rt->scenes().go(scene_map::kName);
    rt->advance(100);
  }
}

TEST_F(RamadanHome, PapersHangFromTheLogoAnchors) {
  struct Case {
    const char* device;
    double width;
    bool gameEntry;
  } cases[] = {{"android-phone", 800, true}, {"android-phone", 800, false}, {"iphone-x", 658, true}, {"ipad", 1067, true}};
  for (const auto& c : cases) {
    // The device is chosen and read again before the restart, so that the new screen is laid out
    // for it. The scenes and the dressing follow, because openOnDay5() needs both.
    platform::device::setProfile(*platform::device::profileNamed(c.device));
    comm_device::reload();
    restart(c.width);
    registerScenes();
    home_dressing::install();
    auto* s = openOnDay5(c.gameEntry);
    ASSERT_TRUE(s);
    // Longer than the slowest entry, whose papers have landed by 3200 + 1310 = 4510 ms.
    rt->advance(5000);
    const auto right = onScreen("paperRight")->contentBounds();
    const auto left = onScreen("paperLeft")->contentBounds();
    // The right paper hangs by its upper left corner from the L anchor, the left paper by its
    // upper right corner from the A anchor.
    EXPECT_NEAR(right.xMin, s->LletterX, 0.01) << c.device;
    EXPECT_NEAR(right.yMin, s->LletterY, 0.01);
    EXPECT_NEAR(left.xMax, s->AletterX, 0.01);
    EXPECT_NEAR(left.yMin, s->AletterY, 0.01);
    const auto bottom = onScreen("paperBottom")->contentBounds();
    // On tall screens the border ends 20 above the bottom edge, at 1402 instead of 1422.
    EXPECT_NEAR(bottom.yMax, 1422 - (comm_device::isTall() ? 20 : 0), 0.01) << c.device;
    EXPECT_NEAR((bottom.xMin + bottom.xMax) / 2, c.width / 2, 0.01);
    // From edge to edge, also on a screen wider than the picture.
    EXPECT_LE(bottom.xMin, 0.01) << c.device;
    EXPECT_GE(bottom.xMax, c.width - 0.01) << c.device;
    rt->scenes().go(scene_map::kName);
    rt->advance(100);
  }
}

TEST_F(RamadanHome, NotchedPhonesLengthenTheRopesAndShrinkTheShapes) {
  platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
  comm_device::reload();
  ASSERT_TRUE(comm_device::isIphoneX());
  RamadanDecor::showFanooses(layer(), 0);
  const auto items = RamadanDecor::swingList();
  ASSERT_EQ(items.size(), 7u);
  double longest = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    longest = std::max(longest, items[i].ropeLen);
    // The swing list keeps the order of kScreenRow, so one index serves both. Each shape is 0.9 of
    // its row's scale.
    EXPECT_DOUBLE_EQ(items[i].shape->xScale, 0.9 * RamadanDecor::kScreenRow[i].scale);
  }
  EXPECT_EQ(longest, 260);
}

// Every touch event on a decoration swings the decorations of the latest call, and the touch
// goes on to what lies beneath.
TEST_F(RamadanHome, TouchSwingsTheLatestDecorationsOnEveryEvent) {
  int beneath = 0;
  // Added before the decorations and as large as the screen, so it lies under them and counts each
  // touch they let through.
  auto floor = platform::display::newRect(layer(), 400, 711, 800, 1422);
  floor->addTouchListener([&](const platform::TouchEvent&) {
    ++beneath;
    return true;
  });
  auto first = platform::display::newGroup(layer());
  RamadanDecor::showFanooses(first, 0);
  auto second = platform::display::newGroup(layer());
  second->x = 2000;  // out of the finger's way
  // The second call replaces the list of the first, whose decorations stay on the screen but no
  // longer swing.
  RamadanDecor::showFanooses(second, 0);
  // Lets the decorations finish their fall, so that the rotations measured below come from the
  // swing alone.
  rt->advance(1100);
  const auto latest = RamadanDecor::swingList();
  ASSERT_EQ(latest.size(), 7u);
  // Two steps up: from the decoration to its row, and from the row to the group given to
  // showFanooses().
  EXPECT_EQ(latest[0].group->parent()->parent(), second.get());

  // A finger down on the first call's lantern, and moved over it 900 ms later.
  auto oldLantern = shapeOf(std::dynamic_pointer_cast<platform::Group>(
      std::dynamic_pointer_cast<platform::Group>(first->child(1))->child(1)));
  const auto b = oldLantern->contentBounds();
  const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  rt->input().touch(platform::TouchPhase::Began, x, y);
  rt->advance(500);
  // 500 ms after a touch the swing is at its widest.
  EXPECT_NEAR(latest[0].shape->rotation, 30, 0.5) << "the latest list swings";
  EXPECT_NEAR(latest[6].rope->rotation, 40, 0.5);
  EXPECT_DOUBLE_EQ(oldLantern->rotation, 0) << "the replaced decorations do not";
  EXPECT_EQ(beneath, 1);
  rt->advance(400);
  rt->input().touch(platform::TouchPhase::Moved, x, y + 1);
  rt->advance(500);  // 500 ms after the move: its swing is out, though the first came back
  EXPECT_NEAR(latest[0].shape->rotation, 30, 0.5);
  // The sideways shift grows with the rope: 100 for a length of 150, so about 113.3 for this one
  // of 170.
  EXPECT_NEAR(latest[0].shape->x, -100 * 170.0 / 150, 1);
  rt->input().touch(platform::TouchPhase::Ended, x, y + 1);
  // Time enough for the swing to come back to rest after the last event.
  rt->advance(1200);
  EXPECT_NEAR(latest[0].shape->rotation, 0, 0.01);
  EXPECT_NEAR(latest[0].shape->x, 0, 0.01);
  // Began, Moved and Ended each reached the floor once.
  EXPECT_EQ(beneath, 3);

  // The list holds only decorations that still exist.
  second->removeSelf();
  EXPECT_TRUE(RamadanDecor::swingList().empty());
}

}  // namespace
