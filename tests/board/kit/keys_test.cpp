// The letter keys and the keyboard that spells with them, tapped as a player taps: the key
// order over the grid, hidden keys, a full holder, fixed letters, letters going back to their
// keys and the word reported when the places are full; and a shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/kit/keys.hpp"
#include "board_fixture.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/input/input.hpp"

namespace {

using platform::Ref;

class KeysTest : public BoardDrawnTest {
 protected:
  Ref<Keys> makeKeys(const std::vector<std::string>& letters, int rows, int cols) {
    return Keys::create(layer, 400, 1100, 560, 220, rows, cols, letters);
  }
  Ref<LetterSlots> makeSlots(int places) {
    LetterSlots::Options o;
    o.parent = layer;
    o.places = places;
    o.width = o.height = 90;
    auto s = LetterSlots::create(o);
    s->x = 400;
    s->y = 700;
    return s;
  }
  void tap(const Ref<platform::DisplayObject>& o) {
    const auto p = o->localToContent(0, 0);
    rt_->input().tapAt(p.x, p.y);
    rt_->advance(16);
  }
  void tapKey(Keys& keys, const grid::Cell& c) { tap(keys.getKey(c)); }
  static std::vector<std::string> played() {
    std::vector<std::string> out;
    for (const auto& r : platform::audio::Sounds::get().recorded()) out.push_back(r.file);
    return out;
  }
};

TEST_F(KeysTest, LettersFillTheRowsFromTheTopLeftAndFindKeySkipsEmptyAndHiddenCells) {
  // Seven letters on 2 x 4: row 1 full, three keys in row 2, the last cell empty.
  const std::vector<std::string> letters = {"ب", "ت", "ث", "ج", "ح", "ب", "د"};
  auto keys = makeKeys(letters, 2, 4);
  for (int i = 0; i < 7; ++i) {
    const grid::Cell c{i / 4 + 1, i % 4 + 1};
    ASSERT_TRUE(keys->getKey(c)) << i;
    EXPECT_EQ(keys->getKey(c)->getLetter(), letters[std::size_t(i)]);
    EXPECT_EQ(keys->getKey(c)->name, "key:" + letters[std::size_t(i)]);
  }
  EXPECT_FALSE(keys->getKey({2, 4}));
  EXPECT_FALSE(keys->findKey("ر", false));
  // Left of one another on the row, the rows one above the other; the key gets the cell's size.
  EXPECT_LT(keys->getKey({1, 1})->x, keys->getKey({1, 2})->x);
  EXPECT_LT(keys->getKey({1, 1})->y, keys->getKey({2, 1})->y);
  EXPECT_NEAR(keys->getKey({1, 1})->width(), keys->grid->getCellWidth(), 1e-9);

  auto first = keys->findKey("ب", true);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->second, (grid::Cell{1, 1}));

  // A hidden key ignores clicks at once, and the search for visible keys passes over it
  // while it is still fading as well as once it has gone.
  std::vector<grid::Cell> clicks;
  keys->setClickListener([&](int r, int c) { clicks.push_back({r, c}); });
  keys->hideKey({1, 1});
  EXPECT_EQ(keys->findKey("ب", true)->second, (grid::Cell{2, 2}));
  EXPECT_EQ(keys->findKey("ب", false)->second, (grid::Cell{1, 1}));
  rt_->advance(250);
  EXPECT_DOUBLE_EQ(keys->getKey({1, 1})->alpha, 0);
  tapKey(*keys, {1, 1});
  tapKey(*keys, {1, 2});
  EXPECT_EQ(clicks, (std::vector<grid::Cell>{{1, 2}}));

  // Shown again: at once, or over 200 ms (and not visible to the search before the end).
  keys->showKey({1, 1}, true);
  rt_->advance(100);
  EXPECT_GT(keys->getKey({1, 1})->alpha, 0.2);
  EXPECT_EQ(keys->findKey("ب", true)->second, (grid::Cell{2, 2}));
  rt_->advance(150);
  EXPECT_EQ(keys->findKey("ب", true)->second, (grid::Cell{1, 1}));
  keys->hideKey({2, 3});
  keys->showKey({2, 3}, false);
  EXPECT_DOUBLE_EQ(keys->getKey({2, 3})->alpha, 1);
  rt_->advance(300);
  EXPECT_DOUBLE_EQ(keys->getKey({2, 3})->alpha, 1);
}

TEST_F(KeysTest, TheKeyboardSpellsIntoThePlacesAndGivesLettersBack) {
  auto keys = makeKeys({"ق", "ل", "م", "ب", "ر"}, 2, 3);
  auto slots = makeSlots(3);
  std::vector<std::string> answers;
  Keyboard kb(keys, slots.get(), [&](const std::string& a) { answers.push_back(a); });

  platform::audio::Sounds::get().clearRecord();
  tapKey(*keys, {1, 1});  // ق
  tapKey(*keys, {1, 2});  // ل
  EXPECT_EQ(slots->getTile(1).getLetter(), "ق");
  EXPECT_EQ(slots->getTile(2).getLetter(), "ل");
  EXPECT_TRUE(slots->getTile(3).isEmpty());
  EXPECT_FALSE(keys->getKey({1, 1})->reactsToClicks);
  EXPECT_EQ(kb.getHiddenLetters(), std::vector<int>{3});
  // The tap sound of each place, in the keys' order.
  EXPECT_EQ(played(), (std::vector<std::string>{"xx_tap1.mp3", "xx_tap3.mp3"}));
  // Place 1 stands right of place 2, as the word reads.
  EXPECT_GT(slots->getTile(1).tile->x, slots->getTile(2).tile->x);

  // A letter tapped in the holder goes back to its key; the next key fills that place.
  tap(slots->getTile(1).tile);
  EXPECT_TRUE(slots->getTile(1).isEmpty());
  EXPECT_TRUE(keys->getKey({1, 1})->reactsToClicks);
  rt_->advance(250);
  EXPECT_DOUBLE_EQ(keys->getKey({1, 1})->alpha, 1);
  tapKey(*keys, {1, 3});  // م into place 1
  tapKey(*keys, {2, 1});  // ب into place 3: full
  EXPECT_EQ(answers, std::vector<std::string>{"ملب"});

  // A full holder leaves a clicked key where it is.
  tapKey(*keys, {2, 2});
  rt_->advance(250);
  EXPECT_TRUE(keys->getKey({2, 2})->reactsToClicks);
  EXPECT_DOUBLE_EQ(keys->getKey({2, 2})->alpha, 1);
  EXPECT_EQ(answers.size(), 1u);

  // Clearing gives every letter back at once, without a sound.
  platform::audio::Sounds::get().clearRecord();
  kb.clearWord();
  EXPECT_EQ(kb.getHiddenLetters(), (std::vector<int>{1, 2, 3}));
  for (const auto& c : keys->keyCells()) {
    EXPECT_TRUE(keys->getKey(c)->reactsToClicks);
    EXPECT_DOUBLE_EQ(keys->getKey(c)->alpha, 1);
  }
  EXPECT_TRUE(played().empty());
}

TEST_F(KeysTest, FixedLettersStayWhenTappedAndWhenTheWordIsCleared) {
  auto keys = makeKeys({"ن", "ه", "ر", "ن", "ب"}, 2, 3);
  auto slots = makeSlots(3);
  Keyboard kb(keys, slots.get());
  // Two entries of one letter take two different keys.
  kb.lettersToHolder({{"ن", 3}, {"ن", 1}}, true);
  EXPECT_EQ(kb.keysOrigin.at(3), (grid::Cell{1, 1}));
  EXPECT_EQ(kb.keysOrigin.at(1), (grid::Cell{2, 1}));
  EXPECT_TRUE(slots->getTile(1).fixed);
  tapKey(*keys, {1, 3});  // ر into place 2, the holder's last free place
  EXPECT_EQ(slots->word(), "نرن");
  tap(slots->getTile(3).tile);
  kb.clearWord();
  EXPECT_EQ(slots->getTile(3).getLetter(), "ن");
  EXPECT_EQ(slots->getTile(1).getLetter(), "ن");
  EXPECT_TRUE(slots->getTile(2).isEmpty());
  EXPECT_FALSE(keys->getKey({1, 1})->reactsToClicks);
  EXPECT_TRUE(keys->getKey({1, 3})->reactsToClicks);

  // The wrong answer shakes the letters typed, not the fixed ones; removeKeys and hideAllKeys.
  tapKey(*keys, {1, 2});
  kb.wrongAnimate();
  EXPECT_TRUE(slots->getTile(2).tile->markRect);
  EXPECT_FALSE(slots->getTile(1).tile->markRect);
  rt_->advance(LetterSlots::wrongTime + 20);
  EXPECT_FALSE(slots->getTile(2).tile->markRect);
  kb.removeKeys({"ب"});
  EXPECT_FALSE(keys->getKey({2, 2})->reactsToClicks);
  kb.hideAllKeys();
  rt_->advance(250);
  for (const auto& c : keys->keyCells()) EXPECT_DOUBLE_EQ(keys->getKey(c)->alpha, 0);
}

TEST_F(KeysTest, Shot) {
  auto keys = makeKeys({"أ", "ر", "ن", "ب", "د", "ك", "ه", "و", "ز"}, 2, 5);
  auto slots = makeSlots(4);
  Keyboard kb(keys, slots.get());
  tapKey(*keys, {1, 1});
  tapKey(*keys, {1, 2});
  kb.animateIn();
  rt_->advance(900);
  shoot("keys");
}

}  // namespace
