#pragma once
// Letter keys on a cell grid, and a keyboard that spells with them into a row of places.
//
//  - Keys: one key per letter, filling the grid's rows from the top-left cell, row by row. The
//    owner makes the keys (a function it passes); the grid reports a click on a key by its
//    cell, and the owner hides, shows and finds keys.
//  - Keyboard: joins a Keys grid to a holder with numbered places (LetterSlots, or anything
//    offering SlotHolder). A clicked key's letter moves into the next free place and the key
//    hides; a letter tapped in the holder goes back to its key. A full holder reports its
//    word.
//
// Cells are {row, col} from 1, as the cell grid counts them; places count from 1.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/kit/grid.hpp"
#include "board/kit/tiles.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

// What a key of a Keys grid is: a group that knows its letter and whether it reacts to clicks.
class KeyBase : public platform::Group {
 public:
  virtual std::string getLetter() const = 0;
  bool reactsToClicks = true;
};

// The plain key: a white tile with the letter in dark blue, named "key:<letter>".
class LetterKey : public KeyBase {
 public:
  static platform::Ref<LetterKey> create(const std::string& letter, double width, double height, double fsize);
  std::string getLetter() const override { return letter; }
  double width() const override { return tile ? tile->width() : 0; }
  double height() const override { return tile ? tile->height() : 0; }
  void setWidth(double w) override;
  void setHeight(double h) override;

  std::string letter;
  platform::Ref<letterTile> tile;
};

// What the owner's function gets for each key of a Keys grid.
struct KeySpec {
  std::string letter;
  double fsize = 40;
  double width = 0, height = 0;  // the cell box
};

// How the keys of a Keys grid are fitted into their area. The defaults are the plain
// keyboard's; a keyboard with keys of its own art passes its own.
struct KeyLayout {
  double cellAspectRatio = 1;
  double gap = 5;  // between the keys' cores
  double innerPad = 11;
  bool resizeKeys = true;  // the layout gives every key the cell box's size
};

class Keys : public platform::Group {
 public:
  static constexpr platform::Ms fadeTime = 200;

  using KeySpec = ::KeySpec;
  using MakeKey = std::function<platform::Ref<KeyBase>(const KeySpec&)>;
  using Layout = KeyLayout;

  // A grid of rows x cols fitted to the area (centre, width, height) of `parent`'s space, one
  // key per letter. Without makeKey the keys are LetterKeys.
  static platform::Ref<Keys> create(const platform::Ref<platform::Group>& parent, double centerX, double centerY,
                                    double width, double height, int rows, int cols,
                                    const std::vector<std::string>& letters, MakeKey makeKey = {},
                                    Layout layout = Layout{});

  int rows = 0, cols = 0;
  platform::Ref<grid::Grid> grid;
  std::function<void(int row, int col)> clickListener;

  // fn(row, col) for a click on a key that reacts to clicks.
  void setClickListener(std::function<void(int row, int col)> fn) { clickListener = std::move(fn); }
  platform::Ref<KeyBase> getKey(const grid::Cell& cell) const;
  // The key stops reacting to clicks and fades out over 200 ms.
  void hideKey(const grid::Cell& cell);
  // The key reacts again and comes back to full opacity, over 200 ms when animated.
  void showKey(const grid::Cell& cell, bool animated);
  // The first key with that letter, rows from the top and each row from the left. With
  // visibleOnly, keys not fully opaque and hidden keys (still fading out) are passed over.
  std::optional<std::pair<platform::Ref<KeyBase>, grid::Cell>> findKey(const std::string& letter,
                                                                       bool visibleOnly) const;
  // Every cell that holds a key, in key order.
  std::vector<grid::Cell> keyCells() const;

 private:
  void fade(const grid::Cell& cell, double to, platform::Ms time);
  std::map<int, platform::TweenHandle> fades_;
};

// What a keyboard is told by its holder.
class SlotListener {
 public:
  virtual ~SlotListener() = default;
  virtual void onHolderTileClicked(int place) = 0;
  virtual void onFullAnswer(const std::string& answer) = 0;
};

// One place of a holder: the letter tile in it, if any.
struct Slot {
  platform::Ref<letterTile> tile;
  bool fixed = false;
  std::string getLetter() const { return tile ? tile->getText() : std::string(); }
  bool isEmpty() const { return !tile; }
};

// The holder a keyboard needs.
class SlotHolder {
 public:
  virtual ~SlotHolder() = default;
  virtual void setListener(SlotListener* listener) = 0;
  // The first free place, or 0 when every place holds a letter.
  virtual int nextPlace() const = 0;
  // Puts the tile into the place (replacing what was there); a holder that becomes full
  // tells its listener the word.
  virtual void setLetter(int place, const platform::Ref<letterTile>& tile, bool fixed) = 0;
  virtual const Slot& getTile(int place) const = 0;
  virtual void removeLetterAtIndex(int place) = 0;
  virtual int len() const = 0;
  virtual std::vector<int> getEmptyPlaces() const = 0;
  // The letter of the place shakes on red, or hops on green.
  virtual void wrongAnimate(int place) = 0;
  virtual void correctAnimate(int place) = 0;
};

// A row of numbered places, place 1 on the right as the word reads. Each place is an empty
// frame; a letter in it sits on the frame and a tap on the letter is reported by place.
class LetterSlots : public platform::Group, public SlotHolder {
 public:
  static constexpr platform::Ms wrongTime = 450;

  struct Options {
    platform::Ref<platform::Group> parent;
    int places = 0;
    double width = 0, height = 0;  // one place
    double gap = 8;
  };
  static platform::Ref<LetterSlots> create(const Options& options);

  void setListener(SlotListener* l) override { listener_ = l; }
  int nextPlace() const override;
  void setLetter(int place, const platform::Ref<letterTile>& tile, bool fixed) override;
  const Slot& getTile(int place) const override;
  void removeLetterAtIndex(int place) override;
  int len() const override { return int(slots_.size()); }
  std::vector<int> getEmptyPlaces() const override;
  void wrongAnimate(int place) override;
  void correctAnimate(int place) override;

  // The word of the places from the first, empty places left out.
  std::string word() const;
  // Where the place's letter stands, in the holder's space.
  platform::Point placePoint(int place) const;
  std::vector<platform::Ref<FillTile>> frames;

 private:
  std::vector<Slot> slots_;
  Slot none_;
  double pitch_ = 0;
  SlotListener* listener_ = nullptr;
};

class Keyboard : public SlotListener {
 public:
  static constexpr platform::Ms fadeInTime = 200;
  static constexpr platform::Ms slideInTime = 800;

  // Becomes the holder's listener and the key grid's click listener. Keys and holder must
  // outlive the keyboard's use; a removed key grid ends the clicks.
  Keyboard(const platform::Ref<Keys>& keys, SlotHolder* wordHolder,
           std::function<void(const std::string&)> onFullAnswer = {});
  ~Keyboard() override;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  struct Placed {
    std::string letter;
    int index = 0;  // holder place
  };

  void keyClicked(int row, int col);
  void keyToHolder(const grid::Cell& cell, int place, bool fixed);
  void lettersToHolder(const std::vector<Placed>& letters, bool fixed);
  void holderToKeys(int place, bool withSound, bool animated);
  void onHolderTileClicked(int place) override;
  void onFullAnswer(const std::string& answer) override;
  void animateIn();
  void removeKeys(const std::vector<std::string>& letters);
  void hideAllKeys();
  void clearWord();
  std::vector<int> getHiddenLetters() const;
  void wrongAnimate();
  void correctAnimate();

  platform::Ref<Keys> keys;
  SlotHolder* wordHolder = nullptr;
  std::function<void(const std::string&)> onFullAnswerFn;
  std::map<int, grid::Cell> keysOrigin;  // holder place -> the cell of the key its letter came from
};
