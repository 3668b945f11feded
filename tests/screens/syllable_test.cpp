// The word-syllables screen played on the real board with real taps on its tiles: words built
// and found, partial answers, the submit button's wrong feedback, taking syllables out, tiles
// of other cells under both sylFixTiles settings (with what the next visit shows), the paid
// hint and its retyping, the finish delays, star countdowns, the hidden-word marks of a
// catalogue level, and the tutorials.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/board_header.hpp"
#include "board/board_scene_fixture.hpp"
#include "board/kit/how_to_play.hpp"
#include "board/kit/magnifier.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "ui/buttons/action_button.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/input/input.hpp"
#include "platform/services/device.hpp"
#include "support/stage_query.hpp"
#include "puzzle/model/daily_stat.hpp"
#include "puzzle/model/syll_puzzle.hpp"
#include "screens/register_all.hpp"
#include "screens/syllable.hpp"

namespace {

using platform::Json;

// 3 x 3:  قط | ة | كل        words  قطة (1, 2)   كلب (3, 4)   فيل (5, 6)
//         ب  | ف | يل               "بيت كبير" (8, 9), spelt with its blank
//         قط | بيت␠ | كبير          cell 7 repeats the syllable of cell 1
Json smallLevel(const std::string& id = "sy-test") {
  return Json{{"id", id},
              {"type", 2},
              {"rows", 3},
              {"cols", 3},
              {"img", "x/pictures/1f992.png"},
              {"header", "كلمات"},
              {"syllables", {"قط", "ة", "كل", "ب", "ف", "يل", "قط", "بيت ", "كبير"}},
              {"words", {{1, 2}, {3, 4}, {5, 6}, {8, 9}}}};
}

class SyllableTest : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    screens::registerAll();
    app_settings::set(app_settings::hidWordsExplained, true);
  }

  Syllable* openRecord(const Json& record, Json params = Json::object()) {
    params["puzzData"] = record;
    if (!params.contains("puzzleIndex") && !params.contains("daily")) params["puzzleIndex"] = 7;
    openPastIntro(params, 50);
    rt->advance(1500);  // the tiles have popped in
    return current();
  }
  Syllable* openLevel(int level) {
    openPastIntro({{"puzzleIndex", level}}, 50);
    rt->advance(1500);
    return current();
  }
  Syllable* current() {
    auto* b = board();
    return b ? dynamic_cast<Syllable*>(b->screen().get()) : nullptr;
  }
  void tap(Syllable* s, int index) {
    auto tile = s->tileAt(index);
    ASSERT_TRUE(tile);
    const auto p = tile->localToContent(0, 0);
    rt->input().tapAt(p.x, p.y);
    rt->advance(16);
  }
  void taps(Syllable* s, std::initializer_list<int> cells) {
    for (int c : cells) tap(s, c);
  }
  void submit(Syllable* s) {
    const auto p = s->submitButton->localToContent(0, 0);
    rt->input().tapAt(p.x, p.y);
    rt->advance(16);
  }
  static int played(const std::string& file) {
    auto all = playedSounds();
    return int(std::count_if(all.begin(), all.end(), [&](const std::string& f) {
      return f.size() >= file.size() && f.compare(f.size() - file.size(), file.size(), file) == 0;
    }));
  }
  static std::vector<int> usedCells(Syllable* s) {
    std::vector<int> out;
    for (int i = 1; i <= s->syll->rows * s->syll->cols; ++i)
      if (s->tileState(i).used) out.push_back(i);
    return out;
  }
};

TEST_F(SyllableTest, ALevelIsPlayedToItsEndByTappingSyllables) {
  auto* s = openRecord(smallLevel());
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->grid->isVisible);
  EXPECT_EQ(s->grid->getTileAtIndex(1)->name, "tile:1,1:قط");

  // A word found by its tiles: consumed, in the panel, the correct sound 300 ms later.
  clearPlayedSounds();
  taps(s, {1, 2});
  EXPECT_EQ(s->syll->getFoundWords(), std::vector<std::string>{"قطة"});
  EXPECT_TRUE(s->tileState(1).used && s->tileState(2).used);
  EXPECT_TRUE(s->onAnime);
  EXPECT_EQ(played("word_completed.mp3"), 0);
  rt->advance(300);
  EXPECT_EQ(played("word_completed.mp3"), 1);
  rt->advance(600);  // the field's merge ends (about 760 ms) and it empties
  EXPECT_FALSE(s->onAnime);
  EXPECT_EQ(s->inputField->getText(), "");
  // A used tile refuses taps.
  tap(s, 1);
  EXPECT_EQ(s->inputField->getText(), "");

  // A wrong text: silent after the taps; the submit button shakes, flashes and empties it.
  clearPlayedSounds();
  taps(s, {3, 5});
  EXPECT_EQ(s->inputField->getText(), "كلف");
  EXPECT_EQ(played("wrong.mp3"), 0);
  submit(s);
  EXPECT_EQ(played("wrong.mp3"), 1);
  EXPECT_TRUE(s->onAnime);
  tap(s, 6);  // refused during the animation
  rt->advance(850);
  EXPECT_FALSE(s->onAnime);
  EXPECT_EQ(s->inputField->getText(), "");
  EXPECT_TRUE(s->tappedTiles.empty());
  EXPECT_FALSE(s->tileState(3).tapped);

  // Taking out a middle syllable checks what is left: "كل" "ف" "ب", then "ف" out gives "كلب".
  taps(s, {3, 5, 4});
  EXPECT_EQ(s->inputField->getText(), "كلفب");
  tap(s, 5);
  EXPECT_EQ(s->syll->getFoundWords().size(), 2u);
  rt->advance(900);
  taps(s, {5, 6});
  EXPECT_EQ(s->syll->getFoundWords().size(), 3u);
  rt->advance(900);

  // The first word and blank of a two-word answer merge in the field, and the blip follows.
  clearPlayedSounds();
  tap(s, 8);
  rt->advance(150);
  EXPECT_EQ(s->inputField->textList->unified, 1);
  EXPECT_EQ(played("tap9.mp3"), 0);
  rt->advance(200);
  EXPECT_EQ(played("tap9.mp3"), 1);
  // Taking out the last syllable checks nothing: "قط" in and out again, no second blip.
  tap(s, 7);
  tap(s, 7);
  rt->advance(400);
  EXPECT_EQ(s->inputField->getText(), "بيت ");
  EXPECT_EQ(played("tap9.mp3"), 1);
  // From the submit button the same text is also wrong.
  clearPlayedSounds();
  submit(s);
  EXPECT_EQ(played("wrong.mp3"), 1);
  rt->advance(900);

  // The last word: the board is told after 1000 ms (no hidden-word map), the tiles fly off.
  clearPlayedSounds();
  taps(s, {8, 9});
  EXPECT_TRUE(s->finishedShown());
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, 1000);
  EXPECT_TRUE(s->syll->timers.is_null());
  const double y = s->tileAt(7)->y;
  rt->advance(300);
  EXPECT_EQ(played("word_completed.mp3"), 0);  // without a map the screen plays none at the end
  rt->advance(1300);
  EXPECT_GT(s->tileAt(7)->y, y + 500);
}

TEST_F(SyllableTest, TheSpaceOverTheGridIsSharedByTheFieldAndTheWordsAsTheyCameOut) {
  // One short word: one line, lower than the 140 the panel is asked to fit into.
  auto* s = openRecord(Json{{"id", "sy-one"}, {"type", 2}, {"rows", 1}, {"cols", 2}, {"img", "x/pictures/1f992.png"},
                            {"header", "كلمات"}, {"syllables", {"قط", "ة"}}, {"words", {{1, 2}}}});
  ASSERT_TRUE(s && s->inputField && s->wordsHolder && s->grid);
  const double fieldH = s->inputField->yScale * s->inputField->fieldHeight();
  const double fieldBottom = s->inputField->localToContent(0, 0).y + fieldH / 2;
  const double panelTop = s->wordsHolder->localToContent(0, 0).y;
  const double panelBottom = panelTop + s->wordsHolder->height();
  ASSERT_LT(s->wordsHolder->height(), 135);
  const auto& g = *s->grid;
  const double gridTop = g.localToContent(0, g.top()).y;
  // Of the free space, a fifth between the field and the panel and the rest above the grid,
  // measured from the panel's real foot.
  const double free = (panelTop - fieldBottom) / 0.2;
  ASSERT_GT(free, 10);
  EXPECT_NEAR(gridTop - panelBottom, 0.55 * free, 1);
}

TEST_F(SyllableTest, TilesOfOtherCellsAndWhatTheNextVisitShows) {
  struct Case {
    bool fix;
    std::vector<int> used, free;
  };
  for (const Case& c : {Case{true, {1, 2}, {7}}, Case{false, {2, 7}, {1}}}) {
    SCOPED_TRACE(c.fix ? "sylFixTiles on" : "sylFixTiles off");
    SyllPuzzle::clearStats();
    remote({{"sylFixTiles", c.fix ? "true" : "false"}});
    auto* s = openRecord(smallLevel());
    ASSERT_TRUE(s);
    taps(s, {7, 2});  // "قط" of cell 7, then "ة"
    EXPECT_EQ(s->syll->getFoundWords(), std::vector<std::string>{"قطة"});
    EXPECT_EQ(usedCells(s), c.used);
    for (int f : c.free) EXPECT_FALSE(s->tileState(f).used) << f;
    rt->advance(900);
    // The next visit shows the same tiles used.
    board()->moveBack();
    rt->advance(600);
    s = openRecord(smallLevel());
    ASSERT_TRUE(s);
    EXPECT_EQ(usedCells(s), c.used);
    board()->moveBack();
    rt->advance(600);
  }
}

TEST_F(SyllableTest, ThePaidHintTypesSyllablesAndChargesOnlyForNewOnes) {
  auto* s = openRecord(smallLevel());
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->exposeNext());
  EXPECT_EQ(s->inputField->getText(), "قط");
  EXPECT_TRUE(s->tileState(1).byHint && s->tileState(1).tapped);
  // Taken out by the player, a hint tile keeps its green syllable; a new hint retypes it.
  tap(s, 1);
  EXPECT_EQ(s->inputField->getText(), "");
  EXPECT_EQ(s->tileAt(1)->letterText->fill.g, colors::toRGB(colors::green)->g);

  // Reopening retypes the stored hint.
  board()->moveBack();
  rt->advance(600);
  s = openRecord(smallLevel());
  EXPECT_EQ(s->inputField->getText(), "قط");

  // The hint that reveals the last syllable completes the word at once.
  EXPECT_TRUE(s->exposeNext());
  EXPECT_EQ(s->syll->getFoundWords(), std::vector<std::string>{"قطة"});
  rt->advance(900);
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(s->exposeNext());
    rt->advance(900);
  }
  EXPECT_EQ(s->syll->getFoundWords().size(), 3u);
  // The last word from its hint: the puzzle is finished, and no hint is left to sell.
  EXPECT_TRUE(s->exposeNext());
  rt->advance(900);
  EXPECT_TRUE(s->finishedShown());
  EXPECT_FALSE(s->exposeNext());
}

TEST_F(SyllableTest, ASyllableTooWideForTheFieldIsRefused) {
  Json rec = smallLevel();
  rec["syllables"] = {"ميكر", "وفون", "تلفز", "يونا", "حاسو", "بكبي", "قط", "بيت ", "كبير"};
  rec["words"] = {{1, 2, 3, 4, 5, 6}, {7, 8}};
  auto* s = openRecord(rec);
  ASSERT_TRUE(s);
  clearPlayedSounds();
  int refused = 0;
  for (int c : {1, 2, 3, 4, 5, 6}) {
    tap(s, c);
    if (!s->tileState(c).tapped) {
      refused = c;
      break;
    }
  }
  ASSERT_GT(refused, 1) << "the first syllable fits";
  EXPECT_EQ(played("wrong.mp3"), 1);
  EXPECT_LE(s->inputField->textList->rowWidth(), InputField::rowWidthShare * s->inputField->fieldWidth());
  rt->advance(900);
  EXPECT_EQ(s->inputField->getText(), "");  // the wrong reaction empties the field
  EXPECT_TRUE(s->tappedTiles.empty());
}

TEST_F(SyllableTest, ASolvedLevelFinishesOnOpening) {
  auto p = SyllPuzzle::create(smallLevel("sy-solved"));
  for (const auto& w : p->getWords()) p->addFoundWord(w);
  auto* s = openRecord(smallLevel("sy-solved"));
  ASSERT_TRUE(s);
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, 2000);
  EXPECT_TRUE(s->finishedShown());
}

// --- Star countdowns ---------------------------------------------------------------------------

TEST_F(SyllableTest, AConsumedBadgeTileWinsItsStarAndTheGraceIsTwoSeconds) {
  app_settings::set(app_settings::dailyExplained, true);
  Json rec = smallLevel("2024-04-02");
  rec["timers"] = Json{{"1", 3}, {"5", 4}};
  auto* s = openRecord(rec, Json{{"daily", true}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->stars->badge(1));
  taps(s, {1, 2});
  EXPECT_EQ(s->starsCount, 1);
  EXPECT_EQ(dailyStat::getTimers("2024-04-02").value_or(Json())["1"], -1);
  // Cell 5's 4 seconds and 2 of grace have not run out after 5 s; after 7 s they have.
  rt->advance(3500);
  EXPECT_TRUE(s->stars->badge(5));
  rt->advance(2500);
  EXPECT_FALSE(s->stars->badge(5));
}

// --- Hidden-word maps --------------------------------------------------------------------------

TEST_F(SyllableTest, ACatalogueLevelWithAHiddenWordMapMarksItsLetters) {
  auto* s = openLevel(16);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->syll->wordDraw);
  auto marks = [&] {
    auto g = board()->scaleGroup;
    int n = 0;
    if (g)
      for (const auto& c : g->children())
        if (c->kind() == platform::Kind::Image) ++n;
    return n;
  };
  // A bought syllable marks only its own letters on the picture.
  const auto word = s->syll->getUnfoundWord()->first;
  const auto cells = *s->syll->getWordCells(word);
  const int before = marks();  // the picture area's own pictures share the group
  EXPECT_TRUE(s->exposeNext());
  rt->advance(3000);
  const int first = int(stringUtils::strLen(s->syll->syllables[std::size_t(cells[0] - 1)]));
  EXPECT_EQ(marks() - before, first);
  EXPECT_TRUE(s->exposeNext());  // completes a two-syllable word: its letters marked again in full
  rt->advance(4000);
  EXPECT_GT(marks() - before, first + 1);

  // The last word: 1500 ms before the popup, and the correct sound from the screen.
  for (int k = 0; k < 40 && !s->finishedShown(); ++k) {
    s->exposeNext();
    rt->advance(900);
  }
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, 1500);
}

// The hidden-word marks of level 16 lie over their letters on a tall phone, the desktop and an
// iPad: each mark's source box (the size of the level picture) covers the picture exactly, so
// its letter's rectangle lands on the letter drawn in the picture.
TEST_F(SyllableTest, HiddenWordMarksLieOverTheirLettersOnEveryScreen) {
  for (const char* device : {"iphone-x", "desktop", "ipad"}) {
    SCOPED_TRACE(device);
    TearDown();
    platform::device::setProfile(*platform::device::profileNamed(device));
    comm_device::reload();
    contentWidth = comm_device::contentArea().width;
    contentHeight = comm_device::contentArea().height;
    SetUp();
    auto* s = openLevel(16);
    ASSERT_TRUE(s && s->syll->wordDraw);
    auto picture = board()->questionImage();
    ASSERT_TRUE(picture);
    const auto word = s->syll->getUnfoundWord()->first;
    const auto info = s->syll->wordDraw->getWordInfo(word);
    ASSERT_TRUE(info);
    board()->wordFound(word, 0, false);
    rt->advance(4000);  // popped in and pulsed
    const auto box = picture->contentBounds();
    const double k = box.width() / s->syll->wordDraw->getSheet()->frame(info->sprites[0])->sourceWidth;
    for (std::size_t i = 1; i <= info->sprites.size(); ++i) {
      auto mark = testing_support::findNamed(rt->stage().root(), "mark:" + word + ":" + std::to_string(i));
      ASSERT_TRUE(mark) << i;
      const auto m = mark->contentBounds();
      EXPECT_NEAR(m.xMin, box.xMin, 1) << i;
      EXPECT_NEAR(m.yMin, box.yMin, 1) << i;
      EXPECT_NEAR(m.xMax, box.xMax, 1) << i;
      EXPECT_NEAR(m.yMax, box.yMax, 1) << i;
      // The letter itself lies inside the picture, below the top of the screen.
      const auto* f = s->syll->wordDraw->getSheet()->frame(info->sprites[i - 1]);
      const double top = m.yMin + f->sourceY * k;
      EXPECT_GE(top, box.yMin - 1) << i;
      EXPECT_LE(top + f->height * k, box.yMax + 1) << i;
      EXPECT_GE(top, 0) << i;
    }
  }
  platform::device::reset();
  comm_device::reload();
}

// --- Tutorials ---------------------------------------------------------------------------------

TEST_F(SyllableTest, Level12GuidesThePlayerThroughItsFirstTwoWords) {
  auto* s = openLevel(12);
  ASSERT_TRUE(s);
  EXPECT_EQ(app_settings::get(app_settings::syllExplained), 12);
  EXPECT_EQ(s->trainingPhase, 1);
  const auto& words = s->syll->getWords();
  // Phases 1 and 2: every tap gets the waiting toast; a bought hint is typed nowhere.
  tap(s, 2);
  EXPECT_EQ(s->inputField->getText(), "");
  rt->advance(9000);  // phase 1's bubble leaves at 6000, phase 2's after 4000 more
  rt->advance(1200);
  EXPECT_EQ(s->trainingPhase, 3);
  EXPECT_EQ(s->trainWordToFind, words[0]);
  EXPECT_FALSE(s->exposeNext());  // refused, no coins
  // The guide refuses any tile but the next of the word.
  const auto first = *s->syll->getWordCells(words[0]);
  tap(s, first[1]);
  EXPECT_EQ(s->inputField->getText(), "");
  for (int c : first) tap(s, c);
  EXPECT_EQ(s->syll->getFoundWords().size(), 1u);
  EXPECT_EQ(s->trainingPhase, 4);
  EXPECT_EQ(s->trainWordToFind, words[1]);
  rt->advance(900);
  // Its bubble stands over the bottom row; a tap sends it away.
  ASSERT_TRUE(s->gameMessage);
  s->gameMessage->doClick();
  rt->advance(900);
  const auto second = *s->syll->getWordCells(words[1]);
  for (int c : second) tap(s, c);
  EXPECT_EQ(s->trainingPhase, 5);
  EXPECT_FALSE(s->trainNextTile);
  EXPECT_TRUE(s->trainTapImage);
  rt->advance(900);
  // Free play; the next word found shows the double-tap hint once.
  EXPECT_TRUE(s->exposeNext());
  EXPECT_TRUE(s->exposeNext());
  EXPECT_FALSE(s->trainTapImage);
}

TEST_F(SyllableTest, Level12OpenedWithItsFirstWordFoundAsksForTheSecond) {
  app_settings::set(app_settings::syllExplained, 12);
  auto p = SyllPuzzle::create(*puzzles::at(12));
  p->addFoundWord(p->getWords()[0]);
  auto* s = openLevel(12);
  ASSERT_TRUE(s);
  rt->advance(12000);
  EXPECT_EQ(s->trainingPhase, 4);
  EXPECT_EQ(s->trainWordToFind, s->syll->getWords()[1]);
}

// A picture that hides the words takes the whole band, behind the header, which leaves it after
// 4 s; other syllable pictures keep below a header with a subtitle, or see it go after 650 ms.
TEST_F(SyllableTest, TheHeaderLeavesAHiddenWordPictureAfterFourSeconds) {
  ASSERT_TRUE(openLevel(16));  // 1550 ms after the start
  auto* b = board();
  auto image = b->questionImage();
  ASSERT_TRUE(image);
  const auto bounds = image->contentBounds();
  EXPECT_NEAR(bounds.yMax, 450, 1e-6);
  EXPECT_TRUE(bounds.yMin < 77 || bounds.width() > 799);  // fitted to the band, not below the header
  EXPECT_FALSE(b->header->hidden);
  rt->advance(2300);
  EXPECT_FALSE(b->header->hidden);
  rt->advance(300);
  EXPECT_TRUE(b->header->hidden);

  Json rec = smallLevel("sy-no-subtitle");
  rec.erase("header");
  for (const Json& r : {rec, smallLevel()}) {
    b->moveBack();
    rt->advance(400);
    ASSERT_TRUE(openRecord(r));
    b = board();
    EXPECT_EQ(b->header->hidden, !r.contains("header"));
  }
  rt->advance(3000);
  EXPECT_FALSE(board()->header->hidden);
}

TEST_F(SyllableTest, TheHiddenWordsTutorialGivesAFreeSyllableAndShowsTheLens) {
  app_settings::set(app_settings::hidWordsExplained, nullptr);
  auto* s = openLevel(16);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->trainingPhase, 1);
  rt->advance(6000);  // the first bubble leaves: the question, and 2000 ms later the free hint
  EXPECT_EQ(s->trainingPhase, 2);
  EXPECT_EQ(s->inputField->getText(), "");
  rt->advance(2100);
  EXPECT_FALSE(s->inputField->getText().empty());
  // The free hint is not stored: a new visit starts without it.
  EXPECT_TRUE(s->syll->getExposed().second.size() == 1);
  rt->advance(1000);  // the question leaves after 3000: the magnifier bubble
  EXPECT_EQ(s->trainingPhase, 3);
  rt->advance(2100);
  // The board's magnifier, in the picture's zooming group, showing what lies under it.
  auto lens = s->magnifier;
  ASSERT_TRUE(lens);
  EXPECT_EQ(lens->parent(), s->sceneController->pictureScaleGroup().get());
  EXPECT_DOUBLE_EQ(lens->diameter(), ImageMagnifier::kDiameter);
  rt->advance(1000);
  EXPECT_GT(lens->maskedGroup->alpha, 0);
  EXPECT_TRUE(lens->zoomImage());
  const double startY = lens->y;
  const int captures = lens->captures();
  rt->advance(1000);  // gliding: a new view on each frame it moved
  EXPECT_LT(lens->y, startY);
  EXPECT_GT(lens->captures(), captures);
  rt->advance(2000);
  EXPECT_FALSE(s->magnifier);
  EXPECT_TRUE(lens->isRemoved());
  EXPECT_TRUE(s->magnifierShown);
  // The next word found ends the tutorial for good.
  EXPECT_TRUE(app_settings::get(app_settings::hidWordsExplained).is_null());
  s->exposeNext();
  rt->advance(900);
  s->exposeNext();
  EXPECT_EQ(app_settings::get(app_settings::hidWordsExplained), true);
}

TEST_F(SyllableTest, TheClearTipShowsAtMostTwiceAndNeverWithin8Seconds) {
  Json rec = smallLevel();
  auto* s = openRecord(rec);
  ASSERT_TRUE(s);
  auto tips = [] { return app_settings::get(app_settings::syllClearExplained); };
  // Four syllables that occur in no word: the tip.
  taps(s, {5, 3, 9, 4});
  EXPECT_EQ(tips(), 1);
  // Within 8 s nothing, also with a fifth.
  tap(s, 7);
  EXPECT_EQ(tips(), 1);
  rt->advance(8100);
  // Four syllables inside a word ("قطة" in a field "قط" ... ) get none: clear and retry.
  s->inputField->shakeAndClear();
  rt->advance(500);
  taps(s, {6, 3, 9, 4});
  EXPECT_EQ(tips(), 2);
  s->inputField->shakeAndClear();
  rt->advance(8100);
  taps(s, {6, 3, 9, 4});
  EXPECT_EQ(tips(), 2);
}

}  // namespace
