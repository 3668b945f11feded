/*
 * Plays the closing animation of a solved level and tells the caller how long to wait before going
 * on. playSolvedScript() looks the name up with find(), starts the script's tweens and then sets
 * one timer for the completion callback. That timer uses the script's fixed time rather than the
 * end of its tweens, so a script's time has to cover its longest tween.
 */
#include "puzzle/draw/solved_scripts.hpp"

#include <map>
#include <memory>
#include <string>

#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "puzzle/sheets/level_assets.hpp"

namespace solvedScripts {

namespace {

using platform::DisplayObject;
using platform::TweenParams;

platform::Tweens& tweens() { return platform::Runtime::current().tweens(); }

// Plays a sound after ms while the object is still on screen.
void soundLater(const Ref<DisplayObject>& anchor, std::string_view id, Ms ms) {
  platform::after(anchor, ms, [id] { Sounds::play(id); });
}

// An accessory picture of the join script; a plain shape when the picture is missing.
Ref<DisplayObject> accessory(const Ref<platform::Group>& group, const std::string& file, double x, double y) {
  Ref<DisplayObject> o = platform::display::newImage(group, file, platform::files::Dir::Resource);
  if (!o) {
    platform::console::print("solvedScripts: missing picture \"" + file + "\"");
    o = platform::display::newRect(group, 0, 0, 60, 24);
    o->setFillColor(0.1, 0.1, 0.1);
  }
  o->name = file;
  o->x = x;
  o->y = y;
  o->xScale = o->yScale = 1;
  // Starts invisible; comeIn() fades it in.
  o->alpha = 0;
  return o;
}

// The fade always runs from 500 to 600 ms, whatever the delay of the move. dy is the offset the
// piece starts from: -100 brings it down from above, 50 brings it up from below.
void comeIn(const Ref<DisplayObject>& o, Ms delay, double dy) {
  TweenParams fade;
  fade.delay = 500;
  fade.time = 100;
  fade.set(platform::prop::alpha, 1);
  tweens().to(o, std::move(fade));
  TweenParams move;
  move.delay = delay;
  move.time = 1200;
  move.delta = true;
  move.set(platform::prop::y, dy);
  tweens().from(o, std::move(move));
}

void joinEm2(const Ref<DisplayObject>& picture, const BoardView& board) {
  auto head = board.bossHead.lock();
  // Without a live head the script comes down to a single sound.
  if (!head || head->isRemoved()) return soundLater(picture, Sounds::mthlReveal, 500);
  const double d = comm_device::isTall() ? 5 : 0;
  // Read before the head starts to move, since the accessories are placed from its resting
  // position. On a tall screen with y = 100 the head ends at 85, the glasses at 75, the cap at 43
  // and the necklace at 145.
  const double x = head->x, y = head->y;
  TweenParams grow;
  // With delta set, 0.6 is added to the head's present scale and is not the scale it ends with.
  grow.delta = true;
  grow.transition = platform::easing::inOutSine;
  grow.set(platform::prop::xScale, 0.6).set(platform::prop::yScale, 0.6).set(platform::prop::y, -20 + d);
  tweens().to(head, std::move(grow));
  auto group = head->parentRef();
  if (!group) return;
  auto glass = accessory(group, "x/fill/amthal/boss_glass.png", x, y - 30 + d);
  auto cap = accessory(group, "x/fill/amthal/boss_cap.png", x - 7, y - 62 + d);
  auto necklace = accessory(group, "x/fill/amthal/boss_necklace.png", x, y + 50 - d);
  soundLater(head, Sounds::thug, 300);
  comeIn(glass, 500, -100);
  comeIn(cap, 700, -100);
  comeIn(necklace, 500, 50);
}

// Five tweens run together on one picture. Shrink and big both drive the scale, so their times
// must stay apart: one ends at 300 ms, the other starts at 1900. The last tween ends at 2300 ms,
// inside the script's 3000.
void cockroach(const Ref<DisplayObject>& picture, const BoardView&) {
  if (auto parent = picture->parentRef()) parent->toFront();
  TweenParams shrink;
  shrink.delay = 100;
  shrink.time = 200;
  shrink.set(platform::prop::xScale, 0.6).set(platform::prop::yScale, 0.6);
  tweens().to(picture, std::move(shrink));
  TweenParams down;
  down.delay = 100;
  down.time = 2200;
  down.delta = true;
  down.transition = platform::easing::inOutCirc;
  down.set(platform::prop::y, 600);
  tweens().to(picture, std::move(down));
  TweenParams sway;
  sway.delay = 100;
  sway.time = 2200;
  sway.transition = platform::easing::continuousLoop;
  // Unlike the fall and the turn, this tween is not relative: -100 is an x coordinate.
  sway.set(platform::prop::x, -100);
  tweens().to(picture, std::move(sway));
  TweenParams turn;
  turn.delay = 100;
  turn.time = 2000;
  turn.delta = true;
  turn.set(platform::prop::rotation, -150);
  tweens().to(picture, std::move(turn));
  TweenParams big;
  big.delay = 1900;
  big.time = 200;
  big.transition = platform::easing::outCubic;
  big.set(platform::prop::xScale, 4).set(platform::prop::yScale, 4);
  big.onStart = [] { Sounds::play(Sounds::panic); };
  tweens().to(picture, std::move(big));
}

const std::map<std::string, Script, std::less<>>& table() {
  static const std::map<std::string, Script, std::less<>> t{
      {"x.fill.amthal.onSolved_join_em2", Script{2300, joinEm2}},
      {"x.fill.onSolved_cockroach", Script{3000, cockroach}},
  };
  return t;
}

}  // namespace

const Script* find(std::string_view name) {
  // A name must pass the registry and also be in the table, so a new script needs an entry in
  // both.
  if (!levelAssets::isRegistered(name, levelAssets::Kind::SolvedScript)) return nullptr;
  auto it = table().find(name);
  return it == table().end() ? nullptr : &it->second;
}

Ms defaultFinishWait(bool proverbLevel) { return proverbLevel ? 2000 : 150; }

Ms playSolvedScript(std::string_view name, const Ref<DisplayObject>& picture, const BoardView& board, Ms defaultWait,
                    std::function<void()> onDone) {
  Ms wait = defaultWait;
  if (!name.empty()) {
    const Script* script = find(name);
    if (!script) {
      // Cuts the name to 80 characters, as it comes from level data and may be long.
      platform::console::print("solvedScripts: no solved script \"" + std::string(name.substr(0, 80)) + "\"");
    } else {
      // The script's time replaces the default wait even when the picture is gone and nothing
      // plays. An unknown name keeps defaultWait.
      wait = script->time;
      if (picture && !picture->isRemoved()) script->run(picture, board);
    }
  }
  // The level may be left meanwhile: no completion for a board that is gone.
  if (onDone && picture)
    platform::after(picture, wait, std::move(onDone));
  else if (onDone)
    platform::Runtime::current().after(wait, std::move(onDone));
  return wait;
}

}  // namespace solvedScripts
