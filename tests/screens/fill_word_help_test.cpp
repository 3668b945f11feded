// First-time help of the scattered-words screen and the board's answer to found words, on the
// real board: the level-1 tutorial's phases and input rules by simulated touches, the picture
// tutorial, check marks restored at their delays, the stone message once per install and the
// proverb intro on the first proverb level only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_scene_fixture.hpp"
#include "board/kit/how_to_play.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/input/input.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "screens/fill_word.hpp"
#include "screens/register_all.hpp"
#include "screens/fill_word_touch.hpp"
#include "ui/dialogs/toast.hpp"

namespace {

using platform::Json;
using platform::TouchPhase;

class FillHelpTest : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    screens::registerAll();
  }
  FillWord* current() {
    auto* b = board();
    return b ? dynamic_cast<FillWord*>(b->screen().get()) : nullptr;
  }
  FillWord* openLevel(int level) {
    openPastIntro({{"puzzleIndex", level}}, 50);
    return current();
  }
  FillWord* openRecord(const Json& record, int index) {
    openPastIntro({{"puzzData", record}, {"puzzleIndex", index}}, 50);
    return current();
  }
  platform::Point centre(FillWord* s, Cell c) { return fillwordtest::centre(s, c); }
  void trace(FillWord* s, const std::vector<Cell>& cells) { fillwordtest::trace(*rt, s, cells); }
  // The texts of the tutorial bubbles on screen.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& o : platform::onscreen::shownObjects(rt->stage()))
      if (auto* t = dynamic_cast<platform::Text*>(o.object.get()); t && o.object->parent() &&
                                                                     o.object->parent()->name == "tutorialMessage")
        out.push_back(t->text());
    return out;
  }
  bool messageShows(const std::string& text) {
    for (const auto& m : messages())
      if (m == text) return true;
    return false;
  }
};

TEST_F(FillHelpTest, Level1TutorialLeadsThroughTheFirstWordAndRefusesOtherInput) {
  auto* s = openLevel(1);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->declineInput);
  EXPECT_TRUE(s->firstTraining);
  EXPECT_FALSE(s->grid->isVisible);  // the letters come with the wave at 3100 ms
  EXPECT_FALSE(s->showTraining(3));  // a phase never runs twice
  rt->advance(3100);
  EXPECT_TRUE(messageShows("وهنا تظهر\nحروف مبعثرة"));
  EXPECT_TRUE(s->grid->isVisible);

  // While input is refused a drag colours nothing and ends with the wait toast, at most one
  // per 1500 ms.
  const int toasts = Toast::stackCount();
  trace(s, s->fill->words[1]);
  trace(s, s->fill->words[1]);
  EXPECT_FALSE(std::dynamic_pointer_cast<letterTile>(s->getTileAt(s->fill->words[1][0]))->markRect);
  EXPECT_EQ(Toast::stackCount(), toasts + 1);
  EXPECT_TRUE(s->fill->foundWords.empty());

  // A tap on the first bubble starts phase 5 at once; the planned start changes nothing.
  auto bubble = std::dynamic_pointer_cast<GameMessage>(shown("tutorialMessage"));
  ASSERT_TRUE(bubble);
  bubble->doClick();
  EXPECT_EQ(s->trainInfo.prevPhase, 5);
  EXPECT_FALSE(s->showTraining(5));
  rt->advance(4400);  // the "find" bubble slides in: input opens and the hand traces
  EXPECT_FALSE(s->declineInput);
  EXPECT_TRUE(HowToPlay::finger());
  EXPECT_TRUE(messageShows("جد كلمة:\nقرد"));

  // During the first training a drag over other letters colours nothing and names the word;
  // stepping back over them leaves their letters where they were.
  rt->advance(2000);
  auto other = std::dynamic_pointer_cast<letterTile>(s->getTileAt({2, 2}));
  const double letterY = other->letterText->y, letterSize = other->letterText->fontSize();
  auto& in = rt->input();
  const auto a = centre(s, {2, 1}), b = centre(s, {2, 2});
  in.touch(TouchPhase::Began, a.x, a.y);
  in.touch(TouchPhase::Moved, b.x, b.y);
  in.touch(TouchPhase::Moved, a.x, a.y);
  in.touch(TouchPhase::Ended, a.x, a.y);
  rt->advance(500);
  EXPECT_EQ(other->letterText->y, letterY);
  EXPECT_EQ(other->letterText->fontSize(), letterSize);
  trace(s, s->fill->words[1]);
  EXPECT_TRUE(s->fill->foundWords.empty());
  EXPECT_FALSE(std::dynamic_pointer_cast<letterTile>(s->getTileAt(s->fill->words[1][0]))->markRect);

  // The first word ends the training: the hand stops and the next word is asked for.
  trace(s, s->fill->words[0]);
  EXPECT_EQ(s->fill->foundWords.size(), 1u);
  EXPECT_FALSE(s->firstTraining);
  EXPECT_FALSE(HowToPlay::finger());
  rt->advance(1400);
  EXPECT_TRUE(messageShows("أحسنت!\n الآن جد كلمة فيل"));
  trace(s, s->fill->words[1]);
  rt->advance(1400);
  EXPECT_TRUE(messageShows("أحسنت!\n إستعمل بقية الحروف لإيجاد الكلمة الأخيرة"));
  trace(s, s->fill->words[2]);
  rt->advance(1400);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(board()->isFinished());
}

TEST_F(FillHelpTest, ThePictureTutorialShowsThePictureAndATapJumpsToItsSecondPhase) {
  auto* s = openLevel(1);
  ASSERT_TRUE(s);
  auto image = board()->questionImage();
  ASSERT_TRUE(image);
  const double full = image->userData["orgScale"].get<double>();
  EXPECT_EQ(image->alpha, 0);
  rt->advance(1960);  // phase 1, 2000 ms after the start
  auto bubble = std::dynamic_pointer_cast<GameMessage>(shown("pictureMessage"));
  ASSERT_TRUE(bubble);
  EXPECT_DOUBLE_EQ(image->xScale, 0.5 * full);
  bubble->doClick();  // phase 2 at once
  EXPECT_FALSE(board()->showTraining(2));
  rt->advance(450);
  EXPECT_DOUBLE_EQ(image->alpha, 1);
  EXPECT_NEAR(image->xScale, full, 1e-9);
  EXPECT_TRUE(shown("pictureArrow"));
  rt->advance(1500);  // the planned phase 2 would have come now: nothing changes
  EXPECT_TRUE(shown("pictureArrow"));
  rt->advance(3000);  // 4000 ms after the picture grew, both leave
  EXPECT_FALSE(shown("pictureArrow"));
  EXPECT_FALSE(shown("pictureMessage"));
}

TEST_F(FillHelpTest, RestoredWordsGetTheirCheckMarksOneAfterAnother) {
  Json rec = *puzzles::at(2);
  rec["id"] = "fw-marks";
  rec["pos"] = Json{{10, 20}, {{-30, 40}, {30, 40, 0.5}, {0, -60}}, nullptr};
  auto p = FillPuzzle::create(rec);
  p->addFoundWord(p->words[1]);
  p->addFoundWord(p->words[0]);
  auto* s = openRecord(rec, 9);
  ASSERT_TRUE(s);
  auto marks = [&] {
    auto g = board()->checkedGroup;
    int n = 0;
    if (g)
      for (const auto& m : g->children()) n += m->alpha > 0.5 ? 1 : 0;
    return n;
  };
  // The first restored word ("خشب", three places) at 2400 ms, the second (one place) at 2800.
  rt->advance(2400 + 600 - 50);
  EXPECT_EQ(marks(), 3);
  rt->advance(400);
  EXPECT_EQ(marks(), 4);
  // The third word has no places: no mark when it is found now.
  trace(s, s->fill->words[2]);
  rt->advance(700);
  EXPECT_EQ(marks(), 4);
}

TEST_F(FillHelpTest, TheStoneMessageShowsOncePerInstallAndNeverOnLevel1Stones) {
  Json rec = Json{{"id", "fw-stone"},   {"type", 1},  {"rows", 2}, {"cols", 3}, {"img", "x/pictures/1f412.png"},
                  {"letters", {"ب", "ا", "ب", "x", "ن", "ب"}}, {"words", {{3, 2, 1}, {6, 5}}}};
  auto* s = openRecord(rec, 8);
  ASSERT_TRUE(s);
  EXPECT_FALSE(FillWord::stoneMessageShown());
  rt->advance(1000);  // the entry wave
  auto stone = centre(s, {2, 1});
  rt->input().tapAt(stone.x, stone.y);
  rt->advance(1000);
  EXPECT_TRUE(messageShows("المربع الحجري\n لا يمكن إستخدامه"));
  EXPECT_TRUE(shown("stoneOverlay"));
  EXPECT_EQ(app_settings::get(app_settings::stoneMsgShown), Json(true));
  rt->advance(3000);
  EXPECT_FALSE(shown("stoneOverlay"));
  // Another level: the stone reacts, the message does not come again.
  board()->moveBack();
  rt->advance(400);
  rec["id"] = "fw-stone2";
  s = openRecord(rec, 9);
  rt->advance(1000);
  trace(s, s->fill->words[1]);  // the stone lock lasts until a drag over letters
  clearPlayedSounds();
  rt->input().tapAt(centre(s, {2, 1}).x, centre(s, {2, 1}).y);
  rt->advance(1000);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(playedSounds(), std::vector<std::string>{"rock.mp3"});  // the stone's own sound
  board()->moveBack();
  rt->advance(400);

  // Level 1 stones take no touch at all.
  rec["id"] = "fw-stone3";
  s = openRecord(rec, 1);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->getTileAt({2, 1})->hasTouchListeners());
}

// A proverb row drawn at a smaller scale takes its marks with it: their places and sizes are
// capped by the row's scale.
TEST_F(FillHelpTest, CheckMarksOfAProverbRowFollowItsScale) {
  int level = 0;
  for (int n = 1; n <= int(puzzles::count()) && !level; ++n)
    if (const Json* r = puzzles::at(std::size_t(n)); r && r->value("mthl", false)) level = n;
  ASSERT_TRUE(level);
  app_settings::set(app_settings::mthlExplained, level);
  Json rec = *puzzles::at(std::size_t(level));
  rec["id"] = "fw-proverb-marks";
  rec["scaleBy"] = 0.5;
  rec["pos"] = Json::array();
  for (std::size_t i = 0; i < rec["words"].size(); ++i) rec["pos"].push_back({100, -40, 0.8});
  auto* s = openRecord(rec, level);
  ASSERT_TRUE(s);
  board()->wordFound(s->fill->getWords()[0], 0, true);
  rt->advance(700);
  auto g = board()->checkedGroup;
  ASSERT_TRUE(g);
  ASSERT_EQ(g->numChildren(), 1);
  auto mark = g->child(1);
  EXPECT_DOUBLE_EQ(mark->x, 100 * 0.5);
  EXPECT_DOUBLE_EQ(mark->xScale, 0.8 * 0.5);
}

TEST_F(FillHelpTest, TheProverbIntroPlaysOnTheFirstProverbLevelOpenedOnly) {
  int first = 0, second = 0;
  for (int level = 1; level <= int(puzzles::count()) && !second; ++level) {
    const Json* r = puzzles::at(std::size_t(level));
    if (!r || !r->value("mthl", false)) continue;
    (first ? second : first) = level;
  }
  ASSERT_TRUE(first && second);
  const char* text = "الرموز والتعابير تعبّر\nعن مثل أو حكمة";
  for (int level : {second, first, second}) {
    auto* s = openLevel(level);
    ASSERT_TRUE(s) << level;
    rt->advance(3000);
    EXPECT_EQ(messageShows(text), level == second) << level;
    EXPECT_EQ(app_settings::get(app_settings::mthlExplained), Json(second));
    board()->moveBack();
    rt->advance(400);
  }
}

}  // namespace
