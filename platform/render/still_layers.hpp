#pragma once
// The still parts of cached groups that hold something moving. Such a group (a map row: its
// sea and island wobble, its flag waves, a button bobs) cannot be kept as one picture, but
// most of what it draws holds still: each run of still children between two moving ones, in
// drawing order, is kept as one picture at device resolution and painted where the run
// stands, and the moving children are drawn live between the runs.
//
// A child counts as moving when its drawing moves with time (a wobble, the vertex effect, a
// kind that gives no drawing version), when it is a playing sprite or blends other than
// normally (a blend cannot be laid into a picture of its own first), or when it changed
// twice within kSettleFrames plans, until it has held still that long. A moving child whose
// drawing holds and only its place changes (a level button bobbing) glides: it is laid from a
// picture of its own on the nearest whole pixel, as a cached group is. One whose drawing holds
// while it turns or changes its scale (an award token rocking) turns: it is drawn upright
// into a picture of its own, which is painted through its turn and its scale against the
// picture's (within a tenth either way; past that the picture is made anew). A run's picture is
// made anew when one of its children changes (or moves inside the group), and dropped when
// its group has not shown on the screen for kUnusedFrames drawn frames (a row scrolled off)
// or is removed; all the pictures together stay under kMaxBytes, those of the group that
// showed least recently going first.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/render/dirty_regions.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

class StillLayerCache {
 public:
  static constexpr int kSettleFrames = 30;
  static constexpr std::uint64_t kUnusedFrames = 30;
  static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

  // A child's place in this frame's plan: a run's index (0 on), or one of these.
  static constexpr int kLive = -1;     // drawn live
  static constexpr int kThrough = -2;  // a plain group whose children are sorted themselves
  static constexpr int kGlide = -3;    // moving as it is: laid from a picture of its own
  static constexpr int kTurn = -4;     // turning as it is: its upright picture painted turned

  struct Child {
    std::uint64_t key = 0;
    std::uint64_t changedAt = 0;  // the plan of its last change
    int changes = 0;              // changes in a row, each within kSettleFrames of the last
    // Its drawing (leaving out its place) and its scale, turn and opacity in the group, at the
    // last plan, and the same leaving out its scale and turn: when only its place changes, it
    // glides; when its scale or turn changes and nothing else of it, it turns.
    std::uint64_t look = 0, form = 0, shape = 0;
    bool glides = false, turns = false;
    // The plan its drawing last changed at (0: never since it came): a child whose drawing
    // changed within kSettleFrames neither glides nor turns, as its picture would not hold.
    std::uint64_t lookChangedAt = 0;
  };
  struct Run {
    std::uint64_t key = 0;
    // Its children and their matrices in the group's own space.
    std::vector<std::pair<const DisplayObject*, Affine>> children;
    bool direct = false;  // drawn as its children this time (no picture)
  };
  struct Picture {
    std::uint64_t key = 0;
    double tx = 0, ty = 0;  // the group's device translation when it was made
    int x = 0, y = 0;       // its corner then, in device pixels
    cairo_surface_t* surface = nullptr;
    // Where it holds anything, in its own pixels (tiles of kTile, side by side in a row of
    // tiles made one): a run spread over a row is painted there alone.
    std::vector<PixelBox> inked;
    // A turning child's picture: the device matrix it was drawn with (xx, yx, xy, yy, x0, y0),
    // and the group's plan then.
    double made[6] = {1, 0, 0, 1, 0, 0};
    std::uint64_t plan = 0;
  };
  static constexpr int kTile = 32;
  // The boxes of the picture's tiles that hold a pixel that is not transparent.
  static std::vector<PixelBox> inkedTiles(cairo_surface_t* surface);
  struct Group {
    std::weak_ptr<const DisplayObject> owner;
    std::uint64_t plans = 0;       // plans made so far
    std::uint64_t plannedAt = 0;   // the renderer's frame of the last plan
    std::uint64_t shownAt = 0;     // the frame it last showed on the screen
    double linear[4] = {0, 0, 0, 0};  // the group's device scale and turn at the last plan
    bool turned = false;           // ... which differs from the plan before
    double x = 0, y = 0;           // its device translation at the last plan
    bool settling = false;         // at rest since the last plan, where its pictures were not made
    std::unordered_map<const DisplayObject*, Child> children;
    std::unordered_map<const DisplayObject*, int> roles;  // this frame's
    std::vector<Run> runs;
    std::vector<Picture> pictures;
    std::unordered_map<const DisplayObject*, Picture> gliding;  // of its gliding and turning children
  };

  // Whether a picture made at the device translation tx, ty lies on the same place inside a
  // pixel as one made at x, y.
  static bool sameFraction(const Picture& p, double x, double y);

  StillLayerCache() = default;
  ~StillLayerCache();
  StillLayerCache(const StillLayerCache&) = delete;
  StillLayerCache& operator=(const StillLayerCache&) = delete;

  // The record of `obj`, made when it has none (or had one of a freed object at its address).
  Group& of(const DisplayObject& obj);
  Group* find(const DisplayObject& obj);
  // Keeps `surface` (takes its reference) as the picture of run `key` of the group.
  void keep(Group& g, const Picture& picture);
  // Keeps the picture of a gliding or turning child, replacing the one it had.
  void keepGliding(Group& g, const DisplayObject* child, const Picture& picture);
  // Lets go of the group's pictures whose keys its runs no longer have.
  void dropStale(Group& g);
  // Lets go of removed groups and of the pictures of groups that painted none for a while.
  void sweep(std::uint64_t frame);
  std::size_t pictures() const;
  std::size_t bytes() const { return bytes_; }

 private:
  void release(const Picture& p);
  void dropAll(Group& g);
  void dropOldestUntil(std::size_t bytes, const Group* keepGroup);
  std::unordered_map<const DisplayObject*, Group> map_;
  std::size_t bytes_ = 0;
};

}  // namespace platform::render
