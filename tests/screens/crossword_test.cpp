// The picture crossword played on the real board with real taps on its cells and keys: the
// cell colours, the keyboard and the answer line, the choice of a clue, the letter hint, the
// clue picture, the finish, and the tutorial of the training level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/board_scene_fixture.hpp"
#include "board/kit/how_to_play.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "platform/input/input.hpp"
#include "platform/render/fonts.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "screens/cross_keyboard.hpp"
#include "screens/crossword.hpp"
#include "screens/crossword_tile.hpp"
#include "screens/register_all.hpp"

namespace {

using platform::Json;
using platform::Ref;

// A 3 x 3 crossword. Across answers run from their start cell to the left.
//   "قلم" across from (1,3); "قمر" down from (1,3); "لبن" down from (1,2); "رنب" across from (3,3).
Json crossLevel(const std::string& id = "cross-test") {
  return Json{{"id", id},
              {"type", 3},
              {"rows", 3},
              {"cols", 3},
              {"header", "أشياء"},
              {"clues",
               {{{"a", "قلم"}, {"r", 1}, {"c", 3}, {"d", 1}, {"e", "تثجحخدذ"}, {"q", "x/pictures/1f405.png"}},
                {{"a", "قمر"}, {"r", 1}, {"c", 3}, {"d", 2}, {"e", "تثجحخدذ"}, {"q", "x/pictures/1f412.png"}},
                {{"a", "لبن"}, {"r", 1}, {"c", 2}, {"d", 2}, {"e", "تثجحخدذ"}, {"q", "x/pictures/1f43b.png"}},
                {{"a", "رنب"}, {"r", 3}, {"c", 3}, {"d", 1}, {"e", "تثجحخدذ"}, {"q", "x/pictures/1f407.png"}}}}};
}

class CrosswordTest : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    screens::registerAll();
  }

  Crossword* openRecord(const Json& record) {
    openPastIntro({{"puzzleIndex", 9}, {"puzzData", record}}, 3000);
    return current();
  }
  Crossword* openLevel(int level) {
    openPastIntro({{"puzzleIndex", level}}, 3000);
    return current();
  }
  Crossword* current() {
    auto* b = board();
    return b ? dynamic_cast<Crossword*>(b->screen().get()) : nullptr;
  }
  void tapAt(const Ref<platform::DisplayObject>& o) {
    ASSERT_TRUE(o);
    const auto p = o->localToContent(0, 0);
    rt->input().tapAt(p.x, p.y);
    rt->advance(30);
  }
  void tapCell(Crossword* s, Cell c) { tapAt(s->getTileAt(c)); }
  // Taps the clue's start cell until the clue is chosen, and lets its keyboard come up.
  void choose(Crossword* s, const CrossClue& clue) {
    for (int i = 0; i < 3 && !(s->selectedClue && s->selectedClue->clueId == clue.clueId); ++i)
      tapCell(s, {clue.row, clue.col});
    ASSERT_TRUE(s->selectedClue && s->selectedClue->clueId == clue.clueId) << clue.clueId;
    rt->advance(600);
  }
  void typeKey(Crossword* s, const std::string& letter) {
    ASSERT_TRUE(s->keyboard);
    auto key = s->keyboard->getKeyWithLetter(letter);
    ASSERT_TRUE(key) << letter;
    tapAt(key);
  }
  void type(Crossword* s, const std::string& word) {
    for (const auto& l : stringUtils::strToArr(word)) typeKey(s, l);
  }
  void solve(Crossword* s, CrossClue& clue) {
    choose(s, clue);
    for (const auto& cell : clue.getPositions()) {
      auto t = tile(s, cell);
      if (t->isGolden) continue;
      const auto letters = stringUtils::strToArr(clue.getAnswer(true));
      const auto cells = clue.getPositions();
      const auto at = std::find(cells.begin(), cells.end(), cell) - cells.begin();
      typeKey(s, letters[std::size_t(at)]);
    }
    rt->advance(800);
  }
  static Ref<CrosswordTile> tile(Crossword* s, Cell c) {
    return std::dynamic_pointer_cast<CrosswordTile>(s->getTileAt(c));
  }
  static std::string colorsOf(Crossword* s, const CrossClue& clue) {
    std::string out;
    for (const auto& c : clue.getPositions()) out += (out.empty() ? "" : " ") + tile(s, c)->shownColor();
    return out;
  }
  static int played(const std::string& file) {
    auto all = playedSounds();
    return int(std::count(all.begin(), all.end(), file));
  }
  CrossClue& clue(Crossword* s, int k) { return *s->cross->clues[std::size_t(k)]; }
  bool textShown(const std::string& text) {
    for (const auto& o : platform::onscreen::shownObjects(rt->stage()))
      if (auto t = std::dynamic_pointer_cast<platform::Text>(o.object); t && t->text() == text) return true;
    return false;
  }
};

TEST_F(CrosswordTest, TileColoursFollowTheFirstRuleThatHolds) {
  struct Case {
    bool wrong, golden, current, selected;
    std::string letter;
    std::string color;
  };
  const Case cases[] = {
      {false, false, false, false, "", "empty"},     {true, true, false, false, "ب", "red"},
      {false, true, true, false, "ب", "gold"},       {false, false, true, false, "ب", "current"},
      {false, false, false, true, "ب", "entered"},   {false, false, false, true, "", "next"},
      {false, false, true, true, "", "current"},
  };
  for (const auto& c : cases) {
    CrosswordTile::Options o;
    o.width = o.height = 120;
    auto t = CrosswordTile::create(o);
    if (!c.letter.empty()) t->setLetter(c.letter, c.golden);
    t->isSelected = c.selected;
    t->setIsCurrent(c.current);
    t->setIsWrong(c.wrong);
    SCOPED_TRACE(c.color);
    EXPECT_EQ(t->myColor(), c.color);
    EXPECT_EQ(t->shownColor(), c.color);
    // The lighter layer shows on empty tiles only.
    EXPECT_DOUBLE_EQ(t->bglayer->alpha, c.color == "empty" ? 0.5 : 0);
  }
}

TEST_F(CrosswordTest, TileLettersBadgesAndGoldLetters) {
  CrosswordTile::Options o;
  o.width = o.height = 120;
  auto t = CrosswordTile::create(o);
  // A letter drawn lower, then cleared: the next letter is back at the base offset.
  t->setLetter("ا");
  EXPECT_DOUBLE_EQ(t->letterText->y, -8 + 5);
  t->clearLetter(false);
  t->setLetter("ب");
  EXPECT_DOUBLE_EQ(t->letterText->y, -8);
  // clearLetter(true) on a gold tile drops the marks and keeps the letter; a typed letter on
  // it makes it a typed cell again.
  t->setLetter("ر", true);
  t->isSelected = true;
  t->setIsCurrent(true);
  t->clearLetter(true);
  EXPECT_EQ(t->getText(), "ر");
  EXPECT_FALSE(t->isCurrent || t->isSelected);
  EXPECT_EQ(t->shownColor(), "gold");
  t->setLetter("د");
  EXPECT_EQ(t->shownColor(), "entered");

  // With a star badge every letter is drawn at -12 and the badge shrinks while a letter is in.
  auto badge = StarBadge::create(t);
  badge->y = 30;
  t->timerGroup = badge;
  t->orgY = 30;
  t->setLetter("ا");
  rt->advance(600);
  EXPECT_DOUBLE_EQ(t->letterText->y, -12);
  EXPECT_NEAR(badge->xScale, 0.8, 1e-9);
  EXPECT_NEAR(badge->alpha, 0.7, 1e-9);
  t->setLetter(CrosswordTile::EMPTY_LETTER);
  rt->advance(600);
  EXPECT_NEAR(badge->xScale, 1, 1e-9);
  EXPECT_NEAR(badge->y, 33, 1e-9);
}

TEST_F(CrosswordTest, KeyboardDisablesOneKeyPerExposedLetter) {
  CrossKeyboard::Options o;
  o.parent = platform::display::newGroup(nullptr);
  o.letters = {"ب", "ا", "ب", "ت"};
  o.cols = 2;
  // One letter shown in two cells disables only the first of its keys.
  o.exposedLetters = {{1, "ب"}, {3, "ب"}};
  auto kb = CrossKeyboard::create(o);
  ASSERT_EQ(kb->keys.size(), 4u);
  EXPECT_FALSE(kb->keys[0]->clickable);
  EXPECT_TRUE(kb->keys[0]->clicked);
  EXPECT_TRUE(kb->keys[2]->clickable);
  EXPECT_FALSE(kb->keys[2]->clicked);
  // Neither a disabled nor a used key is offered.
  EXPECT_EQ(kb->getKeyWithLetter("ب"), kb->keys[2]);
  kb->keys[2]->click();
  EXPECT_FALSE(kb->getKeyWithLetter("ب"));
  EXPECT_FALSE(kb->keys[0]->unclick());
}

// Keys as the keyboard makes them on every profile (79 x 72.6), in the real font: the dots of
// ذ خ ز ش and the tails of ج ح stay on the key's face, above its lower lip (the bottom twelfth of
// the picture), free and used; a letter that fits keeps the size 58 at y -8, and y -2 when used.
TEST_F(CrosswordTest, KeyLettersStayOnTheFace) {
  rt->stage().setTextMetrics(std::make_shared<platform::render::PangoTextMetrics>());
  const double w = 79, h = 72.6;
  for (const char* letter : {"ذ", "خ", "ز", "ش", "ج", "ح", "س", "د"}) {
    auto key = CrossKey::create(letter, w, h);
    ASSERT_TRUE(key->letterText);
    for (bool used : {false, true}) {
      if (used) key->click();
      const auto ink = key->letterText->inkBounds();
      const double y = key->letterText->y;
      EXPECT_EQ(y, used ? -2 : -8) << letter;
      EXPECT_GE(y + ink.yMin, -h / 2) << letter << (used ? " used" : " free");
      EXPECT_LE(y + ink.yMax, h / 2 - h / 12) << letter << (used ? " used" : " free");
      EXPECT_LE(std::max(-ink.xMin, ink.xMax), w / 2) << letter;
    }
  }
  EXPECT_EQ(CrossKey::create("د", w, h)->letterText->fontSize(), 58);
}

TEST_F(CrosswordTest, TypingFillsTheLineAndTakingOutGivesKeysBack) {
  auto* s = openRecord(crossLevel());
  ASSERT_TRUE(s);
  auto& across = clue(s, 0);  // قلم
  choose(s, across);
  ASSERT_TRUE(s->keyboard);
  EXPECT_EQ(s->keyboard->keys.size(), 10u);
  EXPECT_EQ(colorsOf(s, across), "current next next");

  typeKey(s, "ق");
  typeKey(s, "ل");
  EXPECT_EQ(s->corssLineHolder->getWord(), "قل");
  EXPECT_EQ(colorsOf(s, across), "entered entered current");
  // A used key tapped again takes its letter out; tapped once more it goes to the first
  // empty cell.
  auto qaf = std::find_if(s->keyboard->keys.begin(), s->keyboard->keys.end(),
                          [](const auto& k) { return k->letter == "ق"; });
  tapAt(*qaf);
  EXPECT_EQ(s->corssLineHolder->getWord(), "ل");
  EXPECT_FALSE((*qaf)->clicked);
  EXPECT_EQ(colorsOf(s, across), "current entered next");
  tapAt(*qaf);
  EXPECT_EQ(tile(s, {1, 3})->getText(), "ق");
  // A typed letter tapped on the grid goes back; the current mark goes to the first empty
  // cell, before the one tapped.
  tapCell(s, {1, 2});
  tapCell(s, {1, 3});
  EXPECT_EQ(s->corssLineHolder->getWord(), "");
  EXPECT_EQ(colorsOf(s, across), "current next next");
  EXPECT_EQ(s->selectedClue->clueId, across.clueId);

  // A wrong full line: red for about 450 ms, then its colours again; letters and keys stay.
  clearPlayedSounds();
  type(s, "ملق");
  rt->advance(150);
  EXPECT_EQ(colorsOf(s, across), "red red red");
  rt->advance(250);
  EXPECT_EQ(colorsOf(s, across), "red red red");
  rt->advance(300);
  EXPECT_EQ(colorsOf(s, across), "entered entered entered");
  EXPECT_EQ(s->corssLineHolder->getWord(), "ملق");
  EXPECT_EQ(played("wrong.mp3"), 1);
  EXPECT_FALSE(s->keyboard->getKeyWithLetter("ق"));
  // A key tapped while the line is full changes nothing.
  typeKey(s, "ت");
  EXPECT_EQ(s->corssLineHolder->getWord(), "ملق");
  EXPECT_TRUE(s->keyboard->getKeyWithLetter("ت"));

  // clear(false) gives every typed key back and leaves one current cell, the first.
  s->corssLineHolder->clear(false);
  EXPECT_EQ(s->corssLineHolder->getWord(), "");
  EXPECT_EQ(colorsOf(s, across), "current next next");
  for (const auto& k : s->keyboard->keys) EXPECT_FALSE(k->clicked) << k->letter;

  // The right answer: gold, solved and stored, the keyboard flies apart and goes.
  clearPlayedSounds();
  type(s, "قلم");
  rt->advance(800);
  EXPECT_EQ(colorsOf(s, across), "gold gold gold");
  EXPECT_TRUE(s->cross->isClueSolved(across));
  EXPECT_EQ(played("word_completed.mp3"), 1);
  EXPECT_EQ(played("new_tap.mp3"), 3);
  ASSERT_TRUE(s->keyboard);
  EXPECT_TRUE(s->keyboard->isRemoved());
  // Its cells are not taken out by taps any more.
  tapCell(s, {1, 1});
  EXPECT_EQ(tile(s, {1, 1})->getText(), "م");
}

TEST_F(CrosswordTest, TypingSkipsAGoldCellWithABounce) {
  auto* s = openRecord(crossLevel());
  ASSERT_TRUE(s);
  solve(s, clue(s, 2));  // لبن: (3,2) holds a gold ن
  auto& bottom = clue(s, 3);  // رنب from (3,3) over (3,2) to (3,1)
  choose(s, bottom);
  // Its keyboard has the gold letter's key disabled.
  auto nun = std::find_if(s->keyboard->keys.begin(), s->keyboard->keys.end(),
                          [](const auto& k) { return k->letter == "ن"; });
  ASSERT_NE(nun, s->keyboard->keys.end());
  EXPECT_FALSE((*nun)->clickable);
  EXPECT_EQ(colorsOf(s, bottom), "current gold next");

  clearPlayedSounds();
  const auto t0 = rt->now();
  auto gold = tile(s, {3, 2});
  auto key = s->keyboard->getKeyWithLetter("ر");
  const auto p = key->localToContent(0, 0);
  rt->input().tapAt(p.x, p.y);
  EXPECT_EQ(colorsOf(s, bottom), "entered gold current");
  rt->advance(210);
  EXPECT_GT(gold->xScale, 1.0);
  rt->advance(200);
  std::vector<platform::Ms> adds;
  for (const auto& r : platform::audio::Sounds::get().recorded())
    if (r.file == "new_tap.mp3") adds.push_back(r.time - t0);
  ASSERT_EQ(adds.size(), 2u);
  EXPECT_EQ(adds[1] - adds[0], 220);
  // A tap on the gold cell changes nothing in the line.
  tapCell(s, {3, 2});
  EXPECT_EQ(colorsOf(s, bottom), "entered gold current");
  EXPECT_EQ(s->selectedClue->clueId, bottom.clueId);
}

TEST_F(CrosswordTest, ChoosingAClue) {
  auto* s = openRecord(crossLevel());
  ASSERT_TRUE(s);
  auto id = [&] { return s->selectedClue ? s->selectedClue->clueId : std::string("none"); };
  const std::string A1 = clue(s, 0).clueId, D1 = clue(s, 1).clueId, D2 = clue(s, 2).clueId, A2 = clue(s, 3).clueId;
  // Where an across and a down answer start together: across, down, across again.
  tapCell(s, {1, 3});
  EXPECT_EQ(id(), A1);
  tapCell(s, {1, 3});
  EXPECT_EQ(id(), D1);
  tapCell(s, {1, 3});
  EXPECT_EQ(id(), A1);
  // Two cells below the start of a down answer and one left of the start of an across one:
  // the nearer start wins (across).
  s->gridInputEnd({{3, 2}});
  EXPECT_EQ(id(), A2);
  // A drag along a row: the across answer that starts at the right end of the run.
  s->gridInputEnd({{1, 1}, {1, 2}});
  EXPECT_EQ(id(), A1);
  // A drag down a column where no down answer starts at the top of the run: nothing.
  s->gridInputEnd({{2, 1}, {3, 1}});
  EXPECT_EQ(id(), A1);
  s->gridInputEnd({{3, 3}, {2, 3}});
  EXPECT_EQ(id(), D1);
  // Outside the grid, nothing.
  s->gridInputEnd({});
  EXPECT_EQ(id(), D1);
  // A tap on a solved answer's cell takes the unsolved answer that crosses it.
  solve(s, clue(s, 0));
  tapCell(s, {1, 2});
  EXPECT_EQ(id(), D2);
  rt->advance(600);
  // Choosing again keeps the keys of the clue, in the same order.
  std::vector<std::string> keys;
  for (const auto& k : s->keyboard->keys) keys.push_back(k->letter);
  tapCell(s, {3, 3});
  rt->advance(600);
  EXPECT_EQ(id(), A2);
  tapCell(s, {2, 2});
  rt->advance(600);
  EXPECT_EQ(id(), D2);
  std::vector<std::string> again;
  for (const auto& k : s->keyboard->keys) again.push_back(k->letter);
  EXPECT_EQ(again, keys);
  // Only one keyboard stands, however fast the choices come.
  tapCell(s, {3, 3});
  tapCell(s, {2, 2});
  rt->advance(600);
  int boards = 0;
  for (const auto& c : s->children())
    if (c->name == "crossKeyboard" && !c->isRemoved()) ++boards;
  EXPECT_EQ(boards, 1);
}

TEST_F(CrosswordTest, TheHintWritesTheNextLetterInGoldAndCostsOnlyWhenItDoes) {
  remote({{std::string(app_configuration::coinsLevel), "[\"x\", 1]"}});  // no coin cells
  auto* s = openRecord(crossLevel());
  ASSERT_TRUE(s);
  setCoins(100);
  // Nothing chosen: no hint, no charge.
  board()->hintClicked();
  EXPECT_EQ(coinsManager::coins(), 100);
  auto& across = clue(s, 0);
  choose(s, across);
  typeKey(s, "ت");
  typeKey(s, "ث");
  board()->hintClicked();
  EXPECT_EQ(coinsManager::coins(), 90);
  // Both typed keys came back, and the first letter stands in gold.
  EXPECT_TRUE(s->keyboard->getKeyWithLetter("ت"));
  EXPECT_TRUE(s->keyboard->getKeyWithLetter("ث"));
  EXPECT_EQ(colorsOf(s, across), "gold current next");
  EXPECT_EQ(tile(s, {1, 3})->getText(), "ق");
  EXPECT_EQ(s->cross->getCellValue({1, 3}), std::optional<std::string>("ق"));
  // Two more hints solve the line like typed letters.
  board()->hintClicked();
  board()->hintClicked();
  rt->advance(800);
  EXPECT_TRUE(s->cross->isClueSolved(across));
  EXPECT_EQ(coinsManager::coins(), 70);
  // The solved line takes no hint.
  board()->hintClicked();
  EXPECT_EQ(coinsManager::coins(), 70);
}

TEST_F(CrosswordTest, CluePicturesAreFittedAndResolvedSafely) {
  Json r = crossLevel();
  r["clues"][0]["xScale"] = 6;
  r["clues"][0]["yScale"] = 6;
  r["clues"][1]["bgColor"] = "#204060";
  r["clues"][1]["thel"] = true;
  auto* s = openRecord(r);
  ASSERT_TRUE(s);
  auto& imageGroup = board()->imgGroup;
  // The area is empty until a clue is chosen.
  EXPECT_FALSE(shown("cluePicture"));
  choose(s, clue(s, 0));
  ASSERT_TRUE(s->picture);
  EXPECT_EQ(s->picture->parent(), imageGroup.get());
  EXPECT_NEAR(s->picture->height() * s->picture->yScale, Crossword::maxPictureHeight, 1e-6);
  EXPECT_LE(s->picture->width() * s->picture->xScale, 800 + 1e-6);
  // A silhouette on a coloured backdrop; the answer brings the picture's colours back.
  auto first = s->picture;
  choose(s, clue(s, 1));
  EXPECT_TRUE(first->isRemoved());
  ASSERT_TRUE(s->pictureBg && s->pictureThel);
  // In front of the band's dark background, behind the silhouette's grey and the picture.
  auto at = [&](const auto& o) { return imageGroup->indexOf(o.get()); };
  EXPECT_LT(at(board()->pictureArea->imgBg), at(s->pictureBg));
  EXPECT_LT(at(s->pictureBg), at(s->pictureThel));
  EXPECT_LT(at(s->pictureThel), at(s->picture));
  EXPECT_DOUBLE_EQ(s->picture->fill.r, 0);
  type(s, "قمر");
  rt->advance(600);
  EXPECT_DOUBLE_EQ(s->picture->fill.r, 1);

  struct Case {
    bool downloaded;
    std::string name;
    std::optional<std::string> resolved;
  };
  const Case cases[] = {
      {false, "x/pictures/1f405.png", "x/pictures/1f405.png"},
      {false, "cat.png", "x/cross/cat.png"},
      {false, "../../etc/passwd", std::nullopt},
      {false, "x/../../secret.png", std::nullopt},
      {true, "cat.png", "cat.png"},
      {true, "sub/cat.png", std::nullopt},
      {true, "../cat.png", std::nullopt},
      {true, "x/pictures/1f405.png", "x/pictures/1f405.png"},
  };
  s->cross->isOnline = false;
  for (const auto& c : cases) {
    s->cross->isDaily = c.downloaded;
    auto src = Crossword::pictureSource(*s->cross, c.name);
    EXPECT_EQ(src ? std::optional<std::string>(src->name) : std::nullopt, c.resolved) << c.name;
  }
}

TEST_F(CrosswordTest, TheLastAnswerFinishesAndTheGridFliesAway) {
  auto* s = openRecord(crossLevel("cross-finish"));
  ASSERT_TRUE(s);
  for (int k = 0; k < 3; ++k) solve(s, clue(s, k));
  EXPECT_FALSE(board()->finishReport());
  auto far = s->getTileAt({1, 1});
  const double y0 = far->y;
  solve(s, clue(s, 3));
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, Crossword::finishDelay);
  EXPECT_FALSE(board()->finishReport()->stars);
  rt->advance(600);
  EXPECT_GT(far->y, y0 + 500);
}

TEST_F(CrosswordTest, APuzzleSolvedBeforeShowsGoldAndFinishesByItself) {
  Json r = crossLevel("cross-done");
  {
    auto p = std::dynamic_pointer_cast<CrossPuzzle>(Puzzle::create(r));
    ASSERT_TRUE(p);
    for (auto& c : p->clues) p->clueSolved(*c);
  }
  openPastIntro({{"puzzleIndex", 9}, {"puzzData", r}}, 2400);
  auto* s = current();
  ASSERT_TRUE(s);
  EXPECT_EQ(tile(s, {3, 1})->getText(), "ب");
  EXPECT_TRUE(tile(s, {3, 1})->isGolden);
  ASSERT_TRUE(board()->finishReport());
  EXPECT_EQ(board()->finishReport()->delay, Crossword::finishedOnOpenDelay);
  // The grid flies away 2500 ms after the intro.
  auto far = s->getTileAt({1, 1});
  const double y0 = far->y;
  rt->advance(1100);
  EXPECT_GT(far->y, y0 + 500);
}

TEST_F(CrosswordTest, TheTrainingLevelLeadsThePlayerThroughTwoClues) {
  auto* s = openLevel(4);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->cross->training);
  ASSERT_EQ(s->trainingPhase, 1);
  ASSERT_TRUE(s->currClueHead);
  const Cell head = *s->currClueHead;
  auto down = s->cross->getClue(CrossPuzzle::DOWN, head);
  ASSERT_TRUE(down);
  EXPECT_TRUE(shown("tutorialSpotlight"));
  // A tap elsewhere selects nothing and asks to follow the hand, once within 2200 ms.
  Cell other{0, 0};
  for (const auto& [index, t] : s->grid->cells) {
    const Cell c = s->cross->indexToCell(index);
    if (!(c == head) && !s->cross->getClue(CrossPuzzle::ACROSS, c) && !s->cross->getClue(CrossPuzzle::DOWN, c)) other = c;
  }
  tapCell(s, other);
  EXPECT_FALSE(s->selectedClue);
  EXPECT_EQ(s->trainingPhase, 1);
  EXPECT_TRUE(textShown("رجاءً إتبع التعليمات\nوإضغط في المكان المشار إليه"));

  // The head: phase 2, with the keys rearranged around the answer's letters.
  tapCell(s, head);
  ASSERT_EQ(s->trainingPhase, 2);
  ASSERT_TRUE(s->selectedClue && s->selectedClue->clueId == down->clueId);
  rt->advance(600);
  std::vector<std::string> keys;
  for (const auto& k : s->keyboard->keys) keys.push_back(k->letter);
  EXPECT_EQ(keys, Crossword::trainingKeys(down->getKeybordLetters(true)));
  EXPECT_EQ(keys[5], "ر");
  // The hand shows the answer's keys; a touch on the grid only asks for the letters.
  rt->advance(1500);
  EXPECT_TRUE(HowToPlay::finger());
  rt->advance(2500);
  tapCell(s, other);
  EXPECT_EQ(s->selectedClue->clueId, down->clueId);
  EXPECT_TRUE(textShown("رجاءً إتبع التعليمات\nوأدخل حروف الإجابة"));
  type(s, down->getAnswer(true));
  rt->advance(800);
  ASSERT_EQ(s->trainingPhase, 3);
  ASSERT_TRUE(s->currClueHead);
  auto across = s->cross->getClue(CrossPuzzle::ACROSS, *s->currClueHead);
  ASSERT_TRUE(across);
  tapCell(s, *s->currClueHead);
  ASSERT_EQ(s->trainingPhase, 4);
  ASSERT_TRUE(s->selectedClue && s->selectedClue->clueId == across->clueId);
  rt->advance(600);
  solve(s, *across);
  // The word of praise, then the tutorial is done for good.
  EXPECT_FALSE(s->trainingPhase);
  EXPECT_EQ(app_settings::get(app_settings::crossExplained), Json(true));
  EXPECT_TRUE(shown("tutorialMessage"));
  rt->advance(6000);
  EXPECT_FALSE(shown("tutorialMessage"));
}

// The tutorial level once its tutorial is done, and the next crossword of the map.
TEST_F(CrosswordTest, CatalogueCrosswordsArePlayedToTheirEnd) {
  app_settings::set(app_settings::crossExplained, true);
  int next = 0;
  for (std::size_t i = 5; i <= puzzles::count() && !next; ++i)
    if (puzzles::at(i)->value("type", 0) == 3) next = int(i);
  ASSERT_GT(next, 0);
  for (int level : {4, next}) {
    SCOPED_TRACE(level);
    rt->scenes().go("home");
    rt->advance(1000);
    auto* s = openLevel(level);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->trainingPhase);
    const auto clues = s->cross->clues;
    for (const auto& c : clues) {
      if (s->cross->isClueSolved(*c)) continue;
      solve(s, *c);
      // The last answer finishes the level, and the board then clears the progress for a replay.
      if (c != clues.back()) { EXPECT_TRUE(s->cross->isClueSolved(*c)) << c->answer; }
    }
    ASSERT_TRUE(board()->finishReport());
    EXPECT_EQ(board()->finishReport()->delay, Crossword::finishDelay);
  }
}

}  // namespace
