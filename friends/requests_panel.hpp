#pragma once
// The friend-requests panel of the friends popup. Closed, it is a strip with an arrow above
// "إضافة أصدقاء"; a tap on the arrow opens it over the lower part of the table: the title
// "طلبات صداقة جديدة", a right-to-left slider of the pending requests (newest first, one friend
// circle per sender, those registered from an invite link dimmed; never the player's own id
// nor a friend's), and "إضافة" / "رفض" for the request in the middle.
//
// Opening the panel makes the friends table 450 shorter (closing gives it back), so the open
// panel stands under the table, never over it.
//
// Accept and reject are ignored while a request is being handled (a guard shared by every
// popup: accept holds it until the friends table has drawn the new friend, into whose place
// the accepted circle flies, reject until its answer; when the new friend's row is not drawn
// the guard is freed at once, and a time-out frees it in any case). An accept answered
// NOT_FOUND drops the request (toast "مستخدم لم يعد موجود") and rejects it on the server;
// another failure keeps it (toast "تأكد من إتصالك بالنت, وحاول لاحقاً"). A request accepted or
// rejected on the banner (NotificationAction) leaves the slider.
#include <functional>
#include <memory>
#include <string>

#include "foundation/helpers/promise.hpp"
#include "platform/display/display.hpp"

class FriendsUI;
class ItemsSlider;

namespace social {

class RequestsPanel : public platform::Group {
 public:
  static constexpr double kHeight = 400;
  static constexpr double kButtonScale = 0.86;
  static constexpr platform::Ms kMoveMs = 200;
  // The guard is freed at the latest this long after an accept or a reject started.
  static constexpr platform::Ms kGuardTimeoutMs = 10000;

  // Builds the closed panel into the popup's frame, its strip's middle at stripY.
  static platform::Ref<RequestsPanel> create(FriendsUI& ui, double stripY);

  void expandRequstArea();
  void hideRequstArea();
  bool expanded() const { return expanded_; }
  bool inMovement() const { return inMovement_; }

  // The requests slider: built once from the request list and the friends (a fetch under way
  // is shared); cb gets it (a failed fetch builds the error's slider).
  Promise::Ptr getItemsSlider(std::function<void(const platform::Ref<ItemsSlider>&)> cb = {});
  // The slider of the requests, or of a text ("لا يوجد طلبات!", or the fetch error's).
  platform::Ref<ItemsSlider> showInvites(const platform::Json& list);
  // Builds the slider again when forced or when it ran empty.
  void refreshInvites(bool force);

  void accept();
  void reject();
  // The guard: accept and reject wait while it is above 0.
  static int& guard();
  // One hold of the guard let go (an accept holds two: the table's drawing of the new friend
  // and the end of the accept's own work).
  static void releaseGuard();
  // The circle of the request just accepted, left where it stood in the slider, while it is
  // still on screen; taking it clears it (the friends table flies it to the new friend).
  static platform::Ref<platform::DisplayObject> takeArrivingCircle();

  const platform::Ref<ItemsSlider>& itemsSlider() const { return slider_; }
  const platform::Ref<platform::Group>& acceptButton() const { return acceptButton_; }
  const platform::Ref<platform::Group>& rejectButton() const { return rejectButton_; }

 private:
  void build(double stripY);
  void revealButtons(platform::Ms delay);
  void hideButtons();
  // The sender's id of the item in the middle ("" for none).
  std::string currentSender() const;
  void dropSender(const std::string& id);
  void holdGuard(int holds);
  // The friends table shorter by the panel's rise while it is open, its height back after.
  void resizeTable(bool open);
  void settleSlider(const platform::Ref<ItemsSlider>& s, platform::Ms fade, platform::Ms delay, platform::Ms time);

  std::weak_ptr<FriendsUI> ui_;
  std::string me_;
  bool expanded_ = false, inMovement_ = false, buttonsAllowed_ = true;
  double frameY_ = 0, width_ = 0, tableHeight_ = 0;
  platform::Ref<platform::Group> arrowGroup_, acceptButton_, rejectButton_, frame_;
  platform::Ref<platform::DisplayObject> arrow_;
  platform::Ref<platform::Text> title_;
  platform::Ref<ItemsSlider> slider_;
  platform::Ref<platform::DisplayObject> spinner_;
  Promise::Ptr fetching_;
  int actionListener_ = 0;
};

}  // namespace social
