// The upload side of the current user: the progress record and the uploaded record.
#include "account/current_user.hpp"
#include "account/parse_server.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "puzzle/model/record_fields.hpp"

using platform::Json;

namespace CurrentUserData {
namespace {

ProgressSources& sources() {
  static ProgressSources s;
  return s;
}
PV_TEST_RESET([] { sources() = ProgressSources{}; })

constexpr const char* kUploaded = "uploadedUserData";

std::shared_ptr<comm_datasaver> userStore(const std::string& id) { return comm_datasaver::create("ud_state" + id); }

int count(const std::function<int()>& f) { return f ? f() : 0; }

}  // namespace

void setProgressSources(ProgressSources s) { sources() = std::move(s); }
const ProgressSources& progressSources() { return sources(); }

Json getProgress() {
  const int solved = int(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0));
  const auto& s = sources();
  return Json{{"level", solved + 1}, {"s", count(s.spins)}, {"c", count(s.coins)}, {"stars", count(s.totalStars)}};
}

Json uploadedRecord() {
  const Json v = userStore(getId())->get(kUploaded);
  return v.is_object() ? v : Json::object();
}

void syncProgress(const Json& fields, std::function<void(const Json&)> onDone) {
  const std::string id = getId();
  ParseServer::setUserData(id, fields, [id, fields, onDone](const Json& reply) {
    if (reply.value("status", "") == "SUCCESS") {
      // Only this upload's own fields join the record: two uploads may be in flight.
      auto store = userStore(id);
      Json uploaded = store->get(kUploaded);
      if (!uploaded.is_object()) uploaded = Json::object();
      for (const auto& [k, v] : fields.items()) uploaded[k] = v;
      store->set(kUploaded, uploaded);
      if (fields.contains("daily") && sources().dailySynced) sources().dailySynced();
    }
    if (onDone) onDone(reply);
  });
}

}  // namespace CurrentUserData
