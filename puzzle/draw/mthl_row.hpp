#pragma once
// The symbol row of a proverb level: one sprite per frame of the level's picture-sheet
// descriptor, placed by the descriptor's posInfo or by the row's own layout, revealed symbol
// by symbol by the descriptor's reveal script (its "showUp" names one of revealScripts) or by
// the default entrance, locked until the reveal is over, and replayed on a tap.
//
// Descriptor members the row reads besides the frames:
//   posInfo   one entry per frame, [x, y, scale?] or {"x", "y", "scale"?, "keepFront"?,
//             "toBack"?}: x in the 800-unit design width (times the row scale), y in content
//             units (not scaled), scale relative to the row scale (default 1); keepFront true
//             keeps this sprite in front of those placed after it until an entry with
//             keepFront false; toBack sends it behind those placed before it. Entries past the
//             frames are ignored.
//   packed    in the own layout every sprite takes exactly one slot, however wide
//   showUp    the name of a reveal script (built-in descriptors only)
//   symbols   built-in descriptors may draw frame i from a picture of the game's picture pool
//             ("x/pictures/<symbols[i]>.png") instead of cutting it from the sheet picture;
//             the frame then gives the drawn size
// A frame whose picture is missing is drawn as a plain grey box of the frame's size.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"
#include "platform/services/files.hpp"
#include "puzzle/draw/reveal_scripts.hpp"

namespace mthlRow {

using platform::Json;
using platform::Ms;
using platform::Ref;

// The board's picture area and header, as the row is placed in them.
double pictureAreaHeight();  // 425 on tall screens, 385 on the others (proverb levels)
double headerHeight();       // 77, 70 on tall Android screens

// The y of the row's origin for a picture area centred at areaCenterY: half a header height
// below the centre for rows with posInfo; 0.75 header heights plus half the top inset below
// it for rows without.
double originY(double areaCenterY, bool hasPosInfo);

struct Options {
  Ref<platform::Group> parent{};               // the picture-area group (nullptr: the stage)
  std::shared_ptr<const Json> descriptor{};    // nullptr: the whole picture is one symbol
  std::string picture{};                       // the sheet picture (or the whole picture)
  platform::files::Dir dir = platform::files::Dir::Resource;
  bool builtIn = true;                         // false for downloaded descriptors: no script
  double scaleBy = 1;                          // the record's scaleBy
  std::string img{};                           // the record's img ("join_em2" keeps bossHead)
  bool explainedLevel = false;                 // the level that explains proverbs
  double originX = -1;                         // -1: the horizontal centre of the content area
  double areaCenterY = 0;                      // centre of the picture area
};

class Row : public std::enable_shared_from_this<Row> {
 public:
  // Builds, places and starts revealing the row (base delay 1000 ms). Never fails: a missing
  // picture or descriptor gives placeholder symbols and a console line.
  static std::shared_ptr<Row> create(Options options);

  // The row group: the board's imgGroup.image and mthlGroup. It keeps the row alive.
  Ref<platform::Group> group() const { return group_.lock(); }
  const std::vector<std::weak_ptr<platform::DisplayObject>>& sprites() const { return sprites_; }
  Ref<platform::DisplayObject> sprite(int index) const;  // 1-based; nullptr when gone
  int count() const { return int(sprites_.size()); }
  // The tenth sprite of the "join_em2" row, for its solved script; nullptr otherwise.
  Ref<platform::DisplayObject> bossHead() const { return bossHead_.lock(); }

  bool locked() const { return locked_; }
  bool hasScript() const { return script_ != nullptr; }
  double rowScale() const { return rowScale_; }
  double placedScale(int index) const;
  // The row unlocks with the onDone of the last sprite's script call, or at the end of the
  // default entrance (sprite i at B - 450 + 450 i; never on the explaining level).
  // What a tap does: on an unlocked row, locks it, stops what still runs on the sprites, shrinks
  // each (500 ms) and replays its entrance: the script with base 300 ms, else sprite i pops in
  // at 50 + 450 (i - 1) and falls in at 450 (i - 1). False when it did nothing.
  bool tap();

  // Bounces the sprites (the proverb explanation): for each pass r and the j-th sprite in
  // display order (j from 1), y by -15 and scale by +0.15 (320 ms, overshoot) at
  // delay + 2000 r + 200 j, and back 600 ms later.
  void shake(Ms delay, int times);

  // Base delays of the entrance.
  static constexpr Ms kOpenDelay = 1000;
  static constexpr Ms kReplayDelay = 300;

  // Its entrances' callbacks end with it.
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  Row() = default;
  void build(const Options& o);
  void reveal(Ms base);
  void revealSprite(const Ref<platform::DisplayObject>& s, Ms base, int i);
  void defaultEntrance(const Ref<platform::DisplayObject>& s, Ms base, int i);
  void replayEntrance(const Ref<platform::DisplayObject>& s, int i);
  void unlock() { locked_ = false; }
  void respace(const std::vector<Ref<platform::DisplayObject>>& made, double contentWidth);

  std::weak_ptr<platform::Group> group_;
  std::vector<std::weak_ptr<platform::DisplayObject>> sprites_;
  std::vector<double> placed_;
  std::weak_ptr<platform::DisplayObject> bossHead_;
  const revealScripts::RevealScript* script_ = nullptr;
  bool explained_ = false;
  bool locked_ = true;
  int run_ = 0;
  double rowScale_ = 1;
  bool respaced_ = false;
  platform::Lifetime lifetime_;
};

// The board's showMthImages: the row of a proverb level. Built-in levels name the descriptor
// module by folder + name ("/" -> "."), looked up only in the level-asset registry, with the
// picture folder + name + ".png" among the resources; a downloaded level passes its inline
// sheetInfo (data only, default entrance) and its picture in the documents directory.
struct LevelOptions {
  Ref<platform::Group> parent;
  std::string folder;               // the picture folder (Puzzle::imgRes)
  std::string name;                 // the record's img
  double scaleBy = 1;
  const Json* downloadedSheet = nullptr;  // the object's sheetInfo of a dated or online level
  bool explainedLevel = false;
  double originX = -1;
  double areaCenterY = 0;
};
std::shared_ptr<Row> showMthImages(const LevelOptions& options);

}  // namespace mthlRow
