/*
 * Restores the player's level by asking three sources, the game service, the cloud copy and the
 * backend, and taking the highest answer. restoreProgress opens a Round that the answers share;
 * the last one closes the waiting dialog and schedules decideNow, which lets decide() choose
 * between applying the level, asking the player, informing or staying silent. Levels are handled
 * as the highest solved one, and dialogs show that plus 1. The State static allows one restore at
 * a time and holds the sources and the sign-in opener set from outside.
 */
#include "account/progress_loader.hpp"

#include <algorithm>
#include <memory>

#include "account/current_user.hpp"
#include "account/parse_server.hpp"
#include "account/player_cloud_data.hpp"
#include "account/sync_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "foundation/stores/stored_value.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup2.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/widgets/sprite_anims.hpp"

namespace ProgressLoader {

using platform::Json;

namespace {

constexpr const char* kKeepCurrent = "restoreKeepCurrent";
constexpr const char* kSpinnerImage = "res/ui2/geometry752.png";
// The dialogs' text and button sizes at which our fonts fit the frames.
constexpr double kTextSize = 36, kButtonTextSize = 44;

// One restore: the answers still to come, and what they found so far. A cancelled round drops
// every answer that comes after.
struct Round {
  // Must equal the number of sources restoreProgress asks: with too few answers the round would
  // never end and restoring would stay true.
  int pending = 3;
  // backend is the backend's own level, best the highest of all the sources; afterRestore compares
  // them to see whether the backend lags behind.
  int backend = 0, best = 0;
  bool decided = false;
  bool cancelled = false;
};

struct State {
  bool restoring = false;
  Sources sources;
  std::function<void()> signIn;
  // Weak, so a dialog that is already gone is simply not found when the last answer tries to close
  // it.
  std::weak_ptr<popup2> waiting;
};
State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

platform::Runtime& rt() { return platform::Runtime::current(); }
void log(const std::string& line) { platform::console::print("ProgressLoader: " + line); }

// A missing or non-numeric setting counts as 0, as for a player who has solved nothing.
int localLevel() {
  const Json v = app_settings::get(app_settings::maxSolvedLevelKey);
  return v.is_number() ? static_cast<int>(v.get<double>()) : 0;
}

std::string num(int n) { return std::to_string(n); }

void applyLevel(int best) {
  app_settings::set(app_settings::maxSolvedLevelKey, best);
  app_settings::set(app_settings::fbRestored, best);
}

// With backend 40 and best 55 a signed-in player's progress is synchronised; with both at 55 it is
// not. Guests are left out, as their backend level is 0 by default. The event goes out in either
// case.
void afterRestore(int backend, int best) {
  if (backend < best && CurrentUserData::isValid()) UserDataSyncManager::getInstance().syncProgress();
  rt().bus().dispatch("SignEvent", Json{{"phase", "scoreChanged"}, {"data", Json::object()}});
}

void simple(const std::string& title, const std::string& text, double w, double h) {
  PopupOptions o;
  o.title = title;
  o.text = text;
  o.width = w;
  o.height = h;
  o.textFontSize = kTextSize;
  o.positiveText = "رائــع";
  o.sound = std::string(Sounds::tada);
  popup::show(o);
}

// Without an explicit height, the dialog is 350 high, or 450 when there is added text. Guests get
// a sign-in button; its opener is looked up at the press, so it may be set after the dialog was
// shown.
void infoPopup(const std::string& title, const std::string& text, const std::string& added, double textSize,
               std::optional<double> height) {
  PopupOptions o;
  o.title = title;
  o.text = text + added;
  o.width = 650;
  o.height = height ? *height : (added.empty() ? 350 : 450);
  o.textFontSize = textSize;
  o.buttonWidth = 250;
  o.buttonTxtSize = kButtonTextSize;
  if (CurrentUserData::isValid()) {
    o.positiveText = "حســـناً";
  } else {
    o.positiveText = "تسجيل";
    o.negativeText = "لاحقاً";
    o.onPositive = [] {
      if (state().signIn) state().signIn();
    };
  }
  popup::show(o);
}

void decideNow(const std::string& source, int backend, int best) {
  // Read now rather than when the restore began, so levels solved while the sources were answering
  // count.
  const int local = localLevel();
  const bool seamless = source == RestoreSource::Seamless;
  const int gapAuto = static_cast<int>(app_configuration::number(app_configuration::restoreGapAuto));
  const bool in = CurrentUserData::isValid();
  switch (decide(local, best, gapAuto, seamless)) {
    case Outcome::Applied: {
      applyLevel(best);
      if (seamless) {
        simple("تم تحديث تقدمك!", "وجدنا تقدماً أحدث لك، وتم نقلك تلقائياً إلى المرحلة " + num(best + 1) + ".", 700, 400);
      } else {
        simple("مبروك!", "لقد تم نقلك الى مرحلة " + num(best + 1) + ".\n إستمتع باللعبة !", 700, 400);
      }
      afterRestore(backend, best);
      break;
    }
    // Seamless restores can get here too, since decide() tests the gap before the seamless flag.
    // With local 20 and best 45 the buttons show 46 and 21, and nothing is written until the
    // player takes the earlier progress.
    case Outcome::Choice: {
      PopupOptions o;
      o.title = "إختر تقدّمك";
      o.text = "تم العثور على تقدم سابق (مرحلة " + num(best + 1) + ")\nبينما أنت الآن في المرحلة " + num(local + 1) +
               ".\n أي تقدم تفضل؟";
      o.width = 700;
      o.height = 450;
      o.textFontSize = kTextSize;
      o.buttonWidth = 260;
      o.buttonTxtSize = kButtonTextSize;
      o.sound = std::string(Sounds::tada);
      o.closeable = false;
      o.positiveText = "السابق (" + num(best + 1) + ")";
      o.negativeText = "الحالي (" + num(local + 1) + ")";
      o.onPositive = [backend, best] {
        applyLevel(best);
        // The counter records how often the player kept the current level; taking the restored one
        // starts it again.
        comm_eventRecorder::resetTimesOccured(kKeepCurrent);
        afterRestore(backend, best);
        rt().after(50, [best] { simple("تم الاستعادة!", "لقد تم نقلك الى مرحلة " + num(best + 1), 700, 350); });
      };
      o.onNegative = [] {
        Toast::show("تم الاحتفاظ بتقدمك الحالي");
        comm_eventRecorder::record(kKeepCurrent);
      };
      popup::show(o);
      break;
    }
    case Outcome::WhereYouAre:
      infoPopup("تقدمك في اللعبة", "أنت في المرحلة " + num(local + 1),
                in ? "" : "\nإذا كان تقدمك مربوطاً بحساب جوجل، سجل دخولك وحاول مرة أخرى", kTextSize, std::nullopt);
      break;
    case Outcome::NothingFound: {
      std::string added = "سجل دخولك بحساب جوجل وحاول مرة أخرى";
      // A signed-in player sees the hint about the connection in about one case in five; a guest
      // gets the sign-in hint each time.
      if (in) added = platform::random().real01() < 0.8 ? "" : "تأكد من إتصالك بالانترنت وحاول مرة أخرى";
      infoPopup("للأسف!", "لم يتم ايجاد بيانات تقدمك\n", added, kTextSize, source == RestoreSource::Popup ? 460 : 430);
      break;
    }
    case Outcome::Nothing:
      break;
  }
}

void offline(const std::string& source) {
  NetworkClock::sync();
  const bool panel = source == RestoreSource::Panel;
  PopupOptions o;
  o.title = "إستعادة تقدمك";
  o.text = std::string("يبدو أنك غير متصل بالنت\nرجاء تأكد من إتصالك وحاول ثانية ") + (panel ? "" : "عن طريق الإعدادات بالأعلى");
  o.width = 680;
  o.height = panel ? 450 : 500;
  o.buttonWidth = 270;
  o.textFontSize = kTextSize;
  o.buttonTxtSize = kButtonTextSize;
  o.positiveText = "حاول الآن";
  o.negativeText = "لاحقاً";
  o.onPositive = [source] {
    NetworkClock::sync();
    auto spinner = loading::showSprite(nullptr);
    if (spinner) {
      spinner->x = rt().stage().content().centerX();
      spinner->y = rt().stage().content().centerY();
    }
    // The spinner may be gone before the second is over, so the timer holds it weakly and checks.
    std::weak_ptr<platform::Sprite> weak = spinner;
    rt().after(1000, [weak, source] {
      if (auto s = weak.lock()) s->removeSelf();
      // Goes through the clock check again: a clock still not synced by then brings this dialog
      // back.
      restoreProgress(source);
    });
  };
  popup::show(o);
}

void showWaiting(const std::shared_ptr<Round>& round) {
  PopupOptions o;
  o.newMethod = true;
  o.title = "يرجى الانتظار";
  o.text = "يتم استرجاع تقدمك في اللعبة";
  o.width = 0.8 * rt().stage().content().width;
  o.height = 500;
  o.textFontSize = 44;
  o.sound = std::string();
  o.negativeText = "الغاء";
  // The handler holds the round weakly. Clearing restoring lets a new restore start at once; it
  // gets its own Round, so late answers to the cancelled one cannot mix into it.
  o.onNegative = [weak = std::weak_ptr<Round>(round)] {
    // The player gave up waiting: what the sources answer later moves nothing.
    if (auto r = weak.lock()) r->cancelled = true;
    state().restoring = false;
    log("cancelled; the answers still to come are dropped");
  };
  auto spinner = platform::display::newImage(nullptr, kSpinnerImage, platform::files::Dir::Resource, 250, 250);
  if (spinner) {
    spinner->alpha = 0.4;
    platform::tweenTo(spinner, {platform::prop::rotation(360)}, 1000).ease(platform::easing::linear).repeat(-1);
    o.elements.push_back(spinner);
  }
  state().waiting = popup::show(o);
}

// The answer's level in highest-solved units; 0 for an error or nothing.
int levelOf(const Json& a) {
  if (!a.is_object() || a.value("isError", false)) return 0;
  const storedValue::Where where{"ProgressLoader", "the backend's progress"};
  constexpr std::int64_t kMax = app_settings::kMaxLevel;
  if (a.contains("score") && a["score"].is_number())
    return std::max(0, int(storedValue::integer(&a["score"], "score", 0, -kMax, kMax, where)));
  if (a.contains("level") && a["level"].is_number())
    return std::max(0, int(storedValue::integer(&a["level"], "level", 1, -kMax, kMax + 1, where)) - 1);
  return 0;
}

// The level of the player's backend record ({level}), or the failure.
void backendLevel(std::function<void(Json)> done) {
  ParseServer::getUserData(CurrentUserData::getId(), {"level"}, [done](const Json& reply) {
    if (reply.value("isError", false)) return done(Json{{"isError", true}, {"reason", reply.value("status", "")}});
    done(reply.value("data", Json::object()));
  });
}

}  // namespace

// With gapAuto 10 and local 20, best 25 is Applied and best 45 is a Choice. Best 18 gives
// WhereYouAre and best 0 NothingFound, or Nothing for both when seamless. A gapAuto of 0 turns
// each gain into a Choice.
Outcome decide(int local, int best, int gapAuto, bool seamless) {
  const int gap = best - local;
  if (gap > 0 && gap <= gapAuto) return Outcome::Applied;
  // The second test matters when gapAuto is negative: without it a best level below the local one
  // could be offered.
  if (gap > gapAuto && gap > 0) return Outcome::Choice;
  if (seamless) return Outcome::Nothing;
  return best > 0 ? Outcome::WhereYouAre : Outcome::NothingFound;
}

void restoreProgress(const std::string& source) {
  State& s = state();
  if (s.restoring) return;
  const bool seamless = source == RestoreSource::Seamless;
  // Checked before restoring is set, so this early return leaves no restore marked as running. A
  // seamless one gives up without a dialog.
  if (!NetworkClock::isSynced()) {
    if (!seamless) offline(source);
    return;
  }
  s.restoring = true;
  auto round = std::make_shared<Round>();
  // Shown before any source is asked, because the last answer closes the dialog through
  // state().waiting.
  if (!seamless) showWaiting(round);

  // Each source must answer through here, failures included, for pending to reach 0. The closure
  // shares ownership of the round, which keeps it alive until the answers are in.
  auto answered = [round, source](const char* name, Json a) {
    if (round->cancelled) return;
    const int level = levelOf(a);
    if (a.is_object() && a.value("isError", false)) log(std::string(name) + " gave nothing: " + a.value("reason", a.value("status", "")));
    // The backend is recognised by this exact name; it must match the one given to timed below, or
    // backend would stay 0.
    if (std::string(name) == "ParseProgress") round->backend = level;
    round->best = std::max(round->best, level);
    if (--round->pending > 0) return;
    state().restoring = false;
    if (auto w = state().waiting.lock()) w->close();
    rt().after(10, [round, source] {
      // Checked again after the delay: the player may have cancelled in those 10 ms, and an extra
      // answer would schedule a second decision, which decided stops.
      if (round->decided || round->cancelled) return;
      round->decided = true;
      decideNow(source, round->backend, round->best);
    });
  };
  auto timed = [answered](const char* name, LevelSource src) {
    comm::utils::CallWithTimeoutOptions o;
    o.timeout = kSourceTimeoutMs;
    o.action = [src](std::function<void(Json)> done) {
      if (src) {
        src(std::move(done));
      } else {
        // A source that was not set still answers, as an error, so the round can finish.
        done(Json{{"isError", true}, {"reason", std::string("no source")}});
      }
    };
    o.onComplete = [answered, name](Json a) { answered(name, std::move(a)); };
    comm::utils::callWithTimeout(std::move(o));
  };
  Sources sources = s.sources;
  LevelSource backend = sources.backend ? sources.backend : backendLevel;
  // A guest has no backend record to ask for; level 0 counts as an answer and not as a failure.
  if (!CurrentUserData::isValid()) backend = [](std::function<void(Json)> done) { done(Json{{"level", 0}}); };
  timed("GameCenterProgress", sources.gameService);
  if (comm_device::isiOS()) {
    timed("CloudProgress", [](std::function<void(Json)> done) {
      const auto n = PlayerCloudData::GetMaxSolved();
      done(Json{{"score", n ? *n : 0}});
    });
  } else {
    // Off iOS there is no cloud copy, so its answer is given here to keep the count at three.
    answered("CloudProgress", Json{{"score", 0}});
  }
  timed("ParseProgress", backend);
}

// Turns false with the last answer or a cancel, so a choice dialog may still be open when it does.
bool isRestoring() { return state().restoring; }

// A running restore works on its own copy of the sources, so a change takes effect from the next
// one.
void setSources(Sources sources) { state().sources = std::move(sources); }
void setSignInOpener(std::function<void()> open) { state().signIn = std::move(open); }

}  // namespace ProgressLoader
