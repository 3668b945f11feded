// Tile sheets and tiles: frame numbers by name, nine-slice sizes, and the overlay, base and
// letter blending of letter tiles on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "board/kit/tile_sheets.hpp"
#include "board/kit/tiles.hpp"
#include "foundation/config/colors.hpp"
#include "platform/core/console.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::BlendMode;
using platform::Ref;

// Pins down the numbering of the tile art and the behaviour of the tiles built from it. Frame
// numbers come from sorted piece names, and the tiles assemble their corners, sides and centre
// from those frames. A letter tile stacks a base, an optional colour overlay and the letter, and
// the letter's blend mode depends on the topmost surface beneath it. Overlay and base changes run
// on the virtual clock, so those tests advance it in steps and hold on to pieces the tile is about
// to drop.
class TilesTest : public UiTest {
 protected:
  Ref<platform::Group> layer() { return rt->stage().sceneLayer(); }

  Ref<letterTile> tile(const std::string& base = "white", std::string letter = "ب") {
    letterTile::Options o;
    o.letter = std::move(letter);
    o.width = o.height = 100;
    o.textColor = std::string(colors::darkBlue);
    o.fsize = 50;
    o.tileColor = base;
    o.parent = layer();
    return letterTile::create(o);
  }

  // With blending left unset the tile picks its blend mode from the colour; a given value
  // overrides that choice.
  Ref<FillTile> fill(double w, double h, const std::string& color = "white", bool cross = false, bool pure = false,
                     std::optional<bool> blending = std::nullopt) {
    FillTile::Options o;
    o.parent = layer();
    o.width = w;
    o.height = h;
    o.color = color;
    o.crossTile = cross;
    o.pureSize = pure;
    o.blending = blending;
    return FillTile::create(o);
  }

  static nlohmann::json readJson(const std::string& rel) {
    std::ifstream in(std::string(PV_ASSETS_DIR) + "/" + rel);
    // The last argument turns parse exceptions off, so an absent or malformed file yields a
    // discarded value and fails the caller's is_object check with the path in the message.
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(TilesTest, FramesAreNumberedByTheirNamesInCodePointOrder) {
  EXPECT_EQ(TilesSheet::pieceNames().size(), 117u);
  EXPECT_EQ(TilesSheet::frameNumber("bottom_blue"), 1);
  EXPECT_EQ(TilesSheet::frameNumber("center_stone"), 35);
  EXPECT_EQ(TilesSheet::frameNumber("corner_top_white"), 77);
  EXPECT_EQ(TilesSheet::frameNumber("top_yellow"), 117);
  EXPECT_EQ(CrossSheet::frameNumber("bottom_syl_norm"), 1);
  EXPECT_EQ(CrossSheet::frameNumber("side_syl_norm"), 13);
  EXPECT_EQ(CrossSheet::frameNumber("top_syl_used"), 18);
  // Real frames count from 1, which leaves 0 free to mean that the sheet has no such piece.
  EXPECT_EQ(TilesSheet::frameNumber("top_syl_norm"), 0);  // a cross piece is not on the main sheet
  auto before = [](const char* a, const char* b) {
    EXPECT_LT(TilesSheet::frameNumber(a), TilesSheet::frameNumber(b)) << a << " before " << b;
  };
  // A name that is the start of another sorts before it; the pairs below are decided by their
  // first differing character, such as l before n in the third.
  before("bottom_empty", "bottom_empty2");
  before("side_green1", "side_green2");
  before("side_left_stone", "side_next");
  before("top_stone", "top_used_syllabe");

  // The art's own numbering agrees with the game's, piece by piece.
  for (auto [rel, names] : {std::pair{"res/ui2/tiles3/tiles.names.json", &TilesSheet::pieceNames()},
                            std::pair{"res/ui2/tiles3/crossTiles.names.json", &CrossSheet::pieceNames()}}) {
    nlohmann::json art = readJson(rel);
    ASSERT_TRUE(art.is_object()) << rel;
    ASSERT_EQ(art.size(), names->size()) << rel;
    // The list index is zero-based and the frame one-based, hence the + 1. A name absent from the
    // art reads as 0, which can never match, and with the equal sizes above this rules out extra
    // names on either side.
    for (std::size_t i = 0; i < names->size(); ++i) EXPECT_EQ(art.value((*names)[i], 0), int(i) + 1) << (*names)[i];
  }
}

TEST_F(TilesTest, SheetImagesComeAtTheirFrameSizes) {
  auto corner = TilesSheet::newImage(layer(), "corner_top_white");
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->frame, 77);
  EXPECT_DOUBLE_EQ(corner->width(), 32);
  EXPECT_DOUBLE_EQ(corner->height(), 32);
  auto cross = TilesSheet::newImage(layer(), "corner_top_syl_norm", true);
  ASSERT_TRUE(cross);
  EXPECT_EQ(cross->sheet, CrossSheet::sheet());
  EXPECT_DOUBLE_EQ(cross->width(), 26);
  auto top = TilesSheet::newSizedImage(layer(), "top_white", 200, 32);
  ASSERT_TRUE(top);
  EXPECT_DOUBLE_EQ(top->width(), 200);
  EXPECT_DOUBLE_EQ(top->height(), 32);
  // Emptied first so that the message found below can only come from the failed request that
  // follows.
  platform::console::clear();
  EXPECT_FALSE(TilesSheet::newImage(layer(), "corner_top_violet"));
  EXPECT_TRUE(platform::console::contains("TilesSheet: no piece \"corner_top_violet\""));
}

TEST_F(TilesTest, NineSliceSizes) {
  // Narrower than its two corners: no top, bottom or centre, still 64 wide.
  auto narrow = fill(40, 100);
  EXPECT_DOUBLE_EQ(narrow->interW, 0);
  // The height left between two 32-unit corners: 100 - 2 * 32 = 36. The same sum for the width is
  // negative (40 - 64), so it stops at 0.
  EXPECT_DOUBLE_EQ(narrow->interH, 36);
  EXPECT_EQ(narrow->numChildren(), 6);  // four corners and two sides
  EXPECT_DOUBLE_EQ(narrow->width(), 64);
  EXPECT_NEAR(narrow->contentBounds().width(), 64, 1e-9);

  auto main = fill(100, 80, "white", false, true);
  auto cross = fill(100, 80, "syl_norm", true, true);
  // With pureSize the requested size is the visible tile and the art's border is added outside it:
  // 26 on the main sheet (100 + 26, 80 + 26) but 6 on the cross sheet. getTileWidth still reports
  // the 100 asked for.
  EXPECT_DOUBLE_EQ(main->width(), 126);
  EXPECT_DOUBLE_EQ(main->height(), 106);
  EXPECT_DOUBLE_EQ(cross->width(), 106);
  EXPECT_DOUBLE_EQ(cross->height(), 86);
  EXPECT_DOUBLE_EQ(main->getTileWidth(), 100);
  EXPECT_DOUBLE_EQ(cross->getTileWidth(), 100);
  EXPECT_NEAR(main->contentBounds().width(), 126, 1e-9);  // the pieces cover the tile exactly

  EmptyTile::Options so;
  so.parent = layer();
  so.width = so.height = 100;
  so.pureSize = true;
  auto stone = EmptyTile::create(so);
  // A stone's border adds 15, and at this size all nine pieces are present.
  EXPECT_DOUBLE_EQ(stone->width(), 115);
  EXPECT_EQ(stone->numChildren(), 9);
}

TEST_F(TilesTest, EmptySlotsTintWhatLiesUnderThem) {
  struct Case {
    const char* color;
    std::optional<bool> blending;
    BlendMode expected;
  };
  const Case cases[] = {{"empty", std::nullopt, BlendMode::Multiply},
                        {"empty", false, BlendMode::Normal},
                        {"white", std::nullopt, BlendMode::Normal},
                        {"white", true, BlendMode::Multiply}};
  for (const Case& c : cases) {
    auto t = fill(80, 80, c.color, false, false, c.blending);
    for (const auto& piece : t->children()) EXPECT_EQ(piece->blendMode, c.expected) << c.color;
  }
}

TEST_F(TilesTest, LetterGlyphAdjustmentNeedsAFontSize) {
  letterTile::Options o;
  o.letter = "ا";
  o.width = o.height = 100;
  o.textColor = "#000000";
  o.textOffset = -3;
  o.fsize = 50;
  auto sized = letterTile::create(o);
  // This letter gets its own correction when a size is given: 50 grows to 52, and y moves by 6
  // from the offset of -3 to 3.
  EXPECT_DOUBLE_EQ(sized->letterText->fontSize(), 52);
  EXPECT_DOUBLE_EQ(sized->letterText->y, 3);
  o.fsize.reset();
  auto plain = letterTile::create(o);
  EXPECT_DOUBLE_EQ(plain->letterText->y, -3);
  EXPECT_DOUBLE_EQ(plain->letterText->fontSize(), platform::display::TextOptions{}.fontSize);
  o.letter = "اب";  // a syllable is never adjusted
  o.fsize = 50;
  EXPECT_DOUBLE_EQ(letterTile::create(o)->letterText->fontSize(), 50);

  // setTextPos undoes adJustTextBy.
  sized->adJustTextBy(6, 3);
  // The first argument shifts y (3 + 6) and the second the font size (52 + 3), both on top of the
  // correction already made.
  EXPECT_DOUBLE_EQ(sized->letterText->y, 9);
  EXPECT_DOUBLE_EQ(sized->letterText->fontSize(), 55);
  sized->setTextPos(0, 0);
  EXPECT_DOUBLE_EQ(sized->letterText->y, 3);
  EXPECT_DOUBLE_EQ(sized->letterText->fontSize(), 52);
}

TEST_F(TilesTest, LetterBlendingFollowsTheSurfaceUnderIt) {
  struct Case {
    const char* base;
    const char* overlay;  // nullptr: none
    bool normal;
  };
  // An overlay decides when there is one, otherwise the base does: green1 alone multiplies the
  // letter, while white laid over green1 brings it back to normal.
  const Case cases[] = {{"white", "syl_norm", true},  {"white", "blue", false},   {"white", nullptr, true},
                        {"transparent", nullptr, true}, {"green1", nullptr, false}, {"green1", "white", true}};
  for (const Case& c : cases) {
    auto t = tile(c.base);
    if (c.overlay) {
      // syl_norm lives on the cross sheet.
      t->crossTile = std::string(c.overlay) == "syl_norm";
      t->setBgColor(std::string(c.overlay));
    }
    EXPECT_EQ(t->letterText->blendMode, c.normal ? BlendMode::Normal : BlendMode::Multiply)
        << c.base << " / " << (c.overlay ? c.overlay : "-");
    EXPECT_DOUBLE_EQ(t->letterText->alpha, c.normal ? 1 : 0.78) << c.base;
  }
  auto t = tile();
  t->setBlending(true);
  EXPECT_EQ(t->letterText->blendMode, BlendMode::Multiply);
  // Forcing the blending uses a fainter letter than the 0.78 that the automatic choice gives.
  EXPECT_DOUBLE_EQ(t->letterText->alpha, 0.65);
}

TEST_F(TilesTest, OverlayFadesInAndIsRemovedOnTheClock) {
  auto t = tile();
  t->setBgColor(std::string("orange1"), true, 1, 1.07, 100);
  // Queued before the fade-in has run: it waits 300 ms and then takes 100, so the overlay is full
  // from 100 to 300, half faded at 350 and gone at 400.
  t->removeColor(true, 100, 300);
  ASSERT_TRUE(t->markRect);
  // Kept separately because markRect is empty once the removal ends, and the piece itself is still
  // to be checked.
  auto overlay = t->markRect;
  // Drawing order: base, overlay, letter.
  EXPECT_EQ(t->indexOf(t->myRoundedRect.get()), 1);
  EXPECT_EQ(t->indexOf(overlay.get()), 2);
  EXPECT_EQ(t->indexOf(t->letterText.get()), 3);
  rt->advance(100);
  EXPECT_DOUBLE_EQ(overlay->alpha, 1);
  EXPECT_DOUBLE_EQ(t->xScale, 1.07);
  rt->advance(200);  // 300: still shown at full size
  EXPECT_DOUBLE_EQ(overlay->alpha, 1);
  EXPECT_DOUBLE_EQ(t->xScale, 1.07);
  EXPECT_TRUE(t->removing);
  rt->advance(50);
  EXPECT_LT(overlay->alpha, 1);
  EXPECT_GT(overlay->alpha, 0);
  rt->advance(50);  // 400: gone, back to its size
  EXPECT_TRUE(overlay->isRemoved());
  EXPECT_FALSE(t->markRect);
  EXPECT_FALSE(t->removing);
  EXPECT_DOUBLE_EQ(t->xScale, 1);
  EXPECT_DOUBLE_EQ(t->yScale, 1);
}

TEST_F(TilesTest, ClearingTheOverlayAnimatedOrAtOnce) {
  auto t = tile();
  t->setBgColor(std::string("blue"));
  auto first = t->markRect;
  EXPECT_DOUBLE_EQ(first->alpha, 1);  // not animated: full opacity, scale untouched
  EXPECT_DOUBLE_EQ(t->xScale, 1);
  t->setBgColor(std::nullopt, true, std::nullopt, std::nullopt, 200);
  rt->advance(150);
  EXPECT_FALSE(first->isRemoved());
  rt->advance(50);
  EXPECT_TRUE(first->isRemoved());
  // With the overlay gone the white base decides again.
  EXPECT_EQ(t->letterText->blendMode, BlendMode::Normal);

  t->setBgColor(std::string("blue"));
  auto second = t->markRect;
  t->setBgColor(std::nullopt);
  EXPECT_TRUE(second->isRemoved());
  EXPECT_FALSE(t->markRect);

  // A new colour laid while a removal is pending survives it, at the size it asked for.
  t->setBgColor(std::string("pink"), true);
  t->removeColor(true, 100, 300);
  rt->advance(150);
  t->setBgColor(std::string("cyan"), true);
  auto kept = t->markRect;
  // Runs far past 400 ms, when the pink removal would have finished, to show that it neither takes
  // the cyan overlay away nor resets the scale.
  rt->advance(1000);
  EXPECT_EQ(t->markRect, kept);
  EXPECT_FALSE(kept->isRemoved());
  // 0.7 and a scale of 1.05 are what an animated overlay settles at when no values are passed; the
  // one laid without animation above went to 1 and left the scale alone.
  EXPECT_DOUBLE_EQ(kept->alpha, 0.7);
  EXPECT_DOUBLE_EQ(t->xScale, 1.05);
}

TEST_F(TilesTest, SolidColourCrossFadesTheBase) {
  auto t = tile();
  t->setBgColor(std::string("blue"));
  // solidColor points myRoundedRect at the new base at once, while the old one stays until the
  // fade ends, so it has to be remembered here.
  auto oldBase = t->myRoundedRect;
  t->solidColor("green1");
  auto newBase = t->myRoundedRect;
  ASSERT_NE(newBase, oldBase);
  // The new base starts partly visible rather than at 0, and reaches full opacity within 400 ms.
  EXPECT_DOUBLE_EQ(newBase->alpha, 0.4);
  EXPECT_EQ(t->indexOf(newBase.get()), 1);
  EXPECT_LT(t->indexOf(newBase.get()), t->indexOf(t->markRect.get()));  // the overlay stays in front
  rt->advance(400);
  EXPECT_DOUBLE_EQ(newBase->alpha, 1);
  EXPECT_TRUE(oldBase->isRemoved());
  // The blue overlay has to go first, since while it lies there it, not the new base, sets the
  // letter's blending.
  t->setBgColor(std::nullopt);
  EXPECT_EQ(t->letterText->blendMode, BlendMode::Multiply);  // on green now

  auto bare = tile("transparent");
  // A transparent tile has no base piece at all, so solidColor must create one with nothing to
  // fade from.
  EXPECT_FALSE(bare->myRoundedRect);
  bare->solidColor("gold");
  EXPECT_TRUE(bare->myRoundedRect);
}

}  // namespace
