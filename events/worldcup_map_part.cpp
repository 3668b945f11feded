/*
 * Draws the World Cup's rows by supplying its calendar, level list and decorations to the shared
 * event map part. renderInGroup lets the base part draw the row, which gets its buttons from
 * makeLevelButton and its pins from makeLevelHeads, and then restacks the buttons. What a button
 * looks like follows from facts gathered when it is made: the calendar's day decides what is
 * released, the current level what is open. The finale row is dressed by a callback given to
 * end_rows, whose delays bring in the cup first, then the winner's flags and the word.
 */
#include "events/worldcup_map_part.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "account/facebook_utils.hpp"
#include "events/event_calendar.hpp"
#include "events/flags_array.hpp"
#include "events/worldcup_utils.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "friends/leaderboard.hpp"
#include "friends/player.hpp"
#include "map/flag.hpp"
#include "map/head_pointer.hpp"
#include "map/levels_sheet.hpp"
#include "map/map_heads.hpp"
#include "map/map_nature.hpp"
#include "platform/core/console.hpp"
#include "platform/services/random.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/event_puzzles.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/record_fields.hpp"
#include "services/ad_banner.hpp"
#include "ui/widgets/sprite_anims.hpp"

using platform::Json;
using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

const platform::ContentArea& content() { return platform::Runtime::current().stage().content(); }

// Only a JSON true switches a member on; a missing one, a 1 or the text "true" counts as off.
bool configOn(std::string_view member) { return app_configuration::get(member) == Json(true); }

// Whether a pin's player is the linked social-network account (strictly me: not the local
// player).
bool strictMe(const social::Player& p) { return FacebookUser::create(p.id, p.name)->isMe(true); }

// A pin's record of its own, with the level and stars it stands for on this map.
std::shared_ptr<social::Player> record(const std::string& id, const std::string& name) {
  // A fresh object each time, so the level and stars set on it by the caller do not touch the
  // shared player of that id.
  auto r = std::make_shared<social::Player>();
  r->id = id;
  r->name = FacebookUser::create(id, name)->getName();
  return r;
}

void tint(const Ref<platform::DisplayObject>& obj, const char* hex) {
  if (obj)
    if (auto c = colors::toRGB(hex)) obj->setFillColor(c->r, c->g, c->b);
}

// The team flags stand on the World Cup island over its picture.
void installTeamFlags() {
  map_part::setIslandExtra(WorldcupUtils::getIslandName(),
                           [](map_part&, const Ref<PartDrawing>& drawing, PartDrawing::Mode) {
                             FlagsArray::create(drawing);
                           });
}

}  // namespace

// --- Level buttons ------------------------------------------------------------------------

Ref<WorldcupLevelButton> WorldcupLevelButton::create(const Facts& f, int kind, bool letterMix) {
  auto b = std::make_shared<WorldcupLevelButton>();
  b->facts = f;
  // Set on the button's own copy of the facts, whatever the caller passed.
  b->facts.isRamadan = false;
  b->facts.isWorldcup = true;
  b->kind = kind;
  b->letterMix = letterMix;
  const int n = f.level;
  b->name = "level:" + std::to_string(n);
  b->level = n;
  b->state = stateOf(n, f.current);
  b->isAward = f.award;
  // Open and released are separate matters: open compares the level with the player's progress,
  // released compares it with the calendar's day, so a level can be either without the other.
  const bool open = n <= f.current, current = n == f.current;

  b->addGlowAndShadow(current);
  if (f.award) {
    b->addAwardTile();
  } else {
    const bool released = n <= f.day;
    b->levelBg = b->plainTile();
    // The tile stays null if its image cannot be made, hence the check here and in tint.
    if (b->levelBg) b->levelBg->xScale = b->levelBg->yScale = released ? kReleasedScale : kUnreleasedScale;
    if (!released && letterMix) tint(b->levelBg, open ? kLetterMixOpen : kLetterMixLocked);
    if (released) b->addStars();
  }
  // The day has a fraction: at 12.4 level 12 is released, and floor(12.4) + 1 = 13 is the one
  // level that counts down. At day 0 nothing is released and level 1 counts down.
  if (n == int(std::floor(f.day)) + 1) b->startCountdown();
  b->addNumber();
  b->addTouchArea();
  b->scaleAndMove();

  if (current) {
    // The ball drops onto the current level from one screen higher.
    if ((b->ball = ballAnim::showSprite(b, kBallX, kBallY))) {
      b->ball->name = "ball";
      ballAnim::playSeq(b->ball, "allWay");
      // The button is scaled, so the screen height is divided by that scale: 1280 at a yScale of
      // 0.5 is 2560 of the button's own units. This needs scaleAndMove to have run; the floor of
      // 0.01 prevents a division by zero.
      const double drop = content().height / std::max(b->yScale, 0.01);
      platform::tweenFrom(b->ball, {prop::y(kBallY - drop)}, kBallFall).delay(kBallDelay).ease(easing::inSine);
    }
  }
  return b;
}

Ref<platform::DisplayObject> WorldcupLevelButton::plainTile() {
  // shared_from_this needs a button already owned by a shared pointer, which is why create makes
  // it with make_shared before adding anything to it.
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  return LevelsSheet::newLevelImage(self, kind, facts.level <= facts.current);
}

// Only a released day shows its number, over the tile.
void WorldcupLevelButton::addNumber() {
  if (facts.award || facts.level > facts.day) return;
  EventLevelButton::addNumber();
  if (number) number->toFront();
}

// The badge shrinks away and goes; the kind's tile at full size takes the small one's place.
void WorldcupLevelButton::released() {
  // The base step comes first; the badge is removed 300 ms later, and the timer's copy of the
  // pointer keeps it alive until then.
  EventLevelButton::released();
  if (timerGroup)
    platform::after(*this, 300, [g = timerGroup] { g->removeSelf(); });
}

// --- The part -----------------------------------------------------------------------------

std::shared_ptr<worldcup_map_part> worldcup_map_part::create(int partIndex, std::string island,
                                                             std::string imagePath, double width, double height,
                                                             int startingIndex, PartListener listener) {
  installTeamFlags();
  auto p = std::make_shared<worldcup_map_part>();
  p->init(partIndex, std::move(island), width, height, startingIndex, std::move(listener));
  // "sea" is a marker and not a path: that part keeps its default imagePath, whatever init left
  // there.
  if (imagePath != "sea") p->imagePath = std::move(imagePath);
  return p;
}

std::optional<int> worldcup_map_part::tileKind(int level) {
  // The lower bound is tested before the cast, as a negative level would turn into a huge index.
  // Levels index the list from 1.
  const Json* record = level >= 1 ? worldcupPuzzles::at(std::size_t(level)) : nullptr;
  if (!record) return std::nullopt;
  const int kind = puzzles::iconType(*record);
  // A kind outside 1 to 5 falls back to tile 1, so a record with kind 7 still gets a picture.
  return kind >= 1 && kind <= 5 ? kind : 1;
}

Ref<PartDrawing> worldcup_map_part::renderInGroup(const Ref<platform::Group>& group, bool skipContent,
                                                  PartDrawing::Mode mode) {
  // With skipContent the row comes back as the base part made it: there are no buttons to restack.
  auto d = ramadan_map_part::renderInGroup(group, skipContent, false, eventCalendars::worldcup(), mode);
  if (!d || skipContent) return d;
  // A level the World Cup list lacks has no button, and so do the ones above it (the list
  // offers its records up to the first it cannot build); the heads and the scenery over them
  // are drawn all the same.
  if (!d->complete) {
    // Setting complete afterwards marks the drawing as finished even though some of its buttons
    // are absent.
    showHeads(d, false);
    if (!nature.empty()) map_nature::drawNatureAbove(*this, d, mode, d->holdsCurrentLevel);
    d->complete = true;
  }
  // The buttons from the top spot down: each lies over the button of the next higher level.
  int at = INT_MAX;
  // The lowest place held by a button is where the restacking starts; without buttons it stays
  // INT_MAX and the loop below does not run.
  for (const auto& b : d->levels) at = std::min(at, d->indexOf(b.get()));
  // Buttons 10, 11 and 12 at places 4 to 6 end as 12, 11, 10, so 10 lies on top. Filling from the
  // lowest place up means that taking out a later button never shifts one already placed.
  for (auto it = d->levels.rbegin(); it != d->levels.rend() && at != INT_MAX; ++it) d->insert(at++, *it);
  // Must follow the restacking, which has just changed the order that the countdown's button
  // stands in.
  raiseCountdown(*d);
  return d;
}

void worldcup_map_part::showHeads(const Ref<PartDrawing>& drawing, bool all) {
  ramadan_map_part::showHeads(drawing, eventCalendars::worldcup(), all);
}

// Levels count from 1, so the size of the list is also its last level.
int worldcup_map_part::lastPlayableLevel() const { return int(worldcupPuzzles::count()); }

Ref<LevelButton> worldcup_map_part::makeLevelButton(int n, int c, bool award) {
  const EventCalendar& cal = eventCalendars::worldcup();
  EventLevelButton::Facts f;
  f.level = n;
  f.current = c;
  // Without a day the value is 0, which leaves every level unreleased.
  f.day = cal.day().value_or(0);
  f.award = award;
  f.token = awardToken;
  f.documentsToken = documentsToken;
  f.stars = cal.starsInDay(n);
  const auto shown = puzzleRecord::wholeNumber(app_settings::get(app_settings::showMonthlyProg));
  // True only for the level whose number is stored in showMonthlyProg; an unset or unreadable
  // value marks none.
  f.justSolved = shown && *shown == n;
  f.notched = comm_device::isIphoneX();
  const Json* record = worldcupPuzzles::at(std::size_t(n));
  // Read from the record's own type because the tile kind is not enough: kind 5 also stands for a
  // proverb record. A missing record gives false here and tile 1 below.
  const bool letterMix = record && puzzleRecord::wholeNumber(record->value("type", Json())) == 5;
  return WorldcupLevelButton::create(f, tileKind(n).value_or(1), letterMix);
}

void worldcup_map_part::makeLevelHeads(const Ref<platform::Group>& heads, const LevelHeads& where) {
  const EventCalendar& cal = eventCalendars::worldcup();
  const Leaderboard& board = Leaderboard::getInstance(true);
  const bool showStars = configOn(app_configuration::RamadanShowStars);
  const bool onlyMe = !board.hasData();
  map_heads::Style s;
  s.board = &board;
  // With 12 levels solved the current level is 13.
  s.currentLevel = cal.maxSolvedLevel() + 1;
  s.step = 80;
  s.margin = 40;
  s.flyIn = configOn(app_configuration::mapFlyHeadsR) && tableView();
  // Asked again at each call, so a change of the setting after the pins are made still counts.
  // Flying in, by contrast, is decided once, just above.
  s.movesIn = [] {
    const auto v = puzzleRecord::wholeNumber(app_settings::get(app_settings::showMonthlyProg));
    return v && *v > 0;
  };
  s.oneSpreadAtATime = true;
  s.namesOnly = true;
  s.keeps = [](const social::Player& p) { return strictMe(p); };
  // The board and the calendar are held by reference and read when a level's players are asked
  // for, while onlyMe and showStars keep their values from this drawing.
  s.playersAt = [&board, &cal, onlyMe, showStars](int level) {
    std::vector<std::shared_ptr<social::Player>> players;
    // With no board data the answer is the local player for whatever level is asked.
    if (onlyMe) {
      auto me = record("local", "local");  // no name, no level
      if (showStars) me->stars = cal.monthStars();
      players.push_back(me);
      return players;
    }
    for (const auto& id : board.getPlayers(level)) {
      const auto known = social::Player::get(id);
      auto p = record(id, known->name);
      p->country = known->country;
      p->img = known->img;
      p->level = level;
      p->stars = board.getStarsForUser(id);
      // The linked account's own pin falls back to the calendar's stars when the board has 0 for
      // it; other players keep their 0.
      if (showStars && p->stars == 0 && strictMe(*p)) p->stars = cal.monthStars();
      players.push_back(p);
    }
    return players;
  };
  // The pins exist only after this call, so the name clearing below has to follow it.
  map_heads::showLevelHeads(heads, where, s);
  // The local player's record has no name to show.
  for (const auto& child : heads->children()) {
    auto pin = std::dynamic_pointer_cast<HeadPointer>(child);
    if (pin && pin->player && pin->player->id == "local" && pin->player->name.empty() && pin->playerName)
      while (pin->playerName->numChildren() > 0) pin->playerName->remove(1);
  }
}

// --- End rows -----------------------------------------------------------------------------

Ref<end_rows::ToBeCont> worldcup_map_part::renderToBeCont(const Ref<platform::Group>& row,
                                                          std::function<void()> onElapsed) {
  end_rows::ToBeContOptions o;
  o.textMember = std::string(app_configuration::worldcupToBeCont);
  o.messageSize = 70;
  return end_rows::renderToBeCont(row, std::move(onElapsed), o);
}

namespace {

// A ball hops high over the row and, when its fall starts, moves into the row's parent so
// that it falls across the rows below; it is removed when it lands.
void dropBall(end_rows::LastPart& p, int i, double W, double H) {
  auto self = std::static_pointer_cast<platform::Group>(p.shared_from_this());
  auto& r = platform::random();
  // The inner maximum keeps the upper bound from dropping below 50 in a very narrow row.
  auto ball = ballAnim::showSprite(self, double(r.uniformInt(50, std::max<std::int64_t>(50, std::int64_t(W) - 50))),
                                   -H / 2);
  if (!ball) return;
  ball->name = "fallingBall";
  ballAnim::playSeq(ball, "allWay");
  // The balls start one after another: the first after 2900 ms, the sixteenth after 8900 ms.
  platform::after(p, 2500 + 400 * i, [ball, H, row = &p] {
    // A distance, taken before the ball changes parent and its y changes meaning: with H = 1000
    // and y = -500 it falls 2200.
    const double fall = 1.7 * H - ball->y;
    // The ball goes to the group two levels above the finale row. If there is none, it stays in
    // the row and falls there.
    if (auto in = row->parent(); in && in->parent()) {
      auto to = std::static_pointer_cast<platform::Group>(in->parent()->shared_from_this());
      // The screen position is read before the insert and converted for the new group, so the ball
      // does not jump when it moves.
      const auto c = ball->localToContent(0, 0);
      const auto local = to->contentToLocal(c.x, c.y);
      to->insert(ball);
      ball->x = local.x;
      ball->y = local.y;
    }
    platform::tweenTo(ball, {prop::y(ball->y + fall)}, 3500).ease(easing::linear).then([ball] { ball->removeSelf(); });
  });
}

// Up to eight flags of the winning team in pairs beside the cup, the first of each pair
// mirrored on the left; the first flag that cannot be made ends them.
void winnerFlags(end_rows::LastPart& p, const Ref<platform::Image>& cup) {
  const std::string key = app_configuration::text(app_configuration::wcWinner);
  // An empty wcWinner means no flags and no message; a text that is no flag key is reported.
  if (key.empty()) return;
  if (!Flag::isFlagKey(key)) {
    platform::console::print("worldcup_map_part: wcWinner is not a flag key; no winner's flags");
    return;
  }
  auto self = std::static_pointer_cast<platform::Group>(p.shared_from_this());
  for (int i = 0; i < worldcup_map_part::kWinnerFlags; ++i) {
    auto flag = Flag::create({.parent = self, .country = key});
    if (!flag) break;
    // Flags 0 and 1 form pair 1, flags 2 and 3 pair 2, and so on; each pair stands 120 lower than
    // the one before.
    const int pair = i / 2 + 1;
    flag->name = "winnerFlag";
    flag->y = cup->y - cup->height() / 4 + 120 * (pair - 1);
    if (i % 2 == 0) {
      flag->flip();
      flag->x = cup->x - cup->width() / 1.2;
    } else {
      flag->x = cup->x + cup->width() / 1.2;
    }
    flag->alpha = 0;
    // The fade starts at 3000 ms, after the cup has arrived at 2500 ms.
    platform::tweenTo(flag, {prop::alpha(1)}, 500).delay(3000);
    flag->rise(3500);
    comm::utils::smoothBeating(flag, 5000 + 80 * pair, 0.13, 800, true);
    p.flags.push_back(flag);
  }
}

}  // namespace

Ref<end_rows::LastPart> worldcup_map_part::renderLastPart(const Ref<platform::Group>& row, bool skipContent) {
  const double H = content().height;
  auto dressing = [H](end_rows::LastPart& p, double W, double, double) {
    auto self = std::static_pointer_cast<platform::Group>(p.shared_from_this());
    p.fireworkTop = 600;
    p.fireworkBottom = 1300;
    p.flockY = 1100;
    AdBanner::ShowOptions banner;
    banner.x = 0.56 * W;
    banner.y = 400 + comm_device::safeAreaTop();
    banner.from = "top";
    banner.height = 150;
    // The weak reference lets the row go away during the three seconds; the banner is then not
    // shown.
    platform::after(p, 3000, [w = platform::WeakRef<platform::Group>(self), banner] {
      if (auto g = w.lock())
        if (auto panel = AdBanner::show(g, banner)) panel->name = "promoPanel";
    });
    auto cup = platform::display::newImage(self, kBigCup, Dir::Resource);
    // Without the cup's picture the flags are left out too, as they are placed by its position and
    // size; the balls and the word do not depend on it.
    if (cup) {
      cup->name = "bigCup";
      cup->x = W / 2;
      cup->y = H - 300;
      p.all = cup;
    }
    if (configOn(app_configuration::fallingballs))
      for (int i = 1; i <= kFallingBalls; ++i) dropBall(p, i, W, H);
    if (cup) {
      // Called before the cup's tween is set up, so the flags are placed around its resting
      // position.
      winnerFlags(p, cup);
      platform::tweenFrom(cup, {prop::alpha(0), prop::xScale(5), prop::yScale(4), prop::y(200)}, 500)
          .delay(2000)
          .ease(easing::outCubic);
      comm::utils::smoothBeating(cup, 4000, 1.05, 800);
    }
    if (auto word = platform::display::newImage(self, kCongWord, Dir::Resource)) {
      word->name = "finaleWord";
      word->x = W / 2;
      word->y = H / 2 + 90;
      // The word comes in from 4000 to 4500 ms, once the cup and the flags have begun to show.
      platform::tweenFrom(word, {prop::alpha(0), prop::xScale(2), prop::yScale(2), prop::y(-100)}, 500)
          .delay(4000)
          .ease(easing::outCubic);
      comm::utils::smoothBeating(word, 4000, 1.1, 800);
      p.allText = word;
    }
  };
  return end_rows::renderLastPart(row, skipContent, "finale", H, dressing);
}
