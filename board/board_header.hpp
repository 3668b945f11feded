#pragma once
// The board's header: the map button at the left, the level title in the middle, the coin
// counter at the right and, for dated puzzles with star countdowns, the stars bar under the
// title. It can slide up out of view to give the picture more room and slides back on demand.
#include <functional>
#include <optional>
#include <vector>

#include "board/level_title.hpp"
#include "platform/display/display.hpp"
#include "puzzle/model/puzzle.hpp"

// The small stars won in a dated level, kept centred as a row.
class StarsBar : public platform::Group {
 public:
  static platform::Ref<StarsBar> create(const platform::Ref<platform::Group>& parent, double x, double y);

  std::vector<platform::Ref<platform::DisplayObject>> stars;  // in the order added, first on the left
  bool hidden = false;

  // After delay the bar fades out while its stars shrink; hidden is set at once.
  void hide(platform::Ms delay);
  void show();
  // One more star at the row's end (the row stays centred); done runs when its rays are gone.
  void addStar(std::function<void()> done = {});
  // count stars one after another; after the last, hides after hideDelay when one is given.
  void showStars(int count, std::optional<platform::Ms> hideDelay = std::nullopt);
};

class BoardHeader : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;
    const Puzzle* puzzle = nullptr;
    double height = 77;
    std::function<void()> onMapButton;   // leaves the level
    std::function<void()> onCoinCounter; // the ways of getting coins
  };
  static platform::Ref<BoardHeader> create(const Options& options);

  bool hidden = false;
  platform::Ref<platform::Shape> headerBg;
  platform::Ref<platform::Group> mapButton;
  platform::Ref<platform::Group> coinsGroup;
  platform::Ref<platform::Image> coinIcon;
  platform::Ref<platform::Text> hintCountText;
  platform::Ref<StarsBar> starsBar;  // only for puzzles with star countdowns
  levelTitle::Line title;
  double HeaderAvailWidth = 0;

  // Slides up out of view after delay (ms); nothing when the record keeps its header.
  void hide(platform::Ms delay = 0);
  void show();
  void toggle();
  // The balance shown by the counter; a wider number keeps the title clear of it.
  void setCoins(int coins);
  // Keeps the title line between the map button and the coin counter as it now stands.
  void keepTitleClear();

 private:
  double height_ = 77;
  double shownY_ = 0;
  bool keepsHeader_ = false;
  bool movable_ = true;  // notched phones move only headers with a subtitle, and word searches
  double notchOffset_ = 0;
  double titleLeft_ = 0;  // the map button's right edge
};
