// The login merge: the player's backend record against the device's progress.
//
// A record on the backend: the device keeps its name and avatar (the backend's fill in what
// the device lacks), the daily stars are merged day by day, and the level decides whose
// progress (level, coins, spins) stays: a device still near the start, or a small gap, is
// settled without a question (the higher level wins); a large gap asks the player. No record:
// a new account, which gets everything the device has. A failed fetch during a sign-in asks
// the player whether to try again or go on with the local progress (which then pulls and
// merges again before every upload until a fetch succeeds).
#include <cstdlib>

#include "account/current_user.hpp"
#include "account/current_user_store.hpp"
#include "account/parse_server.hpp"
#include "account/player_cloud_data.hpp"
#include "account/sign_in.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/stored_value.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "ui/dialogs/popup.hpp"

namespace CurrentUserData {

using platform::Json;
using namespace detail;

namespace {

// The popups' title, text and button text sizes at which our fonts fit the frames and buttons.
constexpr double kTitleSize = 40, kTextSize = 36, kButtonTextSize = 38;

PlayerIdSource& playerIdSource() {
  static PlayerIdSource s;
  return s;
}
PV_TEST_RESET([] { playerIdSource() = nullptr; })

std::string num(int n) { return std::to_string(n); }

bool isGuestName(const Json& name) {
  return !name.is_string() || name.get<std::string>().empty() || name.get<std::string>() == kGuestName;
}

bool hasImage(const Json& img) { return !img.is_null() && !(img.is_string() && img.get<std::string>().empty()); }

void resetCloudStoreAfter(const std::string& reason) {
  if (app_configuration::get(app_configuration::pcdResetOnSignIn) == true && (reason == "login" || reason == "sync"))
    PlayerCloudData::reset();
}

// The upload that ends a merge; the outcome carries its result.
void upload(bool withProgress, bool firstSignIn, const MergeDone& onDone) {
  sync([firstSignIn, onDone](bool ok, const Json& results) { onDone(MergeOutcome{true, firstSignIn, ok, results}); },
       withProgress);
}

void takeServerProgress(int serverLevel, const Json& server, const MergeDone& onDone) {
  app_settings::set(app_settings::maxSolvedLevelKey, serverLevel - 1);
  app_settings::set(app_settings::fbRestored, serverLevel - 1);
  Json counters = Json::object();
  if (server.value("c", Json()).is_number()) counters["coins"] = server["c"];
  if (server.value("s", Json()).is_number()) counters["spins"] = server["s"];
  if (!counters.empty() && progressSources().setCounters) progressSources().setCounters(counters);
  upload(false, false, onDone);
}

void keepLocalProgress(const std::string& reason, const MergeDone& onDone) {
  upload(true, true, onDone);
  resetCloudStoreAfter(reason);
}

PopupOptions dialog(const std::string& title, const std::string& text, double w, double h, double buttonWidth) {
  PopupOptions o;
  o.newMethod = true;
  o.title = title;
  o.text = text;
  o.width = w;
  o.height = h;
  o.buttonWidth = buttonWidth;
  o.titleSize = kTitleSize;
  o.buttonTxtSize = kButtonTextSize;
  o.textFontSize = kTextSize;
  return o;
}

void askWhichProgress(int local, int server, const Json& record, const std::string& reason, const MergeDone& onDone) {
  PopupOptions o = dialog("إختر تقدّمك",
                          "هذا الحساب مربوط بتقدّم سابق\nهل تود إسترجاع تقدمك السابق (" + num(server) +
                              ") او الاستمرار بالتقدّم الحالي (" + num(local) + ") ?",
                          660, 480, 260);
  o.closeable = false;
  const std::string keep = "الحالي (" + num(local) + ")", take = "السابق (" + num(server) + ")";
  auto keepIt = [reason, onDone] { keepLocalProgress(reason, onDone); };
  auto takeIt = [server, record, onDone] { takeServerProgress(server, record, onDone); };
  // The higher level is the first offer.
  const bool localHigher = local >= server;
  o.positiveText = localHigher ? keep : take;
  o.negativeText = localHigher ? take : keep;
  o.onPositive = localHigher ? std::function<void()>(keepIt) : takeIt;
  o.onNegative = localHigher ? std::function<void()>(takeIt) : keepIt;
  popup::show(o);
}

void mergeRecord(const std::string& id, const Json& server, const std::string& reason, const MergeDone& onDone) {
  const int local = getScore();
  setFlag(id, kFailedToFetch, false);
  app_settings::set(app_settings::newSignedUser, false);
  // The device's name and avatar win; the backend's fill in what the device lacks.
  auto st = userStore(id);
  Json d = st->get("userData");
  const bool stored = d.is_object();
  if (!stored) d = Json::object();
  bool changed = false;
  if (!hasImage(d.value("img", Json())) && server.value("img", Json()).is_string()) {
    d["img"] = server["img"];
    changed = true;
  }
  if (isGuestName(d.value("name", Json())) && !isGuestName(server.value("name", Json()))) {
    d["name"] = server["name"];
    changed = true;
  }
  if (stored || changed) st->set("userData", d);
  if (server.contains("daily") && !server["daily"].is_null() && progressSources().mergeDaily)
    progressSources().mergeDaily(server["daily"]);
  const Json level = server.value("level", Json());
  const int serverLevel = int(storedValue::integer(&level, "level", 1, 0, app_settings::kMaxLevel + 1,
                                                   {"CurrentUserData", "the backend's user record"}));
  acknowledge(id, server);
  app_settings::set(app_settings::lastSyncTime, nowSeconds());

  const int autoLevel = int(app_configuration::number(app_configuration::maxLevelAutoSync));
  const int autoGap = int(app_configuration::number(app_configuration::maxDiffAutoSync));
  if (local <= autoLevel && local < serverLevel) return takeServerProgress(serverLevel, server, onDone);
  if (local == serverLevel) return upload(false, false, onDone);
  if (std::abs(local - serverLevel) < autoGap) {
    if (local < serverLevel) return takeServerProgress(serverLevel, server, onDone);
    return keepLocalProgress(reason, onDone);
  }
  askWhichProgress(local, serverLevel, server, reason, onDone);
}

// The earlier social-network account's id, or "".
std::string oldUserId() {
  const Json associated = app_settings::get(app_settings::associatedWith);
  if (!associated.is_object() || !associated.value("user", Json()).is_object()) return {};
  const Json id = associated["user"].value("id", Json());
  return id.is_string() ? id.get<std::string>() : std::string();
}

void askPlayerId(const PlayerIdAnswer& first, const PlayerIdAnswer& late) {
  if (playerIdSource()) {
    playerIdSource()(kPlayerIdTimeoutMs, first, late);
  } else {
    first(std::nullopt);
  }
}

// The ids record {e, oldUserId, ggsId} with what is known; nothing is left empty.
Json idsRecord(const std::string& email, const std::string& oldId, const std::optional<std::string>& ggsId) {
  Json record = Json::object();
  if (!email.empty()) record["e"] = email;
  if (!oldId.empty()) record["oldUserId"] = oldId;
  if (ggsId && !ggsId->empty()) record["ggsId"] = *ggsId;
  return record;
}

// The ids record of a new account: {e, oldUserId, ggsId} at the game service's first answer,
// and {ggsId} alone when the id comes after the time-out. A record with the e-mail decides
// failedSaveEmail; one without it can only set it.
void saveIdsRecord(const std::string& id, const std::string& email) {
  auto save = [id](const Json& record) {
    if (record.empty()) return;
    const bool withEmail = record.contains("e");
    ParseServer::saveEmail(id, record, [id, withEmail](const Json& reply) {
      const bool failed = reply.value("isError", false);
      if (withEmail || failed) setFlag(id, kFailedSaveEmail, failed);
      if (failed) log("the ids record was not saved; it is retried with the next upload");
    });
  };
  const std::string oldId = oldUserId();
  askPlayerId([save, email, oldId](const std::optional<std::string>& ggsId) { save(idsRecord(email, oldId, ggsId)); },
              [save](const std::optional<std::string>& ggsId) {
                if (ggsId) save(idsRecord("", "", ggsId));
              });
}

void newRecord(const std::string& id, const Identity& identity, const std::string& reason, const MergeDone& onDone) {
  userStore(id)->set(kUploaded, Json::object());
  app_settings::set(app_settings::newSignedUser, true);
  setFlag(id, kFailedToFetch, false);
  upload(true, true, onDone);
  resetCloudStoreAfter(reason);
  saveIdsRecord(id, identity.email);
}

// The player goes on with the local progress after a failed fetch: the upload pulls first.
void goOnLocally(const std::string& id, const MergeDone& onDone) {
  setFlag(id, kFailedToFetch, true);
  upload(false, true, onDone);
}

void askAfterFailedFetch(const std::string& id, const Identity& identity, const MergeDone& onDone, int attempt) {
  const std::string local = num(getScore());
  if (attempt <= 1) {
    PopupOptions o = dialog("لم يتم العثور على بيانات سابقة",
                            "لم يتم العثور على بيانات سابقة هل تود الاستمرار بالتقدّم الحالي (مرحلة " + local + ")؟",
                            670, 500, 250);
    o.closeable = false;
    o.positiveText = "محاولة أخرى";
    o.negativeText = "نعم (" + local + ")";
    o.onPositive = [id, identity, onDone, attempt] { fetchAndSyncUserData(id, identity, onDone, "login", attempt + 1); };
    o.onNegative = [id, onDone] { goOnLocally(id, onDone); };
    popup::show(o);
    return;
  }
  PopupOptions o = dialog("خطأ في الإتصال",
                          "حدث خطأ في الإتصال بالخادم،لم يتم العثور على بيانات سابقة هل تود الاستمرار بالتقدّم الحالي (مرحلة " +
                              local + ")؟",
                          670, 500, 280);
  o.positiveText = "التقدم الحالي";
  o.negativeText = "إلغاء التسجيل";
  o.onPositive = [id, onDone] { goOnLocally(id, onDone); };
  // Signing out ends the sign-in: once the player is signed out, the merge completes as failed.
  o.onNegative = [id, onDone] {
    setFlag(id, kFailedToFetch, false);
    social::SignIn::signout([onDone] { onDone(MergeOutcome{false, false, false, Json::object()}); });
  };
  popup::show(o);
}

}  // namespace

void setPlayerIdSource(PlayerIdSource source) { playerIdSource() = std::move(source); }

void retrySaveEmail(const std::string& email) {
  if (!isValid()) return;
  const std::string id = getId();
  if (!flag(id, kFailedSaveEmail)) return;
  std::string e = email;
  if (e.empty()) {
    const Json pub = getPublicData();
    if (pub.value("email", Json()).is_string()) e = pub["email"].get<std::string>();
  }
  // Each answer (the time-out, then a late id) saves what is known by then.
  auto answer = [id, e, oldId = oldUserId()](const std::optional<std::string>& ggsId) {
    const Json record = idsRecord(e, oldId, ggsId);
    if (record.empty()) return setFlag(id, kFailedSaveEmail, false);
    ParseServer::saveEmail(id, record, [id](const Json& reply) { setFlag(id, kFailedSaveEmail, reply.value("isError", false)); });
  };
  askPlayerId(answer, answer);
}

Json fetchFailure() { return Json{{"isError", true}, {"status", "CLIENT_ERROR"}, {"message", "خطأ في الإتصال بالخادم"}}; }

void fetchAndSyncUserData(const std::string& id, const Identity& identity, MergeDone onDone, const std::string& reason,
                          int attempt) {
  if (!onDone) onDone = [](const MergeOutcome&) {};
  ParseServer::getUserData(id, ParseServer::USER_DATA::Initial, [id, identity, onDone, reason, attempt](const Json& reply) {
    // The player signed out or another signed in meanwhile: this record is no longer theirs.
    if (getId() != id) {
      log("the record of a user who is no longer current arrived; it is left alone");
      return onDone(MergeOutcome{false, false, false, Json::object()});
    }
    const std::string status = reply.value("status", "");
    if (status == "SUCCESS" && reply.value("data", Json()).is_object()) return mergeRecord(id, reply["data"], reason, onDone);
    if (status == "NOT_FOUND") return newRecord(id, identity, reason, onDone);
    log("the player's record could not be fetched (" + status + ")");
    if (reason != "login") return onDone(MergeOutcome{false, false, false, Json::object()});
    askAfterFailedFetch(id, identity, onDone, attempt);
  });
}

}  // namespace CurrentUserData
