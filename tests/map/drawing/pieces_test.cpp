// The pieces map screens are drawn from: the sea surface, the round map button and the island
// flag with its rise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/stores/app_settings.hpp"
#include "map/flag.hpp"
#include "map/map_button.hpp"
#include "map/sea_part.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/files.hpp"
#include "map/drawing/drawing_fixture.hpp"

namespace {

using map_tests::DrawingTest;
using platform::Ref;

// Needs nothing beyond the drawing fixture; the name groups the sea surface tests.
class PiecesTest : public DrawingTest {};

TEST_F(PiecesTest, TheWaveTileKeepsItsSizeWhateverTheArea) {
  // The water is 10 units larger than the area both ways, and the pattern scale is a fraction of
  // that size. For 800 wide it is 419.9 / 810, about 0.518, so the tile stays 419.9 units wide at
  // any width.
  for (auto [w, h] : {std::pair{800.0, 600.0}, std::pair{1600.0, 1200.0}, std::pair{250.0, 90.0}}) {
    auto sea = SeaPart::create({.parent = layer(), .width = w, .height = h});
    const auto& water = *sea->water;
    EXPECT_DOUBLE_EQ(water.width(), w + 10);
    EXPECT_DOUBLE_EQ(water.height(), h + 10);
    EXPECT_NEAR(water.width() * water.fillPattern->scaleX, 0.85 * 494, 1e-9) << w;
    EXPECT_NEAR(water.height() * water.fillPattern->scaleY, 0.85 * 419, 1e-9) << h;
    EXPECT_EQ(water.fillPattern->file, "res/map2/waves_pure.png");
    EXPECT_TRUE(water.fillPattern->image);
    EXPECT_DOUBLE_EQ(water.alpha, 0.5);
  }
  // A backdrop asks for the blurred picture and full opacity explicitly; the default opacity is
  // 0.5, as checked above.
  auto backdrop = SeaPart::create({.parent = layer(), .width = 800, .height = 600, .amplitude = 0, .blurred = true,
                                   .alpha = 1});
  EXPECT_EQ(backdrop->water->fillPattern->file, "res/map2/waves_blurred.png");
  EXPECT_DOUBLE_EQ(backdrop->water->alpha, 1);
}

TEST_F(PiecesTest, TheWobbleIsOnOrOffAndAlwaysOfAmplitudeThree) {
  // The amplitude only switches the wobble: left out or positive gives an effect of amplitude 3,
  // so 7 also becomes 3, while zero or a negative value gives no effect at all.
  const struct {
    std::optional<double> amplitude;
    bool wobbles;
  } cases[] = {{std::nullopt, true}, {7, true}, {0, false}, {-2, false}};
  for (const auto& c : cases) {
    auto sea = SeaPart::create({.parent = layer(), .width = 100, .height = 100, .amplitude = c.amplitude});
    // Must stop the test on a mismatch, since the effect is dereferenced next.
    ASSERT_EQ(bool(sea->water->effect), c.wobbles);
    if (c.wobbles) {
      EXPECT_EQ(sea->water->effect->name, "filter.wobble");
      EXPECT_DOUBLE_EQ(sea->water->effect->params.at("amplitude"), 3);
    }
  }
}

TEST_F(PiecesTest, WobblingWaterDriftsUntilItIsRemovedAndStillWaterHoldsStill) {
  // Wobbling water drifts inside its wobble (in content units, wrapping round every tile);
  // the drawn water holds still.
  const double tile = 0.85 * 494;
  auto sea = SeaPart::create({.parent = layer(), .width = 800, .height = 600});
  const auto& water = *sea->water;
  // Expresses the drift as a fraction of one tile, so the checks don't depend on the tile's size
  // in units.
  auto drift = [&] { return water.effect->params.at("driftX") / tile; };
  EXPECT_NEAR(water.effect->params.at("repeatX"), tile, 1e-9);
  // The water drifts one hundredth of a tile in 4000 ms, so 12000 ms give 0.03.
  rt->advance(4000 * 3);
  EXPECT_NEAR(drift(), 0.03, 1e-9);
  EXPECT_EQ(water.fillPattern->x, 0);
  EXPECT_EQ(rt->tweens().activeCount(), 1u);
  sea->removeSelf();
  // The tween is dropped on an advance after the removal, not counted as gone before it. The sea
  // can still be read because the test holds a reference to it.
  rt->advance(1);
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
  rt->advance(8000);
  // Had the drift gone on, 8000 ms more would have brought it to 0.05. The tolerance allows for
  // two milliseconds of movement around the removal.
  EXPECT_NEAR(drift(), 0.03, 0.01 / 4000 * 2);

  // The backdrops' still water runs nothing at all, so a screen at rest over it draws nothing.
  auto still = SeaPart::create({.parent = layer(), .width = 800, .height = 600, .amplitude = 0, .blurred = true,
                                .alpha = 1});
  rt->advance(4000 * 3);
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
  EXPECT_EQ(still->water->fillPattern->x, 0);
  EXPECT_EQ(still->water->fillPattern->y, 0);
}

// Makes a button at (200, 200) whose tap handler counts into taps, so a test can tell a press that
// only changes the look from a completed tap.
class MapButtonTest : public DrawingTest {
 protected:
  Ref<MapButton> make(bool disableEffects = false) {
    MapButton::Options o;
    o.parent = layer();
    o.icon = "res/ui2/home/icon_settings.png";
    o.disableEffects = disableEffects;
    o.onTap = [this](const platform::TapEvent&) {
      ++taps;
      return true;
    };
    auto b = MapButton::create(o);
    b->x = 200;
    b->y = 200;
    return b;
  }
  // True only when all three signs of a press are there: the pressed picture shown, the normal one
  // hidden and the icon lowered by 5. A false result can mean that just one of them is absent, so
  // a full release needs its own checks.
  bool pressed(const MapButton& b) const { return b.btn_pressed->isVisible && !b.btn->isVisible && b.icon->y == 5; }
  int taps = 0;
};

TEST_F(MapButtonTest, APressSinksTheButtonUntilTheFingerLiftsEvenOffIt) {
  auto b = make();
  EXPECT_TRUE(b->btn && b->btn_pressed && b->icon);
  EXPECT_FALSE(b->btn_pressed->isVisible);
  rt->input().touch(platform::TouchPhase::Began, 200, 200);
  EXPECT_TRUE(pressed(*b));
  rt->input().touch(platform::TouchPhase::Moved, 600, 900);  // slid off: the button holds the finger
  EXPECT_TRUE(pressed(*b));
  // The finger lifts far from the button, yet the button must still receive the end of the touch,
  // or it would stay sunk.
  rt->input().touch(platform::TouchPhase::Ended, 600, 900);
  EXPECT_FALSE(pressed(*b));
  // Checked one by one because a false pressed() does not prove that the normal picture and the
  // icon are both back.
  EXPECT_TRUE(b->btn->isVisible);
  EXPECT_DOUBLE_EQ(b->icon->y, 0);
  EXPECT_EQ(taps, 0);  // ended far away: no tap
  rt->input().tapAt(200, 200);
  EXPECT_EQ(taps, 1);
}

TEST_F(MapButtonTest, ADisabledButtonNeitherSinksNorTaps) {
  auto b = make();
  // Disabling has to act at the start of the touch, since that is where an enabled button sinks.
  b->setEnabled(false);
  rt->input().touch(platform::TouchPhase::Began, 200, 200);
  EXPECT_FALSE(pressed(*b));
  rt->input().touch(platform::TouchPhase::Ended, 200, 200);
  EXPECT_EQ(taps, 0);
}

TEST_F(MapButtonTest, WithoutEffectsItTapsButNeverLooksPressedNorSounds) {
  auto& player = platform::audio::Sounds::get();
  // Clears sounds recorded earlier, so that the empty record at the end speaks for this button
  // alone.
  player.clearRecord();
  auto b = make(true);
  rt->input().touch(platform::TouchPhase::Began, 200, 200);
  EXPECT_FALSE(pressed(*b));
  rt->input().touch(platform::TouchPhase::Ended, 200, 200);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(player.recorded().empty());
}

class FlagTest : public DrawingTest {
 protected:
  // Takes the options by value and fills in the parent, so tests name only the options they are
  // about.
  Ref<Flag> make(Flag::Options o) {
    o.parent = layer();
    return Flag::create(o);
  }
};

TEST_F(FlagTest, ThePlainAndTheCastlePole) {
  auto plain = make({.country = "sa"});
  ASSERT_TRUE(plain);
  const double clothH = plain->flag->height();
  EXPECT_DOUBLE_EQ(plain->pole->width(), 14);
  EXPECT_DOUBLE_EQ(plain->pole->x, -7);
  EXPECT_DOUBLE_EQ(plain->flag->x, 1);
  // The cloth's position is measured from the top of the pole, which is at minus the pole's
  // height. The plain pole adds half the cloth's height and 5.
  EXPECT_DOUBLE_EQ(plain->flag->y, -plain->pole->height() + clothH / 2 + 5);
  EXPECT_EQ(plain->flag->effect->name, "myWobble");
  ASSERT_TRUE(plain->glow->parent());
  // The screen blend is set on a group around the glow, not on the glow itself.
  EXPECT_EQ(plain->glow->parent()->blendMode, platform::BlendMode::Screen);
  EXPECT_DOUBLE_EQ(plain->glow->xScale, 1.2);
  EXPECT_DOUBLE_EQ(plain->glow->x, 1 + plain->flag->width() / 2);
  // Child indices start at 1, so an index equal to the child count means the topmost child.
  EXPECT_EQ(plain->indexOf(plain->flag.get()), plain->numChildren());  // in front of the glow

  // The small stick and none share one geometry: with none the pole is hidden but keeps its width
  // of 35, and its height still places the cloth. The cloth hangs half its height lower on the
  // pole than with the plain stick.
  for (const char* stick : {"small", "none"}) {
    auto castle = make({.country = "sa", .stick = stick, .rotation = 12});
    EXPECT_DOUBLE_EQ(castle->pole->width(), 35) << stick;
    EXPECT_EQ(castle->pole->isVisible, std::string(stick) != "none");
    EXPECT_DOUBLE_EQ(castle->flag->y, -castle->pole->height() + clothH + 5) << stick;
    EXPECT_DOUBLE_EQ(castle->rotation, 12);
  }
}

// The glow screens the sea under it as its picture screened straight in the flag's place
// does: on the frame that makes its kept picture, on the next ones laid from it, and while
// it fades. Two flags over the same sea, 200 units apart: the second one's glow is the
// picture itself, blended by screen. Moved by a fraction of a pixel (a drag), the kept
// picture is laid on the nearest whole pixel: its soft edge differs by a level or two.
TEST_F(FlagTest, TheGlowScreensTheSeaAsItsPictureDoes) {
  auto sea = platform::display::newRect(layer(), 400, 300, 800, 600);
  sea->setFillColor(0.1, 0.45, 0.7);
  auto kept = make({.country = "algeria"}), straight = make({.country = "algeria"});
  ASSERT_TRUE(kept && kept->glow && straight && straight->glow);
  kept->x = 200.4;  // inside a pixel, as a row stands after a drag
  kept->y = 350;
  // Only the glows may differ between the two flags, so cloth and pole are hidden in both.
  for (auto& f : {kept, straight}) f->flag->isVisible = f->pole->isVisible = false;
  // Held by reference because the group is used again after the loop, when it is removed from the
  // flag.
  Ref<platform::DisplayObject> layerOfGlow;
  for (const auto& c : straight->children())
    if (c.get() == straight->glow->parent()) layerOfGlow = c;
  ASSERT_TRUE(layerOfGlow);
  // The glow moves to the flag before its old group is removed; in the other order it would leave
  // together with the group. It then carries the screen blend itself.
  straight->insert(straight->glow);
  straight->glow->blendMode = platform::BlendMode::Screen;
  straight->remove(layerOfGlow);

  platform::render::Renderer r(rt->stage());
  // Measured once, before the moves below. They add up to 0.9 units, which the margin of 2 pixels
  // around the box covers.
  const auto box = kept->contentBounds();
  ASSERT_GT(box.width(), 100);
  // The largest difference of a channel between the two glows.
  auto largestDifference = [&] {
    // Follows the first flag at exactly 200 units, so both stand at the same fraction of a pixel
    // and pixel x can be compared with pixel x + 200.
    straight->x = kept->x + 200;
    straight->y = kept->y;
    rt->advance(16);
    r.render();
    auto shot = r.snapshot();
    int largest = 0;
    long lit = 0;
    for (int y = int(box.yMin) - 2; y < int(box.yMax) + 2; ++y)
      for (int x = int(box.xMin) - 2; x < int(box.xMax) + 2; ++x) {
        const auto p = shot->pixel(x, y), q = shot->pixel(x + 200, y);
        largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        lit += p.r > 60;  // the sea's red is 26: the glow's yellow lifts it
      }
    // Without this, two glows that both failed to draw would count as equal.
    EXPECT_GT(lit, 2000) << "the glow shows";
    return largest;
  };
  for (int i = 0; i < 3; ++i) EXPECT_LE(largestDifference(), 2) << "frame " << i;
  for (auto& f : {kept, straight}) f->glow->alpha = 0.6;
  for (int i = 0; i < 3; ++i) EXPECT_LE(largestDifference(), 2) << "faded, frame " << i;
  for (int i = 0; i < 3; ++i) {
    // Takes x from 200.4 to 200.7, 201.0 and 201.3, which gives several positions within a pixel.
    // The limit is wider here because the kept picture is laid on whole pixels.
    kept->x += 0.3;
    EXPECT_LE(largestDifference(), 4) << "moved, frame " << i;
  }
}

TEST_F(FlagTest, RiseClimbsIn750AndWidensUntil1000) {
  auto f = make({.country = "egypt"});
  // The cloth starts 35 hundredths of the pole's height below its resting place; y grows
  // downwards, so the drop is added.
  const double top = f->flag->y, drop = 0.35 * f->pole->height();
  f->isVisible = false;
  int done = 0;
  // The flag is shown and the cloth lowered and narrowed at once, before time advances. The climb
  // ends at 750 ms, the widening from 0.2 to 1 at 1000 ms, and the callback waits for the later of
  // the two.
  f->rise(0, 750, [&] { ++done; });
  EXPECT_TRUE(f->isVisible);
  EXPECT_DOUBLE_EQ(f->flag->y, top + drop);
  EXPECT_DOUBLE_EQ(f->flag->xScale, 0.2);
  rt->advance(750);
  EXPECT_NEAR(f->flag->y, top, 1e-9);
  EXPECT_LT(f->flag->xScale, 1);
  EXPECT_EQ(done, 0);
  rt->advance(250);
  EXPECT_DOUBLE_EQ(f->flag->xScale, 1);
  EXPECT_EQ(done, 1);

  // The reverse, after a delay of 100 ms: lowered with its glow faded out at 500 ms, narrowed 250
  // ms later, and only then is the callback called.
  f->down(100, 400, [&] { ++done; });
  rt->advance(100 + 400);
  EXPECT_NEAR(f->flag->y, top + drop, 1e-9);
  EXPECT_NEAR(f->glow->alpha, 0, 1e-9);
  rt->advance(250);
  EXPECT_DOUBLE_EQ(f->flag->xScale, 0.2);
  EXPECT_EQ(done, 2);
}

TEST_F(FlagTest, FlipKeepsTheClothOutside) {
  auto f = make({.country = "oman"});
  const double x = f->flag->x, glowX = f->glow->x;
  f->flip();
  EXPECT_DOUBLE_EQ(f->flag->x, -x);
  EXPECT_DOUBLE_EQ(f->flag->xScale, -1);
  EXPECT_DOUBLE_EQ(f->pole->xScale, -1);
  EXPECT_DOUBLE_EQ(f->glow->x, -glowX);
  // The rise animates the cloth's width, so it must end at the mirrored scale of -1; ending at 1
  // would turn the cloth back over the pole.
  f->rise();
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(f->flag->xScale, -1);
}

TEST_F(FlagTest, ADownloadedPictureStandsInForAMissingOne) {
  // Puts a real picture into the documents folder under the name given as flagRes. The country
  // monthly7 has no picture of its own, so the flag falls back to this one.
  ASSERT_TRUE(platform::files::copy("res/ui2/flags/sa.png", platform::files::Dir::Resource, "monthly_7.png",
                                        platform::files::Dir::Documents));
  auto f = make({.country = "monthly7", .flagRes = "monthly_7.png"});
  ASSERT_TRUE(f);
  EXPECT_EQ(f->flag->file, "monthly_7.png");
  EXPECT_TRUE(platform::console::contains("retry with options.flagRes"));
}

TEST_F(FlagTest, OutsideNamesThatReachOutOfTheirFolderShowTheDefaultFlag) {
  // The first four cases are country names that are not accepted. In the last three the country is
  // a plain name without a picture, and flagRes is refused because it contains a path.
  const struct {
    std::string country, flagRes;
  } cases[] = {
      {"../../settings1", ""}, {"Sa", ""}, {"sa/../x", ""}, {"", ""},
      {"missing", "../settings1"}, {"missing", "/etc/passwd"}, {"missing", "sub/dir.png"},
  };
  for (const auto& c : cases) {
    // Each case must log the message itself; one left from the case before would satisfy the
    // check.
    platform::console::clear();
    auto f = make({.country = c.country, .flagRes = c.flagRes});
    ASSERT_TRUE(f) << c.country << " " << c.flagRes;
    EXPECT_EQ(f->flag->file, "res/ui2/flags/default.png") << c.country << " " << c.flagRes;
    EXPECT_TRUE(platform::console::contains("the default flag is shown")) << c.country << " " << c.flagRes;
  }
}

// A well-formed name with no picture gives no flag at all, unlike a refused name, which gets the
// default one. The parent must end up empty, so the pole may not stay behind.
TEST_F(FlagTest, AFlagWithoutAnyPictureTakesItsPoleAlong) {
  auto parent = platform::display::newGroup(layer());
  EXPECT_FALSE(Flag::create({.parent = parent, .country = "atlantis"}));
  EXPECT_FALSE(Flag::create({.parent = parent, .country = "atlantis", .flagRes = "gone.png"}));
  EXPECT_EQ(parent->numChildren(), 0);
  EXPECT_TRUE(platform::console::contains("Flag: no picture for the flag atlantis"));
}

}  // namespace
