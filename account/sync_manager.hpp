#pragma once
// The one sync manager of the game: it weighs and sends the player's progress to the backend.
//
// syncProgress answers through its callback with a server reply record {isError, status,
// message}. It refuses while nobody is signed in and, unless forced, while uploads are on
// hold. The upload itself goes through the uploader that the backend client installs; until
// one is installed an upload request is answered with an error and nothing is lost (the same
// change is weighed again at the next request).
#include <functional>

#include "platform/core/event_bus.hpp"  // platform::Json

class UserDataSyncManager {
 public:
  using Reply = std::function<void(const platform::Json&)>;
  // Sends the changed progress fields; the reply goes to onDone.
  using Uploader = std::function<void(const Reply& onDone)>;

  static UserDataSyncManager& getInstance();

  void syncProgress(Reply onDone = nullptr, bool force = false);
  void forceSync(Reply onDone = nullptr) { syncProgress(std::move(onDone), true); }
  void hold() { isHold_ = true; }
  void unhold();
  bool isHold() const { return isHold_; }

  void setUploader(Uploader uploader) { uploader_ = std::move(uploader); }
  // Upload requests that passed the sign-in and hold checks since the start.
  int requests() const { return requests_; }

 private:
  UserDataSyncManager() = default;
  bool isHold_ = false;
  int requests_ = 0;
  Uploader uploader_;
};
