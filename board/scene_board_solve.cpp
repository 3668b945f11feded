// The end of a level: what a solve records, the completion popup and the coin tiles that fly
// into the header.
#include <algorithm>
#include <cmath>

#include "account/current_user.hpp"
#include "account/player_cloud_data.hpp"
#include "account/sync_manager.hpp"
#include "board/board_header.hpp"
#include "board/scene_board.hpp"
#include "daily/daily.hpp"
#include "economy/aches.hpp"
#include "economy/coins_manager.hpp"
#include "economy/game_center.hpp"
#include "events/event_popup_parts.hpp"
#include "events/monthly_cards.hpp"
#include "events/ramadan_decor.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "map/cards.hpp"
#include "friends/leaderboard.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/random.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/daily_stat.hpp"
#include "services/ads.hpp"
#include "services/analytics.hpp"
#include "services/promo_popup.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/widgets/incremental_text.hpp"
#include "ui/widgets/sprite_anims.hpp"

using platform::Json;
using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;
using platform::files::Dir;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

// A stored value that is missing or null gives the fallback, so a player with nothing saved has a
// highest solved level of 0.
int setting(const char* key, int fallback = 0) {
  return app_settings::get(key).is_null() ? fallback : int(app_settings::getInt(key));
}

// Takes a real boolean or a number, where nonzero means on. A missing member, a string or an
// object counts as off.
bool configFlag(std::string_view member) {
  const Json v = app_configuration::get(member);
  return v.is_boolean() ? v.get<bool>() : v.is_number() && v.get<double>() != 0;
}

// Anything but a string reads as empty text, so callers test only for emptiness.
std::string configText(std::string_view member) {
  const Json v = app_configuration::get(member);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// Settings lists come back as JSON, so each entry is checked for being a number and cut to an int
// before comparing: 12.0 matches 12. A setting that was never written is no array and contains
// nothing.
bool listed(const Json& list, int value) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(), [&](const Json& v) { return v.is_number() && int(v.get<double>()) == value; });
}

// A colour that doesn't parse leaves the object's fill as it was.
void tint(const Ref<platform::DisplayObject>& o, std::string_view hex) {
  if (auto c = colors::toRGB(hex)) o->setFillColor(c->r, c->g, c->b, c->a);
}

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size,
                         std::string_view color) {
  platform::display::TextOptions t;
  t.parent = parent;
  t.text = s;
  t.font = font;
  t.fontSize = size;
  t.align = platform::TextAlign::Center;
  auto out = platform::display::newText(t);
  tint(out, color);
  return out;
}

// Grows the object from `from` of its size to its own in `time` after `delay`.
void popIn(const Ref<platform::DisplayObject>& o, platform::Ms delay, platform::Ms time, double from = 0.1) {
  // The scale at the moment of the call is the one the object ends at, so set any fitting scale
  // first. An object at 0.5 starts at 0.05 with the default `from` and returns to 0.5. Alpha drops
  // to 0 at once, which keeps the object hidden through the delay.
  const double sx = o->xScale, sy = o->yScale;
  o->xScale = from * sx;
  o->yScale = from * sy;
  o->alpha = 0;
  tweenTo(o, {prop::xScale(sx), prop::yScale(sy), prop::alpha(1)}, time).delay(delay).ease(platform::easing::outBack);
}

// Delays in the popup count from revealWellDone. Star n appears at 600 * n and its coins 300
// later, so three stars come at 600, 1200 and 1800 and their coins at 900, 1500 and 2100. The
// button's delay of 1430 doesn't wait for the last of them.
constexpr platform::Ms kPopupButtonMs = 1430;
constexpr platform::Ms kFireworksMs = 680;
constexpr platform::Ms kStarStepMs = 600;
constexpr platform::Ms kStarLandMs = 700;
constexpr platform::Ms kStarCoinMs = 300;
constexpr int kBalls = 10;
// Ball n starts at 1000 + 200 * n, so ten balls start between 1200 and 3000. The flight time
// covers both ways, half up and half down.
constexpr platform::Ms kBallsFromMs = 1000, kBallStepMs = 200, kBallFlightMs = 2400;

}  // namespace

// --- Solve flow -----------------------------------------------------------------------------

void scene_board::puzzleFinished(std::optional<platform::Ms> delay, std::optional<int> stars) {
  // Only the first call for a board gets through; a second one would record the solve and open the
  // popup again.
  if (finished_ || !puzzle_) return;
  finished_ = true;
  // Keeps the arguments as they were passed, before the star count is raised below.
  finishReport_ = FinishReport{delay, stars};
  Puzzle& p = *puzzle_;
  // Read before anything is recorded or reset, so the whole method works from the state the puzzle
  // had when it was solved.
  const bool fresh = !p.alreadyHasStars;

  if (dated_) {
    if (stars && *stars == 0) stars = 1;  // a solved dated puzzle earns at least one star
    // Applies even when no star count was passed, so a first World Cup solve always shows three
    // stars and their coins.
    if (p.worldcupLevel && fresh) stars = 3;
    // A day is recorded before its progress is deleted below: without countdowns it still
    // counts as solved with one star, though the popup pays no star.
    const int recorded = stars.value_or(1);
    // The same text serves as the stored last-stars day and as the analytics label; it is empty
    // when the puzzle has no date.
    const std::string day = p.date ? p.date->fmt("%Y-%m-%d") : std::string();
    if (fresh) {
      if (p.date) {
        Daily::dailySolved(*p.date, recorded, p.monthlyLevel);
        app_settings::set(app_settings::lastStars, day);
        comm_analytics::report("Daily", "Solved", day, recorded);
        if (p.monthlyLevel) monthlyCards::levelFinished(*p.monthlyLevel, p.ramadanLevel.has_value(), p.worldcupLevel.has_value());
        Aches::levelSolved(std::nullopt, &p, true, Daily::getTotalStars());
      } else {
        platform::console::print("scene_board: a dated puzzle without a date; its stars are not recorded");
      }
    }
    // Outside the `fresh` check, so solving a starred day again is reported too, while its stars
    // and achievements are not recorded twice.
    comm_analytics::levelCompleted(std::string_view(day));
  } else {
    // Must be worked out before the next lines store the new maximum, since cards::levelFinished
    // needs the answer further down. With a stored maximum of 7, level 8 is a first solve and
    // level 7 a replay.
    const bool first = levelIndex_ > setting(app_settings::maxSolvedLevelKey);
    if (first) {
      app_settings::set(app_settings::maxSolvedLevelKey, levelIndex_);
      app_settings::set(app_settings::mapShowProg, true);
      comm_analytics::report("Progress", "Solved", "level_" + std::to_string(levelIndex_));
      Leaderboard::getInstance().updateUserScore(CurrentUserData::getId(), levelIndex_ + 1);
      if (CurrentUserData::isValid()) UserDataSyncManager::getInstance().syncProgress();
      if (configFlag(app_configuration::pcdProgress)) {
        const int rate = int(app_configuration::number(app_configuration::pcdLevelCommitRate));
        // The second argument is true for every level when the rate is 0 or 1, and for multiples
        // of a larger rate: with 5, levels 5, 10 and 15. A negative rate never gives true. Testing
        // `rate > 0` before the remainder keeps zero out of the division.
        PlayerCloudData::SetMaxSolved(levelIndex_, rate == 0 || rate == 1 || (rate > 0 && levelIndex_ % rate == 0));
      }
      const std::string board = configText(app_configuration::levelsLBId);
      auto& service = comm_GGGameCenter::getInstance();
      // An empty id or the text "xxx" means that no board is set up, and then no score is sent.
      if (!board.empty() && board != "xxx" && service.isConnected()) {
        service.setHighScore(board, levelIndex_, CurrentUserData::isValid() ? CurrentUserData::getId() : "");
      }
      // Gets the puzzle itself, so it has to run before resetStatus clears the solved state below.
      Aches::levelSolved(levelIndex_, &p, false);
    } else {
      Aches::unlock("double_check");
    }
    cards::levelFinished(levelIndex_, first);
    comm_analytics::levelCompleted(levelIndex_);
  }

  // What the maps animate on return.
  if (!dated_) {
    // The level map's progress marker is left alone for a random puzzle.
    if (!randomPuzzle_) app_settings::set(app_settings::showSpProg, levelIndex_);
    // CookWords levels are kept in a list of their own, because AddCoins decides by that list, not
    // by the highest solved level, whether a special level still pays. A value that is no array is
    // replaced by a new list, and a level already in it isn't added twice.
    if (p.type == Puzzle::Type::CookWords) {
      Json paid = app_settings::get(app_settings::solvedSpecial);
      if (!paid.is_array()) paid = Json::array();
      if (!listed(paid, levelIndex_)) {
        paid.push_back(levelIndex_);
        app_settings::set(app_settings::solvedSpecial, paid);
      }
    }
  } else if (p.monthlyLevel && fresh) {
    app_settings::set(app_settings::showMonthlyProg, *p.monthlyLevel);
  }

  // A solved level starts empty when it is played again; a starred day keeps what it showed.
  if (!dated_) {
    p.resetStatus();
  } else if (fresh) {
    // Comes after the recording above, which still needed the puzzle as solved. The day's timers
    // go with its progress, so no old countdown is left over.
    p.resetStatus();
    dailyStat::setTimers(p.puzzleId, std::nullopt);
    // Crosswrod and CookWords keep their timer state under a second key; only the key of this
    // puzzle's kind is cleared.
    const bool clueKind = p.type == Puzzle::Type::Crosswrod || p.type == Puzzle::Type::CookWords;
    app_settings::set(clueKind ? app_settings::timerStatus2 : app_settings::timerStatus, nullptr);
  }

  // A day that already had its stars shows no star row (a crossword passes 0 for it).
  const std::optional<int> shownStars = dated_ && fresh ? stars : std::nullopt;
  // The handle is kept so that stopFinishAnimation can cancel the popup while it is pending. The
  // callback clears it first, as the timer has then fired. Without a given delay the popup waits
  // 200 ms.
  revealWellDoneTimer = after(delay.value_or(200), [this, shownStars] {
    revealWellDoneTimer = {};
    revealWellDone(shownStars);
  });
}

// Works only until the popup is built. What puzzleFinished recorded stays recorded, and the timers
// started inside revealWellDone are not touched.
void scene_board::stopFinishAnimation() {
  revealWellDoneTimer.cancel();
  revealWellDoneTimer = {};
}

// --- Completion popup -------------------------------------------------------------------------

void scene_board::revealWellDone(std::optional<int> stars) {
  // The call arrives through a timer, so the puzzle is checked again here.
  if (!puzzle_) return;
  const Puzzle& p = *puzzle_;
  const auto& ca = rt().stage().content();
  const bool ramadan = dated_ && p.ramadanLevel.has_value();
  const bool worldcup = dated_ && p.worldcupLevel.has_value();
  const bool pays = !p.alreadyHasStars;
  const double width = ramadan ? 626 : 625;
  // Without a star row the popup is shorter, 450 instead of 610; the Ramadan frame has one fixed
  // height.
  const double height = ramadan ? 619 : stars ? 610 : 450;
  // Shrinks the popup only on content narrower than 720: a width of 640 gives 0.8, while 720 and
  // 760 both give 1.
  const double ratio = ca.width / 800 < 0.9 ? ca.width / 800 : 1;
  const bool tall = comm_device::isTall();

  // The coins of the stars are the player's from this moment; the row only shows them.
  const Json table = app_configuration::get(worldcup ? app_configuration::wcStarsCoin : app_configuration::dailyStarsCoin);
  // n counts from 1. A table that is missing, too short or without a number at that place pays 10:
  // with [5, 8], the third star gives 10.
  auto coinsOf = [&](int n) {
    return table.is_array() && int(table.size()) >= n && table[n - 1].is_number() ? int(table[n - 1].get<double>()) : 10;
  };
  // Filled only when stars are shown and paid. The star loop below indexes it under the same
  // conditions and with the same limit of three, so the two must change together.
  std::vector<int> perStar;
  if (stars && pays) {
    for (int n = 1; n <= std::min(*stars, 3); ++n) perStar.push_back(coinsOf(n));
    int total = 0;
    for (int c : perStar) total += c;
    // Credited in one sum before any animation, so leaving the popup early costs the player
    // nothing.
    if (total > 0) coinsManager::update(Json{{"coins", total}}, std::nullopt, true);
    starCoins = total;
  }
  // The header is set back to the balance without the star coins and then catches up star by star.
  // With 100 coins and stars worth 5, 5 and 10 the balance is already 120, while the header shows
  // 100, 105, 110 and 120.
  const int shownBefore = coinsManager::coins() - starCoins;
  if (header) header->setCoins(shownBefore);

  // Built without a parent and handed to the popup as its content at the end. Timers hold it
  // weakly, so a pending one doesn't keep a closed popup's content alive.
  auto content = platform::display::newGroup(nullptr);
  content->name = "wellDone";
  wellDoneContent = content;
  std::weak_ptr<platform::Group> weakContent = content;

  if (!ramadan) {
    content->y = -0.05 * height;
    if (auto glow = platform::display::newImage(content, "res/ui2/popup/level_completed/levelcomplete_glow.png", Dir::Resource)) {
      glow->name = "glow";
      glow->blendMode = platform::BlendMode::Screen;
      glow->alpha = 0;
      glow->y = stars ? -120 : -30;
      tweenTo(glow, {prop::alpha(1)}, 400).delay(800);
      tweenTo(glow, {prop::rotation(360)}, 5000).repeat(-1);
    }
  }

  // The caption.
  const double captionY = stars ? -185 : -60;
  if (dated_) {
    Sounds::play(Sounds::levelFinished);
    const ::date day = p.date.value_or(::date());
    if (ramadan) {
      // The event's own frame, the rays behind the caption, the yellow header on the top edge
      // with the month's title over it.
      if (auto frame = platform::display::newImage(content, "res/ui2/ramadan/popups/popup_ramadan_big.png", Dir::Resource, width, height))
        frame->name = "ramadanFrame";
      if (auto rays = platform::display::newImage(content, "res/daily/bttn_rays.png", Dir::Resource, 520, 520)) {
        rays->name = "rays";
        rays->alpha = 0.45;
        rays->blendMode = platform::BlendMode::Screen;
        rays->y = stars ? -40 : 0;
        rays->xScale = rays->yScale = 0.1;
        std::weak_ptr<platform::Image> weakRays = rays;
        // The beating starts only when the growth has ended, since both change the scale.
        tweenTo(rays, {prop::xScale(1), prop::yScale(1)}, 500).delay(300).ease(platform::easing::outBack).then([weakRays] {
          if (auto r = weakRays.lock()) comm::utils::smoothBeating(r);
        });
        tweenTo(rays, {prop::rotation(360)}, 5000).repeat(-1);
      }
      if (auto header = eventPopups::header(content, height)) {
        if (auto title = platform::display::newImage(content, "res/ui2/ramadan/map_ui/ramadan_title.png", Dir::Resource)) {
          title->name = "ramadanTitle";
          // Places the title's middle so that its lower edge overlaps the header by 30: a title
          // 100 high sits with its centre 20 above the header's top.
          title->y = eventPopups::headerTop(*header) - title->height() / 2 + 30;
        }
      }
      // Levels up to 30 are numbered days of the month; higher ones get the feast caption without
      // a number.
      const std::string s = *p.ramadanLevel <= 30 ? std::to_string(*p.ramadanLevel) + " رمضان" : "لــغز العــيد";
      auto t = text(content, s, app_consts::bold, 76, colors::white);
      t->name = "caption";
      t->y = stars ? captionY + 40 : 0;
    } else if (worldcup) {
      IncrementalTextOptions t;
      t.parent = content;
      t.text = "أنهيت لغز " + std::to_string(*p.worldcupLevel);
      t.font = app_consts::bold;
      t.fontSize = 76;
      t.color = std::string(colors::levelComplted);
      auto typed = IncrementalText::create(t);
      typed->y = captionY;
    } else {
      auto t = text(content, day.fmt("${Aarb} - %d ${Barb}"), app_consts::bold, 76, colors::levelComplted);
      t->name = "caption";
      t->y = captionY;
      // A long date is scaled down to leave 30 free on each side. At a popup width of 625, a text
      // 700 wide gets 565 / 700, about 0.81.
      if (t->width() > width - 60) t->xScale = t->yScale = (width - 60) / t->width();
    }
  } else {
    const bool typed = configFlag(app_configuration::animateLetters);
    const double size = typed ? (tall ? 73 : 76) : 76;
    if (typed) {
      IncrementalTextOptions t;
      t.parent = content;
      t.text = "أنهيت المرحلة";
      t.font = app_consts::bold;
      t.fontSize = size;
      t.color = std::string(colors::levelComplted);
      auto caption = IncrementalText::create(t);
      caption->name = "caption";
      caption->y = -70;
      // The typed caption takes time to appear, so its sound waits 400 ms; the plain caption below
      // plays it at once. The level number is likewise held back to 1200 ms instead of 800.
      Sounds::playDelayed(platform::Owner(*this), Sounds::levelFinished, 400);
    } else {
      auto caption = text(content, "أنهيت المرحلة", app_consts::bold, size, colors::levelComplted);
      caption->name = "caption";
      caption->y = -70;
      popIn(caption, 300, 300, 0.5);
      Sounds::play(Sounds::levelFinished);
    }
    auto number = text(content, std::to_string(levelIndex_), app_consts::numFont, tall ? 85 : 90, colors::levelComplted);
    number->name = "levelNumber";
    number->y = 40;
    popIn(number, typed ? 1200 : 800, 300);
  }

  // Fireworks above the middle of the content; the burst ends and goes by itself.
  after(kFireworksMs, [weakContent, stars] {
    auto c = weakContent.lock();
    // The weak pointer covers content that was freed, isRemoved content that left the display
    // while something still holds it.
    if (!c || c->isRemoved()) return;
    if (auto fw = platform::display::newEmitter(c, "fireworks.json", Dir::Resource)) {
      fw->name = "fireworks";
      fw->y = stars ? -150 : -60;
    }
    Sounds::play(Sounds::fSounds, 3);
  });

  // The star row: each star lands in turn and, on a day that pays, brings its coins.
  if (stars) {
    auto row = platform::display::newGroup(content);
    row->name = "stars";
    row->y = -40;
    const double step = 120 + 10;
    std::vector<Ref<platform::Image>> empties;
    for (int n = 1; n <= 3; ++n) {
      auto e = platform::display::newImage(row, "res/daily/star_big_empty.png", Dir::Resource);
      if (!e) continue;
      e->name = "emptyStar";
      // Centres the row on the middle star: x is -130, 0 and 130.
      e->x = (n - 2) * step;
      empties.push_back(e);
    }
    Ref<platform::Text> total;
    Ref<platform::Group> coinSpot;
    // When nothing is paid, `total` and `coinSpot` stay null. Their weak pointers then lock to
    // null in the star callback, which stops after showing the star.
    if (pays) {
      auto won = text(content, "وربحت", app_consts::bold, 56, ramadan ? colors::white : colors::levelComplted);
      won->name = "won";
      won->x = 60;
      won->y = 90;
      popIn(won, 400, 300);
      total = text(content, "", app_consts::numFont, 60, colors::levelComplted);
      total->name = "starCoins";
      total->x = -70;
      total->y = 90;
      coinSpot = platform::display::newGroup(content);
      coinSpot->x = -185;
      coinSpot->y = 90;
    }
    // One counter shared by the star callbacks, which run after this method has returned and so
    // can't use a local variable.
    auto shown = std::make_shared<int>(0);
    for (int n = 1; n <= std::min(*stars, 3); ++n) {
      std::weak_ptr<platform::Group> weakRow = row;
      std::weak_ptr<platform::Text> weakTotal = total;
      std::weak_ptr<platform::Group> weakSpot = coinSpot;
      const int coins = pays ? perStar[std::size_t(n - 1)] : 0;
      after(kStarStepMs * n, [this, weakRow, weakTotal, weakSpot, n, step, coins, shown, shownBefore] {
        auto r = weakRow.lock();
        if (!r || r->isRemoved()) return;
        if (auto star = platform::display::newImage(r, "res/daily/star_big.png", Dir::Resource)) {
          star->name = "star";
          star->x = (n - 2) * step;
          star->xScale = star->yScale = 0.1;
          star->rotation = 72;
          tweenTo(star, {prop::xScale(1), prop::yScale(1), prop::rotation(0)}, kStarLandMs).ease(platform::easing::outBack);
        }
        Sounds::play(Sounds::star);
        auto t = weakTotal.lock();
        auto spot = weakSpot.lock();
        if (!t || !spot) return;
        comm::utils::oneBeatTransition(t);
        // The previous star's coin picture shrinks away in 200 ms, before the next one is created
        // 300 ms after its star.
        for (const auto& old : spot->children()) {
          tweenTo(old, {prop::xScale(0.01), prop::yScale(0.01)}, 200).then([old] { old->removeSelf(); });
        }
        after(kStarCoinMs, [this, weakTotal, weakSpot, n, coins, shown, shownBefore] {
          auto t2 = weakTotal.lock();
          auto spot2 = weakSpot.lock();
          if (!t2 || !spot2 || spot2->isRemoved()) return;
          if (auto pic = platform::display::newImage(spot2, "res/wheel/prize_coins" + std::to_string(n) + ".png", Dir::Resource)) {
            pic->name = "starCoinPicture";
            // Fits the picture to a height of 90, so one 180 high gets 0.5. The lower bound of 1
            // avoids dividing by a zero height. The scale is set before popIn, which takes it as
            // its target.
            const double s = 90 / std::max(1.0, pic->height());
            pic->xScale = pic->yScale = s;
            popIn(pic, 0, 250);
          }
          *shown += coins;
          t2->setText(std::to_string(*shown));
          // Touches only the display; the coins were added to the balance when the popup was
          // built.
          if (header) header->setCoins(shownBefore + *shown);
          Sounds::play(Sounds::coinShow);
        });
      });
    }
  }

  // A World Cup day lets balls fly up from the bottom edge and fall back, over the popup.
  if (worldcup && configFlag(app_configuration::fallingballs)) {
    const double originY = ca.centerY() + content->y;  // the content's origin on the screen
    for (int n = 1; n <= kBalls; ++n) {
      // `ca` is a reference in this method but is captured by value, so each ball keeps its own
      // copy of the content's measures.
      after(kBallsFromMs + kBallStepMs * n, [weakContent, ca, originY] {
        auto c = weakContent.lock();
        if (!c || c->isRemoved()) return;
        const double x = double(platform::random().uniformInt(0, std::int64_t(ca.width))) - ca.centerX();
        // Positions are relative to the content's origin, so the screen's bottom edge is height -
        // originY. For a height of 1280, a centre at 640 and a content y of -30.5, originY is
        // 609.5 and the ball starts at 670.5.
        auto ball = ballAnim::showSprite(c, x, ca.height - originY);
        if (!ball) return;
        ball->name = "ball";
        ballAnim::playSeq(ball, "allWay");
        // The turning point puts the ball's upper edge at the top of the screen.
        const double top = -originY + ball->height() / 2;
        // Slowing on the way up and speeding up on the way down makes it move like a thrown ball.
        // The callbacks hold the ball itself, and the last one removes it once it is a full ball
        // height below the screen.
        tweenTo(ball, {prop::y(top)}, kBallFlightMs / 2).ease(platform::easing::outQuad).then([ball, ca, originY] {
          tweenTo(ball, {prop::y(ca.height - originY + ball->height())}, kBallFlightMs / 2)
              .ease(platform::easing::inQuad)
              .then([ball] { ball->removeSelf(); });
        });
      });
    }
  }

  // A Ramadan day: its content at the popup's scale, a paper band sliding in at 0.8 of the
  // screen's height and the seven decorations dropping in along the top of the screen.
  if (ramadan) {
    content->xScale = content->yScale = ratio;
    auto over = platform::display::newGroup(content);
    over->name = "ramadanOver";
    // Undoes the content's scale, so things in this group are drawn in screen units: at a ratio of
    // 0.8 the group gets 1.25. Its offsets are divided by the ratio too, because the parent scales
    // them as well.
    over->xScale = over->yScale = 1 / ratio;
    over->x = -ca.centerX() / ratio;  // its units are the screen's, from its top-left corner
    over->y = (-ca.centerY() - content->y) / ratio;
    if (auto band = platform::display::newImage(over, "res/ui2/ramadan/home/deco_bottom.png", Dir::Resource)) {
      band->name = "decoBottom";
      // Widens the band to fill a broad screen but never narrows it. It waits at twice the
      // screen's width, out of sight on the right, until it slides in.
      band->setWidth(std::max(ca.width, band->width()));
      band->y = 0.8 * ca.height;
      band->x = ca.width * 2;
      tweenTo(band, {prop::x(ca.centerX())}, 500).delay(900);
    }
    RamadanDecor::hangRow(over, RamadanDecor::kScreenRow, ca.width, 500);
  }

  PopupOptions o;
  o.width = width;
  o.height = height;
  // World Cup is tested first because such a puzzle is dated as well and would otherwise get the
  // daily title.
  o.title = worldcup ? "res/ui2/worldcup/solved_popup_title.png"
            : dated_ ? "res/daily/solved_popup_title.png"
                     : "res/ui2/popup/level_completed/level_text_arabic.png";
  o.titleDy = worldcup ? 20 : dated_ ? 26 : 0;
  o.contentGroup = content;
  // The popup can't be dismissed, so the player leaves through the button, which calls moveBack.
  o.closeable = false;
  o.popupY = ca.centerY();
  // The Ramadan content brings its own frame, so the popup's background is left out.
  o.skipBg = ramadan;
  o.scaleRatio = ratio;
  o.positiveText = dated_ ? "رائــع" : "التـالي !";
  o.buttonWidth = 260;
  o.posButtonDelay = kPopupButtonMs;
  o.sound = std::string();
  o.headerColor = "blue";
  o.onPositive = platform::Owner(*this).bind([this] { moveBack(); });
  popup::show(o);

  // One of the maker's other games, in the free band under the popup.
  promoPopup::Options promo;
  // The popup is centred on the screen, so this is its lower edge: a centre at 640 and a height of
  // 450 give 865. The banner's height is kept free at the bottom.
  promo.avoidBottom = ca.centerY() + 0.5 * height;
  promo.bottomMargin = bannerAdHeight_;
  promoPopup::show(promo);
}

// --- Coin tiles -------------------------------------------------------------------------------

void scene_board::AddCoins(const std::vector<platform::Point>& points, bool finished, bool special) {
  // Runs before the checks on payment, so a replayed level can show the ad too. The stored maximum
  // plus one is the next level to solve, and that is what the threshold is compared with.
  if (!finished && setting(app_settings::maxSolvedLevelKey) + 1 >= app_configuration::number(app_configuration::adsFsinGameLevel)) {
    comm_fullscreenAds::showImmediateWithSpan("enterance", app_configuration::number(app_configuration::adsFsSpanSec));
  }
  if (special) {
    // This check and the next read what puzzleFinished stores. Once it has recorded the level, a
    // call here pays nothing, so coins have to be added first.
    if (listed(app_settings::get(app_settings::solvedSpecial), levelIndex_)) return;
  } else if (levelIndex_ <= setting(app_settings::maxSolvedLevelKey)) {
    return;  // a replay of a solved level pays nothing
  }
  if (points.empty()) return;
  // The coins are the player's now; the flights only bring them to the counter.
  coinsInFlight_ += int(points.size());
  // One coin per point, credited together. With 50 coins and three tiles the balance is 53 at
  // once, and as each tile lands coinLanded shows 51, 52 and 53.
  coinsManager::update(Json{{"coins", int(points.size())}}, "coinTile");
  // Used when there is no header or coin icon: a spot near the top right corner, where the tiles
  // still have somewhere to fly.
  platform::Point target{rt().stage().content().width - 60, 40};
  if (header && header->coinIcon) target = header->coinIcon->localToContent(0, 0);
  // Numbering from 1 sets each tile off 150 ms after the one before.
  for (std::size_t i = 0; i < points.size(); ++i) flyCoin(points[i], target, int(i) + 1);
}

void scene_board::flyCoin(platform::Point from, platform::Point target, int i) {
  auto coin = coins_flip::showSprite(view(), from.x, from.y);
  // Without a sprite the landing is still counted, at the time a real flight would end: 50 to
  // appear, 250 of waiting and 800 of flight make 1100 after the tile's own delay. Change these
  // times together.
  if (!coin) {
    after(platform::Ms(i) * 150 + 1100, [this] { coinLanded(); });
    return;
  }
  coin->name = "flyingCoin";
  coin->play();
  coin->xScale = coin->yScale = 0.08;
  coin->alpha = 0;
  // A short pull away from the target before the flight, by 4% of the distance across and 5% down:
  // from x 100 to a target at 600 the tile first backs up to 80.
  const double backX = from.x - 0.04 * (target.x - from.x), backY = from.y - 0.05 * (target.y - from.y);
  std::weak_ptr<platform::Sprite> weak = coin;
  // A landing coin that never arrives (the board left) was credited all the same.
  tweenTo(coin, {prop::xScale(0.8), prop::yScale(0.8), prop::alpha(1)}, 50)
      .delay(platform::Ms(i) * 150)
      .then([this, weak, backX, backY, target] {
        auto c = weak.lock();
        if (!c) return;
        tweenTo(c, {prop::xScale(1.0), prop::yScale(1.0), prop::x(backX), prop::y(backY)}, 150).ease(platform::easing::inOutSine);
        // Starts 100 ms after the 150 ms pull back has ended, so the two never move the tile at
        // the same time.
        tweenTo(c, {prop::x(target.x), prop::y(target.y)}, 800)
            .delay(250)
            .ease(platform::easing::inOutSine)
            .then([this, weak] {
              // Called before the sprite is looked up, so the count goes down even if the sprite
              // has gone by then.
              coinLanded();
              auto c2 = weak.lock();
              if (!c2) return;
              tweenTo(c2, {prop::xScale(0.01), prop::yScale(0.01), prop::alpha(0)}, 100).then([c2] { c2->removeSelf(); });
            });
      });
}

void scene_board::coinLanded() {
  // The count stops at zero, so an extra landing can't make the header show more than the balance.
  if (coinsInFlight_ > 0) --coinsInFlight_;
  if (header) header->setCoins(coinsManager::coins() - coinsInFlight_);
  Sounds::play(Sounds::coinTile);
  pulseCoinIcon();
}
