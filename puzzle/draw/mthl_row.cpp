/*
 * Builds the row of symbol sprites for a level and runs its entrance, tap replay and shake.
 * showMthImages turns a level into Options; Row::create then builds the row and starts the reveal.
 * build() makes the sprites in frame order, places them by posInfo or in slots, and leaves each
 * one's resting scale in placed_, which the entrances return to. locked_ holds from creation until
 * the last sprite's entrance calls unlock(), and tap() sets it again for the replay. The row holds
 * its group and sprites weakly, while the group's tap listener holds the row.
 */
#include "puzzle/draw/mthl_row.hpp"

#include <algorithm>
#include <optional>

#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "puzzle/sheets/level_assets.hpp"

namespace mthlRow {

namespace {

using platform::DisplayObject;
using platform::TweenParams;

void log(const std::string& line) { platform::console::print("mthlRow: " + line); }

double number(const Json& v, double fallback) { return v.is_number() ? v.get<double>() : fallback; }

struct Entry {
  double x = 0, y = 0, scale = 1;
  // Three states: true keeps this sprite in front, false ends an earlier hold, absent leaves that
  // hold as it is.
  std::optional<bool> keepFront;
  bool toBack = false;
};

// The array form carries just x, y and scale; the flags need the object form. Without a numeric x
// and y there is no entry, while a bad scale merely falls back to 1.
std::optional<Entry> readEntry(const Json& e) {
  Entry out;
  if (e.is_array() && e.size() >= 2 && e[0].is_number() && e[1].is_number()) {
    out.x = e[0].get<double>();
    out.y = e[1].get<double>();
    if (e.size() >= 3) out.scale = number(e[2], 1);
    return out;
  }
  if (e.is_object() && e.contains("x") && e.contains("y") && e["x"].is_number() && e["y"].is_number()) {
    out.x = e["x"].get<double>();
    out.y = e["y"].get<double>();
    out.scale = number(e.value("scale", Json(1)), 1);
    if (auto k = e.find("keepFront"); k != e.end() && k->is_boolean()) out.keepFront = k->get<bool>();
    if (auto b = e.find("toBack"); b != e.end() && b->is_boolean()) out.toBack = b->get<bool>();
    return out;
  }
  return std::nullopt;
}

// A picture of the picture pool: a plain name of hex digits and dashes.
bool poolName(const Json& v) {
  // Neither a slash nor a dot passes, so the name stays a single file name when it is put between
  // "x/pictures/" and ".png". Upper-case hex digits are refused too.
  if (!v.is_string()) return false;
  const auto& s = v.get_ref<const std::string&>();
  if (s.empty() || s.size() > 40) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
  });
}

Ref<DisplayObject> placeholder(const Ref<platform::Group>& group, double w, double h) {
  auto r = platform::display::newRect(group, 0, 0, w, h);
  r->setFillColor(0.8, 0.8, 0.8);
  return r;
}

}  // namespace

double pictureAreaHeight() { return comm_device::isTall() ? 425 : 385; }
double headerHeight() { return comm_device::isTall() && comm_device::isAndroid() ? 70 : 77; }

// With a 77-unit header and the area centred at 200, a posInfo row sits at 238.5; a row without it
// sits at 257.75 plus half the top inset.
double originY(double areaCenterY, bool hasPosInfo) {
  if (hasPosInfo) return areaCenterY + headerHeight() / 2;
  return areaCenterY + 0.75 * headerHeight() + comm_device::safeAreaTop() / 2;
}

// build() calls shared_from_this(), which needs an owning shared_ptr, so building cannot happen in
// the constructor. The plain new is there because the constructor is private, out of reach of
// make_shared.
std::shared_ptr<Row> Row::create(Options options) {
  std::shared_ptr<Row> row(new Row());
  row->build(options);
  row->reveal(kOpenDelay);
  return row;
}

// The display tree may drop a sprite while the row lives on, so both an expired pointer and a
// removed object give nullptr; callers must test the result.
Ref<DisplayObject> Row::sprite(int index) const {
  if (index < 1 || index > count()) return nullptr;
  auto s = sprites_[index - 1].lock();
  return s && !s->isRemoved() ? s : nullptr;
}

double Row::placedScale(int index) const {
  return index >= 1 && index <= int(placed_.size()) ? placed_[index - 1] : rowScale_;
}

void Row::build(const Options& o) {
  auto group = platform::display::newGroup(o.parent);
  group->name = "mthlRow";
  group_ = group;
  explained_ = o.explainedLevel;
  const double contentWidth = comm_device::contentArea().width;
  // A content area narrower than the design width scales the row down, a wider one does not
  // enlarge it: 600 of 800 gives 0.75, then times scaleBy.
  rowScale_ = std::min(contentWidth / comm_device::designWidth, 1.0) * o.scaleBy;

  const Json empty = Json::object();
  const Json& d = o.descriptor ? *o.descriptor : empty;
  const Json frames = d.contains("frames") && d["frames"].is_array() ? d["frames"] : Json::array();

  // The sprites, in frame order, each in front of the ones before.
  std::vector<Ref<DisplayObject>> made;
  if (frames.empty()) {
    auto img = platform::display::newImage(group, o.picture, o.dir);
    if (!img) log("missing picture \"" + o.picture + "\"");
    made.push_back(img ? Ref<DisplayObject>(img) : placeholder(group, 160, 160));
  } else {
    // With a symbols list the sheet picture is not opened at all, so a frame without a valid pool
    // name becomes a grey box and is not cut from the sheet.
    const Json* symbols = o.builtIn && d.contains("symbols") && d["symbols"].is_array() ? &d["symbols"] : nullptr;
    std::shared_ptr<platform::ImageSheet> sheet;
    if (!symbols) {
      sheet = platform::ImageSheet::create(o.picture, o.dir, d);
      if (!sheet) log("missing picture \"" + o.picture + "\"");
    }
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const Json& f = frames[k];
      // Trimmed frames count with their full source size. The size found here serves pool pictures
      // and grey boxes; a sprite cut from the sheet is made without it.
      bool trimmed = f.contains("sourceWidth") && f.contains("sourceHeight");
      double w = number(f.value(trimmed ? "sourceWidth" : "width", Json()), 100);
      double h = number(f.value(trimmed ? "sourceHeight" : "height", Json()), 100);
      Ref<DisplayObject> s;
      if (symbols && k < symbols->size() && poolName((*symbols)[k])) {
        std::string file = "x/pictures/" + (*symbols)[k].get<std::string>() + ".png";
        s = platform::display::newImage(group, file, platform::files::Dir::Resource, w, h);
        if (!s) log("missing picture \"" + file + "\"");
      } else if (sheet) {
        // Sheet frames are numbered from 1, k from 0.
        s = platform::display::newImage(group, sheet, int(k) + 1);
      }
      made.push_back(s ? s : placeholder(group, w, h));
    }
  }
  const int n = int(made.size());
  for (int i = 1; i <= n; ++i) made[i - 1]->name = "symbol" + std::to_string(i);

  const bool hasPos = d.contains("posInfo") && d["posInfo"].is_array();
  // placed_ starts as the plain row scale; the posInfo scale and any shrinking are multiplied in
  // below.
  placed_.assign(n, rowScale_);
  if (hasPos) {
    const Json& pos = d["posInfo"];
    if (pos.size() < frames.size()) log("posInfo has fewer entries than frames");
    Ref<DisplayObject> kept;
    for (int i = 1; i <= n; ++i) {
      auto& s = made[i - 1];
      s->toFront();  // as if made now, in front of the sprites placed so far
      std::optional<Entry> e = std::size_t(i) <= pos.size() ? readEntry(pos[i - 1]) : std::nullopt;
      // A sprite with a missing or unreadable entry still gets a place: the row's origin, at the
      // plain row scale.
      if (!e) e = Entry{};
      s->x = e->x * rowScale_;
      s->y = e->y;
      placed_[i - 1] = rowScale_ * e->scale;
      // With keepFront true on entry 2 and false on entry 4, sprite 3 ends up behind sprite 2 but
      // sprite 4 in front of it. toBack is applied last, so it outweighs both steps before it.
      if (e->keepFront) kept = *e->keepFront ? s : nullptr;
      if (kept) kept->toFront();
      if (e->toBack) s->toBack();
    }
    // A row that runs past the screen's edges (the first symbol's left edge and the last
    // one's right edge, at their own sizes) shrinks towards the middle until it fits.
    const auto& first = made.front();
    const auto& last = made.back();
    // In an 800-wide area, a first left edge at -430 and a last right edge at 420 give 30 + 20 =
    // 50 over, so k = 800 / 850, about 0.94. Up to 4 units over are tolerated. Just the first and
    // last sprites are measured.
    const double over = std::max(0.0, -contentWidth / 2 - (first->x - first->width() / 2)) +
                        std::max(0.0, last->x + last->width() / 2 - contentWidth / 2);
    if (over > 4) {
      const double k = contentWidth / (contentWidth + over);
      for (auto& s : made) {
        s->xScale = s->yScale = k;
        s->x *= k;
        s->y *= k;
      }
    }
    group->x = o.originX >= 0 ? o.originX : contentWidth / 2;
  } else {
    // Slots from the symbols' own widths (+ 20), from right to left.
    const double slot = n <= 3 ? 200 : n == 4 ? 160 : 120;
    const bool packed = d.value("packed", false) == true;
    double a = 0;
    for (int i = 1; i <= n; ++i) {
      auto& s = made[i - 1];
      // A wide symbol adds its excess e on both sides. For widths 160, 260, 160 the slot is 200: x
      // becomes -200, -480, -760 and a ends at 760. The group then stands at centre + 380 + 100,
      // which puts the symbols at centre + 280, centre and centre - 280.
      double w = packed ? slot : std::max(s->width() + 20, slot);
      double e = w - slot;
      s->x = -(a + slot + e);
      s->y = 0;
      a += w + e;
    }
    const double centreX = o.originX >= 0 ? o.originX : contentWidth / 2;
    group->x = centreX + a / 2 + slot / 2;
    // respace() lays the sprites out around x = 0, so the group moves to the centre itself in
    // place of the offset used for slots.
    if (a > contentWidth) {
      respace(made, contentWidth);
      group->x = centreX;
      group->y = o.areaCenterY + 0.75 * headerHeight();
    }
  }
  // A respaced row keeps the y set above, which leaves out the top inset.
  if (!respaced_) group->y = originY(o.areaCenterY, hasPos);
  // Until here xScale carries just the shrink factor; reveal() will overwrite it with placed_, so
  // the factor must be folded in now. Row scale 0.75, posInfo scale 1.2 and shrink 0.94 give
  // 0.846.
  for (int i = 1; i <= n; ++i) placed_[i - 1] *= made[i - 1]->xScale;

  for (auto& s : made) sprites_.push_back(s);
  if (o.img == "join_em2" && n >= 10) bossHead_ = made[9];

  if (o.builtIn && d.contains("showUp")) {
    // A showUp that is not text, or names no known script, leaves script_ null, and a null script_
    // is what selects the default entrance.
    if (d["showUp"].is_string()) script_ = revealScripts::find(d["showUp"].get<std::string>());
    if (!script_) log("no reveal script " + d["showUp"].dump() + ", default entrance");
  }

  // This captured shared_ptr is what keeps the row alive as long as its group; group_ is weak so
  // that the two do not hold each other for ever. The listener returns true even when tap() did
  // nothing.
  group->addTapListener([self = shared_from_this()](const platform::TapEvent&) {
    self->tap();
    return true;
  });
}

// A row wider than the screen, spread again across it: the gap between symbols is the free
// width shared by the symbols (at most 50, at least 10, when the row then runs 5 past each
// edge), and symbols still too wide together shrink alike to fit. Their scale here is a
// factor of the row scale; x runs from the right edge leftwards.
void Row::respace(const std::vector<Ref<DisplayObject>>& made, double W) {
  respaced_ = true;
  const int n = int(made.size());
  double total = 0;
  for (const auto& s : made) total += s->width();
  // Sharing the free width among n symbols leaves half a gap at each edge. In the wide case, six
  // symbols of 40 in 600 would get gaps of 60; these are cut to 50 and the margins grow to 55.
  double gap = (W - total) / n, margin = gap / 2, k = 1;
  if (gap > 50) {
    gap = 50;
    margin = (W - (total + 50 * (n - 1))) / 2;
  } else if (gap < 10) {
    gap = 10;
    margin = -5;
    // The gaps count towards the width to shrink: five symbols of 180 in 800 make 900 + 40 = 940,
    // so k is about 0.85. The cursor then starts at 405 and ends near -401.
    total += 10 * (n - 1);
  }
  if (total >= W) k = W / total;
  double cursor = W / 2 - margin;
  for (const auto& s : made) {
    const double w = s->width();
    // The width is read before the scale is set, so the steps below apply k exactly once.
    s->xScale = s->yScale = k;
    s->x = cursor - w * k / 2;
    cursor -= w * k + gap;
  }
}

void Row::reveal(Ms base) {
  ++run_;
  for (int i = 1; i <= count(); ++i) {
    auto s = sprite(i);
    if (!s) continue;
    // The resting scale must be in place before the entrance starts, because the default entrance
    // gives just the starting values and runs to what the sprite has now.
    s->xScale = s->yScale = placed_[i - 1];
    revealSprite(s, base, i);
  }
}

void Row::revealSprite(const Ref<DisplayObject>& s, Ms base, int i) {
  s->userData["revealRun"] = run_;
  if (!script_) return defaultEntrance(s, base, i);
  const int n = count();
  // One flag per sprite and run, shared by all copies of the callback: a script that reports done
  // twice acts once. Each sprite gets a callback, but the last one's alone unlocks the row.
  auto called = std::make_shared<bool>(false);
  (*script_)(s, base, i, n, platform::Owner(*this).bind([this, called, i, n] {
    if (*called) return;
    *called = true;
    if (i == n) unlock();
  }));
}

// Sprite i pops at B - 450 + 450 i (550 + 450 i when the level opens); the last one falls in
// from 180 units above and unlocks the row, except on the level that explains proverbs.
void Row::defaultEntrance(const Ref<DisplayObject>& s, Ms base, int i) {
  auto& tweens = platform::Runtime::current().tweens();
  // With base 1000 the first three sprites start at 1000, 1450 and 1900 ms; a base under 450
  // cannot make the delay negative.
  Ms delay = std::max<Ms>(0, base - 450 + 450 * i);
  TweenParams pop;
  pop.delay = delay;
  pop.transition = comm::utils::inOutCubicOvershoot2;
  pop.set(platform::prop::xScale, 0.1).set(platform::prop::yScale, 0.1);
  tweens.from(s, std::move(pop));
  TweenParams fade;
  fade.delay = delay;
  fade.set(platform::prop::alpha, 0);
  // These sprites start from the fixed y -50 in the group, whatever their own y. On the explaining
  // level the last sprite takes this branch too, so nothing here unlocks the row and tap() keeps
  // returning false.
  if (i < count() || explained_) {
    fade.set(platform::prop::y, -50);
  } else {
    fade.set(platform::prop::y, s->y - 180);
    fade.transition = platform::easing::inOutSine;
    fade.owner = *this;
    fade.onComplete = [this] { unlock(); };
  }
  tweens.from(s, std::move(fade));
}

// On a replay sprite i pops from scales 0.1 x 0.3 at 50 + 450 (i - 1) in 440 ms and every
// sprite falls in from 180 units above at 450 (i - 1); the last one's landing unlocks the row.
void Row::replayEntrance(const Ref<DisplayObject>& s, int i) {
  s->userData["revealRun"] = run_;
  auto& tweens = platform::Runtime::current().tweens();
  // Sprite 3 has step 900: it begins to fall at 900 ms and to pop at 950.
  const Ms step = 450 * (i - 1);
  TweenParams pop;
  pop.delay = 50 + step;
  pop.time = 440;
  pop.set(platform::prop::xScale, 0.1).set(platform::prop::yScale, 0.3);
  tweens.from(s, std::move(pop));
  TweenParams drop;
  drop.delay = step;
  drop.transition = platform::easing::inOutSine;
  drop.set(platform::prop::alpha, 0).set(platform::prop::y, s->y - 180);
  if (i == count()) {
    drop.owner = *this;
    drop.onComplete = [this] { unlock(); };
  }
  tweens.from(s, std::move(drop));
}

bool Row::tap() {
  if (locked_) return false;
  auto group = group_.lock();
  if (!group || group->isRemoved()) return false;
  // Locked before the tweens start, so a second tap during the shrink or the replay does nothing.
  locked_ = true;
  ++run_;
  auto& tweens = platform::Runtime::current().tweens();
  for (int i = 1; i <= count(); ++i) {
    auto s = sprite(i);
    if (!s) continue;
    // Whatever still runs from the last entrance would fight the replay.
    tweens.cancelTarget(s.get());
    TweenParams shrink;
    shrink.transition = comm::utils::inOutCubicOvershoot2;
    shrink.set(platform::prop::xScale, 0.1).set(platform::prop::yScale, 0.8).set(platform::prop::alpha, 0);
    shrink.owner = *this;
    // The shrink leaves the sprite tiny and invisible. Scale and alpha must be restored before the
    // replay, whose tweens take the present values as their end. Each sprite goes on as its own
    // shrink ends, with no wait for the others.
    shrink.onComplete = [this, s, i] {
      s->xScale = s->yScale = placedScale(i);
      s->alpha = 1;
      if (script_) revealSprite(s, kReplayDelay, i);
      else replayEntrance(s, i);
    };
    tweens.to(s, std::move(shrink));
  }
  return true;
}

void Row::shake(Ms delay, int times) {
  auto group = group_.lock();
  if (!group || group->isRemoved()) return;
  auto& tweens = platform::Runtime::current().tweens();
  for (int r = 0; r < times; ++r) {
    // Children are taken in display order, which keepFront and toBack can make differ from the
    // symbol numbers.
    for (int j = 1; j <= group->numChildren(); ++j) {
      auto s = group->child(j);
      Ms at = delay + 2000 * r + 200 * j;
      // Both tweens are relative and cancel out, so the sprite returns to where it was. With delay
      // 0, the second child in the second pass rises at 2400 ms and goes back at 3000, well after
      // the first 320 ms move has ended.
      for (double sign : {1.0, -1.0}) {
        TweenParams p;
        p.delay = sign > 0 ? at : at + 600;
        p.time = 320;
        p.transition = comm::utils::inOutCubicOvershoot2;
        p.delta = true;
        p.set(platform::prop::y, -15 * sign).set(platform::prop::xScale, 0.15 * sign).set(platform::prop::yScale, 0.15 * sign);
        tweens.to(s, std::move(p));
      }
    }
  }
}

std::shared_ptr<Row> showMthImages(const LevelOptions& lo) {
  Options o;
  o.parent = lo.parent;
  o.scaleBy = lo.scaleBy;
  o.img = lo.name;
  o.explainedLevel = lo.explainedLevel;
  o.originX = lo.originX;
  o.areaCenterY = lo.areaCenterY;
  if (lo.downloadedSheet) {
    // Downloaded data: a descriptor only, never a script.
    o.builtIn = false;
    o.dir = platform::files::Dir::Documents;
    // No ".png" is added here, unlike for built-in levels, so a downloaded name is used as it
    // stands.
    o.picture = lo.folder + lo.name;
    // A refused descriptor is left null, and build() then shows the whole picture as one symbol.
    // An accepted one is copied, so the row does not depend on the caller's record.
    if (auto why = levelAssets::checkDescriptor(*lo.downloadedSheet)) log("downloaded sheet " + *why);
    else o.descriptor = std::make_shared<const Json>(*lo.downloadedSheet);
  } else {
    o.picture = lo.folder + lo.name + ".png";
    o.descriptor = levelAssets::loadDescriptor(levelAssets::moduleNameForPath(lo.folder + lo.name));
  }
  return Row::create(std::move(o));
}

}  // namespace mthlRow
