/*
 * Builds two islands whose look depends on the highest solved level, read afresh whenever it is
 * needed. Both create() functions follow one sequence: setUp places the object and stores its
 * level range, the layer that is to withdraw goes into darkIsland, and maskLayer stretches a strip
 * over it. settle comes last, because it reads the mask, the layer height and the fogged objects;
 * it turns the current level into a y and passes that to the mask and the objects.
 */
#include "map/special_islands.hpp"

#include "foundation/stores/app_settings.hpp"
#include "map/game_map.hpp"
#include "map/map_sprites.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/record_fields.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
constexpr double kMaskWidth = 4, kMaskHeight = 368;  // the fog-line strip, stretched over the layer

double contentWidth() { return platform::Runtime::current().stage().content().width; }

// A setting that yields no whole number counts as 0, which makes level 1 the current one.
int solvedLevel() {
  return static_cast<int>(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0));
}

}  // namespace

// With kLast at 1562, 1561 solved gives false and 1562 gives true. That agrees with
// getCurrPosition, where 1562 + 1 is past lastLevel.
bool warIslandPassed() { return solvedLevel() > WarIsland::kLast - 1; }

// --- FoggedItem ----------------------------------------------------------------------------------

Ref<FoggedItem> FoggedItem::create(const Options& o) {
  auto f = std::make_shared<FoggedItem>();
  platform::display::place(f, o.parent);
  f->name = "fog:" + o.item;
  f->item = o.item;
  f->folder_ = o.resFolder;
  f->fogged = o.fogged;
  f->x = o.x;
  f->y = o.y;
  const std::string file = f->folder_ + o.item + (o.fogged ? "_fog.png" : "_dark.png");
  f->img = platform::display::newImage(f, file, kRes);
  if (!f->img) platform::console::print("special islands: no picture " + file);
  return f;
}

// Lays the new picture over the old one at alpha 0 and fades the two in opposite directions. img
// moves to the new picture at once, not when the fade ends, so a following call fades out the
// right one. Without a new picture the old one stays as it is.
void FoggedItem::crossTo(const std::string& state, Ms delay) {
  auto next = platform::display::newImage(std::static_pointer_cast<platform::Group>(shared_from_this()),
                                          folder_ + item + "_" + state + ".png", kRes);
  if (!next) {
    platform::console::print("special islands: no picture " + folder_ + item + "_" + state + ".png");
    return;
  }
  next->alpha = 0;
  platform::tweenTo(next, {prop::alpha(1)}, 1000).delay(delay);
  if (img) platform::tweenTo(img, {prop::alpha(0)}, 1000).delay(delay);
  img = next;
}

// The comparison is strict: with the line at 150 an object at y 200 loses its fog, with the line
// at 200 it keeps it.
void FoggedItem::fogLine(double line, Ms delay) {
  if (line < y) unfog(delay);
}

// The flag lets the fog line pass repeatedly: without it, another dark picture would be stacked up
// per call.
void FoggedItem::unfog(Ms delay) {
  if (!fogged) return;
  crossTo("dark", delay);
  fogged = false;
}

void FoggedItem::makeGreen(Ms delay) { crossTo("green", delay); }

// --- Both islands --------------------------------------------------------------------------------

void SpecialIsland::setUp(const Options& o, int first, int last) {
  // shared_from_this needs an owning shared_ptr, so create() must have made the object with
  // make_shared before this runs.
  platform::display::place(shared_from_this(), o.parent);
  partIndex = o.partIndex;
  firstLevel = first;
  lastLevel = last;
}

// Stretches the 4 x 368 strip over the layer: for 800 x 736 the factors are 200 and 2.
// layerHeight_ is kept because updateFogLine measures its mask offset from it.
void SpecialIsland::maskLayer(const std::string& file, double w, double h) {
  if (!darkIsland) return;
  layerHeight_ = h;
  if (!darkIsland->setMask(file, kRes)) return;
  darkIsland->mask->scaleX = w / kMaskWidth;
  darkIsland->mask->scaleY = layerHeight_ / kMaskHeight;
  darkIsland->mask->y = layerHeight_ / kMaskHeight;  // the whole layer shows
}

double SpecialIsland::getCurrPosition() const {
  // On the mystery island, 1185 solved means level 1186 and gives -1; 1186 solved means its first
  // level, 1187; 1200 solved means 1201, which is past the last level and gives 0.
  const int c = solvedLevel() + 1;
  if (c > lastLevel) return 0;
  if (c < firstLevel) return -1;
  auto spot = game_map::getLevelPosInPart(partIndex, c);
  return spot ? spot->y * contentWidth() / 800 : 0;
}

void SpecialIsland::updateFogLine(double line) {
  // The offset counts from the layer's centre. With a height of 1000 and the line at 300 it is
  // -(1000 - 300) + 50 = -650, which lifts the strip's lower edge from 1000 to 350, 50 below the
  // line.
  if (darkIsland && darkIsland->mask)
    platform::tweenTo(darkIsland, {prop::maskY(-(layerHeight_ - line) + 50)}, kFogTime).delay(fogDelay);
  // The objects wait a fixed 1800 ms, whatever fogDelay the island has set for its mask.
  for (auto& item : fogItems) item->fogLine(line, kItemsDelay);
}

void SpecialIsland::makeHappy() {
  for (auto& item : fogItems) item->makeGreen(800);
}

// Must run after the mask and the fogged objects exist, since it works on both. An island below
// its first level keeps the state in which maskLayer left it.
void SpecialIsland::settle() {
  const double p = getCurrPosition();
  if (p < 0) return;  // below the island: all dark, every object fogged
  updateFogLine(p);
  if (p == 0) makeHappy();
}

// --- Mystery island ------------------------------------------------------------------------------

const std::vector<MysteryIsland::Spot>& MysteryIsland::objects() {
  // create() scales x by the content width / 800 but takes y as it stands: at a width of 1000 the
  // house goes to 527.5, 200.
  static const std::vector<Spot> spots = {
      {"house", 422, 200}, {"well", 180, 180}, {"hole", 200, 535},
      {"tree", 285, 93},   {"tree", 544, 130}, {"tree", 609, 216}, {"tree", 638, 333}, {"tree", 512, 338},
      {"tree", 288, 335},  {"tree", 75, 296},  {"tree", 118, 380}, {"tree", 419, 495}, {"tree", 610, 494},
      {"tree", 107, 561},  {"tree", 119, 639}, {"tree", 668, 591}, {"tree", 585, 642}, {"tree", 344, 693},
      {"tree", 538, 751},  {"gate", 410, 357}, {"crystals", 350, 600}};
  return spots;
}

Ref<MysteryIsland> MysteryIsland::create(const Options& o) {
  auto m = std::make_shared<MysteryIsland>();
  m->setUp(o, kFirst, kLast);
  m->name = "mysteryIsland";
  m->fogDelay = 1400;
  const auto& isl = o.island;
  const double w = isl ? isl->width() : contentWidth(), h = isl ? isl->height() : 0;
  const double ix = isl ? isl->x : contentWidth() / 2, iy = isl ? isl->y : h / 2;
  // The same test as in getCurrPosition, so a passed island also gets position 0 from settle and
  // its objects turn green.
  const bool passed = solvedLevel() + 1 > kLast;
  if (passed) {
    // The green island covers the picture, whose fog line then withdraws beneath it.
    if (auto green = platform::display::newImage(m, "res/map2/fog/island_green.png", kRes, w, h)) {
      green->x = ix;
      green->y = iy;
    }
    m->darkIsland = isl;
  } else {
    auto dark = platform::display::newImage(m, "res/map2/fog/mystery.png", kRes, w, h);
    if (dark) {
      dark->x = ix;
      dark->y = iy;
      dark->name = "darkIsland";
    }
    // A separate dark picture is masked here, so the band's own island picture appears beneath as
    // the fog withdraws.
    m->darkIsland = dark;
  }
  m->maskLayer("res/map2/fog/mask3.png", w, h);
  const double k = contentWidth() / 800;
  for (const Spot& s : objects()) {
    FoggedItem::Options fo;
    fo.parent = m;
    fo.item = s.item;
    fo.x = s.x * k;
    fo.y = s.y;
    fo.fogged = true;
    if (auto item = FoggedItem::create(fo)) m->fogItems.push_back(item);
  }
  m->settle();
  return m;
}

// --- War island ----------------------------------------------------------------------------------

Ref<WarIsland> WarIsland::create(const Options& o) {
  auto war = std::make_shared<WarIsland>();
  war->setUp(o, kFirst, kLast);
  war->name = "warIsland";
  war->fogDelay = 500;
  const auto& isl = o.island;
  const double W = contentWidth();
  const double w = isl ? isl->width() : W, h = isl ? isl->height() : 0;
  war->offsetX = isl ? isl->x : W / 2;
  war->offsetY = isl ? isl->y : h / 2;
  // Made before the dark group so that it lies under it. Both groups sit at the island's centre,
  // hence the subtraction of the offsets for things placed in them.
  war->peaceIsland = platform::display::newGroup(war);
  war->peaceIsland->name = "peaceIsland";
  war->peaceIsland->x = war->offsetX;
  war->peaceIsland->y = war->offsetY;
  auto dark = platform::display::newGroup(war);
  dark->name = "darkIsland";
  dark->x = war->offsetX;
  dark->y = war->offsetY;
  if (!platform::display::newImage(dark, "res/map2/war_dark.png", kRes, w, h))
    platform::console::print("special islands: no picture res/map2/war_dark.png");
  // The fire belongs to the dark group, so the mask takes it away together with the layer. At a
  // content width of 800 and an offsetX of 400 its x is 196 - 400 = -204.
  if (auto fire = tree_fire::showSprite(dark, kFireX * W / 800 - war->offsetX, kFireY - war->offsetY)) {
    fire->alpha = 0.5;
    fire->xScale = W / 800;
  }
  war->darkIsland = dark;
  war->maskLayer("res/map2/mask3.png", w, h);
  war->settle();
  return war;
}

// --- The burning tree ----------------------------------------------------------------------------

Ref<platform::Sprite> tree_fire::showSprite(const Ref<platform::Group>& parent, double x, double y) {
  // Gives null without a sheet or a sprite, and the caller then draws the island without fire.
  // Four frames in 500 ms make 125 ms a frame.
  auto sheet = map_sprites::sheet("tree_fire");
  if (!sheet) return nullptr;
  platform::SpriteSequence all;
  all.name = "allWay";
  all.start = 1;
  all.count = 4;
  all.time = 500;
  auto s = platform::display::newSprite(parent, sheet, {all});
  if (!s) return nullptr;
  s->name = "treeFire";
  s->x = x;
  s->y = y;
  s->setSequence("allWay");
  s->play();
  return s;
}
