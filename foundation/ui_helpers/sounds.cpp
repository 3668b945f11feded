/*
 * Turns an effect id into a file name through a fixed table and hands that name to the platform
 * audio player. Both play forms look the id up with files() and ask isOn() before anything sounds.
 * The delayed forms make the same two checks when called, then go through play(id) when due, so a
 * list's random pick is made at that later moment. Wheel ticks bypass the table: they have their
 * own list and one position shared by every caller.
 */
#include "foundation/ui_helpers/sounds.hpp"

#include <map>

#include "foundation/stores/app_settings.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/random.hpp"

namespace Sounds {

namespace {

using Files = std::vector<std::string>;

// Built on the first call and kept, so it does not depend on the order in which other globals are
// set up. The transparent std::less<> lets find() take a string_view without building a string.
const std::map<std::string, Files, std::less<>>& table() {
  static const std::map<std::string, Files, std::less<>> t = {
      {std::string(tap), {"tap6.mp3"}},
      {std::string(dialogAppear), {"popup7_3.mp3"}},
      {std::string(correctWord), {"word_completed.mp3"}},
      {std::string(wrongWord), {"wrong.mp3"}},
      {std::string(almostCorrect), {"almost.mp3"}},
      {std::string(alreadyFound), {"noti1.mp3"}},
      {std::string(blockUp), {"partCorrect5.mp3"}},
      {std::string(crossAddLetter), {"new_tap.mp3"}},
      {std::string(crossRemoveLetter), {"tap9.mp3"}},
      {std::string(crossSelectLine), {"pick_1_3.mp3"}},
      {std::string(hint), {"item.mp3"}},
      {std::string(hintAreaShow), {"for_hint.mp3"}},
      {std::string(levelStart), {"levelStart.mp3"}},
      {std::string(levelFinished), {"Level Complete.mp3"}},
      {std::string(star), {"star3.mp3"}},
      {std::string(starFail), {"fail.mp3"}},
      {std::string(coinShow), {"coin4.mp3"}},
      {std::string(coinTile), {"sfx_races-collect5.mp3"}},
      {std::string(coinCollect), {"correct_coin.mp3"}},
      {std::string(tada), {"tada.mp3"}},
      {std::string(showCard), {"Win Fanfare.mp3"}},
      {std::string(spinAward), {"Positive Game Sound 4.mp3"}},
      {std::string(spinBadAward), {"Failure 4.mp3"}},
      {std::string(pickAward), {"pickItem.mp3"}},
      {std::string(panelMove), {"whoosh.mp3"}},
      {std::string(pageFlip), {"page1.mp3"}},
      {std::string(pageFlip1), {"page3.mp3"}},
      {std::string(flash), {"flash.mp3"}},
      {std::string(stone), {"rock.mp3"}},
      {std::string(mthlReveal), {"rock10.mp3"}},
      {std::string(hit), {"h9.mp3"}},
      {std::string(ship), {"ship1.mp3"}},
      {std::string(sailBoat), {"boat.mp3"}},
      {std::string(pirate), {"p_laugh.mp3"}},
      {std::string(laugh), {"p_laugh.mp3"}},
      {std::string(seagull), {"seagull.mp3"}},
      {std::string(scream), {"scream.mp3"}},
      {std::string(volcano), {"volcano1.mp3"}},
      {std::string(explosion), {"explosion.mp3"}},
      {std::string(thug), {"thug2.mp3"}},
      {std::string(panic), {"panic.mp3"}},
      {std::string(ramadanIntro), {"ramadan_intro.mp3"}},
      {std::string(ramadanStarInFill), {"starR.mp3"}},
      {std::string(ramadanStarFly), {"Star Gained.mp3"}},
      {std::string(ramadanCannon), {"cannon.mp3"}},
      {std::string(ramadanStarAppear), {"Star-1.mp3", "Star-2.mp3", "Star-3.mp3"}},
      {std::string(fSounds), {"f1.mp3", "f3.mp3", "f4.mp3", "f5.mp3"}},
      {std::string(keySounds),
       {"xx_tap1.mp3", "xx_tap3.mp3", "xx_tap5.mp3", "xx_tap7.mp3", "xx_tap9.mp3", "xx_tap2.mp3", "xx_tap4.mp3",
        "xx_tap6.mp3", "xx_tap8.mp3", "xx_tap9.mp3"}},
      {std::string(cookSounds),
       {"a1.mp3", "a3.mp3", "a5.mp3", "a7.mp3", "a9.mp3", "a2.mp3", "a4.mp3", "a6.mp3", "a8.mp3", "a9.mp3"}},
  };
  return t;
}

const Files kTicks = {"tick_wheel_a1.mp3", "tick_wheel_a1.mp3", "tick_wheel_a2.mp3"};
// Index of the tick to play next; it stays within kTicks because playTick() wraps it.
std::size_t nextTick = 0;
PV_TEST_RESET([] { nextTick = 0; })

}  // namespace

// The pointer leads into the static table, which is not changed after it is built, so callers may
// keep it.
const std::vector<std::string>* files(std::string_view id) {
  auto it = table().find(id);
  return it == table().end() ? nullptr : &it->second;
}

bool isOn() {
  // Only a stored false silences; the setting's default is on.
  auto v = app_settings::get(app_settings::soundOn);
  // The type is tested first because get<bool>() throws on a value of another type.
  return !(v.is_boolean() && !v.get<bool>());
}

void play(std::string_view id) {
  auto* list = files(id);
  if (!list || list->empty() || !isOn()) return;
  // A single file needs no random draw. A name listed twice takes two slots: xx_tap9.mp3 fills two
  // of the ten in keySounds.
  const std::string& file =
      list->size() == 1 ? list->front() : (*list)[platform::random().below(list->size())];
  platform::audio::play(file);
}

void play(std::string_view id, int index) {
  auto* list = files(id);
  // Testing index < 1 first keeps a negative number from becoming a huge size_t. For
  // ramadanStarAppear, 1 to 3 play and 0 or 4 do nothing.
  if (!list || index < 1 || std::size_t(index) > list->size() || !isOn()) return;
  platform::audio::play((*list)[std::size_t(index) - 1]);
}

void playDelayed(std::string_view id, platform::Ms delay) {
  if (!files(id) || !isOn()) return;
  // The view may point at text that is gone when the timer fires, so the callback keeps its own
  // copy.
  std::string key(id);
  platform::Runtime::current().after(delay, [key] { play(key); });
}

void playDelayed(const platform::Owner& owner, std::string_view id, platform::Ms delay) {
  if (!files(id) || !isOn()) return;
  std::string key(id);
  platform::Runtime::current().after(owner, delay, [key] { play(key); });
}

void playTick() {
  if (!isOn()) return;
  platform::audio::play(kTicks[nextTick]);
  // Moves only after a tick was played: 0, 1, 2, then 0 again.
  nextTick = (nextTick + 1) % kTicks.size();
}

}  // namespace Sounds
