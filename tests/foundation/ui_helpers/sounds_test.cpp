/*
 * Checks the table from sound ids to files and the rules for playing them, reading the names of
 * what was played from the fixture's record. The table tests compare chosen lists exactly and look
 * up each listed id's files among the resources. The playing tests switch sound on and off around
 * immediate, delayed and tick sounds, and move the simulated clock to the moment a delayed sound
 * is due. Since the tick turn and the audio player outlive a single test, those tests measure from
 * the state they find instead of assuming a fresh start.
 */
#include <map>
#include <set>

#include "foundation/ui_helpers/sounds.hpp"
#include "platform/services/files.hpp"
#include "support/ui_fixture.hpp"

namespace {

class SoundsTest : public UiTest {};

TEST_F(SoundsTest, EveryIdNamesGeneratedFiles) {
  // The order inside a list counts as well, because play can take a position in it: the key list
  // has xx_tap9 at both 5 and 10.
  const std::map<std::string_view, std::vector<std::string>> some = {
      {Sounds::tap, {"tap6.mp3"}},
      {Sounds::levelFinished, {"Level Complete.mp3"}},
      {Sounds::pirate, {"p_laugh.mp3"}},
      {Sounds::laugh, {"p_laugh.mp3"}},
      {Sounds::ramadanStarAppear, {"Star-1.mp3", "Star-2.mp3", "Star-3.mp3"}},
      {Sounds::fSounds, {"f1.mp3", "f3.mp3", "f4.mp3", "f5.mp3"}},
      {Sounds::keySounds,
       {"xx_tap1.mp3", "xx_tap3.mp3", "xx_tap5.mp3", "xx_tap7.mp3", "xx_tap9.mp3", "xx_tap2.mp3", "xx_tap4.mp3",
        "xx_tap6.mp3", "xx_tap8.mp3", "xx_tap9.mp3"}},
      {Sounds::cookSounds,
       {"a1.mp3", "a3.mp3", "a5.mp3", "a7.mp3", "a9.mp3", "a2.mp3", "a4.mp3", "a6.mp3", "a8.mp3", "a9.mp3"}},
  };
  for (auto& [id, files] : some) {
    // Stops before the next line dereferences a missing entry.
    ASSERT_TRUE(Sounds::files(id)) << id;
    EXPECT_EQ(*Sounds::files(id), files) << id;
  }
  // Kept by hand: an id has its files checked only if it stands here.
  const std::string_view all[] = {
      Sounds::tap, Sounds::dialogAppear, Sounds::correctWord, Sounds::wrongWord, Sounds::almostCorrect,
      Sounds::alreadyFound, Sounds::blockUp, Sounds::crossAddLetter, Sounds::crossRemoveLetter,
      Sounds::crossSelectLine, Sounds::hint, Sounds::hintAreaShow, Sounds::levelStart, Sounds::levelFinished,
      Sounds::star, Sounds::starFail, Sounds::coinShow, Sounds::coinTile, Sounds::coinCollect, Sounds::tada,
      Sounds::showCard, Sounds::spinAward, Sounds::spinBadAward, Sounds::pickAward, Sounds::panelMove,
      Sounds::pageFlip, Sounds::pageFlip1, Sounds::flash, Sounds::stone, Sounds::mthlReveal, Sounds::hit,
      Sounds::ship, Sounds::sailBoat, Sounds::pirate, Sounds::laugh, Sounds::seagull, Sounds::scream,
      Sounds::volcano, Sounds::explosion, Sounds::thug, Sounds::panic, Sounds::ramadanIntro,
      Sounds::ramadanStarInFill, Sounds::ramadanStarFly, Sounds::ramadanCannon, Sounds::ramadanStarAppear,
      Sounds::fSounds, Sounds::keySounds, Sounds::cookSounds};
  for (auto id : all) {
    ASSERT_TRUE(Sounds::files(id)) << id;
    for (auto& f : *Sounds::files(id))
      EXPECT_TRUE(platform::files::exists("res/sounds/" + f, platform::files::Dir::Resource)) << id << " " << f;
  }
}

TEST_F(SoundsTest, PlaysWhileSoundIsOnOnly) {
  Sounds::play(Sounds::tap);
  // Positions start at 1: the fifth entry of the key list is xx_tap9.mp3, which a count from 0
  // would miss.
  Sounds::play(Sounds::keySounds, 5);
  Sounds::playDelayed(Sounds::star, 300);
  EXPECT_EQ(played(), (std::vector<std::string>{"tap6.mp3", "xx_tap9.mp3"}));
  rt->advance(299);
  EXPECT_EQ(played().size(), 2u);
  rt->advance(1);
  EXPECT_EQ(played().back(), "star3.mp3");

  clearPlayed();
  // The sound setting is looked at again when the delay ends, not just when the sound is
  // requested.
  Sounds::playDelayed(Sounds::star, 300);  // asked while on, due after sound went off
  soundOn(false);
  Sounds::play(Sounds::tap);
  Sounds::play(Sounds::cookSounds, 1);
  Sounds::playDelayed(Sounds::hint, 10);
  Sounds::playTick();
  rt->advance(1000);
  EXPECT_TRUE(played().empty());
  // Requests made while sound was off are dropped, not held back, so switching it on releases
  // nothing.
  soundOn(true);
  rt->advance(1000);
  EXPECT_TRUE(played().empty());  // nothing was left waiting
}

// A delayed sound asked for by a screen's object stays silent once that object is gone.
TEST_F(SoundsTest, ADelayedSoundEndsWithItsOwner) {
  auto kept = platform::display::newGroup();
  auto gone = platform::display::newGroup();
  Sounds::playDelayed(kept, Sounds::star, 100);
  Sounds::playDelayed(gone, Sounds::hint, 100);
  // The local reference still keeps the group alive, so it is the removal, not the destruction,
  // that silences its sound.
  gone->removeSelf();
  rt->advance(200);
  EXPECT_EQ(played(), (std::vector<std::string>{"star3.mp3"}));
}

TEST_F(SoundsTest, UnknownIdsAndIndicesAreSilent) {
  for (auto id : {"popupOpen", "popupClose", "minimize1", "keyTap", "car", "truck", ""}) {
    EXPECT_FALSE(Sounds::files(id));
    Sounds::play(id);
    Sounds::playDelayed(id, 10);
  }
  // The list has ten entries, so 0 and 11 lie just outside at either end; neither is wrapped or
  // clamped to a valid one.
  Sounds::play(Sounds::keySounds, 0);
  Sounds::play(Sounds::keySounds, 11);
  rt->advance(100);
  EXPECT_TRUE(played().empty());
}

TEST_F(SoundsTest, ListsPickAtRandomAmongAllTheirFiles) {
  std::set<std::string> seen;
  // With four equally likely files, the chance that a given one is missing after 200 picks is 0.75
  // to the power of 200, about 1 in 10^25, so the test does not fail by bad luck.
  for (int i = 0; i < 200; ++i) Sounds::play(Sounds::fSounds);
  for (auto& f : played()) seen.insert(f);
  EXPECT_EQ(seen, (std::set<std::string>{"f1.mp3", "f3.mp3", "f4.mp3", "f5.mp3"}));
}

TEST_F(SoundsTest, TicksGoRoundAndStayWhileSilent) {
  // The turn carries over between tests: find where it stands from the first three ticks.
  for (int i = 0; i < 3; ++i) Sounds::playTick();
  auto first = played();
  soundOn(false);
  Sounds::playTick();  // silent, and the turn does not move
  soundOn(true);
  for (int i = 0; i < 6; ++i) Sounds::playTick();
  auto all = played();
  // 3 + 6 ticks: the silent one between them left no entry.
  ASSERT_EQ(all.size(), 9u);
  // Three turns over two files: the first file sounds twice in a row, then the second.
  const std::vector<std::string> cycle = {"tick_wheel_a1.mp3", "tick_wheel_a1.mp3", "tick_wheel_a2.mp3"};
  int phase = -1;
  // The three rotations of the cycle all differ, so three ticks fix the phase: a1, a2, a1 can only
  // be phase 1. Had the silent tick moved the turn, the entries from the fourth on would be one
  // step off.
  for (int p = 0; p < 3; ++p)
    if (first[0] == cycle[p] && first[1] == cycle[(p + 1) % 3] && first[2] == cycle[(p + 2) % 3]) phase = p;
  ASSERT_GE(phase, 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(all[i], cycle[(phase + i) % 3]) << i;
}

TEST_F(SoundsTest, OneFileUnderTwoIdsLoadsOnce) {
  auto& player = platform::audio::Sounds::get();
  if (!player.hasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
  int before = player.loads();
  Sounds::play(Sounds::pirate);
  Sounds::play(Sounds::laugh);
  Sounds::play(Sounds::pirate);
  // At most one, not exactly one: the player is shared, and the file may have been loaded before
  // this test began.
  EXPECT_LE(player.loads() - before, 1);
}

}  // namespace
