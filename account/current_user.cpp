#include "account/current_user.hpp"

#include <memory>

#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

namespace CurrentUserData {

using platform::Json;

namespace {
struct State {
  std::optional<std::string> id;
  std::shared_ptr<comm_datasaver> store;
  Merge merge;
};
State& state() {
  static State s;
  return s;
}

comm_datasaver& store() {
  State& s = state();
  if (!s.store) s.store = comm_datasaver::create("ud_state" + (s.id ? *s.id : std::string("nil")));
  return *s.store;
}

void saveData(const Json& data) { store().set("userData", data); }

std::string text(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void announce(Json event) {
  if (auto* rt = platform::Runtime::currentOrNull()) rt->bus().dispatch("SignEvent", std::move(event));
}
}  // namespace

std::string getId() {
  const auto& id = state().id;
  return id && !id->empty() ? *id : kLocalId;
}

bool isValid() { return getId() != kLocalId; }

void setUser(std::optional<std::string> id) {
  if (id && id->empty()) id.reset();
  State& s = state();
  if (s.id != id) s.store.reset();
  s.id = std::move(id);
}

Json getData() {
  const Json d = store().get("userData");
  return d.is_object() ? d : Json::object();
}

std::string getName() {
  const std::string name = text(getData(), "name");
  return name.empty() ? kGuestName : name;
}

void setName(const std::string& name) {
  Json d = getData();
  d["name"] = name;
  saveData(d);
}

void onLogin(const std::string& uid, const Identity& identity, std::function<void(bool)> completion) {
  setUser(uid);
  app_settings::set(app_settings::userId, uid);
  Json d = getData();
  if (!identity.email.empty()) d["email"] = identity.email;
  if (!identity.photoUrl.empty()) d["photoUrl"] = identity.photoUrl;
  if (text(d, "name").empty() && !identity.name.empty()) d["name"] = identity.name;
  saveData(d);
  Json userData{{"email", identity.email}, {"name", identity.name}, {"photoUrl", identity.photoUrl}};
  auto finish = [uid, userData, completion = std::move(completion)](bool firstSignIn) {
    // A later sign-in may have replaced this one while the merge ran.
    if (getId() != uid) return;
    announce(Json{{"phase", "signedIn"}, {"userId", uid}, {"userData", userData}});
    if (completion) completion(firstSignIn);
  };
  if (state().merge) {
    state().merge(uid, std::move(finish));
  } else {
    finish(true);
  }
}

void logout() {
  setUser(std::nullopt);
  app_settings::set(app_settings::userId, nullptr);
  announce(Json{{"phase", "signedOut"}});
}

void setLoginMerge(Merge merge) { state().merge = std::move(merge); }

PV_TEST_RESET([] { state() = State{}; })

}  // namespace CurrentUserData
