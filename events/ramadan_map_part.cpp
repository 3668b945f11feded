/*
 * Draws an event map's parts: level buttons that follow the calendar's day as well as the player's
 * progress, the friends' heads, the award flag and the closing rows. A render first stores the
 * calendar and the kind of event in the part, because the hooks that make buttons, heads and flags
 * read them from there. makeLevelButton gathers everything a button needs into one Facts record,
 * and the button builds its tile, stars, countdown, number and touch area from that. Running
 * countdowns and the map's list are kept module-wide by weak reference, so neither is kept alive
 * from here.
 */
#include "events/ramadan_map_part.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "daily/daily.hpp"
#include "events/cannon.hpp"
#include "events/event_calendar.hpp"
#include "events/monthly_cards.hpp"
#include "events/moon.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/count_down.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "friends/leaderboard.hpp"
#include "map/decor/ship.hpp"
#include "map/flag.hpp"
#include "map/levels_sheet.hpp"
#include "map/map_heads.hpp"
#include "map/map_nature.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/record_fields.hpp"
#include "services/ad_banner.hpp"
#include "ui/widgets/number_image.hpp"

using platform::Json;
using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

const platform::ContentArea& content() { return platform::Runtime::current().stage().content(); }

// A missing object or a colour that does not parse leaves things as they are, so callers need not
// test a picture that failed to load.
void tint(const Ref<platform::DisplayObject>& obj, const char* hex) {
  if (obj)
    if (auto c = colors::toRGB(hex)) obj->setFillColor(c->r, c->g, c->b);
}

// Nothing when the stored value is missing, not a whole number, zero or negative; otherwise the
// level whose solving is still to be celebrated on the map.
std::optional<int> justSolvedLevel() {
  const auto v = puzzleRecord::wholeNumber(app_settings::get(app_settings::showMonthlyProg));
  if (!v || *v <= 0) return std::nullopt;
  return int(*v);
}

// The countdowns the drawn buttons run (each also ends with its button).
std::vector<std::weak_ptr<countDown>>& countdowns() {
  static std::vector<std::weak_ptr<countDown>> list;
  return list;
}

platform::WeakRef<platform::ScrollView>& table() {
  static platform::WeakRef<platform::ScrollView> list;
  return list;
}

void resetModule() {
  countdowns().clear();
  table().reset();
}

// The cannon stands at its x and y as given (content units), unscaled.
void installNature() {
  static bool done = false;
  if (done) return;
  done = true;
  map_nature::setKind(map_nature::Pass::Below, "cannon",
                      [](const Json& e, const map_nature::Context& c) -> Ref<platform::DisplayObject> {
                        Cannon::Options o;
                        o.parent = c.drawing;
                        o.x = map_nature::number(e, 2).value_or(0);
                        o.y = map_nature::number(e, 3).value_or(0);
                        Cannon::create(o);
                        // The cannon is attached through its parent option, so there is no object
                        // to hand back.
                        return nullptr;
                      });
}

}  // namespace
PV_TEST_RESET(resetModule)

// --- Level buttons ------------------------------------------------------------------------

std::string EventLevelButton::starBadge(int n) {
  return "res/ui2/ramadan/map_ui/ramadan_" + std::to_string(n) + "stars.png";
}

// Takes seconds and shows hours when there are some: 3725 gives "01:02:05", 125 gives "02:05", and
// a negative rest reads "00:00".
std::string EventLevelButton::clockText(long long r) {
  if (r < 0) r = 0;
  const long long h = r / 3600, m = (r % 3600) / 60, s = r % 60;
  char buf[32];
  if (h > 0)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", m, s);
  return buf;
}

double EventLevelButton::scaleOf(bool current, bool passed, bool notched) {
  if (notched) return current ? 0.92 : 0.8;
  return current ? 0.95 : passed ? 0.88 : 1;
}

Ref<platform::DisplayObject> EventLevelButton::plainTile() {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  return LevelsSheet::newLevelImage(self, 1, facts.level <= facts.current);
}

// The order of the steps matters: stars and number are placed by the tile's height, so the tile
// has to exist first, and the scale comes last over the finished group.
Ref<EventLevelButton> EventLevelButton::create(const Facts& f) {
  auto b = std::make_shared<EventLevelButton>();
  b->facts = f;
  const int n = f.level;
  b->name = "level:" + std::to_string(n);
  b->level = n;
  b->state = stateOf(n, f.current);
  b->isAward = f.award;

  b->addGlowAndShadow(n == f.current);
  if (f.award) {
    b->addAwardTile();
  } else if (f.isRamadan && f.day < n) {
    auto g = platform::display::newGroup(b);
    g->name = "moonTile";
    platform::display::newImage(g, kMoonTile, Dir::Resource);
    const auto moon = Moon::getMoonRes(n);
    if (auto m = platform::display::newImage(g, moon.image, Dir::Resource)) {
      m->y = -8;
      // The sign mirrors the moon picture, so one image can serve for both a waxing and a waning
      // shape.
      m->xScale = moon.sign * 0.72;
      m->yScale = 0.54;
    }
    b->levelBg = g;
    b->moonTile = true;
  } else {
    b->levelBg = b->plainTile();
    // Outside Ramadan a day still to come keeps the plain tile in grey instead of a moon.
    if (!f.isRamadan && f.day < n) tint(b->levelBg, kGreyTile);
    b->addStars();
  }
  // The countdown belongs to the next day's button alone: on day 4 that is level 5, and with no
  // day known (0) it is level 1.
  if (n == int(std::floor(f.day)) + 1) b->startCountdown();
  b->addNumber();
  b->addTouchArea();
  b->scaleAndMove();
  return b;
}

void EventLevelButton::addAwardTile() {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  if (facts.level < facts.current) {
    levelBg = tokenGroup(facts.token, facts.documentsToken);
  } else if (auto icon = platform::display::newImage(self, specialIconFile(), Dir::Resource)) {
    icon->rotation = kSpecialRotation;
    levelBg = icon;
  }
  // For a level just solved the token lies ready but invisible while the icon is shown on top as
  // levelBg2, so that the one can be exchanged for the other later.
  if (facts.justSolved) {
    levelBg2 = platform::display::newImage(self, specialIconFile(), Dir::Resource);
    if (levelBg2) levelBg2->rotation = kSpecialRotation;
    if (levelBg) levelBg->alpha = 0;
    specialSolved = true;
  }
}

// The award level's scale, rocking once passed; any other level's scale. The current level
// pulses.
void EventLevelButton::scaleAndMove() {
  const int n = facts.level;
  const bool open = n <= facts.current, current = n == facts.current, passed = n < facts.current;
  double scale = 1;
  if (facts.award) {
    scale = open ? 0.83 : 0.78;
    xScale = yScale = scale;
    if (passed) rock();
  } else {
    scale = scaleOf(current, passed, facts.notched);
    xScale = yScale = scale;
  }
  // The pulse is given the resting scale, so it has to start after the scale is chosen.
  if (current) pulse(scale);
}

void EventLevelButton::addNumber() {
  const int n = facts.level;
  // A Ramadan level beyond tomorrow shows its moon without a number: on day 4 level 5 still has
  // one, level 6 has none. An award level has none at all.
  if (facts.award || (facts.isRamadan && n > facts.day + 1)) return;
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  NumberImageOptions o;
  o.parent = self;
  o.digitImage = LevelsSheet::newNumberImage;
  o.number = n;
  o.height = 25;
  o.space = n >= 100 ? -1.6 : 0;
  number = NumberImage::create(o);
  const double h = levelBg ? levelBg->height() : 0;
  // The offset is a share of the tile's height, upwards: on a tile 100 high it is 11 for an open
  // level and 14 for a locked one. Without a tile the number stays at the centre.
  number->y = (n <= facts.current ? -0.11 : -0.14) * h;
  if (facts.day <= n) number->toBack();
  if (!facts.isRamadan && facts.day < n) tint(number, kGreyNumber);
}

void EventLevelButton::addStars() {
  const int n = facts.stars;
  if (n <= 0) return;
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const double h = levelBg ? levelBg->height() : 0;
  // Stars earned earlier appear at once as a single badge; the sequence below runs for the level
  // just solved.
  if (!facts.justSolved) {
    if ((badge = platform::display::newImage(self, starBadge(n), Dir::Resource))) badge->y = 0.4 * h;
    return;
  }
  // One badge after the other, each taking the place of the one before.
  Ref<platform::Image> previous;
  for (int i = 1; i <= n; ++i) {
    auto img = platform::display::newImage(self, starBadge(i), Dir::Resource);
    // With three stars the badges start at 800, 1100 and 1400 ms and take 300 ms each. The first
    // leaves at 1200 and the second at 1500, each 100 ms after its successor has begun, so the
    // place is not empty in between.
    const platform::Ms at = i * 300 + 500;
    if (previous) {
      auto gone = previous;
      platform::tweenTo(gone, {prop::alpha(0), prop::xScale(0.1), prop::yScale(0.1)}, 100)
          .delay(i * 300 + 600)
          .then([gone] { gone->removeSelf(); });
    }
    // Scheduled before the picture is tested, so a missing badge still has its sound.
    platform::after(*this, at, [i] { Sounds::play(Sounds::ramadanStarAppear, i); });
    if (!img) continue;
    img->y = 0.36 * h;
    img->alpha = 0;
    img->xScale = img->yScale = 0.1;
    auto in = platform::tweenTo(img, {prop::alpha(1), prop::xScale(1), prop::yScale(1)}, 300)
                  .delay(at)
                  .ease(comm::utils::inOutCubicOvershoot);
    if (i == n) std::move(in).then([] { Sounds::play(Sounds::ramadanStarFly); });
    previous = img;
    badge = img;
  }
  comm::utils::beatTransition(self, 1500, 1600, 2);
}

void EventLevelButton::startCountdown() {
  const auto span = Daily::tillNextPuzzle(facts.isRamadan, facts.isWorldcup, true);
  if (!span) return;
  // Rounded up to whole seconds, so the clock does not reach zero before the day is out: 90.2
  // seconds count as 91.
  const long long secs = std::llround(std::ceil(span->spanseconds()));
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  timerGroup = platform::display::newGroup(self);
  timerGroup->name = "timerGroup";
  timerGroup->y = 35;
  platform::display::newImage(timerGroup, kTimerBadge, Dir::Resource);
  platform::display::TextOptions t;
  t.parent = timerGroup;
  t.text = clockText(secs);
  t.font = app_consts::bold;
  t.fontSize = 42;
  t.align = platform::TextAlign::Center;
  timerText = platform::display::newText(t);

  countDown::Options o;
  o.totalTime = double(secs) * 1000;
  o.tickTime = 1000;
  // Both callbacks hold the button by plain pointer; the finalize listener below cancels the
  // countdown before the button goes, which keeps that pointer valid.
  o.onTick = [this](int r) {
    if (timerText) timerText->setText(clockText(r));
  };
  o.elapsedListener = [this] { released(); };
  countDown = countDown::create(std::move(o));
  countdowns().push_back(countDown);
  // This copy also keeps the countdown alive when released() drops the member from inside the
  // countdown's own callback.
  addFinalizeListener([cd = countDown] { cd->cancel(); });
}

void EventLevelButton::released() {
  countDown.reset();
  if (timerText) timerText->setText(clockText(0));
  if (timerGroup)
    platform::tweenTo(timerGroup, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, 300);
  // The day is out: its plain tile in place of the moon, the number in front.
  if (levelBg && !isAward) {
    // The slot is read before the old tile leaves, because plainTile() adds the new one on top of
    // the button's other children; the insert then puts it back where the old one was.
    const int at = indexOf(levelBg.get());
    levelBg->removeSelf();
    levelBg = plainTile();
    if (levelBg && at >= 1) insert(at, levelBg);
    moonTile = false;
  }
  if (number) {
    // White takes away the grey that days to come have outside Ramadan, and the number, which lay
    // behind the tile until now, comes forward.
    number->setFillColor(1, 1, 1);
    number->toFront();
  }
  // Moved after the number, so the touch area ends up above everything that was just brought
  // forward.
  if (touchArea) touchArea->toFront();
}

// --- The part -----------------------------------------------------------------------------

std::shared_ptr<ramadan_map_part> ramadan_map_part::create(int partIndex, std::string island, std::string imagePath,
                                                           double width, double height, int startingIndex,
                                                           PartListener listener) {
  // Registered before the part is set up, so that a cannon in any part's scenery has its maker.
  // Later calls do nothing.
  installNature();
  auto p = std::make_shared<ramadan_map_part>();
  p->init(partIndex, std::move(island), width, height, startingIndex, std::move(listener));
  // "sea" is a marker and not a picture file, so the path is left unset for that part.
  if (imagePath != "sea") p->imagePath = std::move(imagePath);
  return p;
}

// Ramadan's calendar stands in until a render or showHeads has supplied one.
const EventCalendar& ramadan_map_part::calendar() const {
  return calendar_ ? *calendar_ : eventCalendars::ramadan();
}

Ref<PartDrawing> ramadan_map_part::renderInGroup(const Ref<platform::Group>& group, bool skipContent, bool isRamadan,
                                                 const EventCalendar& cal, PartDrawing::Mode mode) {
  // Stored before the base class draws, since makeLevelButton and the other hooks read them. Only
  // the address is kept, so the calendar has to outlive the part's use of it.
  calendar_ = &cal;
  isRamadan_ = isRamadan;
  auto d = map_part::renderInGroup(group, skipContent, mode);
  // The event islands' ships sail behind the island: they show only on the water.
  if (d && mode == PartDrawing::Mode::Row)
    for (const auto& c : d->children())
      if (std::dynamic_pointer_cast<Ship>(c)) c->toBack();
  if (d) raiseCountdown(*d);
  return d;
}

// The countdown badge is wider than its tile and reaches over the neighbouring buttons: its
// button goes over the other buttons of the drawing (still under the pins and the scenery).
void ramadan_map_part::raiseCountdown(PartDrawing& d) {
  int top = 0;
  Ref<LevelButton> counting;
  // Finds the highest place taken by a button and the button with a timer. With buttons at 2 to 8
  // and the counting one at 5, it moves to 8. Without a timer the order stays.
  for (const auto& b : d.levels) {
    top = std::max(top, d.indexOf(b.get()));
    if (auto e = std::dynamic_pointer_cast<EventLevelButton>(b); e && e->timerGroup) counting = b;
  }
  if (counting && top > 0) d.insert(top, counting);
}

void ramadan_map_part::showHeads(const Ref<PartDrawing>& drawing, const EventCalendar& cal, bool all) {
  calendar_ = &cal;
  map_part::showHeads(drawing, drawingLevel(), all);
}

// The level after the run of solved ones: with 5 solved the part is drawn for level 6.
int ramadan_map_part::drawingLevel() const { return calendar().maxSolvedLevel() + 1; }

int ramadan_map_part::lastPlayableLevel() const { return INT_MAX; }  // every spot has its day

map_part::FlagState ramadan_map_part::flagState(PartDrawing::Mode mode, int c) const {
  // Drawings other than list rows follow the base rule and ignore waiting cards.
  if (mode != PartDrawing::Mode::Row) return map_part::flagState(mode, c);
  if (!awardFor) return {};
  // With an award at level 31 this is c = 32, the moment just after the award level is solved. At
  // 31 or below there is no flag yet, and above 32 it stands whatever the cards say.
  if (c == *awardFor + 1) {
    // The island's card is still to be shown: its postcard raises the flag.
    if (monthlyCards::cardWaitingForIsland(island)) return {};
    return {true, 700, 500};
  }
  if (c > *awardFor + 1) return {true, 700, 500};
  return {};
}

Ref<LevelButton> ramadan_map_part::makeLevelButton(int n, int c, bool award) {
  EventLevelButton::Facts f;
  f.level = n;
  f.current = c;
  // Without a running day this is 0, which makes every level a day still to come.
  f.day = calendar().day().value_or(0);
  f.isRamadan = isRamadan_;
  f.award = award;
  f.token = awardToken;
  f.documentsToken = documentsToken;
  f.stars = calendar().starsInDay(n);
  // An empty optional equals no number, so without a stored level no button celebrates.
  f.justSolved = justSolvedLevel() == n;
  f.notched = comm_device::isIphoneX();
  return EventLevelButton::create(f);
}

bool ramadan_map_part::headsHaveData() const { return Leaderboard::getInstance(true).hasData(); }

void ramadan_map_part::makeLevelHeads(const Ref<platform::Group>& heads, const LevelHeads& where) {
  map_heads::Style s;
  s.board = &Leaderboard::getInstance(true);
  s.currentLevel = drawingLevel();
  // Step and margin are the same 80 and 40 that spreadPositions uses; changing one place alone
  // would let the heads and their computed positions disagree.
  s.step = 80;
  s.margin = 40;
  // Heads fly in only when the setting is exactly true and the list is still alive.
  s.flyIn = app_configuration::get(app_configuration::mapFlyHeadsR) == Json(true) && tableView();
  // A function and not a value, so the stored level is read when the heads ask for it.
  s.movesIn = [] { return justSolvedLevel().has_value(); };
  s.oneSpreadAtATime = true;
  map_heads::showLevelHeads(heads, where, s);
}

std::vector<double> ramadan_map_part::spreadPositions(int n, double x, double partWidth) {
  return map_part::spreadPositions(n, x, partWidth, 80, 40);
}

void ramadan_map_part::setTableView(const Ref<platform::ScrollView>& list) { table() = list; }

Ref<platform::ScrollView> ramadan_map_part::tableView() { return table().lock(); }

void ramadan_map_part::canelCountDown() {
  // The list is taken out before anything is cancelled, so a callback that touches the registry
  // cannot disturb the loop. The clear gives the moved-from vector a known empty state.
  auto list = std::move(countdowns());
  countdowns().clear();
  for (auto& w : list)
    if (auto cd = w.lock()) cd->cancel();
}

// --- End rows -----------------------------------------------------------------------------

Ref<end_rows::ToBeCont> ramadan_map_part::renderToBeCont(const Ref<platform::Group>& row, bool,
                                                         std::function<void()> onElapsed) {
  end_rows::ToBeContOptions o;
  o.textMember = std::string(app_configuration::ramadanToBeCont);
  o.messageSize = 70;
  return end_rows::renderToBeCont(row, std::move(onElapsed), o);
}

namespace {

// The word of a finale: in after 2000 ms from 4 x 2 times its size and 100 higher, then
// beating from 4000 ms.
void wordIn(const Ref<platform::DisplayObject>& word, double s) {
  // The resting scale is set first, because tweenFrom runs from the given values to those the
  // object has now.
  word->xScale = word->yScale = s;
  platform::tweenFrom(word, {prop::alpha(0), prop::xScale(4 * s), prop::yScale(2 * s), prop::y(word->y - 100)}, 500)
      .delay(2000)
      .ease(easing::outCubic);
  comm::utils::smoothBeating(word, 4000, 0.1 * s, 800, true);
}

// The token turns about its upright axis without end: its x-scale to 2 below its start and
// back every 5000 ms.
void turn(const Ref<platform::DisplayObject>& token, double start) {
  // From 1 the x-scale runs to -1, passing through 0, so the token narrows to an edge, shows
  // mirrored and comes back. Each full turn starts the next from the same start value, so no drift
  // builds up.
  platform::tweenTo(token, {prop::xScale(start - 2)}, 2500).ease(easing::inOutSine).then([token, start] {
    platform::tweenTo(token, {prop::xScale(start)}, 2500).ease(easing::inOutSine).then([token, start] {
      turn(token, start);
    });
  });
}

void tokenIn(const Ref<platform::DisplayObject>& token, double s) {
  token->xScale = token->yScale = s;
  platform::tweenFrom(token, {prop::alpha(0), prop::xScale(s / 2), prop::yScale(s / 2)}, 500).delay(1500);
  // The fade ends at 2000 ms, well before the turning starts, so the two do not work on the
  // x-scale together. The plain pointer keeps the timer from holding its own token alive.
  platform::after(*token, 4000, [t = token.get(), s] { turn(t->shared_from_this(), s); });
}

void flagIn(const Ref<Flag>& flag) {
  platform::tweenFrom(flag, {prop::alpha(0), prop::y(flag->y - 100)}, 500).delay(2000).ease(easing::outCubic);
  // The flag has dropped into place by 2500 ms and starts to rise afterwards.
  flag->rise(4000);
}

}  // namespace

Ref<end_rows::LastPart> ramadan_map_part::renderLastPart(const Ref<platform::Group>& row, bool skipContent,
                                                         bool isRamadan, const MonthEnd& monthEnd) {
  const double H = content().height;
  // Everything is captured by value, so the dressing does not depend on this call's arguments
  // still being there when it runs.
  auto dressing = [isRamadan, monthEnd, H](end_rows::LastPart& p, double W, double, double s) {
    auto self = std::static_pointer_cast<platform::Group>(p.shared_from_this());
    AdBanner::ShowOptions banner;
    banner.x = 0.56 * W;
    banner.y = 340 + comm_device::safeAreaTop();
    banner.from = "top";
    banner.height = 150;
    banner.showAfter = 4000;
    // The group is held weakly, so a row removed within the 4 seconds gets no banner. The wait is
    // over when this runs, so the banner's own delay is set to 0 to avoid waiting twice.
    platform::after(p, 4000, [w = platform::WeakRef<platform::Group>(self), banner]() mutable {
      banner.showAfter = 0;
      if (auto g = w.lock()) {
        if (auto panel = AdBanner::show(g, banner)) panel->name = "promoPanel";
      }
    });
    Flag::Options fo;
    fo.parent = self;
    Ref<platform::Image> word, token;
    double fy = 0;
    if (isRamadan) {
      fo.country = kEidFlag;
      // Ramadan's pieces hang from the bottom edge, the monthly ones from the middle. With H at
      // 1200 the flag, word and token stand at 430, 500 and 900 for Ramadan, and at 700, 750 and
      // 950 for a month.
      fy = H - 770;
      word = platform::display::newImage(self, kEidWord, Dir::Resource);
      if (word) word->y = H - 700;
      token = platform::display::newImage(self, kEidToken, Dir::Resource);
      if (token) token->y = H - 300;
    } else {
      fo.country = "monthly";
      fo.flagRes = monthEnd.flagFile;
      fy = H / 2 + 100;
      word = platform::display::newImage(self, kMonthWord, Dir::Resource);
      if (word) word->y = H / 2 + 150;
      // The month's token is looked up in the documents folder by plain file name; with an empty
      // name or one that holds a path the finale goes without a token.
      if (!monthEnd.tokenFile.empty() && platform::files::isBareName(monthEnd.tokenFile)) {
        token = platform::display::newImage(self, monthEnd.tokenFile, Dir::Documents);
        if (token) token->y = H / 2 + 350;
      }
    }
    // A month without a flag picture has no flag, but keeps its word and token.
    if (isRamadan || !monthEnd.flagFile.empty()) {
      if (auto flag = Flag::create(fo)) {
        flag->name = "finaleFlag";
        // Scaled from a width of 800: at W = 1000 the flag stands at 750.
        flag->x = 600 * W / 800;
        flag->y = fy;
        p.flags.push_back(flag);
        flagIn(flag);
      }
    }
    if (word) {
      word->name = "finaleWord";
      word->x = W / 2;
      // Only the Ramadan pictures take the row's scale; the monthly ones rest at their own size.
      wordIn(word, isRamadan ? s : 1);
      p.allText = word;
    }
    if (token) {
      token->name = "finaleToken";
      token->x = W / 2;
      tokenIn(token, isRamadan ? s : 1);
      p.all = token;
    }
  };
  return end_rows::renderLastPart(row, skipContent, "finale", H, dressing);
}
