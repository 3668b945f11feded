// The letter-mix screen and its letter wheel played on the real board with real touches:
// words dragged over the wheel's letters, the four verdicts, bonus words, steps back, the
// shuffle, the tips' counters across levels of one run, the hint and the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/board_footer.hpp"
#include "board/board_header.hpp"
#include "board/board_scene_fixture.hpp"
#include "board/kit/tiles.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "map/game_map.hpp"
#include "platform/core/console.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "screens/cook_words.hpp"
#include "screens/cookie_wheel.hpp"
#include "screens/register_all.hpp"

namespace {

using platform::Json;
using platform::TouchPhase;

// A 3 x 3 letter mix over the letters ب ح ر: "بحر" across row 2, "حرب" down column 1 and
// "ربح" down column 3; "حبر" is a bonus word.
Json mixLevel(const std::string& id = "cw-test", const std::string& letters = "بحر") {
  return Json{{"id", id},
              {"type", 5},
              {"rows", 3},
              {"cols", 3},
              {"letters", letters},
              {"header", "خلطة الحروف"},
              {"extraWords", {"حبر"}},
              {"clues",
               {{{"a", "بحر"}, {"r", 2}, {"c", 3}, {"d", 1}},
                {{"a", "حرب"}, {"r", 1}, {"c", 1}, {"d", 2}},
                {{"a", "ربح"}, {"r", 1}, {"c", 3}, {"d", 2}}}}};
}

class CookWordsTest : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    screens::registerAll();
    app_settings::set(app_settings::spFoundWords, 3);  // no first-time explanation
  }

  CookWords* openLevel(int level) {
    open({{"puzzleIndex", level}}, 50);
    rt->advance(CookWords::wheelDelay + 1000);  // the wheel has come up
    return current();
  }
  CookWords* openRecord(const Json& record) {
    open({{"puzzleIndex", 7}, {"puzzData", record}}, 50);
    rt->advance(CookWords::wheelDelay + 1000);
    return current();
  }
  CookWords* current() {
    auto* b = board();
    return b ? dynamic_cast<CookWords*>(b->screen().get()) : nullptr;
  }

  platform::Point at(const std::shared_ptr<CookieWheel::Letter>& l) { return l->tile->localToContent(0, 0); }
  // The wheel's letters that spell the word, each letter once.
  std::vector<std::shared_ptr<CookieWheel::Letter>> tilesFor(CookieWheel& w, const std::string& word) {
    std::vector<std::shared_ptr<CookieWheel::Letter>> out;
    for (const auto& ch : stringUtils::strToArr(word)) {
      for (const auto& l : w.letterTiles) {
        if (l->letter == ch && std::find(out.begin(), out.end(), l) == out.end()) {
          out.push_back(l);
          break;
        }
      }
    }
    return out;
  }
  // One finger over those letters, lifted on the last.
  void drag(const std::vector<std::shared_ptr<CookieWheel::Letter>>& tiles, bool lift = true) {
    auto& in = rt->input();
    auto p = at(tiles.front());
    in.touch(TouchPhase::Began, p.x, p.y);
    for (std::size_t i = 1; i < tiles.size(); ++i) {
      auto q = at(tiles[i]);
      for (int k = 1; k <= 6; ++k) {
        rt->advance(16);
        in.touch(TouchPhase::Moved, p.x + (q.x - p.x) * k / 6, p.y + (q.y - p.y) * k / 6);
      }
      p = q;
    }
    rt->advance(16);
    if (lift) in.touch(TouchPhase::Ended, p.x, p.y);
    rt->advance(16);
  }
  void spell(CookWords* s, const std::string& word) {
    drag(tilesFor(*s->wheel, word));
    rt->advance(1000);
  }
  static int played(const std::string& file) {
    auto all = playedSounds();
    return int(std::count_if(all.begin(), all.end(), [&](const std::string& f) {
      return f.size() >= file.size() && f.compare(f.size() - file.size(), file.size(), file) == 0;
    }));
  }
  static std::string cellLetter(CookWords* s, Cell c) {
    auto t = std::dynamic_pointer_cast<CrosswordTile>(s->getTileAt(c));
    return t ? t->getText() : "?";
  }
};

TEST_F(CookWordsTest, ACatalogueLevelIsPlayedToItsEndOnTheWheel) {
  // The first letter-mix level of the map; its record asks for the crossword's tutorial,
  // which this screen does not run.
  int level = 0;
  for (std::size_t i = 1; i <= puzzles::count() && !level; ++i)
    if (puzzles::at(i)->value("type", 0) == 5) level = int(i);
  ASSERT_GT(level, 0) << puzzles::count() << " levels";
  auto* s = openLevel(level);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->wheel);
  EXPECT_EQ(s->wheel->numOfLetters, int(stringUtils::strToArr(s->cross->letters).size()));
  EXPECT_EQ(s->bg->name, "backdrop:" + game_map::levelToIsland(level));
  // The level's island, blurred, under the frosted layer: blurred once into a picture, so its
  // zooms draw no blur afresh.
  ASSERT_TRUE(s->island && s->overlay);
  EXPECT_EQ(s->island->name, "blurredIsland");
  EXPECT_FALSE(s->island->effect);
  const auto blurs = renderer->filterRuns();
  const double islandScale = s->island->xScale;
  EXPECT_NEAR(s->overlay->alpha, CookWords::overlayAlpha, 1e-9);
  const auto clues = s->cross->clues;
  for (std::size_t k = 0; k < clues.size(); ++k) {
    const bool wasSolved = s->cross->isClueSolved(*clues[k]);
    clearPlayedSounds();
    spell(s, clues[k]->getAnswer(true));
    // The last answer finishes the level, and the board then deletes the progress for a replay.
    if (k + 1 < clues.size()) { EXPECT_TRUE(s->cross->isClueSolved(*clues[k])) << clues[k]->answer; }
    // Its cells show the answer's letters, in answer order.
    const auto cells = clues[k]->getPositions();
    const auto letters = stringUtils::strToArr(clues[k]->getAnswer(true));
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cellLetter(s, cells[i]), letters[i]);
    if (!wasSolved) {
      EXPECT_EQ(played("word_completed.mp3"), 1) << clues[k]->answer;
    }
  }
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, CookWords::finishDelay);
  // The grid falls, the wheel shrinks away.
  auto tile = s->getTileAt(clues.front()->getPositions().front());
  const double y0 = tile->y;
  rt->advance(1500);
  EXPECT_GT(tile->y, y0 + 500);
  EXPECT_LT(s->wheel->alpha, 0.05);
  // The island comes into focus: it zooms in and the frosted layer goes.
  EXPECT_NEAR(s->island->xScale, 1.1 * islandScale, 1e-6);
  EXPECT_NEAR(s->overlay->alpha, 0, 1e-9);
  EXPECT_EQ(renderer->filterRuns(), blurs);
}

TEST_F(CookWordsTest, TheIslandIsBlurredOnceWhileItSettles) {
  open({{"puzzleIndex", 7}, {"puzzData", mixLevel()}}, 50);
  auto* s = current();
  ASSERT_TRUE(s && s->island);
  const auto blurs = renderer->filterRuns();
  const double settled = s->island->xScale / 1.1;
  rt->advance(3000);  // fades in, then settles from 110 % over 700 ms, a frame at a time
  EXPECT_NEAR(s->island->xScale, settled, 1e-6);
  EXPECT_EQ(renderer->filterRuns(), blurs);
}

TEST_F(CookWordsTest, TheBoardLeftAloneDrawsNothingAndItsBackdropHidesTheBoardsOwn) {
  int drawn = 0;
  renderer = platform::render::install(*rt, {1, {0, 0, 0, 1}}, [&](platform::render::Renderer& r) {
    drawn += !r.lastRedrawn().empty();
  });
  open({{"puzzleIndex", 7}, {"puzzData", mixLevel()}}, 50);
  ASSERT_TRUE(current());
  rt->advance(CookWords::wheelDelay + 5000);  // everything has come in and settled
  drawn = 0;
  rt->advance(5000);
  EXPECT_EQ(drawn, 0);
  // Under the opaque backdrop the board's own background is not drawn at all.
  const auto& layer = board()->view()->children();
  auto own = std::find_if(layer.begin(), layer.end(), [](const auto& c) { return c->name == "background"; });
  ASSERT_NE(own, layer.end());
  EXPECT_FALSE((*own)->isVisible);
}

TEST_F(CookWordsTest, ALevelWithAPictureShowsItBlurredOverTheSeaUnderTheFrostedLayer) {
  // An online level: its picture was downloaded into the documents folder.
  const auto from = platform::files::pathFor("x/pictures/1f412.png", platform::files::Dir::Resource);
  const auto to = platform::files::pathFor("mix-picture.png", platform::files::Dir::Documents);
  ASSERT_TRUE(from && to);
  std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::overwrite_existing);
  Json record = mixLevel("cw-picture");
  record["img"] = "mix-picture.png";
  open({{"puzzleIndex", 7}, {"puzzData", record}}, 50);
  auto* s = current();
  ASSERT_TRUE(s && s->bg && s->image && s->overlay) << testing::PrintToString(platform::console::lines());
  EXPECT_FALSE(s->island);
  EXPECT_LT(s->image->alpha, 0.1) << "it fades in";
  rt->advance(1500);
  EXPECT_NEAR(s->image->alpha, 0.8, 1e-9);
  EXPECT_NEAR(s->overlay->alpha, 0.7, 1e-9);
  ASSERT_TRUE(s->image->effect);
  EXPECT_EQ(s->image->effect->name, "filter.blurGaussian");
  // As wide as the screen, its foot 15 units below the play area's; the frosted layer over it
  // and the sea under it.
  const auto& ca = rt->stage().content();
  const auto b = s->image->contentBounds();
  EXPECT_NEAR(b.xMin, 0, 0.5);
  EXPECT_NEAR(b.xMax, ca.width, 0.5);
  EXPECT_NEAR(b.yMax, board()->footer->top + 15, 0.5);
  EXPECT_GT(s->bg->indexOf(s->overlay.get()), s->bg->indexOf(s->image.get()));
  EXPECT_GT(s->bg->indexOf(s->image.get()), 1);
  // The finish brings no island into focus: the layers only fade.
  s->showIsland(0);
  rt->advance(600);
  EXPECT_NEAR(s->overlay->alpha, 0, 1e-9);
  EXPECT_NEAR(s->image->alpha, 0.8, 1e-9);

  // A picture that does not load leaves the sea and the frosted layer.
  board()->moveBack();
  rt->advance(400);
  record["img"] = "no-such-picture.png";
  open({{"puzzleIndex", 7}, {"puzzData", record}}, 50);
  s = current();
  ASSERT_TRUE(s && s->bg && s->overlay);
  EXPECT_FALSE(s->image);
  EXPECT_TRUE(platform::console::contains("CookWords: the picture"));
}

TEST_F(CookWordsTest, WheelLettersStayInsideTheirTiles) {
  // Tall letters, deep tails and dots, at every size of the size table.
  for (const std::string letters : {"يلك", "يلكع", "يلكعج", "يلكعجظ", "يلكعجظطغ"}) {
    // The letters are sized as the wheel is made.
    open({{"puzzleIndex", 7}, {"puzzData", mixLevel("cw-fit-" + std::to_string(letters.size()), letters)}}, 50);
    auto* s = current();
    ASSERT_TRUE(s && s->wheel);
    auto& metrics = rt->stage().textMetrics();
    std::string gridFont;
    for (const auto& [index, tile] : s->grid->cells)
      if (auto cell = std::dynamic_pointer_cast<letterTile>(tile); cell && cell->letterText && gridFont.empty())
        gridFont = cell->letterText->font();
    ASSERT_FALSE(gridFont.empty());
    for (const auto& l : s->wheel->letterTiles) {
      const auto& t = *l->tile->letterText;
      EXPECT_EQ(t.font(), gridFont) << "the wheel's letters in the grid's face";
      const auto ink = metrics.ink(t.text(), t.font(), t.fontSize());
      const double half = l->tile->myRoundedRect->getTileWidth() / 2;  // the tile's visible face
      const double left = t.x - t.measuredWidth() / 2 + ink.x, top = t.y - t.measuredHeight() / 2 + ink.y;
      EXPECT_GT(ink.height, 0.4 * half) << l->letter;  // still a letter one can read
      EXPECT_GE(left, -half) << l->letter << " in " << letters;
      EXPECT_LE(left + ink.width, half) << l->letter << " in " << letters;
      EXPECT_GE(top, -half) << l->letter << " in " << letters;
      EXPECT_LE(top + ink.height, half) << l->letter << " in " << letters;
    }
  }
}

TEST_F(CookWordsTest, TheFourVerdictsOfAWord) {
  auto* s = openRecord(mixLevel());
  ASSERT_TRUE(s && s->wheel);
  struct Case {
    std::string word, sound;
    bool solvesClue;
  };
  // New answer, the same answer again, a bonus word new and again, a word of nothing.
  const std::vector<Case> cases = {{"بحر", "word_completed.mp3", true},
                                   {"بحر", "noti1.mp3", false},
                                   {"حبر", "almost.mp3", false},
                                   {"حبر", "noti1.mp3", false},
                                   {"رحب", "wrong.mp3", false}};
  for (const auto& c : cases) {
    clearPlayedSounds();
    const int foundBefore = app_settings::get(app_settings::spFoundWords).get<int>();
    spell(s, c.word);
    EXPECT_EQ(played(c.sound), 1) << c.word << " " << c.sound;
    EXPECT_EQ(app_settings::get(app_settings::spFoundWords).get<int>(), foundBefore + (c.solvesClue ? 1 : 0));
    EXPECT_TRUE(s->wheel->usedTiles.empty());
    EXPECT_TRUE(s->wheel->getWord().empty());
  }
  EXPECT_TRUE(s->cross->isClueSolved(*s->cross->clues[0]));
  EXPECT_FALSE(s->cross->isClueSolved(*s->cross->clues[1]));
  // The bonus word is stored once.
  ASSERT_TRUE(s->cross->extraStatus);
  EXPECT_EQ(s->cross->extraStatus->size(), 1u);
  EXPECT_TRUE(s->wheel->dictGroup->isVisible);
  EXPECT_FALSE(board()->finishReport());
}

TEST_F(CookWordsTest, ABonusWordPaysOneCoinTheFirstTimeOnly) {
  auto* s = openRecord(mixLevel());
  ASSERT_TRUE(s && s->wheel);
  int coins = 0;
  s->wheel->addCoin = [&](double, double) { ++coins; };
  spell(s, "حبر");
  // A new bonus word: the glow pops up behind the dictionary, 180 % of its width.
  auto& w = *s->wheel;
  ASSERT_TRUE(w.glow);
  EXPECT_TRUE(w.glow->isVisible);
  EXPECT_NEAR(w.glow->alpha, 0.3, 1e-9);
  EXPECT_NEAR(w.glow->width() * w.glow->xScale, 1.8 * w.dictImage->width(), 1e-6);
  rt->advance(1500);  // the dictionary has slid away
  spell(s, "حبر");
  EXPECT_EQ(coins, 1);
  EXPECT_FALSE(w.glow->isVisible);  // none for a word found before
}

TEST_F(CookWordsTest, TheDictionaryMessageShowsOnTheFirstThreeBonusWordsClearOfTheOtherBubbles) {
  auto* s = openRecord(mixLevel());
  ASSERT_TRUE(s && s->wheel);
  auto& w = *s->wheel;
  // The first answer after a demonstration praises the player above the wheel; a bonus word
  // right after it puts its message where it does not cover the praise.
  w.showHelpForWord("بحر", 0);
  ASSERT_TRUE(w.helpMessage);
  const double requestY = w.helpMessage->y;
  spell(s, "بحر");
  platform::Ref<GameMessage> praise;
  for (const auto& c : w.children())
    if (c->name == "wheelMessage" && !c->isRemoved()) praise = std::dynamic_pointer_cast<GameMessage>(c);
  ASSERT_TRUE(praise);
  EXPECT_NEAR(praise->y, requestY, 1e-9);  // where the leaving request stood
  // 2R above the wheel's centre would cover the grid's last row here: both keep below it.
  double foot = 0;
  for (const auto& [index, tile] : s->grid->cells)
    if (tile) foot = std::max(foot, tile->contentBounds().yMax);
  EXPECT_GT(requestY, -2 * w.circleR);
  EXPECT_GE(praise->localToContent(0, 0).y - 0.5 * praise->darkFrame->height(), foot);
  spell(s, "حبر");
  ASSERT_TRUE(w.dictText);
  rt->advance(500);  // both have popped in
  const auto a = praise->darkFrame->contentBounds(), b = w.dictText->darkFrame->contentBounds();
  EXPECT_TRUE(a.yMax <= b.yMin || b.yMax <= a.yMin) << a.yMin << ".." << a.yMax << " / " << b.yMin << ".." << b.yMax;
  // Found or not, three bonus words show it, and no more.
  for (int k = 0; k < 3; ++k) {
    const auto before = w.dictText;
    spell(s, "حبر");
    EXPECT_EQ(w.dictText != before, k < 2) << k;
  }
  EXPECT_EQ(app_settings::get(app_settings::dictValidExp).get<int>(), 3);
}

TEST_F(CookWordsTest, TheHandDemonstratesAWordLetterByLetterAndStopsOnTheFirstAnswer) {
  // Two ب on the wheel: a word with ب twice is shown over both of them.
  auto* s = openRecord(mixLevel("cw-hand", "بحرب"));
  ASSERT_TRUE(s && s->wheel);
  auto& w = *s->wheel;
  w.showHelpForWord("بحب", 0);
  ASSERT_TRUE(w.finger && w.fingerInAct);
  std::vector<std::shared_ptr<CookieWheel::Letter>> marked;
  for (const auto& l : w.letterTiles)
    if (l->marked) marked.push_back(l);
  ASSERT_EQ(marked.size(), 3u);
  EXPECT_EQ(std::count_if(marked.begin(), marked.end(), [](const auto& l) { return l->letter == "ب"; }), 2);
  // The hand starts on the word's first letter and reaches the second before the next step,
  // drawing its trail behind it.
  auto place = [](const std::shared_ptr<CookieWheel::Letter>& l) { return platform::Point{l->tile->x, l->tile->y}; };
  const auto firstLetter = std::find_if(w.letterTiles.begin(), w.letterTiles.end(), [](const auto& l) {
    return l->letter == "ب" && l->marked;
  });
  rt->advance(16);
  EXPECT_NEAR(w.finger->x, place(*firstLetter).x, 1e-6);
  EXPECT_NEAR(w.finger->y, place(*firstLetter).y, 1e-6);
  const auto second = std::find_if(w.letterTiles.begin(), w.letterTiles.end(), [](const auto& l) { return l->letter == "ح"; });
  rt->advance(CookieWheel::handStep * 2 - 50);
  EXPECT_NEAR(w.finger->x, place(*second).x, 1e-6);
  EXPECT_EQ(w.demoTrail.size(), 2u);
  EXPECT_GT(w.trailGroup->numChildren(), 0);
  // A second demonstration does not start over a running one.
  auto hand = w.finger;
  w.showRanomdMove(3);
  EXPECT_EQ(w.finger, hand);
  // The first answer asks no more: the message goes, the hand and its trail with it.
  spell(s, "بحر");
  EXPECT_FALSE(w.helpMessage);
  EXPECT_FALSE(w.finger);
  EXPECT_FALSE(w.fingerInAct);
  EXPECT_TRUE(hand->isRemoved());
  EXPECT_EQ(w.trailGroup->numChildren(), 0);
  // Its two passes, then the hand goes by itself.
  w.showNotNeighborMove();
  ASSERT_TRUE(w.fingerInAct);
  rt->advance(3 * (2 * CookieWheel::handStep + 1000));
  EXPECT_FALSE(w.fingerInAct);
  EXPECT_FALSE(w.finger);
}

TEST_F(CookWordsTest, TwoCluesWithOneAnswerAreBothReachable) {
  Json r = mixLevel();
  r["clues"][2]["a"] = "حرب";  // column 3 now also reads "حرب"
  r["letters"] = "بحر";
  auto* s = openRecord(r);
  ASSERT_TRUE(s && s->wheel);
  spell(s, "حرب");
  EXPECT_TRUE(s->cross->isClueSolved(*s->cross->clues[1]));
  spell(s, "حرب");
  EXPECT_TRUE(s->cross->isClueSolved(*s->cross->clues[2]));
}

TEST_F(CookWordsTest, DraggingBackDropsTheLastLetterAndTheTrailRedrawsOnlyAfterAChange) {
  auto* s = openRecord(mixLevel());
  ASSERT_TRUE(s && s->wheel);
  auto& w = *s->wheel;
  auto tiles = tilesFor(w, "بحر");
  // Over three letters, then back onto the second: the third leaves the word.
  drag(tiles, false);
  ASSERT_EQ(w.usedTiles.size(), 3u);
  auto& in = rt->input();
  auto back = at(tiles[1]);
  in.touch(TouchPhase::Moved, back.x, back.y);
  rt->advance(16);
  EXPECT_EQ(w.usedTiles.size(), 2u);
  EXPECT_FALSE(tiles[2]->isUsed);
  EXPECT_EQ(w.getWord(), "بح");
  // A still finger draws nothing more.
  const int drawn = w.drawings;
  rt->advance(200);
  EXPECT_EQ(w.drawings, drawn);
  in.touch(TouchPhase::Moved, back.x + 3, back.y + 3);
  rt->advance(16);
  EXPECT_EQ(w.drawings, drawn + 1);
  // Dragging out of the band submits at once.
  clearPlayedSounds();
  in.touch(TouchPhase::Moved, back.x, back.y - 4 * w.circleR);
  rt->advance(16);
  EXPECT_TRUE(w.usedTiles.empty());
  EXPECT_EQ(played("wrong.mp3"), 1);
  in.touch(TouchPhase::Ended, back.x, back.y - 4 * w.circleR);
}

TEST_F(CookWordsTest, AShuffleMovesLettersButKeepsTheirIndexes) {
  auto* s = openRecord(mixLevel());
  ASSERT_TRUE(s && s->wheel);
  auto& w = *s->wheel;
  std::vector<std::pair<std::string, int>> before;
  for (const auto& l : w.letterTiles) before.push_back({l->letter, l->index});
  const auto c = w.centre->localToContent(0, 0);
  rt->input().tapAt(c.x, c.y);
  EXPECT_TRUE(w.shuffling);
  // A second tap during the shuffle does nothing.
  rt->input().tapAt(c.x, c.y);
  rt->advance(CookieWheel::shuffleTime + 50);
  EXPECT_FALSE(w.shuffling);
  std::vector<std::pair<std::string, int>> after;
  std::set<std::pair<long, long>> anchors;
  for (const auto& l : w.letterTiles) {
    after.push_back({l->letter, l->index});
    anchors.insert({std::lround(l->cp.x), std::lround(l->cp.y)});
    // Each tile landed on the place its anchor belongs to.
    EXPECT_NEAR(l->tile->x * 0.8, l->cp.x, 0.01);
    EXPECT_NEAR(l->tile->y * 0.8, l->cp.y, 0.01);
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(anchors.size(), w.letterTiles.size());
  // Words still work after it.
  spell(s, "ربح");
  EXPECT_TRUE(s->cross->isClueSolved(*s->cross->clues[2]));
}

TEST(CookieWheelRules, NeighboursOnlyWordsFollowTheDealingRing) {
  struct Case {
    std::vector<int> indexes;
    int n;
    bool expected;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3}, 5, true}, {{3, 2, 1}, 5, true}, {{5, 1, 2}, 5, true},  // around the ring's end
      {{1, 3, 4}, 5, false}, {{2, 4}, 4, false},  {{4, 1}, 4, true},
  };
  for (const auto& c : cases) EXPECT_EQ(CookieWheel::neighboursOnly(c.indexes, c.n), c.expected);
}

TEST_F(CookWordsTest, TapTipsCountAcrossLevelsOfOneRun) {
  // Four letters: a word of three resets the tap count only on a wheel of four or more.
  auto* s = openRecord(mixLevel("cw-a", "بحرك"));
  ASSERT_TRUE(s && s->wheel);
  ASSERT_TRUE(CookieWheel::tips().on.value_or(false));  // no letter-mix level solved yet
  auto one = [&] {
    auto l = s->wheel->letterTiles.front();
    const auto p = at(l);
    rt->input().tapAt(p.x, p.y);
    rt->advance(500);
  };
  one();
  one();
  EXPECT_EQ(CookieWheel::tips().tapCount, 2);
  // A word of three letters between taps starts the count again.
  spell(s, "رحب");
  EXPECT_EQ(CookieWheel::tips().tapCount, 0);
  one();
  one();
  one();
  EXPECT_EQ(CookieWheel::tips().tapShown, 1);
  EXPECT_TRUE(shown("wheelMessage"));
  // The next level of the run keeps the counters.
  s = openRecord(mixLevel("cw-b"));
  ASSERT_TRUE(s && s->wheel);
  EXPECT_EQ(CookieWheel::tips().tapShown, 1);
}

TEST_F(CookWordsTest, TheHintFillsOneLetterAndSolvesTheClueItCompletes) {
  auto* s = openRecord(mixLevel());
  ASSERT_TRUE(s);
  // بحر runs from column 3 leftwards on row 2.
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(s->exposeNext());
  rt->advance(500);
  EXPECT_TRUE(s->cross->isClueSolved(*s->cross->clues[0]));
  EXPECT_EQ(cellLetter(s, {2, 3}), "ب");
  EXPECT_EQ(cellLetter(s, {2, 1}), "ر");
  // The same word on the wheel now counts as already found.
  clearPlayedSounds();
  spell(s, "بحر");
  EXPECT_EQ(played("noti1.mp3"), 1);
  while (s->exposeNext()) rt->advance(100);
  EXPECT_FALSE(s->exposeNext());
  EXPECT_TRUE(board()->finishReport());
}

TEST_F(CookWordsTest, NewPlayersGetTheExplanationAndTheWheelAfterIt) {
  app_settings::set(app_settings::spFoundWords, 0);
  open({{"puzzleIndex", 7}, {"puzzData", mixLevel()}}, 50);
  auto* s = current();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->training);
  EXPECT_FALSE(s->wheel);
  rt->advance(8000);  // the first message leaves; the wheel comes with the second
  ASSERT_TRUE(s->wheel);
  rt->advance(4000);  // the second leaves: the wheel asks for the first clue's answer
  EXPECT_TRUE(s->wheel->helpMessage);
  spell(s, "بحر");
  EXPECT_FALSE(s->wheel->helpMessage);
}

// A dated letter mix with countdowns on cell 1 (only in "حرب") and cell 9 (only in "ربح"): the
// stars bar hides 1500 ms after a star of an answer that leaves the puzzle open, and stays
// shown after the star of the answer that finishes it.
TEST_F(CookWordsTest, TheStarsBarStaysShownAfterTheFinishingAnswer) {
  app_settings::set(app_settings::dailyExplained, true);  // no help popup holding the countdowns
  Json rec = mixLevel("2024-03-10");
  rec["hasTimers"] = true;
  rec["clues"][1]["timers"] = Json::array({Json::array({1, 60})});  // "حرب" from cell 1 down
  rec["clues"][2]["timers"] = Json::array({Json::array({3, 60})});  // "ربح" down to cell 9
  open({{"daily", true}, {"puzzData", rec}}, 50);
  rt->advance(CookWords::wheelDelay + 1000);
  auto* s = current();
  ASSERT_TRUE(s);
  ASSERT_TRUE(board()->header->starsBar);
  auto bar = board()->header->starsBar;
  spell(s, "بحر");
  spell(s, "حرب");
  rt->advance(3000);
  EXPECT_TRUE(bar->hidden) << "hidden after the star of an answer that leaves the puzzle open";
  spell(s, "ربح");
  ASSERT_TRUE(board()->isFinished());
  rt->advance(1000);  // the star has landed and its rays are gone; the popup is still to come
  EXPECT_EQ(bar->stars.size(), 2u);
  EXPECT_FALSE(bar->hidden) << "the finishing answer's star leaves the bar shown";
}

TEST_F(CookWordsTest, ClearDropsTheWheelsRuntimeListeners) {
  auto* s = openRecord(mixLevel());
  ASSERT_TRUE(s && s->wheel);
  auto wheel = s->wheel;
  s->clearPuzzle();
  auto tiles = tilesFor(*wheel, "بحر");
  drag(tiles, false);
  rt->input().touch(TouchPhase::Moved, 5, 5);  // outside the band: nobody submits now
  rt->advance(16);
  EXPECT_FALSE(wheel->usedTiles.empty());
}

}  // namespace
