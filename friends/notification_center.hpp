#pragma once
// In-app banners of the friends layer: a friend request shows as a banner that slides down
// over whatever scene is showing, with the sender's circle and name and "إضافة" (accept) and
// "رفض" (reject); a player who is not signed in gets "تسجيل الدخول", which opens the profile and,
// after a sign-in there, asks for the banner again. The answer runs the request operation and,
// once it has answered, sends NotificationAction {action "acceptFR"/"rejectFR", player}. A banner
// left alone closes after 10 s, a swipe of more than 15 units upward closes it at once; a link
// request that closes without an answer is registered under the player ("registerFR").
// At most one banner is current; a newer one waits for the current one's slide-out.
#include <functional>
#include <memory>
#include <string>

#include "friends/player.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

class NotificationCenter {
 public:
  static constexpr int FriendRequest = 1;
  static constexpr platform::Ms kAutoCloseMs = 10000;
  // How far up a swipe must go to close the banner.
  static constexpr double kSwipeClose = 15;

  struct Options {
    int type = FriendRequest;
    std::shared_ptr<social::Player> player;
    bool byLink = false;
  };
  struct CloseOptions {
    std::string action;  // "accept", "reject", or "" for a close without an answer
    bool swipe = false;
    platform::Ms delay = 0;
    std::function<void()> onComplete;
  };

  // Builds the banner and shows it; a banner already current is closed first and this one
  // shows when that one has slid out. Nothing for an unknown type or without a player.
  static std::shared_ptr<NotificationCenter> create(const Options& options);
  // The current banner, if any (a closing one stays current until it has slid out).
  static std::shared_ptr<NotificationCenter> current();

  void close();
  void close(CloseOptions options);
  bool isShown() const { return shown_; }
  // True for the variant with the sign-in button.
  bool asksSignIn() const { return signInOnly_; }
  const Options& options() const { return options_; }
  const platform::Ref<platform::Group>& view() const { return view_; }
  // Its timers end with it.
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  explicit NotificationCenter(Options options) : options_(std::move(options)) {}
  void build();
  void show();
  bool swipe(const platform::TouchEvent& e);
  void answer(const std::string& action);
  void answerWith(const std::string& action);

  Options options_;
  platform::Ref<platform::Group> view_;
  platform::TimerHandle closeTimer_;
  bool shown_ = false;
  bool signInOnly_ = false;
  double restY_ = 0;
  std::optional<double> touchStartY_;
  platform::Lifetime lifetime_;
};
