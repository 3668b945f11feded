/*
 * Draws one band of the world map from the data its setters leave in the part, so they must run
 * before renderInGroup. A drawing is built back to front: sea, island picture and extras, flag,
 * lower scenery, level buttons, heads, upper scenery. The nth spot belongs to level startingIndex
 * + n - 1, a rule that buttons, heads and taps share. Hooks from other modules sit in function
 * statics and serve all bands at once. The heads group is remembered weakly, so showHeads can
 * rebuild the heads of a drawing that still stands.
 */
#include "map/map_part.hpp"

#include <algorithm>
#include <map>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "map/dynamic_island.hpp"
#include "map/flag.hpp"
#include "map/level_button.hpp"
#include "map/map_nature.hpp"
#include "map/map_sprites.hpp"
#include "map/sea_part.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/record_fields.hpp"

std::shared_ptr<map_part> map_part::create(int partIndex, std::string island, double partW, double height,
                                           int startingIndex, PartListener partListener) {
  auto p = std::make_shared<map_part>();
  p->init(partIndex, std::move(island), partW, height, startingIndex, std::move(partListener));
  return p;
}

void map_part::init(int index, std::string key, double width, double height, int first, PartListener listener) {
  partIndex = index;
  island = std::move(key);
  partW = width;
  // Mode Main multiplies by W / 800 again: with W 1000 a height of 500 is kept as 400, and the
  // backdrop is drawn 500 high. The stage must exist before a part is made.
  partH = height * 800 / platform::Runtime::current().stage().content().width;
  startingIndex = first;
  partListener = std::move(listener);
}

void map_part::setLevels(std::vector<map_spots::LevelSpot> spots, std::optional<map_spots::LevelSpot> prevSpot) {
  levelsLocations = std::move(spots);
  prevLevelLoc = prevSpot;
}

map_part::BelowSpots map_part::spotsBelow(const map_part& below) const {
  // Stored spots are multiplied by W / 800 when drawn, so the lift is divided by it: with W 1000
  // and partH 400 it is 320, which is drawn as 400, one row height.
  const double lift = partH * 800 / platform::Runtime::current().stage().content().width;
  BelowSpots out;
  if (!below.levelsLocations.empty()) {
    out.level = below.levelsLocations.back();
    out.level->y += lift;
  }
  if (!below.headLocations.empty()) {
    out.head = below.headLocations.back();
    out.head->y += lift;
  }
  return out;
}

void map_part::setHeadLocations(std::vector<map_spots::HeadSpot> spots, std::optional<map_spots::HeadSpot> prevSpot) {
  headLocations = std::move(spots);
  prevHeadLoc = prevSpot;
}

void map_part::setFlag(std::optional<map_spots::FlagSpot> flagSpot) { flag = std::move(flagSpot); }

void map_part::setHeadListener(HeadListener listener) { headListener = std::move(listener); }

void map_part::setDynamic(std::shared_ptr<DynamicIsland> layout) {
  dynamic = true;
  dynamicIsland = std::move(layout);
}

// --- Drawing ---------------------------------------------------------------------------

namespace {

using platform::Ref;
using Mode = PartDrawing::Mode;
namespace prop = platform::prop;

// A static inside a function is built on first use, so a module may install its hook during its
// own static initialisation, whatever the order. An empty function means no hook, and callers test
// for that.
map_part::LevelHeadsMaker& levelHeadsMaker() {
  static map_part::LevelHeadsMaker maker;
  return maker;
}

std::function<bool()>& leaderboardHasData() {
  static std::function<bool()> fn;
  return fn;
}

double contentWidth() { return platform::Runtime::current().stage().content().width; }

// The fences of a band on the way to the current level 557: each shakes and bursts in turn.
void animateFences(PartDrawing& d, int c) {
  // Below level 557 the fences stand untouched, at 557 and 558 they burst, and from 559 on they
  // are fully transparent but stay in d.fences.
  if (c < 557 || d.fences.empty()) return;
  if (c >= 559) {
    for (auto& f : d.fences) f->alpha = 0;
    return;
  }
  for (std::size_t i = 1; i <= d.fences.size(); ++i) {
    const auto& f = d.fences[i - 1];
    comm::utils::oscillate(f, 9, 10, 2000, static_cast<platform::Ms>(1000 + 500 * i));
    // Each burst starts as the one before it ends: fence 1 runs from 2500 to 3000 ms, fence 2 from
    // 3000. The targets multiply the fence's own scale, so 0.5 becomes 0.8 wide and 0.6 high.
    platform::tweenTo(f, {prop::xScale(f->xScale * 1.6), prop::yScale(f->yScale * 1.2), prop::alpha(0)}, 500)
        .delay(static_cast<platform::Ms>(2000 + 500 * i));
  }
}

std::map<std::string, map_part::IslandExtra>& islandExtras() {
  static std::map<std::string, map_part::IslandExtra> extras;
  return extras;
}

// What an island's picture carries besides the picture: its waterfalls here, the rest
// (emitters, the special islands) from the modules that make them.
void drawIslandExtras(map_part& part, const Ref<PartDrawing>& d, Mode mode, double h) {
  const double W = contentWidth();
  const double bx = d->bg ? d->bg->x : W / 2, by = d->bg ? d->bg->y : h / 2;
  // Offsets along x follow the width the picture is drawn at: at partW 433.5 s is 0.5 and the 22
  // to the left become 11. Offsets along y are not scaled.
  const double s = part.partW / 867;
  if (part.island == "waterfall") {
    const Ref<platform::Group> into = mode == Mode::Main ? d->natureGroup() : Ref<platform::Group>(d);
    if (auto fall = map_sprites::waterfallFrames(into, bx - 22 * s, by - 96)) fall->xScale = s;
    d->rocks = platform::display::newImage(into, "res/map2/waterfall_rocks.png", platform::files::Dir::Resource,
                                           part.partW * 510 / 867, h * 295 / 927);
    if (d->rocks) {
      d->rocks->x = bx;
      d->rocks->y = by - 80;
    }
  } else if (part.island == "usa") {
    if (auto fall = map_sprites::smallWaterfall(d, bx + 48 * s, by - 98)) {
      fall->xScale = 1.15 * s;
      fall->yScale = 1.1;
    }
  }
  auto it = islandExtras().find(part.island);
  if (it != islandExtras().end() && it->second) it->second(part, d, mode);
}

}  // namespace

void map_part::setIslandExtra(const std::string& island, IslandExtra extra) { islandExtras()[island] = std::move(extra); }

const Ref<platform::Group>& PartDrawing::natureGroup() {
  // A removed group is replaced, not reused. shared_from_this needs the drawing to be owned by a
  // shared_ptr, as renderInGroup makes it.
  if (!natGroup || natGroup->isRemoved()) {
    natGroup = platform::display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
    natGroup->name = "natGroup";
  }
  return natGroup;
}

void PartDrawing::addDestroy(std::function<void()> fn) {
  destroy_.push_back(std::move(fn));
  if (destroyWired_) return;
  destroyWired_ = true;
  addFinalizeListener([this] {
    // The list is moved out before it is walked, so an end that calls addDestroy cannot invalidate
    // the loop; what it adds is not run by this loop.
    auto ends = std::move(destroy_);
    for (auto& end : ends)
      if (end) end();
  });
}

int map_part::drawingLevel() const {
  return static_cast<int>(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0)) + 1;
}

Ref<LevelButton> map_part::makeLevelButton(int n, int c, bool award) {
  return LevelButton::newLevelButton(n, c, award, awardToken, dynamic);
}

bool map_part::headsHaveData() const { return leaderboardHasData() && leaderboardHasData()(); }

void map_part::makeLevelHeads(const Ref<platform::Group>& heads, const LevelHeads& where) {
  if (const auto& maker = levelHeadsMaker()) maker(*this, heads, where);
}

// Dynamic levels count on from the end of the catalogue: with 500 puzzles and dynamicLevels 20, a
// dynamic band shows buttons up to 520, any other band up to 500.
int map_part::lastPlayableLevel() const {
  int last = static_cast<int>(puzzles::count());
  if (dynamic)
    last += static_cast<int>(
        puzzleRecord::wholeNumber(app_configuration::get(app_configuration::dynamicLevels)).value_or(0));
  return last;
}

// A postcard raises the flag whatever the level; a row does so only past its award level. With
// awardFor 20 the flag stays down up to c 20 and rises from 22 on; at 21 it rises unless
// awardCardNumKey holds a nonzero number.
map_part::FlagState map_part::flagState(Mode mode, int c) const {
  if (mode == Mode::Main) return {};
  if (mode == Mode::Postcard) return {true, 1500, 500};
  if (awardFor && c == *awardFor + 1) {
    const auto waiting = puzzleRecord::wholeNumber(app_settings::get(app_settings::awardCardNumKey)).value_or(0);
    if (waiting != 0) return {};
    return {true, 700, 500};
  }
  if (awardFor && *awardFor + 1 < c) return {true, 700, 500};
  return {};
}

Ref<PartDrawing> map_part::renderInGroup(const Ref<platform::Group>& group, bool wavesOnly, Mode mode) {
  const double W = contentWidth();
  const double k = W / 800;
  auto d = std::make_shared<PartDrawing>();
  platform::display::place(d, group);
  d->name = "part:" + std::to_string(partIndex);
  d->mode = mode;
  d->partIndex = partIndex;
  // The part's height is in content units already; a postcard draws the band as a row does,
  // so its buttons stand on the picture where they stand on the map.
  const double h = mode == Mode::Main ? partH * k : partH;
  d->bandHeight = h;

  if (mode != Mode::Main) {
    SeaPart::Options sea;
    sea.parent = d;
    sea.width = W;
    sea.height = h;
    sea.alpha = 0.75;
    d->waves = SeaPart::create(sea);
    d->waves->x = W / 2;
    d->waves->y = h / 2;
  }
  if (wavesOnly) return d;

  const int c = drawingLevel();
  const bool isIsland = island != "sea" && island != "dynamic";
  if (isIsland) {
    const std::string picture = imagePath.empty() ? "res/map2/" + island + ".png" : imagePath;
    d->bg = platform::display::newImage(d, picture, platform::files::Dir::Resource, partW, h);
    // A downloaded island keeps its picture in the documents folder.
    if (!d->bg && !imagePath.empty() && platform::files::isBareName(imagePath))
      d->bg = platform::display::newImage(d, imagePath, platform::files::Dir::Documents, partW, h);
    if (d->bg) {
      d->bg->x = W / 2;
      d->bg->y = h / 2;
      d->bg->setEffect("filter.wobble").params["amplitude"] = 1;
    } else {
      platform::console::print("map_part: no island picture for " + island);
    }
  }
  if (dynamic && dynamicIsland) {
    // The layout's scenery replaces the part's own list at each drawing, and has to do so before
    // the two scenery passes read nature.
    nature = dynamicIsland->getNature();
    dynamicIsland->draw(d);
  }
  d->levels.clear();
  drawIslandExtras(*this, d, mode, h);

  if (flag) {
    d->island = island;
    Flag::Options fo;
    fo.parent = d;
    fo.country = island;
    fo.stick = flag->stick;
    fo.rotation = flag->rotation;
    fo.flagRes = flagRes;
    d->flag = Flag::create(fo);
    if (d->flag) {
      d->flag->x = flag->x * k;
      d->flag->y = flag->y * k;
      const FlagState fs = flagState(mode, c);
      d->flag->isVisible = false;
      if (fs.rises) d->flag->rise(fs.delay, fs.time);
    }
  }

  if (!nature.empty()) map_nature::drawNatureBelow(*this, d, mode);
  // The backdrop has no buttons or heads, so both scenery passes run back to back and the drawing
  // counts as complete here.
  if (mode == Mode::Main) {
    if (!nature.empty()) map_nature::drawNatureAbove(*this, d, mode, false);
    d->complete = true;
    return d;
  }

  const int last = lastPlayableLevel();
  Ref<LevelButton> previous;
  for (std::size_t i = 1; i <= levelsLocations.size(); ++i) {
    const int n = startingIndex + static_cast<int>(i) - 1;
    // With last 520 and startingIndex 515, spots 1 to 6 get buttons and the seventh ends the
    // drawing: heads, upper scenery and fence animation are skipped, and complete stays false.
    if (n > last) return d;  // past the last playable level: nothing more of this drawing
    if (n == c) d->holdsCurrentLevel = true;
    const bool award = awardFor && n == *awardFor;
    auto button = makeLevelButton(n, c, award);
    if (award && !awardToken.empty()) d->awardLevel = button;
    const auto& spot = levelsLocations[i - 1];
    button->x = spot.x * k;
    button->y = spot.y * k;
    if (island == "sea" || spot.bobs) button->shake(static_cast<platform::Ms>(button->y * 5));
    if (button->specialSolved) d->specLevel = button;
    d->insert(button);
    // Puts the button of the level before over the current one, which was inserted after it.
    // previous is null when the current level is the band's first.
    if (n == c && previous) previous->toFront();
    d->levels.push_back(button);
    previous = button;
    LevelButton* b = button.get();
    button->touchArea->addTapListener([self = weak_from_this(), n, b](const platform::TapEvent&) {
      Sounds::play(Sounds::tap);
      auto part = self.lock();  // a drawing may outlive a band made for it alone
      if (part && part->partListener)
        part->partListener(*part, n, std::static_pointer_cast<platform::Group>(b->shared_from_this()));
      return true;
    });
  }

  // Heads come after the loop so that they lie over the buttons and under the upper scenery, which
  // itself needs holdsCurrentLevel as the loop has left it.
  showHeads(d, c);
  if (!nature.empty()) map_nature::drawNatureAbove(*this, d, mode, d->holdsCurrentLevel);
  animateFences(*d, c);
  d->complete = true;
  return d;
}

// --- Heads -----------------------------------------------------------------------------

void map_part::setLevelHeadsMaker(LevelHeadsMaker maker) { levelHeadsMaker() = std::move(maker); }

void map_part::setLeaderboardHasData(std::function<bool()> hasData) { leaderboardHasData() = std::move(hasData); }

// The left margin is applied last and wins. For three heads, width 640 and the defaults, x 100
// gives 60, 180, 300; x 600 would end at 780, so the row moves 140 left to 340, 460, 580. Six
// heads need 720, so they start at 60 and run past the right edge.
std::vector<double> map_part::spreadPositions(int n, double x, double partWidth, double step, double margin) {
  std::vector<double> xs;
  if (n <= 0) return xs;
  double x0 = std::max(x - (n - 1) / 2.0 * step, margin);
  const double end = x0 + (n - 1) * step + margin;
  if (end > partWidth) x0 = std::max(x0 - (end - partWidth), margin);
  for (int i = 0; i < n; ++i) xs.push_back(x0 + i * step);
  return xs;
}

std::vector<int> map_part::headLevels(int c, bool all) const {
  std::vector<int> out;
  const bool every = all || headsHaveData();
  for (std::size_t i = 1; i <= headLocations.size(); ++i) {
    const int level = startingIndex + static_cast<int>(i) - 1;
    if (every || level == c) out.push_back(level);
  }
  return out;
}

void map_part::showHeads(const Ref<PartDrawing>& drawing, int c, bool all) {
  auto heads = headsGroup_.lock();
  // A group that still stands is reused, so rebuilt heads keep their place in the drawing's order,
  // below the upper scenery.
  if (!heads || heads->isRemoved()) {
    heads = platform::display::newGroup(drawing);
    heads->name = "heads";
    headsGroup_ = heads;
  } else {
    // Children are numbered from 1 and close up when one is removed, so the walk runs from the
    // last down. userData is tested first because value throws on Json that is not an object.
    for (int i = heads->numChildren(); i >= 1; --i) {
      auto head = heads->child(i);
      const bool mine = head->userData.is_object() && head->userData.value("isMe", false);
      if (all || !mine) heads->remove(i);
    }
  }
  const double k = contentWidth() / 800;
  const auto at = [k](double x, double y) { return platform::Point{x * k, y * k}; };
  for (int level : headLevels(c, all)) {
    // i counts spots from 1: level 43 in a band starting at 41 is spot 3, at index 2, with its
    // predecessor at index 1.
    const std::size_t i = static_cast<std::size_t>(level - startingIndex + 1);
    LevelHeads where;
    where.level = level;
    where.partWidth = partW;
    where.headSpot = at(headLocations[i - 1].x, headLocations[i - 1].y);
    // There may be more head spots than level spots; levelSpot then keeps its default.
    if (i - 1 < levelsLocations.size()) where.levelSpot = at(levelsLocations[i - 1].x, levelsLocations[i - 1].y);
    if (i >= 2) {
      where.prevHeadSpot = at(headLocations[i - 2].x, headLocations[i - 2].y);
      if (i - 2 < levelsLocations.size()) where.prevLevelSpot = at(levelsLocations[i - 2].x, levelsLocations[i - 2].y);
    } else {
      // The first level's predecessor stands in the band below, so its spots come from the
      // setters, already in this band's frame.
      if (prevHeadLoc) where.prevHeadSpot = at(prevHeadLoc->x, prevHeadLoc->y);
      if (prevLevelLoc) where.prevLevelSpot = at(prevLevelLoc->x, prevLevelLoc->y);
    }
    makeLevelHeads(heads, where);
  }
}

namespace {
void resetHooks() {
  levelHeadsMaker() = nullptr;
  leaderboardHasData() = nullptr;
  islandExtras().clear();
}
}  // namespace
PV_TEST_RESET(resetHooks)
