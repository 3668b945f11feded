/*
 * Runs a countdown for each timed word or cell, shown in a badge on its tile, and grants a star
 * when win comes before the time is up. load fills cells_ from the saved timers or the puzzle's
 * own, and start gives an unfinished entry its badge and clock. From there win, miss or stop ends
 * the clock, and save writes the state back. In these records -1 stands for a star already
 * granted.
 */
#include "screens/cell_stars.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "board/scene_board.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/time/count_down.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/daily_stat.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

// --- The badge ---------------------------------------------------------------------------------

Ref<StarBadge> StarBadge::create(const Ref<platform::Group>& parent) {
  auto b = std::make_shared<StarBadge>();
  if (parent) parent->insert(b);
  b->name = "starBadge";
  b->field = platform::display::newImage(b, fieldFile, platform::files::Dir::Resource);
  const double fw = b->fieldWidth(), fh = b->fieldHeight();
  b->star = platform::display::newImage(b, starFile, platform::files::Dir::Resource);
  // A missing star image counts as width 0, so the time can still be sized. With a field of 200
  // and a star of 60 the text gets 0.9 * 200 - 60 = 120.
  const double sw = b->star ? b->star->width() : 0;
  if (b->star) b->star->x = fw / 2;
  platform::display::TextOptions t;
  t.parent = b;
  t.text = "00:00";
  const Json font = app_consts::get(app_consts::daily);
  t.font = font.is_string() ? font.get<std::string>() : "";
  t.fontSize = 100;
  t.align = platform::TextAlign::Center;
  t.x = -4;
  t.y = 2;
  b->text = platform::display::newText(t);
  b->text->name = "starTime";
  // The time fits between the field's left end and the star, at half the field's height.
  comm::utils::fixTextSize(b->text, 100, 0.9 * fw - sw, fh / 2);
  return b;
}

void StarBadge::showTicks(int ticks) {
  // One tick is a second, as start sets tickTime to 1000: 125 ticks show as 02:05.
  const int minutes = ticks / 60, seconds = ticks % 60;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  text->setText(buf);
  // The text beats at 4, 3, 2 and 1 seconds, while the sound joins only from 3. At zero both stay
  // quiet.
  if (minutes == 0 && seconds >= 1 && seconds <= 4) comm::utils::oneBeatTransition(text, 800, 300, 1.05);
  if (minutes == 0 && seconds >= 1 && seconds <= 3) Sounds::playTick();
}

void StarBadge::missed() {
  text->setText("00:00");
  Sounds::play(Sounds::starFail);
  if (star) {
    star->setEffect("filter.desaturate").params["intensity"] = 0.5;
    platform::tweenTo(star, {prop::effectIntensity(1)}, 1).delay(300);
    platform::tweenTo(star, {prop::xScale(0.1), prop::yScale(0.1)}, 600).delay(500).ease(easing::inBack);
  }
  // The fade overlaps the star's shrinking, which runs from 500 to 1100 ms. It starts at 850 and
  // ends at 1400, and only then does the badge leave its parent.
  platform::tweenTo(shared_from_this(), {prop::alpha(0)}, 550).delay(850).ease(easing::inCubic).then([this] {
    removeSelf();
  });
}

void StarBadge::won() {
  platform::tweenTo(shared_from_this(), {prop::alpha(0)}, 500).then([this] { removeSelf(); });
}

// --- The countdowns ----------------------------------------------------------------------------

CellStars::CellStars(Options options) : o_(std::move(options)) {}

CellStars::~CellStars() {
  // The clocks' elapsed listeners hold a plain this pointer, so they must not outlive the object.
  for (auto& [index, e] : cells_)
    if (e.clock) e.clock->cancel();
}

bool CellStars::active() const { return o_.puzzle && !o_.puzzle->timers.is_null(); }

void CellStars::load() {
  if (!active()) return;
  // Saved progress wins over the puzzle's own timers, so a level opened again continues where it
  // was left.
  const Json record = dailyStat::getTimers(o_.puzzle->puzzleId).value_or(o_.puzzle->timers);
  if (o_.wordForm) {
    int place = 0;
    for (const auto& t : dailyStat::wordTimers(record)) {
      // The place is taken before any row is skipped, so it is the position in the full list. If
      // the first of three words is skipped, the others keep 1 and 2; the cell form below numbers
      // only the accepted cells and would give 0 and 1.
      const int p = place++;
      // The first row of a repeated word counts, and a word without a tile is passed over because
      // its badge would have no parent.
      if (cells_.count(t.word) || !o_.tileOf || !o_.tileOf(t.word)) continue;
      if (t.seconds < 0 && t.seconds != -1) continue;
      Entry& e = cells_[t.word];
      e.place = p;
      e.badgeOffset = t.badgeOffset;
      if (t.seconds == -1)
        e.granted = true;
      else
        start(t.word, e, t.seconds);
    }
    return;
  }
  const int cellCount = o_.puzzle->rows * o_.puzzle->cols;
  int place = 0;
  for (const auto& [index, value] : dailyStat::cellTimers(record)) {
    // Cells are numbered from 1: a grid of 4 rows and 5 columns accepts 1 to 20.
    if (index < 1 || index > cellCount) continue;
    if (!o_.tileOf || !o_.tileOf(index)) continue;
    if (value < 0 && value != -1) continue;
    Entry& e = cells_[index];
    e.place = place++;
    if (value == -1)
      e.granted = true;
    else
      start(index, e, value);
  }
}

void CellStars::start(int index, Entry& e, double seconds) {
  e.badge = StarBadge::create(o_.tileOf(index));
  if (o_.place) o_.place(index, e.badge);
  countDown::Options c;
  // Fractions are dropped before the grace is added: 12.7 seconds with a grace of 2 gives 14000
  // ms.
  c.totalTime = (std::floor(seconds) + o_.graceSeconds) * 1000;
  c.tickTime = 1000;
  // The callback holds a bare badge pointer, which is why win cancels the clock before it lets the
  // badge go.
  c.onTick = [badge = e.badge.get()](int n) { badge->showTicks(n); };
  c.elapsedListener = [this, index] { miss(index); };
  e.clock = countDown::create(std::move(c));
}

Ref<StarBadge> CellStars::badge(int index) const {
  auto it = cells_.find(index);
  return it == cells_.end() ? nullptr : it->second.badge;
}

bool CellStars::granted(int index) const {
  auto it = cells_.find(index);
  return it != cells_.end() && it->second.granted;
}

std::optional<double> CellStars::badgeOffset(int index) const {
  auto it = cells_.find(index);
  return it == cells_.end() ? std::nullopt : it->second.badgeOffset;
}

int CellStars::placeInList(int index) const {
  auto it = cells_.find(index);
  // An unknown index gives 0, the same as the first entry, so this cannot tell whether an entry
  // exists.
  return it == cells_.end() ? 0 : it->second.place;
}

bool CellStars::win(int index, std::optional<int>& starsCount, bool keepBarShown) {
  auto it = cells_.find(index);
  // Without a running clock there is nothing to win: entries already granted, missed or stopped
  // return false and leave starsCount untouched.
  if (it == cells_.end() || !it->second.clock || !it->second.badge) return false;
  Entry& e = it->second;
  std::optional<platform::Point> from;
  if (e.badge->star) from = e.badge->star->localToContent(0, 0);
  if (o_.board) o_.board->AddStar(from, keepBarShown ? std::optional<Ms>{} : o_.addStarHideDelay);
  e.clock->cancel();
  e.clock.reset();
  // Must be set before save, because record writes -1 only for granted entries. With the clock
  // gone and this unset, the entry would drop out of the saved timers.
  e.granted = true;
  starsCount = starsCount.value_or(0) + 1;
  save();
  e.badge->won();
  e.badge.reset();
  return true;
}

void CellStars::miss(int index) {
  auto it = cells_.find(index);
  if (it == cells_.end()) return;
  auto badge = it->second.badge;
  // Erased before save so that the missed entry is no longer in the stored record. The badge is
  // held in a local meanwhile, to play its farewell.
  cells_.erase(it);
  if (badge) badge->missed();
  save();
}

Json CellStars::record() const {
  Json r = o_.wordForm ? Json::array() : Json::object();
  for (const auto& [index, e] : cells_) {
    // A granted star outranks a running clock, and that outranks the seconds kept by stop; an
    // entry with none of them is left out.
    std::optional<double> value;
    if (e.granted)
      value = -1;
    else if (e.clock)
      value = e.clock->remainTicks();
    else if (e.stoppedAt)
      value = *e.stoppedAt;
    if (!value) continue;
    if (!o_.wordForm) {
      r[std::to_string(index)] = int(*value);
      continue;
    }
    Json entry = Json::array({index, int(*value)});
    // The offset is stored only for unfinished words: a running word 7 with 42 seconds and offset
    // 3 gives [7, 42, 3], a granted one [7, -1].
    if (*value != -1 && e.badgeOffset) entry.push_back(*e.badgeOffset);
    r.push_back(std::move(entry));
  }
  return r;
}

void CellStars::save() {
  if (!active()) return;
  dailyStat::setTimers(o_.puzzle->puzzleId, record());
}

void CellStars::stop() {
  if (!active()) return;
  save();
  for (auto& [index, e] : cells_) {
    if (!e.clock) continue;
    // Read before the clock is dropped, so that a later save, for instance from pause, still
    // writes the remaining seconds.
    e.stoppedAt = e.clock->remainTicks();
    e.clock->cancel();
    e.clock.reset();
  }
}

void CellStars::pause() {
  if (!active()) return;
  save();  // a suspended app may be ended without another word
  for (auto& [index, e] : cells_)
    if (e.clock) e.clock->pause();
}

void CellStars::resume() {
  if (!active()) return;
  // Only clocks that still exist go on; after stop there are none, so resume does not revive a
  // stopped countdown.
  for (auto& [index, e] : cells_)
    if (e.clock) e.clock->resume();
}

int CellStars::showStars() {
  int n = 0;
  for (const auto& [index, e] : cells_) n += e.granted ? 1 : 0;
  // With no stars the board is left alone. The count is returned even when there is no board.
  if (n > 0 && o_.board) o_.board->showStars(n, o_.showStarsHideDelay);
  return n;
}
