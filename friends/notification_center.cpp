/*
 * Runs a friend-request banner from its building through the slide-in to its close, with one
 * static slot for the current banner. create() builds the view hidden, takes the slot and shows
 * the banner, at once or when a shown predecessor has slid out. The buttons, a swipe, the timer
 * and a newer banner all end in close(options), which gives the answer once and then slides the
 * view away. Replies to an answer need no banner: their callbacks hold the player and report
 * through NotificationAction on the bus.
 */
#include "friends/notification_center.hpp"

#include "account/current_user.hpp"
#include "account/sign_in.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "friends/friends_server.hpp"
#include "friends/player_view.hpp"
#include "friends/popup_player_profile.hpp"
#include "friends/user_data.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/toast.hpp"

using platform::Json;

namespace {

// Half of it, 195, reaches from the banner's centre to its top edge. build() adds the same 195 to
// the safe area as a literal, so the two must change together.
constexpr double kHeight = 390;
constexpr const char* kNoConnection = "تأكد من إتصالك بالنت, وحاول لاحقاً";

std::shared_ptr<NotificationCenter>& currentSlot() {
  static std::shared_ptr<NotificationCenter> c;
  return c;
}

void sendAction(const char* action, const std::shared_ptr<social::Player>& player) {
  auto* rt = platform::Runtime::currentOrNull();
  if (!rt) return;
  rt->bus().dispatch("NotificationAction", Json{{"action", action}, {"player", player ? player->getId() : ""}});
}

}  // namespace

std::shared_ptr<NotificationCenter> NotificationCenter::current() { return currentSlot(); }

std::shared_ptr<NotificationCenter> NotificationCenter::create(const Options& options) {
  if (options.type != FriendRequest || !options.player || !platform::Runtime::currentOrNull()) return nullptr;
  std::shared_ptr<NotificationCenter> banner(new NotificationCenter(options));
  banner->build();
  auto old = currentSlot();
  currentSlot() = banner;
  if (old && old->isShown()) {
    std::weak_ptr<NotificationCenter> next = banner;
    CloseOptions o;
    o.onComplete = [next] {
      // By then another banner may have taken the slot, or this one may have been dropped; in both
      // cases it is not shown.
      if (auto b = next.lock(); b && currentSlot() == b) b->show();
    };
    old->close(std::move(o));
  } else {
    banner->show();
  }
  return banner;
}

void NotificationCenter::build() {
  auto& rt = platform::Runtime::current();
  const auto& ca = rt.stage().content();
  view_ = platform::display::newGroup(rt.stage().topLayer());
  view_->name = "friendRequestBanner";
  const double w = ca.width * (ca.width > 800 ? 0.75 : 0.94);
  view_->x = ca.centerX();
  view_->y = -130;
  view_->alpha = 0;
  restY_ = comm_device::safeAreaTop() + 195;
  auto frame = platform::display::newRoundedRect(view_, 0, 0, w, kHeight, 30);
  if (auto c = colors::toRGB(colors::simiWhite)) frame->setFillColor(c->r, c->g, c->b);

  // The sender's circle on the right; the title and the name centred in the room left of it.
  social::PlayerViewOptions pv;
  pv.skipName = true;
  double textRight = w / 2 - 30;
  if (auto circle = social::PlayerView::draw(options_.player, view_, pv)) {
    circle->xScale = circle->yScale = 0.78;
    const double half = 0.78 * circle->width() / 2;
    circle->x = w / 2 - 40 - half;
    circle->y = -60;
    // With w 750 and a circle 200 wide, half is 78, the circle's x 257 and textRight 159; textLeft
    // is -345, so the texts get 504 units centred at -93. Without a circle textRight stays at 345.
    textRight = circle->x - half - 20;
  }
  const double textLeft = -w / 2 + 30, textWidth = textRight - textLeft;
  platform::display::TextOptions title;
  title.parent = view_;
  title.text = "طلب صداقة من";
  title.x = (textLeft + textRight) / 2;
  title.y = -110;
  title.font = app_consts::bold;
  title.fontSize = 55;
  title.align = platform::TextAlign::Center;
  auto t = platform::display::newText(title);
  if (auto c = colors::toRGB(colors::darkBlue)) t->setFillColor(c->r, c->g, c->b);
  comm::utils::fixTextSize(t, 55, textWidth, 80);
  platform::display::TextOptions name = title;
  name.text = options_.player->getName();
  name.y = -30;
  name.font = app_consts::tileFont;
  name.fontSize = 57;
  auto n = platform::display::newText(name);
  if (auto c = colors::toRGB(colors::darkBlue)) n->setFillColor(c->r, c->g, c->b);
  comm::utils::fixTextSize(n, 57, textWidth, 80);

  const double buttonsY = kHeight / 2 - 72;
  signInOnly_ = !social::SignIn::isSignedIn() || !CurrentUserData::isValid();
  if (signInOnly_) {
    // A close with byLink set registers the request under the local id, and here no valid
    // signed-in player stands behind it. Cleared, this variant closes without a request operation.
    options_.byLink = false;
    auto player = options_.player;
    if (auto b = PopupButton::withLabel(view_, "تسجيل الدخول", "green", 400, 120, 54, [this, player] {
          close();
          popup_PlayerProfile::show([player] {
            // Sign-in is tested again here, and an account that turns out to be the sender's own
            // gets no request from itself.
            if (social::SignIn::isSignedIn() && CurrentUserData::isValid() && !player->isMe())
              NotificationCenter::create({FriendRequest, player, false});
          });
        })) {
      b->y = buttonsY;
    }
  } else {
    if (auto b = PopupButton::withLabel(view_, "إضافة", "green", 220, 110, 53, [this] { answerWith("accept"); })) {
      b->x = 130;
      b->y = buttonsY;
    }
    if (auto b = PopupButton::withLabel(view_, "رفض", "red", 220, 110, 53, [this] { answerWith("reject"); })) {
      b->x = -130;
      b->y = buttonsY;
    }
  }
  view_->addTouchListener([this](const platform::TouchEvent& e) { return swipe(e); });
}

void NotificationCenter::show() {
  // Set before the slide-in, so a swipe or a button can close the banner while it still moves. The
  // 10 s count from here too.
  shown_ = true;
  closeTimer_ = platform::Runtime::current().after(*this, kAutoCloseMs, [this] { close(); });
  platform::tweenTo(view_, {platform::prop::y(restY_), platform::prop::alpha(1)}, 600)
      .ease(comm::utils::inOutCubicOvershoot);
  Sounds::playDelayed(*view_, Sounds::alreadyFound, 300);
}

bool NotificationCenter::swipe(const platform::TouchEvent& e) {
  if (!shown_) return true;
  if (e.phase == platform::TouchPhase::Began) {
    touchStartY_ = e.y;
    platform::Runtime::current().input().setFocus(view_, e.id);
    return true;
  }
  if (!touchStartY_) return true;
  // Positive for an upward drag: a start at y 300 and a release at 280 give 20, more than 15, and
  // close the banner; exactly 15 does not.
  const double up = *touchStartY_ - e.y;
  if (e.phase == platform::TouchPhase::Moved) {
    if (up > 0) view_->y = restY_ - up;
    return true;
  }
  platform::Runtime::current().input().clearFocus(e.id);
  touchStartY_.reset();
  if (up > kSwipeClose) {
    CloseOptions o;
    o.swipe = true;
    close(std::move(o));
  }
  return true;
}

void NotificationCenter::answer(const std::string& action) {
  const std::string me = social::UserData::localUserId();
  auto player = options_.player;
  const std::string other = player->getId();
  // The event follows the answer, whatever it is; a failure is told.
  auto then = [player](const char* event) {
    // The event pointer is kept until the reply comes, so pass string literals. The player is
    // captured instead of this because the banner may be gone by then.
    return [player, event](const Json& reply) {
      if (reply.value("isError", false)) {
        ToastOptions o;
        o.duration = 1500;
        Toast::show(kNoConnection, o);
      }
      sendAction(event, player);
    };
  };
  if (action == "accept") {
    social::Invite::acceptFriendRequest(me, other, options_.byLink, then("acceptFR"));
  } else if (action == "reject") {
    social::Invite::rejectFriendRequest(me, other, then("rejectFR"));
  } else if (options_.byLink) {
    // Reached on a close without an answer: a swipe, the timer or a newer banner. A failure here
    // shows no toast.
    social::Invite::registerFriendRequest(me, other, [player](const Json&) { sendAction("registerFR", player); });
  }
}

void NotificationCenter::close() { close(CloseOptions{}); }

void NotificationCenter::answerWith(const std::string& action) {
  CloseOptions o;
  o.action = action;
  close(std::move(o));
}

void NotificationCenter::close(CloseOptions options) {
  closeTimer_.cancel();
  if (!shown_) return;
  // Cleared before the answer is given, so a second close, such as a tap during the slide-out,
  // returns above and cannot answer twice.
  shown_ = false;
  answer(options.action);
  touchStartY_.reset();
  auto keep = currentSlot().get() == this ? currentSlot() : nullptr;  // alive until its slide-out ends
  const platform::Ms delay = options.delay;
  auto finished = [this, keep, onComplete = std::move(options.onComplete)] {
    // A newer banner may hold the slot by now and must keep it.
    if (currentSlot().get() == this) currentSlot().reset();
    if (view_) view_->removeSelf();
    if (onComplete) onComplete();
  };
  if (options.swipe) {
    platform::tweenTo(view_, {platform::prop::y(-kHeight / 2)}, 400).ease(platform::easing::outSine).delay(delay);
    // The fade ends together with the slide: 200 + 200 matches the 400 ms here, 300 + 300 the 600
    // ms below. So the view is removed, and onComplete runs, only when the movement is over.
    platform::tweenTo(view_, {platform::prop::alpha(0)}, 200).delay(delay + 200).then(std::move(finished));
  } else {
    platform::tweenTo(view_, {platform::prop::y(-kHeight / 2)}, 600).ease(comm::utils::inOutCubicOvershoot).delay(delay);
    platform::tweenTo(view_, {platform::prop::alpha(0)}, 300).delay(delay + 300).then(std::move(finished));
  }
}

PV_TEST_RESET([] {
  if (auto banner = NotificationCenter::current()) {
    if (banner->view()) banner->view()->removeSelf();
  }
  currentSlot().reset();
})
