/*
 * Makes the head pins of a level and runs their dragging, arrival and fanning out. install() gives
 * map_part the maker; the world map's call builds a Style and goes on to the general
 * showLevelHeads, which event maps can call with their own. That one creates the pins, attaches
 * the listeners and finishes with spreadHeads, which a tap calls again later. Each pin carries its
 * level in userData, by which both a redraw and a tap find it. The current drag and the end of a
 * blocking spread are shared by all bands.
 */
#include "map/map_heads.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "account/current_user.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/player.hpp"
#include "map/head_pointer.hpp"
#include "friends/leaderboard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/core/test_resets.hpp"
#include "puzzle/model/record_fields.hpp"

using platform::Json;
using platform::Ms;
using platform::Point;
using platform::Ref;
namespace prop = platform::prop;

namespace map_heads {

namespace {

// Only JSON true switches a member on; a number or a text such as "true" counts as off.
bool configOn(std::string_view member) { return app_configuration::get(member) == Json(true); }

// One drag at a time over all bands.
struct Drag {
  // Weak, so a running drag does not keep a pin alive after its band has gone.
  platform::WeakRef<HeadPointer> head;
  Point from;
  // Zero at the end of the touch means the pin was not dragged, so nothing has to glide back.
  int moves = 0;
};
// Holds a value from the first touch until the pin is back in its place, not just until the finger
// lifts; no other drag can start in between.
std::optional<Drag>& drag() {
  static std::optional<Drag> d;
  return d;
}
// When the running spread that blocks taps ends (its last pin back home).
Ms& spreadEnds() {
  static Ms ends = -1;
  return ends;
}
bool spreading() { return platform::Runtime::current().now() < spreadEnds(); }
PV_TEST_RESET([] {
  drag().reset();
  spreadEnds() = -1;
})

// Dragging a pin; consume: whether the listener ends the touch there.
void makeDraggable(const Ref<HeadPointer>& pin, bool consume) {
  // Empty while this pin is not the one being dragged. It is shared because copies of the listener
  // must see the same finger position.
  auto finger = std::make_shared<std::optional<Point>>();
  // The pin holds the listener, so capturing a Ref here would make the pin keep itself alive.
  HeadPointer* raw = pin.get();
  pin->addTouchListener([raw, finger, consume](const platform::TouchEvent& e) {
    auto& rt = platform::Runtime::current();
    auto self = std::static_pointer_cast<HeadPointer>(raw->shared_from_this());
    switch (e.phase) {
      case platform::TouchPhase::Began:
        // While another drag is set, finger stays empty and the Moved events of this pin do
        // nothing.
        if (!drag()) {
          *finger = Point{e.x, e.y};
          rt.input().setFocus(self, e.id);
          drag() = Drag{self, {raw->x, raw->y}, 0};
        }
        break;
      case platform::TouchPhase::Moved:
        if (*finger) {
          // Moves by the step since the last event, so the pin keeps its offset to the finger: a
          // finger going from 100 to 110 takes a pin from 300 to 310.
          raw->x += e.x - (*finger)->x;
          raw->y += e.y - (*finger)->y;
          *finger = Point{e.x, e.y};
          if (drag()) ++drag()->moves;
        }
        break;
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Cancelled: {
        finger->reset();
        rt.input().clearFocus(e.id);
        if (!drag()) break;
        auto held = drag()->head.lock();
        // A moved pin frees the drag only when its way back has ended. One that is gone or was
        // never moved has no tween to wait for and frees it at once.
        if (held && !held->isRemoved() && drag()->moves >= 1) {
          platform::tweenTo(held, {prop::x(drag()->from.x), prop::y(drag()->from.y)})
              .delay(300)
              .ease(comm::utils::inOutCubicOvershoot2)
              .then([] { drag().reset(); });
        } else {
          drag().reset();
        }
        break;
      }
    }
    return consume;
  });
}

// The pin shows once its avatar is in: it grows in, and with mapFlyHeads a friend's pin also
// flies in from the right edge and the top of the visible area.
void appear(HeadPointer& pin, bool fly) {
  pin.isVisible = true;
  pin.alpha = 1;
  auto self = std::static_pointer_cast<HeadPointer>(pin.shared_from_this());
  // tweenFrom runs from the given values to the present ones, so the pin must already have its
  // final place and scale here.
  platform::tweenFrom(self, {prop::xScale(0.3), prop::yScale(0.3)}, 1500).ease(platform::easing::outBack);
  if (!fly || pin.isMe || !pin.parent()) return;
  const double W = platform::Runtime::current().stage().content().width;
  // The top of the visible area in the parent's coordinates, which differ from content coordinates
  // once the map is scrolled.
  const double topY = pin.parent()->contentToLocal(0, 0).y;
  platform::tweenFrom(self, {prop::x(W)}, 2500).delay(1000).ease(platform::easing::outSine);
  platform::tweenFrom(self, {prop::y(topY)}, 2500).delay(1000).ease(platform::easing::outBack);
}

// The ids standing on a level, in adding order. The player always sees their own pin at the
// current level, also before the friends' data has filled the board.
std::vector<std::string> idsAt(int level, const Leaderboard& board, int current) {
  std::vector<std::string> ids = board.getPlayers(level);
  const std::string me = CurrentUserData::getId();
  // Put at the beginning because pins are made from the end of the list, so this one is drawn
  // last. Once the board has the player at any level, its placement counts and nothing is added.
  if (level == current && !board.hasUser(me)) ids.insert(ids.begin(), me);
  return ids;
}

// The is_object test comes first because value() throws on other JSON types.
bool isMineAt(const Ref<platform::DisplayObject>& o, int level) {
  return o->userData.is_object() && o->userData.value("isMe", false) && o->userData.value("level", 0) == level;
}

}  // namespace

void install() {
  map_part::setLevelHeadsMaker([](map_part& part, const Ref<platform::Group>& heads, const map_part::LevelHeads& where) {
    showLevelHeads(part, heads, where);
  });
  map_part::setLeaderboardHasData([] { return Leaderboard::getInstance().hasData(); });
}

void showLevelHeads(map_part&, const Ref<platform::Group>& heads, const map_part::LevelHeads& where) {
  Style world;
  world.flyIn = configOn(app_configuration::mapFlyHeads);
  showLevelHeads(heads, where, world);
}

void showLevelHeads(const Ref<platform::Group>& heads, const map_part::LevelHeads& where, const Style& style) {
  const Leaderboard& board = style.board ? *style.board : Leaderboard::getInstance();
  // Without a level in the style, the one after the highest solved: 7 solved gives 8, and no
  // stored number gives 1.
  const int current =
      style.currentLevel > 0
          ? style.currentLevel
          : int(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0)) + 1;
  std::vector<std::shared_ptr<social::Player>> players;
  if (style.playersAt) {
    players = style.playersAt(where.level);
  } else {
    for (const auto& id : idsAt(where.level, board, current)) players.push_back(social::Player::get(id));
  }
  if (players.empty() || !heads) return;
  const auto keeps = [&style](const social::Player& p) { return style.keeps ? style.keeps(p) : p.isMe(); };
  const bool fly = style.flyIn;
  std::vector<Ref<HeadPointer>> pins;
  Ref<HeadPointer> kept;  // the player's own pin kept from an earlier drawing of the level
  for (const auto& child : heads->children()) {
    if (isMineAt(child, where.level)) kept = std::dynamic_pointer_cast<HeadPointer>(child);
  }
  // Backwards, so that the first player of the list ends up in front: ids me, a, b are made as b,
  // a, me.
  for (auto it = players.rbegin(); it != players.rend(); ++it) {
    auto player = *it;
    if (kept && keeps(*player)) {
      pins.push_back(kept);
      continue;
    }
    if (style.board && !style.playersAt) {  // a record of its own: the event's level and stars
      // A copy, because writing the event's level and stars into the shared player would change
      // them for every other holder of that record.
      auto record = std::make_shared<social::Player>(*player);
      record->level = where.level;
      record->stars = board.getStarsForUser(player->id);
      player = record;
    }
    auto pin = HeadPointer::create(heads, player, where.headSpot, where.levelSpot,
                                   [fly](HeadPointer& p) { appear(p, fly); });
    // spreadHeads sets alpha to 1 on every pin, so alpha alone would not hide a waiting one;
    // isVisible does until appear() turns it on.
    if (fly && pin->alpha == 0) pin->isVisible = false;  // until its avatar is in
    // isMe here holds the answer of keeps, which may differ from pin->isMe; isMineAt uses it to
    // find the pin to keep on the next drawing.
    pin->userData = Json{{"level", where.level}, {"isMe", keeps(*player)}};
    const bool first = pins.empty();
    // The first pin made also gets the tap listener, so its drag listener returns false and does
    // not end the touch. When a kept pin is already in the list, no new pin counts as first.
    makeDraggable(pin, !first);
    if (first) {
      comm::utils::addTouchEffects(pin);
      const double partWidth = where.partWidth;
      const Point spot = where.headSpot;
      // Weak, because the group owns the pin and the pin owns this listener.
      platform::WeakRef<platform::Group> group = heads;
      const int level = where.level;
      pin->addTapListener([group, partWidth, spot, level, style](const platform::TapEvent&) {
        auto g = group.lock();
        if (!g || (style.oneSpreadAtATime && spreading())) return true;
        // Collected at the time of the tap, so pins from a later redraw of the level are included.
        std::vector<Ref<HeadPointer>> same;
        for (const auto& c : g->children()) {
          if (c->userData.is_object() && c->userData.value("level", 0) == level)
            if (auto p = std::dynamic_pointer_cast<HeadPointer>(c)) same.push_back(p);
        }
        spreadHeads(same, partWidth, spot, 0, style);
        return true;
      });
    }
    if (where.prevHeadSpot && pin->isMe) {
      const bool movesIn = style.movesIn ? style.movesIn() : app_settings::get(app_settings::mapShowProg) == Json(true);
      if (movesIn) {
        // Cleared before the move starts, so the next drawing does not repeat it. A style's own
        // movesIn has to do this itself.
        if (!style.movesIn) app_settings::set(app_settings::mapShowProg, nullptr);
        pin->transitionFrom(*where.prevHeadSpot, where.prevLevelSpot.value_or(*where.prevHeadSpot));
      }
      comm::utils::smoothBeating(pin, 1500, 1.1, 1000);
    }
    pins.push_back(pin);
  }
  // The pins made in this call were added above the kept one. With flying pins the spread waits
  // 4500 ms; a pin whose avatar came at once has landed by 1000 + 2500 = 3500.
  if (kept && style.keeps) kept->toFront();
  spreadHeads(pins, where.partWidth, where.headSpot, fly ? 4500 : 2000, style);
}

bool spreadRunning() { return spreading(); }

void spreadHeads(const std::vector<Ref<HeadPointer>>& pins, double partWidth, Point spot, Ms d, const Style& style) {
  const int n = int(pins.size());
  if (n == 0) return;
  const auto xs = map_part::spreadPositions(n, spot.x, partWidth, style.step, style.margin);
  const double W = platform::Runtime::current().stage().content().width;
  const bool names = configOn(app_configuration::mapShowNames);
  for (int i = 0; i < n; ++i) {
    const auto& pin = pins[i];
    if (names && style.namesOnly) {
      pin->showNameWithAnimation(d);
    } else if (names) {
      pin->showNameWithAnimation(d + 100);
      pin->showCirclesWithAnimation(d);
    }
    pin->alpha = 1;
    // The player's own pin may still be moving in from the previous level, so it is not put on the
    // spot; the others start from there even if an earlier spread was cut off.
    if (!pin->isMe) {
      pin->x = spot.x;
      pin->y = spot.y;
    }
    // With several pins the last one comes to rest a little to the right, so the pin behind it
    // shows: 12 units at a width of 800, 8 at 1200.
    const double back = (n > 1 && i == n - 1) ? spot.x + 12 * 800 / W : spot.x;
    platform::tweenTo(pin, {prop::x(xs[i])}, 900).delay(d).ease(comm::utils::inOutCubicOvershoot);
    platform::tweenTo(pin, {prop::x(back)}, 500).delay(d + 2000).ease(comm::utils::inOutCubicOvershoot);
  }
  // The way back starts at d + 2000 and takes 500. The maximum keeps a longer spread blocking: at
  // 10000 with d = 0 the end is 12500, but an earlier 14000 stays.
  if (style.oneSpreadAtATime) spreadEnds() = std::max(spreadEnds(), platform::Runtime::current().now() + d + 2500);
}

}  // namespace map_heads
