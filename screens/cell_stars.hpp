#pragma once
// Star countdowns on grid cells, the part every screen with a cell grid shares (scattered
// words, syllables, crossword, letter mix).
//
// A dated puzzle may carry countdowns: {cell index: seconds}. While one runs, a star badge on
// its cell shows a star and the time left ("%02d:%02d"); solving a word over the cell before
// it runs out wins the star, else the star is missed. The state is kept under the puzzle's id
// in the store "daily_stat" as {cell index: remaining ticks}, -1 for a star won and no entry
// for a star missed; it is written after every star won or missed and whenever the screen
// stops, and the next opening goes on from it, with the screen's grace seconds added again.
//
// Each screen gives its particulars in the options: the grace seconds, how a badge sits on
// its tile, and the hide delays of the header's stars bar.
//
// The word search keys its countdowns by word instead (`wordForm`): its countdowns are a list
// [word index, seconds, badge y offset] and so is its record, in word order, [word index, -1]
// for a star won and [word index, ticks left, the badge's offset] for one running.
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/clock.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/display/display.hpp"
#include "puzzle/model/puzzle.hpp"

class countDown;
class scene_board;

// The badge: the field, the star at its right end and the time left.
class StarBadge : public platform::Group {
 public:
  static constexpr const char* fieldFile = "res/daily/timer_field.png";
  static constexpr const char* starFile = "res/daily/star_small.png";

  static platform::Ref<StarBadge> create(const platform::Ref<platform::Group>& parent);

  // The text for n ticks left; in the last 4 seconds a beat, in the last 3 the tick sound.
  void showTicks(int ticks);
  // The miss: "00:00", the fail sound, the star greys and shrinks, the badge fades and goes.
  void missed();
  // The win: fades out over 500 ms and goes.
  void won();

  double fieldWidth() const { return field ? field->width() : 0; }
  double fieldHeight() const { return field ? field->height() : 0; }

  platform::Ref<platform::Image> field;
  platform::Ref<platform::Image> star;
  platform::Ref<platform::Text> text;
};

class CellStars {
 public:
  using Ms = platform::Ms;

  struct Options {
    std::shared_ptr<Puzzle> puzzle;
    scene_board* board = nullptr;  // AddStar and showStars; none in bare tests
    int graceSeconds = 1;
    std::optional<Ms> addStarHideDelay;    // none: the stars bar stays shown
    std::optional<Ms> showStarsHideDelay;  // none: the stars bar stays shown
    // The group a badge of this cell goes into, after the screen has placed it there
    // (`place` is given the new badge); nullptr when the cell takes no countdown (no tile,
    // or a stone).
    std::function<platform::Ref<platform::Group>(int index)> tileOf;
    std::function<void(int index, const platform::Ref<StarBadge>& badge)> place;
    // Keys are 1-based word indexes and the record is the word list form.
    bool wordForm = false;
  };

  explicit CellStars(Options options);
  ~CellStars();
  CellStars(const CellStars&) = delete;
  CellStars& operator=(const CellStars&) = delete;

  // Whether the puzzle has countdowns now (finishing clears them).
  bool active() const;
  // Reads the stored record, or the puzzle's own countdowns when none is stored, and puts a
  // badge on every cell with a time left. Only when the puzzle has countdowns.
  void load();

  // The cell's badge while its countdown runs.
  platform::Ref<StarBadge> badge(int index) const;
  bool granted(int index) const;
  // The badge's y offset its entry gave (word form) and the entry's place in the loaded list
  // (from 0), for `place`.
  std::optional<double> badgeOffset(int index) const;
  int placeInList(int index) const;
  // Wins the star of a running countdown on the cell: AddStar from the star, the countdown
  // ends, starsCount goes up, the record is saved and the badge fades. False when none runs.
  // keepBarShown: the stars bar does not hide after this flight (the answer finished the level).
  bool win(int index, std::optional<int>& starsCount, bool keepBarShown = false);

  // The record of now, {cell index: ticks left | -1}, with text keys (or the word list form).
  platform::Json record() const;
  void save();
  // Saves, then ends every countdown without deciding it.
  void stop();
  // Saves (the app may be ended while suspended), then holds every countdown in the middle
  // of its tick; resume goes on with the rest of it.
  void pause();
  void resume();
  // The number of stars won so far; shows them on the board's stars bar when there are any.
  int showStars();

  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  struct Entry {
    platform::Ref<StarBadge> badge;
    std::shared_ptr<countDown> clock;
    bool granted = false;
    std::optional<int> stoppedAt;  // ticks left when stop ended the countdown undecided
    std::optional<double> badgeOffset;
    int place = 0;
  };
  void start(int index, Entry& e, double seconds);
  void miss(int index);

  Options o_;
  std::map<int, Entry> cells_;
  platform::Lifetime lifetime_;
};
