#pragma once
// The one object through which the game talks to the phone's game service (Game Center on
// iOS, Google Play games services on Android): sign-in with its refusal memory and the
// achievement reports.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/native/game_services.hpp"

class comm_GGGameCenter {
 public:
  // The instance of the process, made on first use.
  static comm_GGGameCenter& getInstance();

  // Called with no arguments after every successful sign-in.
  void setLoginListener(std::function<void()> listener) { loginListener_ = std::move(listener); }
  // Called with {times} (the refusals recorded so far) when the player cancels a sign-in.
  void setRefuseListener(std::function<void(const platform::Json&)> listener) { refuseListener_ = std::move(listener); }
  // Registers the wrapper for system events (true) or removes it (false).
  void refreshOnResume(bool on);
  bool isRefreshingOnResume() const { return systemListener_ != 0; }

  // Starts the platform sign-in. On success the wrapper is connected and the login listener
  // runs; when the player cancels, "gcWasRefused" is recorded in the event recorder.
  void login(bool userInitiated);
  bool isConnected() const { return connected_; }

  // Unlocks an achievement by the service's id; with a value, increments it by that many
  // steps (Android) or reports it as that percent complete (iOS).
  void unlockAchievement(const std::string& id, std::optional<double> value = std::nullopt);

  // Tests only: a fresh instance.
  static void resetForTests();

 private:
  comm_GGGameCenter() = default;
  void onLogin(const platform::native::GameServiceEvent& event, unsigned attempt);

  bool connected_ = false;
  unsigned attempt_ = 0;
  std::uint64_t systemListener_ = 0;
  std::function<void()> loginListener_;
  std::function<void(const platform::Json&)> refuseListener_;
};
