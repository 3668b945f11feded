// The word-search screen played on the real board with real drags: straight lines, reversed
// and repeated words, blanks, capsules, the paid hint and its colours, restored progress, a
// catalogue level to its end and the level-10 tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "board/board_scene_fixture.hpp"
#include "board/kit/how_to_play.hpp"
#include "board/kit/tiles.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/input/input.hpp"
#include "puzzle/model/daily_stat.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "screens/hollin.hpp"
#include "screens/register_all.hpp"

namespace {

using platform::Json;
using platform::TouchPhase;

// 4 x 4, a blank at row 2, column 2:
//   د ر و ن        "نور"  row 1 from column 4 leftwards
//   ه _ ق س        "سمك"  column 4 from row 2 down
//   ع ل ف م        "قلب"  the diagonal from (2,3) down-left
//   ب ت ز ك
Json smallLevel(const std::string& id = "hl-test") {
  return Json{{"id", id},
              {"type", 4},
              {"rows", 4},
              {"cols", 4},
              {"img", "x/pictures/1f412.png"},
              {"title", "كلمات"},
              {"letters", "درونه قسعلفمبتزك"},
              {"words",
               {{{"r", 1}, {"c", 4}, {"d", "W"}, {"w", "نور"}, {"pos", {-100, 0, 0.8}}},
                {{"r", 2}, {"c", 4}, {"d", "S"}, {"w", "سمك"}, {"pos", {0, 0, 0.8}}},
                {{"r", 2}, {"c", 3}, {"d", "SW"}, {"w", "قلب"}, {"pos", {100, 0, 0.8}}}}}};
}

// A picture of the word-search folder that the build ships.
constexpr const char* kExtraPicture = "hollin_10.png";

class HollinTest : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    screens::registerAll();
  }

  Hollin* openRecord(const Json& record, int level = 7) {
    openPastIntro({{"puzzData", record}, {"puzzleIndex", level}}, 50);
    rt->advance(2500);  // the intro band leaves and the entry wave ends
    return current();
  }
  Hollin* openLevel(int level) {
    openPastIntro({{"puzzleIndex", level}}, 50);
    rt->advance(2500);
    return current();
  }
  Hollin* current() {
    auto* b = board();
    return b ? dynamic_cast<Hollin*>(b->screen().get()) : nullptr;
  }

  // One finger from the middle of `from` to the middle of `to`, in small steps.
  void drag(Hollin* s, Cell from, Cell to, bool end = true) {
    auto& in = rt->input();
    const auto p = tileCentre(s, from), q = tileCentre(s, to);
    in.touch(TouchPhase::Began, p.x, p.y);
    for (int k = 1; k <= 10; ++k) {
      rt->advance(16);
      in.touch(TouchPhase::Moved, p.x + (q.x - p.x) * k / 10, p.y + (q.y - p.y) * k / 10);
    }
    if (!end) return;
    rt->advance(16);
    in.touch(TouchPhase::Ended, q.x, q.y);
    rt->advance(16);
  }
  // The middle of a cell on screen, also for a blank one (from its neighbours' spacing).
  platform::Point tileCentre(Hollin* s, Cell c) {
    const auto& g = *s->grid;
    const double x = g.left() + (c.col - 0.5) * g.getWidth() / g.cols;
    const double y = g.top() + (c.row - 0.5) * g.getHeight() / g.rows;
    return g.localToContent(x, y);
  }
  static int played(const std::string& file) {
    int n = 0;
    for (const auto& f : playedSounds())
      if (f.size() >= file.size() && f.compare(f.size() - file.size(), file.size(), file) == 0) ++n;
    return n;
  }
  static std::size_t capsules(Hollin* s) { return s->linesGroup ? std::size_t(s->linesGroup->numChildren()) : 0; }
  static std::string colourOf(const platform::Ref<platform::Group>& capsule) {
    return capsule->userData.value("color", "");
  }
};

TEST_F(HollinTest, ASmallLevelIsPlayedToItsEndWithWrongDragsRefused) {
  auto* s = openRecord(smallLevel());
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->grid->isVisible);
  EXPECT_FALSE(s->getTileAt({2, 2}));  // the blank has no tile

  // "نور" from its first letter: found, one correct sound, its capsule stays.
  const int k = Hollin::colorCursor();
  clearPlayedSounds();
  drag(s, {1, 4}, {1, 2});
  EXPECT_EQ(s->hollin->wordsStatus[0], HollinPuzzle::WORD_FOUND);
  EXPECT_EQ(played("word_completed.mp3"), 1);
  ASSERT_EQ(capsules(s), 1u);
  EXPECT_EQ(colourOf(std::static_pointer_cast<platform::Group>(s->linesGroup->children()[0])),
            Hollin::colors[std::size_t(k - 1)]);
  EXPECT_EQ(Hollin::colorCursor(), k % 10 + 1);

  // Refused drags: a word traced backwards, a word found already. Wrong sound, no capsule.
  struct Case {
    const char* what;
    Cell from, to;
  };
  for (const Case& c : {Case{"reversed", {4, 4}, {2, 4}}, Case{"found again", {1, 4}, {1, 2}},
                        Case{"no word", {3, 1}, {3, 3}}}) {
    clearPlayedSounds();
    drag(s, c.from, c.to);
    EXPECT_EQ(played("wrong.mp3"), 1) << c.what;
    EXPECT_EQ(played("word_completed.mp3"), 0) << c.what;
    EXPECT_EQ(capsules(s), 1u) << c.what;
    EXPECT_EQ(s->getTileAt(c.from)->xScale, 1) << c.what;
  }
  EXPECT_FALSE(s->hollin->isWord("كمس"));

  // A line towards a blank stops before it: the selection ends at (2,3).
  drag(s, {2, 4}, {2, 1}, false);
  ASSERT_TRUE(s->currLine);
  EXPECT_EQ(s->handler->current.size(), 2u);
  EXPECT_NEAR(s->getTileAt({2, 3})->xScale, 1.12, 1e-9);
  rt->input().touch(TouchPhase::Ended, 0, 0);
  rt->advance(16);

  // The last two words, the diagonal included; the finish after 500 ms.
  drag(s, {2, 4}, {4, 4});
  EXPECT_FALSE(board()->finishReport());
  clearPlayedSounds();
  drag(s, {2, 3}, {4, 1});
  EXPECT_EQ(played("word_completed.mp3"), 1);  // the last word too
  EXPECT_EQ(capsules(s), 3u);
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, Hollin::finishDelay);
  // The letters fly out and down, the capsules fade.
  auto corner = s->getTileAt({1, 1});
  const double y0 = corner->y;
  rt->advance(1000);
  EXPECT_GT(corner->y, y0 + 900);
  EXPECT_NEAR(s->linesGroup->alpha, 0, 1e-9);
}

TEST_F(HollinTest, AWordsExtraPictureLiesByItsTopLeftCornerOnThePictureWithoutASheet) {
  // Any picture of the word-search folder stands for the extra picture.
  Json record = smallLevel("hl-extra");
  record["words"][0]["ext"] = {kExtraPicture, 40, 30};
  auto* s = openRecord(record);
  ASSERT_TRUE(s);
  auto image = board()->questionImage();
  ASSERT_TRUE(image && image->parent());
  auto extras = [&] {
    std::vector<platform::Ref<platform::DisplayObject>> out;
    for (const auto& c : image->parent()->children())
      if (c->name == "extraPicture") out.push_back(c);
    return out;
  };
  EXPECT_TRUE(extras().empty());
  drag(s, {1, 4}, {1, 2});  // "نور"
  ASSERT_EQ(extras().size(), 1u);
  auto extra = extras()[0];
  EXPECT_LT(extra->alpha, 0.1) << "it pops in";
  rt->advance(600);
  EXPECT_NEAR(extra->alpha, 1, 1e-9);
  EXPECT_NEAR(extra->xScale, 0.99 * image->xScale, 1e-9);
  // Its middle where its top-left corner at (40, 30) of the picture's own pixels puts it.
  const auto pb = image->contentBounds(), eb = extra->contentBounds();
  const double k = pb.width() / image->width();
  EXPECT_NEAR((eb.xMin + eb.xMax) / 2, pb.xMin + k * (40 + extra->width() / 2), 0.5);
  EXPECT_NEAR((eb.yMin + eb.yMax) / 2, pb.yMin + k * (30 + extra->height() / 2), 0.5);
  EXPECT_GT(image->parent()->indexOf(extra.get()), image->parent()->indexOf(image.get()));
  // A word without one gets its check mark only.
  drag(s, {2, 4}, {4, 4});
  rt->advance(600);
  EXPECT_EQ(extras().size(), 1u);
}

TEST_F(HollinTest, CoinTilesSetOffTwentyUnitsLeftAndTenAboveTheirCellsCorner) {
  auto* s = openRecord(smallLevel("hl-coins"));
  ASSERT_TRUE(s);
  const std::vector<Cell> word = {{1, 4}, {1, 3}, {1, 2}};  // "نور"
  for (const Cell& c : word) s->getTileAt(c)->userData["hasCoin"] = true;
  drag(s, word.front(), word.back());
  std::vector<platform::Point> coins;
  for (const auto& o : board()->view()->children())
    if (o->name == "flyingCoin") coins.push_back(o->localToContent(0, 0));
  ASSERT_EQ(coins.size(), word.size());
  // From the lower-right corner of each coin tile's cell, 20 units left and 10 up.
  for (const Cell& c : word) {
    auto tile = s->getTileAt(c);
    const auto centre = tile->localToContent(0, 0);
    const platform::Point at{centre.x + tile->width() / 2, centre.y + tile->height() / 2};
    const bool one = std::any_of(coins.begin(), coins.end(), [&](const platform::Point& p) {
      return std::abs(p.x - (at.x - 20)) < 0.5 && std::abs(p.y - (at.y - 10)) < 0.5;
    });
    std::string seen;
    for (const auto& p : coins) seen += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    EXPECT_TRUE(one) << "no coin sets off from " << at.x - 20 << ", " << at.y - 10 << "; coins at" << seen;
  }
}

TEST_F(HollinTest, CapsuleGeometry) {
  auto* s = openRecord(smallLevel());
  ASSERT_TRUE(s);
  const double cw = s->grid->getCellWidth();
  struct Case {
    Cell from, to;
    double rotation, scale, cells;  // cells: the tile distance in cell widths
  };
  for (const Case& c : {Case{{1, 4}, {1, 2}, 180, 1.1, 2}, Case{{2, 4}, {4, 4}, 90, 1.1, 2},
                        Case{{2, 3}, {4, 1}, 135, 1.02, 2 * std::sqrt(2.0)}, Case{{3, 3}, {3, 3}, 0, 1.1, 0}}) {
    auto line = s->addLine({c.from, c.to}, "#44aaff", false);
    ASSERT_TRUE(line);
    auto a = s->getTileAt(c.from), b = s->getTileAt(c.to);
    EXPECT_NEAR(line->x, s->grid->x + (a->x + b->x) / 2, 1e-6);
    EXPECT_NEAR(line->y, s->grid->y + (a->y + b->y) / 2 + 6, 1e-6);
    EXPECT_NEAR(line->rotation, c.rotation, 1e-6);
    const double length = c.cells * cw + 0.9 * cw;
    EXPECT_NEAR(line->userData["length"].get<double>(), length, 1e-6);
    // Two caps of 32 s x 64 s and, when there is room, the middle between them.
    const double capW = 32 * c.scale;
    ASSERT_GE(line->numChildren(), 2);
    auto cap = line->children()[0];
    EXPECT_NEAR(cap->width() * cap->xScale, capW, 1e-6);
    EXPECT_NEAR(cap->height() * cap->yScale, 64 * c.scale, 1e-6);
    EXPECT_EQ(line->numChildren(), length > 2 * capW ? 3 : 2);
    EXPECT_NEAR(line->children()[1]->rotation, 180, 1e-9);
    EXPECT_NEAR(cap->fill.b, 1, 1e-9);  // tinted #44aaff
    EXPECT_NEAR(cap->fill.r, 0x44 / 255.0, 1e-9);
  }
  // An end on the blank draws nothing.
  EXPECT_FALSE(s->addLine({{2, 2}, {2, 1}}, "#44aaff", false));
}

TEST_F(HollinTest, PaidHintRevealsLettersFindsTheWordAndMovesTheColours) {
  setCoins(100);
  auto* s = openRecord(smallLevel());
  ASSERT_TRUE(s);
  drag(s, {1, 4}, {1, 2});
  const int k = Hollin::colorCursor();  // the word found by dragging used k - 1
  // "سمك": two letters in the hint colour, the third finds it.
  EXPECT_TRUE(s->exposeNext());
  EXPECT_TRUE(s->exposeNext());
  auto hinted = std::dynamic_pointer_cast<letterTile>(s->getTileAt({2, 4}));
  EXPECT_NEAR(hinted->letterText->fill.g, colors::toRGB(colors::hintTextColor)->g, 1e-9);
  EXPECT_EQ(s->hollin->wordsStatus[1], HollinPuzzle::WORD_VISIBLE);
  EXPECT_TRUE(s->exposeNext());
  EXPECT_EQ(s->hollin->wordsStatus[1], HollinPuzzle::WORD_FOUND);
  ASSERT_EQ(capsules(s), 2u);
  // Dragged with colour k - 1, the hinted word is drawn in k + 1 and the next one in k + 2.
  auto wrap = [](int c) { return (c - 1 + 10) % 10 + 1; };
  EXPECT_EQ(colourOf(std::static_pointer_cast<platform::Group>(s->linesGroup->children()[1])),
            Hollin::colors[std::size_t(wrap(k + 1) - 1)]);
  EXPECT_EQ(Hollin::colorCursor(), wrap(k + 2));
  // The last word by hints finishes the level; the board then takes no more hints.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(s->exposeNext());
  EXPECT_TRUE(board()->finishReport());
  const int coins = coinsManager::coins();
  board()->hintClicked();
  EXPECT_EQ(coinsManager::coins(), coins);
}

TEST_F(HollinTest, StoredProgressIsRestoredAfterTheEntryWaveAndACompleteLevelFinishes) {
  {
    auto p = HollinPuzzle::create(smallLevel("hl-restore"));
    p->addFoundWord("سمك", p->getWordCells("سمك"));
  }
  auto* s = openRecord(smallLevel("hl-restore"));
  ASSERT_TRUE(s);
  EXPECT_EQ(capsules(s), 1u);
  EXPECT_FALSE(board()->finishReport());
  board()->moveBack();
  rt->advance(400);

  {
    auto p = HollinPuzzle::create(smallLevel("hl-done"));
    for (const auto& w : p->words) p->addFoundWord(w, p->getWordCells(w));
  }
  openPastIntro({{"puzzData", smallLevel("hl-done")}, {"puzzleIndex", 7}}, 50);
  s = current();
  ASSERT_TRUE(s);
  EXPECT_FALSE(board()->finishReport());  // not before the wave ends
  rt->advance(2500);
  EXPECT_EQ(capsules(s), 3u);
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, Hollin::finishDelay);
}

TEST_F(HollinTest, ACatalogueLevelIsPlayedToItsEnd) {
  auto* s = openLevel(3);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->hollin->title.empty());
  for (const auto& w : s->hollin->words) {
    const auto cells = s->hollin->getWordCells(w);
    ASSERT_FALSE(cells.empty()) << w;
    drag(s, cells.front(), cells.back());
  }
  EXPECT_EQ(capsules(s), s->hollin->words.size());
  EXPECT_TRUE(board()->finishReport());
}

TEST_F(HollinTest, TheLevel10TutorialWalksThroughItsPhasesAndSkipsFoundWords) {
  auto* s = openLevel(10);
  ASSERT_TRUE(s);
  EXPECT_EQ(app_settings::get(app_settings::hollinExplained), Json(10));
  // Phases 1 and 2 are bubbles on the clock (2500 ms have passed); phase 3 waits for the
  // first word, a row.
  rt->advance(8000);
  ASSERT_EQ(s->trainingPhase, 3);
  ASSERT_TRUE(s->trainWordToFind);
  EXPECT_EQ(*s->trainWordToFind, s->hollin->words[0]);
  auto cells = s->hollin->getWordCells(s->hollin->words[0]);
  EXPECT_EQ(cells[0].row, cells[1].row);
  rt->advance(2000);
  ASSERT_TRUE(s->trainingGroup);
  EXPECT_NEAR(s->trainingGroup->alpha, 0.4, 1e-9);
  EXPECT_NEAR(s->trainingGroup->effect->params["aperture"], 0.09, 1e-9);
  // Found: the next phase asks for the second word, then the third.
  for (int phase : {4, 5}) {
    drag(s, cells.front(), cells.back());
    EXPECT_EQ(s->trainingPhase, phase);
    ASSERT_TRUE(s->trainWordToFind);
    cells = s->hollin->getWordCells(*s->trainWordToFind);
  }
  drag(s, cells.front(), cells.back());
  EXPECT_EQ(s->trainingPhase, 6);
  EXPECT_FALSE(s->trainWordToFind);
  board()->moveBack();
  rt->advance(400);

  // The next visit, with the first word found, skips phase 3.
  openPastIntro({{"puzzleIndex", 10}}, 50);
  s = current();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->hollin->wordsStatus[0], HollinPuzzle::WORD_FOUND);
  rt->advance(10500);
  EXPECT_EQ(s->trainingPhase, 6);  // the first three words were all found last time
}

// --- Star countdowns of dated puzzles ------------------------------------------------------

class HollinStarsTest : public HollinTest {
 protected:
  void SetUp() override {
    HollinTest::SetUp();
    app_settings::set(app_settings::dailyExplained, true);  // no help popup holding the countdowns
  }
  static constexpr const char* day = "2024-05-02";
  // The small level as a dated day: "نور" 20 s with its badge 30 below its drawing, "سمك" 6 s
  // 10 above, "قلب" 90 s with no offset; an entry for a word the level lacks is ignored.
  Hollin* openDay() {
    Json rec = smallLevel(day);
    rec["timers"] = Json::array({{1, 20, 30}, {2, 6, -10}, {3, 90}, {9, 10, 0}});
    openPastIntro({{"puzzData", rec}, {"daily", true}}, 50);
    return current();
  }
  static Json stored() { return dailyStat::getTimers(day).value_or(Json(nullptr)); }
  // With PV_SHOT_DIR set, the screen as drawn now, for a look.
  void shot(const std::string& name) {
    const char* dir = std::getenv("PV_SHOT_DIR");
    if (!dir || !renderer) return;
    renderer->render();
    EXPECT_TRUE(renderer->writePng((std::filesystem::path(dir) / name).string()));
  }
};

TEST_F(HollinStarsTest, BadgesStandOnTheirDrawingsCountDownAndFoundWordsWinTheirStars) {
  auto* s = openDay();
  ASSERT_TRUE(s);
  auto& stars = *s->wordsToTimer;
  auto b1 = stars.badge(1), b2 = stars.badge(2), b3 = stars.badge(3);
  ASSERT_TRUE(b1 && b2 && b3);
  EXPECT_FALSE(stars.badge(9));
  // In the picture group, at each word's place on the picture (the picture's centre plus its
  // place at the picture's scale, and the entry's offset); a word without one on the centre line.
  auto image = board()->questionImage();
  ASSERT_TRUE(image);
  const double k = std::min(image->userData.value("orgScale", image->xScale), 1.0);
  EXPECT_EQ(b1->parent(), board()->imgGroup.get());
  EXPECT_NEAR(b1->x, image->x - 100 * k, 1e-6);
  EXPECT_NEAR(b1->y, image->y + 30, 1e-6);
  EXPECT_NEAR(b2->x, image->x, 1e-6);
  EXPECT_NEAR(b2->y, image->y - 10, 1e-6);
  EXPECT_NEAR(b3->y, image->y, 1e-6);
  // One grace second: 20 s show as 00:21. The badges pop in one after the other.
  EXPECT_EQ(b1->text->text(), "00:21");
  rt->advance(2500);  // the entry wave
  EXPECT_NEAR(b3->xScale, 1, 1e-9);
  shot("hollin-day-countdowns.png");
  EXPECT_EQ(s->starsCount, 0);  // none won yet: the stars bar is not shown

  // "نور" found in time: its star, the record marks it won, the badge fades away.
  drag(s, {1, 4}, {1, 2});
  EXPECT_EQ(s->starsCount, 1);
  EXPECT_TRUE(stars.granted(1));
  EXPECT_EQ(stored()[0], Json::array({1, -1}));
  rt->advance(600);
  shot("hollin-day-first-star.png");
  EXPECT_TRUE(b1->isRemoved());

  // "سمك" runs out: 00:00, the word leaves the record; "قلب" keeps its place and no offset.
  rt->advance(4500);
  EXPECT_EQ(b2->text->text(), "00:00");
  EXPECT_FALSE(stars.badge(2));
  ASSERT_EQ(stored().size(), 2u);
  EXPECT_EQ(stored()[1][0], 3);
  EXPECT_EQ(stored()[1].size(), 2u);

  // The last two words: the missed one wins nothing, the last one its star before the finish.
  drag(s, {2, 4}, {4, 4});
  drag(s, {2, 3}, {4, 1});
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->stars, 2);
  EXPECT_TRUE(s->hollin->timers.is_null());
}

TEST_F(HollinStarsTest, LeavingStoresEachRunningWordWithItsOwnOffsetAndReopeningGoesOn) {
  auto* s = openDay();
  ASSERT_TRUE(s);
  rt->advance(7100);  // "سمك" (the word before "قلب") is missed, the others run on
  board()->moveBack();
  rt->advance(400);
  // [word, ticks left, offset] in word order; a missed word is no entry.
  const Json left = stored();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0][0], 1);
  EXPECT_EQ(left[0][2], 30);
  EXPECT_EQ(left[1][0], 3);
  EXPECT_EQ(left[1].size(), 2u);
  const int ticks = left[0][1];
  EXPECT_LT(ticks, 21);

  // The record replaces the level's countdowns; a won star shows no badge and is counted
  // once the entry wave ends, the grace second is added again.
  dailyStat::setTimers(day, Json::array({{1, -1}, {3, 57}}));
  s = openDay();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->wordsToTimer->badge(1));
  EXPECT_FALSE(s->wordsToTimer->badge(2));
  ASSERT_TRUE(s->wordsToTimer->badge(3));
  EXPECT_EQ(s->wordsToTimer->badge(3)->text->text(), "00:58");
  EXPECT_EQ(s->starsCount, std::nullopt);
  rt->advance(2500);
  EXPECT_EQ(s->starsCount, 1);
}

}  // namespace
