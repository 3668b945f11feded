// The scattered-words screen played on the real board with real touches: words traced over
// neighbouring cells, wrong paths and steps back, stones, restored progress, the paid hint,
// the finish, and the star countdowns of dated puzzles on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "board/board_footer.hpp"
#include "board/board_scene_fixture.hpp"
#include "board/kit/tiles.hpp"
#include "board/picture_area.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"
#include "puzzle/model/daily_stat.hpp"
#include "puzzle/draw/mthl_row.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "screens/fill_word.hpp"
#include "screens/register_all.hpp"
#include "screens/fill_word_touch.hpp"
#include "support/stage_query.hpp"

namespace {

using platform::Json;
using platform::TouchPhase;

// A 3 x 4 level with a stone: words "بحر" (row 1, right to left), "سمك" (row 2) and
// "نور" (column 4 down, then left); cell 12 is a stone.
Json stoneLevel(const std::string& id = "fw-test") {
  return Json{{"id", id},
              {"type", 1},
              {"rows", 3},
              {"cols", 4},
              {"img", "x/pictures/1f412.png"},
              {"letters", {"ن", "ر", "ح", "ب", "و", "ك", "م", "س", "ر", "ق", "ل", "x"}},
              {"words", {{4, 3, 2}, {8, 7, 6}, {1, 5, 9}}}};
}

class FillWordTest : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    screens::registerAll();
  }

  // Opens the board on the map level and lets the intro band leave.
  FillWord* openLevel(int level) {
    openPastIntro({{"puzzleIndex", level}}, 50);
    return current();
  }
  FillWord* openRecord(const Json& record, Json params = Json::object()) {
    params["puzzData"] = record;
    if (!params.contains("puzzleIndex") && !params.contains("daily")) params["puzzleIndex"] = 7;
    openPastIntro(params, 50);
    return current();
  }
  FillWord* current() {
    auto* b = board();
    return b ? dynamic_cast<FillWord*>(b->screen().get()) : nullptr;
  }

  platform::Point centre(FillWord* s, Cell c) { return fillwordtest::centre(s, c); }
  void trace(FillWord* s, const std::vector<Cell>& cells) { fillwordtest::trace(*rt, s, cells); }
  static std::vector<Cell> cellsOf(const FillPuzzle& p, std::initializer_list<int> indexes) {
    std::vector<Cell> out;
    for (int i : indexes) out.push_back(p.indexToCell(i));
    return out;
  }
  static int played(const std::string& file) {
    auto all = playedSounds();
    return int(std::count_if(all.begin(), all.end(), [&](const std::string& f) {
      return f.size() >= file.size() && f.compare(f.size() - file.size(), file.size(), file) == 0;
    }));
  }
  platform::Ref<letterTile> letter(FillWord* s, Cell c) {
    return std::dynamic_pointer_cast<letterTile>(s->getTileAt(c));
  }
};

TEST_F(FillWordTest, Level2IsPlayedToItsEndByTracingItsWords) {
  auto* s = openLevel(2);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->grid->isVisible);
  ASSERT_EQ(s->fill->words.size(), 3u);
  const int firstColor = FillWord::colorCursor();
  for (std::size_t w = 0; w < 3; ++w) {
    clearPlayedSounds();
    trace(s, s->fill->words[w]);
    EXPECT_EQ(played("word_completed.mp3"), 1);
    // Each word in the next colour of the list, wrapping after the eleventh.
    EXPECT_EQ(FillWord::colorCursor(), (firstColor + int(w)) % 11 + 1);
    if (w == 2) {
      // The last word finishes the level: the board deletes its progress for a replay.
      EXPECT_TRUE(s->fill->foundWords.empty());
      break;
    }
    EXPECT_EQ(s->fill->foundWords.size(), w + 1);
    for (const auto& c : s->fill->words[w]) EXPECT_FALSE(s->fill->isAvailable(c));
  }
  // The word list shows every word; the board gets the finish with the plain level's wait.
  for (const auto& tile : s->wordsHolder->filledTiles) EXPECT_TRUE(WordsHolder::isExposed(tile));
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, FillWord::finishDelay);
  EXPECT_FALSE(board()->finishReport()->stars);  // a map level has no stars
  // The grid flies out and down.
  auto corner = s->getTileAt({1, 1});
  const double y0 = corner->y;
  rt->advance(800);
  EXPECT_GT(corner->y, y0 + 900);
}

TEST_F(FillWordTest, WrongPathsStepsBackAndStones) {
  auto* s = openRecord(stoneLevel());
  ASSERT_TRUE(s);
  const auto& p = *s->fill;
  // A path that spells no word: the wrong sound, the colours go, nothing is found.
  clearPlayedSounds();
  trace(s, cellsOf(p, {4, 8}));
  EXPECT_EQ(played("wrong.mp3"), 1);
  EXPECT_TRUE(s->fill->foundWords.empty());
  rt->advance(500);
  EXPECT_FALSE(letter(s, {1, 4})->markRect);
  // Back onto the cell before: that cell clears with the tap sound of the shorter path.
  auto& in = rt->input();
  auto a = centre(s, {1, 4}), b = centre(s, {1, 3});
  in.touch(TouchPhase::Began, a.x, a.y);
  in.touch(TouchPhase::Moved, b.x, b.y);
  EXPECT_TRUE(letter(s, {1, 3})->markRect);
  clearPlayedSounds();
  in.touch(TouchPhase::Moved, a.x, a.y);
  EXPECT_EQ(s->lastinputupdateSize, 1u);
  EXPECT_EQ(played("xx_tap3.mp3"), 1);  // (1 mod 10) + 1: the second tap sound
  rt->advance(400);
  EXPECT_FALSE(letter(s, {1, 3})->markRect);
  in.touch(TouchPhase::Ended, a.x, a.y);
  rt->advance(400);

  // A stone answers one touch until the next selection update, and never joins a path.
  auto stone = centre(s, {3, 4});
  clearPlayedSounds();
  in.tapAt(stone.x, stone.y);
  in.tapAt(stone.x, stone.y);
  rt->advance(50);
  EXPECT_EQ(played("rock.mp3"), 1);
  trace(s, cellsOf(p, {4, 3}));  // a drag over letters clears the lock
  in.tapAt(stone.x, stone.y);
  rt->advance(50);
  EXPECT_EQ(played("rock.mp3"), 2);
  // Through the stone: it is skipped; "سمك" still traces around it.
  trace(s, cellsOf(p, {8, 7, 6}));
  EXPECT_EQ(s->fill->foundWords.size(), 1u);
}

TEST_F(FillWordTest, FoundWordsComeBackOnReopeningAndACompleteLevelFinishesByItself) {
  auto* s = openRecord(stoneLevel());
  ASSERT_TRUE(s);
  trace(s, s->fill->words[1]);
  ASSERT_EQ(s->fill->foundWords.size(), 1u);
  const int cursor = FillWord::colorCursor();
  board()->moveBack();
  rt->advance(400);

  s = openRecord(stoneLevel());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->fill->foundWords.size(), 1u);
  EXPECT_EQ(FillWord::colorCursor(), cursor % 11 + 1);  // restoring moves the cursor on too
  auto t = letter(s, {2, 4});
  EXPECT_EQ(t->myRoundedRect->color, FillTile::Colors[std::size_t(cursor - 1)]);
  EXPECT_FALSE(s->fill->isAvailable({2, 4}));
  trace(s, s->fill->words[0]);
  trace(s, s->fill->words[2]);
  ASSERT_TRUE(board()->isFinished());
  board()->moveBack();
  rt->advance(400);

  // A level whose stored found words are already complete when it opens finishes by itself
  // after the entry check, while the intro band still covers it.
  auto puzzle = FillPuzzle::create(stoneLevel("fw-complete"));
  for (const auto& w : puzzle->words) puzzle->addFoundWord(w);
  s = openRecord(stoneLevel("fw-complete"));
  ASSERT_TRUE(s);
  EXPECT_FALSE(board()->isFinished());
  rt->advance(FillWord::entryCheckDelay);
  EXPECT_TRUE(board()->isFinished());
}

TEST_F(FillWordTest, FoundWordsReachTheFileWithinASecondAndAQuickRunOfWordsIsOneWrite) {
  auto* s = openRecord(stoneLevel());
  ASSERT_TRUE(s);
  int writes = 0;
  platform::files::testing::setCrashBeforeRename([&](const std::string& path) {
    writes += path.ends_with("/puzzles_stats_file_1");
    return false;
  });
  const std::string file = platform::files::dirPath(platform::files::Dir::Documents) + "/puzzles_stats_file_1";
  // The places of the found words as the file holds them (what a next run would restore).
  auto onDisk = [&] {
    std::ifstream in(file);
    const Json doc = Json::parse(in, nullptr, false);
    const Json* places = doc.is_object() ? platform::json::member(doc, "foundwords") : nullptr;
    return places && places->contains("fw-test") ? (*places)["fw-test"].size() : 0u;
  };

  // Two words found within a second: the first is written at the end of its frame, the
  // second a second after the first, so that a kill a second after either loses neither.
  trace(s, s->fill->words[1]);
  EXPECT_EQ(onDisk(), 1u);
  trace(s, s->fill->words[0]);
  EXPECT_EQ(onDisk(), 1u);
  rt->advance(1000);
  EXPECT_EQ(onDisk(), 2u);
  EXPECT_EQ(writes, 2);
  platform::files::testing::setCrashBeforeRename(nullptr);
}

TEST_F(FillWordTest, ThePaidHintChargesOnlyForANewLetter) {
  setCoins(100);
  auto* s = openRecord(stoneLevel());
  ASSERT_TRUE(s);
  trace(s, s->fill->words[0]);
  // Each step shows one more letter of the first unfound word, in the hint colour.
  EXPECT_TRUE(s->exposeNext());
  EXPECT_TRUE(s->exposeNext());
  EXPECT_EQ(s->fill->foundWords.size(), 1u);
  EXPECT_TRUE(s->exposeNext());  // the third letter completes "سمك"
  EXPECT_EQ(s->fill->foundWords.size(), 2u);
  // A word completed by the hint keeps firstTouch (only wrong attempts clear it).
  EXPECT_TRUE(s->exposeNext());
  EXPECT_TRUE(s->exposeNext());
  EXPECT_TRUE(s->exposeNext());
  EXPECT_TRUE(board()->isFinished());
  // Solved: the board takes no more hints, so nothing is charged.
  const int coins = coinsManager::coins();
  board()->hintClicked();
  EXPECT_EQ(coinsManager::coins(), coins);
}

TEST_F(FillWordTest, Level1590EndsByDressingTheProverbRowsHead) {
  auto* s = openLevel(1590);
  ASSERT_TRUE(s);
  ASSERT_TRUE(board()->pictureArea && board()->pictureArea->proverbRow);
  auto head = board()->pictureArea->proverbRow->bossHead();
  ASSERT_TRUE(head);
  rt->advance(6000);  // the row has come in
  EXPECT_NEAR(head->xScale, 0.8, 1e-9);
  for (const auto& word : std::vector<std::vector<Cell>>(s->fill->words)) trace(s, word);
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, 2300);
  rt->advance(2300);
  EXPECT_NEAR(head->xScale, 1.4, 1e-9);
  EXPECT_NEAR(head->yScale, 1.4, 1e-9);
  for (const char* file : {"x/fill/amthal/boss_glass.png", "x/fill/amthal/boss_cap.png",
                           "x/fill/amthal/boss_necklace.png"}) {
    auto accessory = testing_support::findNamed(head->parentRef(), file);
    ASSERT_TRUE(accessory) << file;
    EXPECT_EQ(accessory->alpha, 1) << file;
  }
}

TEST_F(FillWordTest, LayoutNumbers) {
  struct Case {
    double perfect, used;
  };
  for (const Case& c : {Case{0.81, 0.85}, Case{0.82, 0.82}, Case{0.9, 0.9}, Case{1.2, 1}})
    EXPECT_DOUBLE_EQ(FillWord::clampAspect(c.perfect), c.used) << c.perfect;
  struct Size {
    int cols;
    double size;
  };
  for (const Size& c : {Size{2, 110}, Size{3, 110}, Size{4, 100}, Size{5, 85}, Size{6, 75}, Size{7, 75}, Size{9, 70}})
    EXPECT_DOUBLE_EQ(FillWord::letterSize(c.cols), c.size) << c.cols;
}

TEST_F(FillWordTest, TheGridStandsRightUnderTheWordsOfAOneLinePanel) {
  // One word of 32 letters along one row: too wide for the panel at the largest size, it
  // comes out on one line of a smaller size, lower than the 110 the panel is asked to fit into.
  const auto word = stringUtils::strToArr("مستشفياتالمدينةالكبرىومستشفياتالقرية");
  Json letters = Json::array(), cells = Json::array();
  for (std::size_t i = 0; i < 32; ++i) letters.push_back(word[31 - i]);  // read from the right
  for (int i = 32; i >= 1; --i) cells.push_back(i);
  auto* s = openRecord(Json{{"id", "fw-long"}, {"type", 1}, {"rows", 1}, {"cols", 32}, {"img", "x/pictures/1f412.png"},
                            {"letters", letters}, {"words", {cells}}});
  ASSERT_TRUE(s && s->wordsHolder && s->grid);
  const double panelTop = s->wordsHolder->localToContent(0, 0).y, panelH = s->wordsHolder->height();
  ASSERT_LT(panelH, 108);
  // The grid's area runs from the panel's foot (less 2) to the footer, the grid in its middle.
  const auto& g = *s->grid;
  const double middle = g.localToContent(0, g.top() + g.getHeight() / 2).y;
  EXPECT_NEAR(middle, (panelTop + panelH - 2 + board()->footer->top) / 2, 0.5);
}

// --- Star countdowns ---------------------------------------------------------------------------

class FillWordStarsTest : public FillWordTest {
 protected:
  void SetUp() override {
    FillWordTest::SetUp();
    app_settings::set(app_settings::dailyExplained, true);  // no help popup holding the countdowns
  }
  // A dated day of the stone level with countdowns on cells 2 and 3 (both in "بحر"), 6 (in
  // "سمك"), the stone (ignored) and a cell outside the grid (ignored).
  FillWord* openDay(const std::string& id = "2024-03-10") {
    Json rec = stoneLevel(id);
    rec["timers"] = Json{{"2", 5}, {"3", 70}, {"6", 3}, {"12", 9}, {"40", 9}};
    return openRecord(rec, Json{{"daily", true}});
  }
  static Json stored(const std::string& id = "2024-03-10") {
    return dailyStat::getTimers(id).value_or(Json(nullptr));
  }
};

TEST_F(FillWordStarsTest, BadgesCountDownAndMissedStarsLeaveTheRecord) {
  auto* s = openDay();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->starsCount, 0);
  auto b2 = s->stars->badge(2), b3 = s->stars->badge(3), b6 = s->stars->badge(6);
  ASSERT_TRUE(b2 && b3 && b6);
  EXPECT_FALSE(s->stars->badge(12));
  // One grace second at every load: 5 s show as 00:06, 70 s as 01:11.
  rt->advance(1);
  EXPECT_EQ(b3->text->text(), "01:11");
  EXPECT_EQ(b6->text->text(), "00:04");
  clearPlayedSounds();
  rt->advance(1000);
  EXPECT_EQ(b6->text->text(), "00:03");
  EXPECT_EQ(played("tick_wheel_a1.mp3"), 1);  // the last three seconds tick
  // Cell 6 runs out: 00:00 only now, the fail sound, the cell leaves the record.
  rt->advance(3000);
  EXPECT_EQ(b6->text->text(), "00:00");
  EXPECT_EQ(played("fail.mp3"), 1);
  // Only the last three seconds tick: cell 6 at 00:03, 00:02 and 00:01 (not at 00:00), cell 2
  // at 00:03 and 00:02 (not at 00:04).
  const auto sounds = playedSounds();
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                          [](const std::string& f) { return f.find("tick_wheel") != std::string::npos; }),
            5);
  EXPECT_FALSE(s->stars->badge(6));
  EXPECT_FALSE(stored().contains("6"));
  EXPECT_EQ(stored()["3"], 67);
  rt->advance(2000);
  EXPECT_TRUE(b6->isRemoved());
}

TEST_F(FillWordStarsTest, AWordOverTwoBadgesWinsBothBeforeTheFinish) {
  auto* s = openDay();
  ASSERT_TRUE(s);
  rt->advance(1000);
  trace(s, s->fill->words[0]);  // "بحر" covers cells 2 and 3
  EXPECT_EQ(s->starsCount, 2);
  EXPECT_EQ(stored()["2"], -1);
  EXPECT_EQ(stored()["3"], -1);
  rt->advance(4000);  // cell 6 runs out
  trace(s, s->fill->words[1]);
  trace(s, s->fill->words[2]);
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->stars, 2);  // cell 6 was missed on the way
  // Finishing clears the countdowns: later stops store nothing.
  EXPECT_TRUE(s->fill->timers.is_null());
  dailyStat::setTimers("2024-03-10", Json::object());
  s->stop();
  EXPECT_EQ(stored(), Json::object());
}

TEST_F(FillWordStarsTest, PauseKeepsThePartialTickAndReopeningAddsTheGraceAgain) {
  auto* s = openDay();
  ASSERT_TRUE(s);
  auto b3 = s->stars->badge(3);
  for (int ms = 0; ms < 1100 && b3->text->text() == "01:11"; ++ms) rt->advance(1);  // to the first tick
  EXPECT_EQ(b3->text->text(), "01:10");
  rt->advance(400);
  s->pause();
  EXPECT_EQ(stored()["3"], 70);  // pausing stores the countdowns (the app may be killed)
  rt->advance(10000);
  EXPECT_EQ(b3->text->text(), "01:10");
  s->resume();
  rt->advance(599);
  EXPECT_EQ(b3->text->text(), "01:10");
  rt->advance(2);
  EXPECT_EQ(b3->text->text(), "01:09");
  // A star already won shows no badge and is counted at once.
  trace(s, s->fill->words[0]);
  board()->moveBack();  // clearPuzzle stops and stores
  rt->advance(400);
  EXPECT_EQ(stored()["2"], -1);
  EXPECT_EQ(stored()["3"], -1);
  EXPECT_GT(stored()["6"], 0);  // stopped undecided

  // A stored record, text keys and all, replaces the initial countdowns.
  dailyStat::setTimers("2024-03-10", Json{{"3", -1}, {"6", 57}});
  s = openDay();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->starsCount, 1);
  EXPECT_FALSE(s->stars->badge(2));
  ASSERT_TRUE(s->stars->badge(6));
  EXPECT_EQ(s->stars->badge(6)->text->text(), "00:58");
}

}  // namespace
