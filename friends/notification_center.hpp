#pragma once
// In-app banners of the friends layer: a friend request shows as a banner over whatever scene
// is showing, and closes itself after 10 s. At most one banner is on screen.
#include <memory>

#include "friends/player.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

class NotificationCenter {
 public:
  static constexpr int FriendRequest = 1;
  static constexpr platform::Ms kAutoCloseMs = 10000;

  struct Options {
    int type = FriendRequest;
    std::shared_ptr<social::Player> player;
    bool byLink = false;
  };

  // Builds the banner and shows it; a banner already showing is closed first. Nothing for an
  // unknown type or without a player.
  static std::shared_ptr<NotificationCenter> create(const Options& options);
  // The banner on screen, if any.
  static std::shared_ptr<NotificationCenter> current();

  void close();
  bool isShown() const { return shown_; }
  const Options& options() const { return options_; }
  const platform::Ref<platform::Group>& view() const { return view_; }
  // Its auto-close timer ends with it.
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  explicit NotificationCenter(Options options) : options_(std::move(options)) {}
  void show();

  Options options_;
  platform::Ref<platform::Group> view_;
  platform::TimerHandle closeTimer_;
  bool shown_ = false;
  platform::Lifetime lifetime_;
};
