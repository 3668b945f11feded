#pragma once
// The one sync manager of the game: it weighs the change of the player's progress since the
// last acknowledged upload and sends it only when it matters.
//
// The weight of a change is the sum over (level, spins, coins) of |change| times the policy's
// gain weight (a change of 0 or more) or loss weight (below 0); it is worth an upload from 1 on.
// The policy class (1 uploads after the smallest changes, 3 after the largest) depends on
// whether the player has friends, on the level and on the country. Daily stars that wait are
// always sent. Every coin or spin change (OnCoinsChanged) asks for an upload.
//
// syncProgress answers through its callback with a server reply record {isError, status,
// message}. It refuses while nobody is signed in and, unless forced, while uploads are on hold.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/core/lifetime.hpp"

class UserDataSyncManager {
 public:
  using Reply = std::function<void(const platform::Json&)>;

  static UserDataSyncManager& getInstance();

  void syncProgress(Reply onDone = nullptr, bool force = false);
  void forceSync(Reply onDone = nullptr) { syncProgress(std::move(onDone), true); }
  // Hands the changes to the current user's progress upload.
  void commitChangesToServer(const platform::Json& changes, Reply onDone);
  void hold() { isHold_ = true; }
  void unhold();
  bool isHold() const { return isHold_; }
  // The current user's pull-and-merge on demand (at most once per minTimeBetweenSyncs unless
  // forced); onDone receives a server reply.
  void syncWithServer(Reply onDone = nullptr, bool force = false);
  bool canSyncWithServer() const;

  // The policy class, 1 to 3 (or the configured forcedPolicy) for the current player.
  int policyClass() const;
  // The weight of the change from the uploaded record to the progress under that class.
  double changeWeight(int policy) const;
  // The progress fields that differ from the uploaded record.
  platform::Json changedFields() const;

  // Whether the player has friends, answered at once; the friends layer installs it (no
  // friends until then).
  void setHasFriends(std::function<bool()> hasFriends) { hasFriends_ = std::move(hasFriends); }

 private:
  UserDataSyncManager();
  bool isHold_ = false;
  std::function<bool()> hasFriends_;
  platform::Lifetime lifetime_;
};
