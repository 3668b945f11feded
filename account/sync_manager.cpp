#include "account/sync_manager.hpp"

#include "account/current_user.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

using platform::Json;

namespace {

UserDataSyncManager*& instance() {
  static UserDataSyncManager* m = nullptr;
  return m;
}

Json clientError(const char* message) {
  return Json{{"isError", true}, {"status", "CLIENT_ERROR"}, {"message", message}};
}

}  // namespace

UserDataSyncManager& UserDataSyncManager::getInstance() {
  if (!instance()) instance() = new UserDataSyncManager();
  return *instance();
}
PV_TEST_RESET([] {
  delete instance();
  instance() = nullptr;
})

void UserDataSyncManager::syncProgress(Reply onDone, bool force) {
  auto answer = [&](const Json& reply) {
    if (onDone) onDone(reply);
  };
  if (!CurrentUserData::isValid()) return answer(clientError("User is not valid"));
  if (!force && isHold_) return answer(clientError("Data synchronization is on hold"));
  ++requests_;
  if (!uploader_) {
    platform::console::print("UserDataSyncManager: no backend client to upload the progress to");
    return answer(clientError("No backend client"));
  }
  uploader_(onDone ? onDone : Reply([](const Json&) {}));
}

void UserDataSyncManager::unhold() {
  isHold_ = false;
  syncProgress();
}
