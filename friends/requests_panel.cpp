/*
 * Takes friend requests from fetch to answer inside the friends popup. Opening the panel asks
 * getItemsSlider for the slider; it fetches requests and friends, filters them and hands the list
 * to showInvites, then settleSlider fades the result in and reveals the buttons when its scroll
 * ends. accept and reject find the sender of the middle item in a map keyed by display object, and
 * take the shared guard before calling the server. The guard, the map and the arriving circle are
 * static and outlive a panel, so server callbacks free the guard even when the panel is gone.
 */
#include "friends/requests_panel.hpp"

#include <set>

#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friends_server.hpp"
#include "friends/friends_ui.hpp"
#include "friends/player.hpp"
#include "friends/player_view.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/panels/items_slider.hpp"
#include "ui/widgets/bg3parts.hpp"
#include "ui/widgets/bg9parts.hpp"
#include "ui/widgets/sprite_anims.hpp"

namespace social {

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr const char* kTitle = "طلبات صداقة جديدة";
constexpr const char* kNoRequests = "لا يوجد طلبات!";
constexpr const char* kFetchError = "حدث خطأ في جلب الطلبات!\n حاول لاحقاً";
constexpr const char* kGone = "مستخدم لم يعد موجود";
constexpr const char* kNoConnection = "تأكد من إتصالك بالنت, وحاول لاحقاً";
// One distance drives three things that must agree: how far the arrow strip travels, how much
// shorter the table gets, and where build places the frame.
constexpr double kOpenRise = 450;
constexpr const char* kArt = "res2/friends/";
// The table's top and bottom padding while the panel is open and once it has closed.
constexpr double kOpenPadding = 300, kClosedPadding = 50;

// Held weakly, so a circle nobody flies into the table is not kept alive from here. accept fills
// it through the slider's removeAnim and takeArrivingCircle empties it.
std::weak_ptr<platform::DisplayObject>& arriving() {
  static std::weak_ptr<platform::DisplayObject> c;
  return c;
}

// The sender of each request item and whether it came from an invite link.
struct ItemInfo {
  std::string id;
  // Passed on to acceptFriendRequest, and also the reason the circle is drawn dimmed.
  bool byLink = false;
};
// Keyed by the item's address without owning the item. showInvites writes an entry for each
// request circle; a text label gets none, so a lookup must allow for a miss.
std::map<const platform::DisplayObject*, ItemInfo>& itemInfo() {
  static std::map<const platform::DisplayObject*, ItemInfo> m;
  return m;
}

void toast(const std::string& text, double ms) {
  ToastOptions o;
  o.duration = ms;
  Toast::show(text, o);
}

}  // namespace

int& RequestsPanel::guard() {
  static int g = 0;
  return g;
}
// These statics live as long as the process, so without the reset one test's hold or circle would
// carry over into the next.
PV_TEST_RESET([] {
  RequestsPanel::guard() = 0;
  itemInfo().clear();
  arriving().reset();
})

void RequestsPanel::releaseGuard() {
  // Stops at 0: a time-out or a failure may have zeroed the guard before a late release arrives,
  // and a negative value would swallow part of a later hold.
  if (guard() > 0) --guard();
}

// The stored pointer is cleared even when the circle turns out to be unusable, so a second call
// returns null. A circle that was removed, has no parent or is fully transparent counts as gone.
Ref<platform::DisplayObject> RequestsPanel::takeArrivingCircle() {
  auto c = arriving().lock();
  arriving().reset();
  if (!c || c->isRemoved() || !c->parent() || c->alpha <= 0) return nullptr;
  return c;
}

Ref<RequestsPanel> RequestsPanel::create(FriendsUI& ui, double stripY) {
  auto panel = std::make_shared<RequestsPanel>();
  panel->name = "requestsPanel";
  platform::display::place(panel, ui.bg->content);
  // Kept weak so that the panel does not hold its popup alive. shared_from_this needs the popup to
  // be owned by a shared_ptr already, so create cannot be called from the popup's constructor.
  panel->ui_ = std::static_pointer_cast<FriendsUI>(ui.shared_from_this());
  panel->me_ = ui.localPlayerId;
  panel->width_ = ui.popupWidth;
  guard() = 0;  // a popup opens with no request in hand
  // Comes last because build reads width_ for the frame, the title and the strip.
  panel->build(stripY);
  return panel;
}

void RequestsPanel::build(double stripY) {
  auto self = std::static_pointer_cast<Group>(shared_from_this());
  // The frame's top edge lies 40 below the place the strip reaches when open. With stripY 300 the
  // strip rises to -150, frameY_ is 300 - 450 + 40 + 200 = 90, and the frame spans -110 to 290.
  frameY_ = stripY - kOpenRise + 40 + kHeight / 2;
  // The frame and the title, shown while open.
  Bg9PartsOptions f;
  f.parent = self;
  f.y = frameY_;
  f.width = width_ - 40;
  f.height = kHeight;
  f.base = std::string(kArt) + "panelOnWhite_";
  f.tl = f.tr = "corner_top";
  f.bl = f.br = "corner_bottom";
  f.t = "top";
  f.b = "bottom";
  f.ls = f.rs = "center_side";
  f.c = "center";
  f.mirror_tr = f.mirror_br = f.mirror_rs = true;
  frame_ = Bg9Parts::create(f);
  // An empty group stands in when the art cannot be built, because opening and closing animate
  // frame_ without a null check. The arrow gets a plain rectangle below for the same reason.
  if (!frame_) frame_ = platform::display::newGroup(self);
  frame_->name = "requestsFrame";
  frame_->alpha = 0;
  platform::display::TextOptions t;
  t.parent = self;
  t.text = kTitle;
  t.y = frameY_ - kHeight / 2 + 44;
  t.font = app_consts::bold;
  t.fontSize = 50;
  t.align = platform::TextAlign::Center;
  title_ = platform::display::newText(t);
  title_->setFillColor(0.11, 0.31, 0.54);
  title_->alpha = 0;
  comm::utils::fixTextSize(title_, 50, width_ - 120, 70);

  // The shadow strip with the arrow under it (the arrow points down, the way the open panel
  // goes back, and stands upside down while the panel is closed).
  arrowGroup_ = platform::display::newGroup(self);
  arrowGroup_->name = "requestsArrow";
  arrowGroup_->y = stripY;
  Bg3PartsOptions strip;
  strip.parent = arrowGroup_;
  strip.y = -10;
  strip.base = kArt;
  strip.left = "shadowEdge_side.png";
  strip.center = "shadowEdge_center.png";
  strip.right = "shadowEdge_side.png";
  strip.mirrorRight = true;
  strip.width = width_ - 120;
  Bg3Parts::create(strip);
  arrow_ = platform::display::newImage(arrowGroup_, std::string(kArt) + "arrow_hide.png", platform::files::Dir::Resource);
  if (!arrow_) arrow_ = platform::display::newRect(arrowGroup_, 0, 0, 64, 36);
  arrow_->y = 16;
  arrow_->rotation = 180;
  RequestsPanel* raw = this;
  comm::utils::TouchAreaOptions area;
  area.object = arrow_;
  // The touch area is three times the arrow's size in both directions, so the small arrow is easy
  // to hit.
  area.widthMult = area.heightMult = 3;
  area.touchEffect = true;
  area.onTap = [raw](const platform::TapEvent&) {
    // A tap during the 200 ms movement is consumed without effect; expanded_ changes only when the
    // movement ends, so it does not yet tell which way to go.
    if (raw->inMovement_) return true;
    raw->expanded_ ? raw->hideRequstArea() : raw->expandRequstArea();
    return true;
  };
  if (auto a = comm::utils::addTouchArea(area)) a->name = "requestsArrowArea";

  // The buttons, small and hidden in the frame's middle.
  acceptButton_ = PopupButton::withLabel(self, "إضافة", "green", 220, 0, 62, [raw] { raw->accept(); });
  rejectButton_ = PopupButton::withLabel(self, "رفض", "red", 220, 0, 62, [raw] { raw->reject(); });
  // Either button may be null, and every later use checks for it. Both start at a tenth of their
  // size on the frame's middle line, from where revealButtons spreads them.
  for (const auto& b : {acceptButton_, rejectButton_}) {
    if (!b) continue;
    b->xScale = b->yScale = 0.1;
    b->alpha = 0;
    b->y = frameY_;
  }

  // The slider's frame updates end with the panel.
  addFinalizeListener([raw] {
    if (raw->slider_) raw->slider_->destroy();
  });

  // Requests answered on the banner leave the slider.
  actionListener_ = platform::Runtime::current().listen(*this, "NotificationAction", [raw](const Json& e) {
    const std::string action = e.value("action", "");
    const std::string id = e.value("player", "");
    if (action == "acceptFR") {
      if (auto ui = raw->ui_.lock()) {
        ui->FriendsModified = true;
        ui->refreshFriends();
      }
    }
    if (action == "acceptFR" || action == "rejectFR") raw->dropSender(id);
    return false;
  });
}

// Spreads the buttons from the middle to both sides, accept on the right and reject on the left,
// near the frame's bottom edge. Does nothing once the slider shows a text instead of requests.
void RequestsPanel::revealButtons(platform::Ms delay) {
  if (!buttonsAllowed_) return;
  // Half the button's width at its final scale: a width of 220 gives 220 * 0.86 / 2 = 94.6, which
  // the fallback 95 matches. Each centre then sits half + 8 from the middle, leaving a gap of 16
  // between the buttons.
  const double half = acceptButton_ ? acceptButton_->width() * kButtonScale / 2 : 95;
  const double y = frameY_ + kHeight / 2 - 6 - half * 0.5;
  for (const auto& [b, x] : {std::pair{acceptButton_, half + 8}, std::pair{rejectButton_, -(half + 8)}}) {
    if (!b) continue;
    // A hide may still be running on the same properties; without the cancel both sets of tweens
    // would pull at the button.
    platform::Runtime::current().tweens().cancelTarget(b.get());
    platform::tweenTo(b, {prop::alpha(1)}, 400).delay(delay);
    platform::tweenTo(b, {prop::xScale(kButtonScale), prop::yScale(kButtonScale), prop::x(x)}, 300)
        .delay(delay)
        .ease(easing::inOutSine);
    platform::tweenTo(b, {prop::y(y)}, 200).delay(delay).ease(easing::inOutSine);
  }
}

void RequestsPanel::hideButtons() {
  for (const auto& b : {acceptButton_, rejectButton_}) {
    if (!b) continue;
    platform::Runtime::current().tweens().cancelTarget(b.get());
    platform::tweenTo(b, {prop::alpha(0)}, 200);
    platform::tweenTo(b, {prop::xScale(0.3), prop::yScale(0.3), prop::x(0), prop::y(frameY_)}, 200)
        .ease(easing::inOutSine);
  }
}

// Starts the strip, table, frame and title together and asks for the slider in the same call.
// expanded_ turns true only when the strip arrives, so until then inMovement_ marks the panel as
// opening.
void RequestsPanel::expandRequstArea() {
  if (expanded_ || inMovement_) return;
  inMovement_ = true;
  RequestsPanel* raw = this;
  // The move is relative, so it has to run in full and strictly in turn with the one in
  // hideRequstArea. The inMovement_ check above ensures this; a second start midway would leave
  // the strip off its place.
  platform::tweenTo(arrowGroup_, {prop::y(-kOpenRise)}, kMoveMs).relative().then([raw] {
    raw->expanded_ = true;
    raw->inMovement_ = false;
  });
  resizeTable(true);
  platform::tweenTo(arrow_, {prop::rotation(0)}, 250).delay(250).ease(easing::inOutSine);
  // Closing leaves the frame squeezed to 0.6 by 0.3, so its scale is restored before it fades in.
  frame_->xScale = frame_->yScale = 1;
  platform::tweenTo(frame_, {prop::alpha(1)}, 300).delay(100).ease(easing::inOutSine);
  platform::tweenTo(title_, {prop::alpha(1)}, 200).delay(200).ease(easing::inOutSine);
  if (!slider_ && !spinner_) {
    auto anchor = platform::display::newGroup(std::static_pointer_cast<Group>(shared_from_this()));
    anchor->y = frameY_;
    spinner_ = loading::showSprite(anchor);
    if (spinner_) {
      spinner_->xScale = spinner_->yScale = 1.3;
      spinner_->alpha = 0;
      // The spinner stays invisible for the first 500 ms, so a quick answer removes it before it
      // is ever seen.
      platform::tweenTo(spinner_, {prop::alpha(0.7)}, 200).delay(500);
    }
  }
  getItemsSlider([raw](const Ref<ItemsSlider>& s) {
    if (raw->spinner_) {
      raw->spinner_->removeSelf();
      raw->spinner_.reset();
    }
    // An existing slider is delivered at once, while the panel is still moving, so inMovement_
    // counts as open here. If the panel was closed during the fetch, the slider stays transparent
    // until the next opening.
    if (!s || (!raw->expanded_ && !raw->inMovement_)) return;
    raw->settleSlider(s, 300, 300, 600);
  });
}

void RequestsPanel::resizeTable(bool open) {
  auto ui = ui_.lock();
  if (!ui || !ui->tableView) return;
  auto table = ui->tableView;
  // The closed height is measured once, on the first call, and reused afterwards. Measuring again
  // while the table is short or in motion would make the loss permanent.
  if (tableHeight_ <= 0) tableHeight_ = table->height();
  // The rows keep their places on the screen: the table's top stays, its bottom moves.
  const double height = open ? std::max(0.0, tableHeight_ - kOpenRise) : tableHeight_;
  const auto& o = table->options();
  const double padding = open ? kOpenPadding : kClosedPadding;
  // The paddings change only after the height has settled. A table of 1000 shrinks to 550 and then
  // gets 300 at top and bottom; closing brings back 1000 and 50. The side paddings are passed
  // through as they were.
  platform::tweenTo(table, {prop::height(height)}, kMoveMs).then([table, padding, left = o.leftPadding, right = o.rightPadding] {
    table->setPaddings(padding, padding, left, right);
  });
}

// Brings a slider on screen: fades it in, places it at item 1 and scrolls to item 2 if there is
// one. The buttons appear only when that scroll completes.
void RequestsPanel::settleSlider(const Ref<ItemsSlider>& s, platform::Ms fade, platform::Ms delay, platform::Ms time) {
  platform::tweenTo(s, {prop::alpha(1)}, fade).delay(100).ease(easing::inOutSine);
  const double half = platform::Runtime::current().stage().content().width / 2;
  s->moveToItemIndex(1, half);
  ItemsSlider::ScrollOptions o;
  o.time = time;
  o.delay = delay;
  o.transition = easing::inOutSine;
  // With the change callback skipped, onComplete has to do its work: reveal the buttons and show
  // the middle circle's name. A single circle needs no showName, as showInvites hides names only
  // from two requests up.
  o.skipCallback = true;
  RequestsPanel* raw = this;
  o.onComplete = [raw, weak = std::weak_ptr<ItemsSlider>(s)] {
    raw->revealButtons(100);
    auto s = weak.lock();
    if (s && s->itemsCount() > 1)
      if (auto c = std::dynamic_pointer_cast<PlayerCircle>(s->getCurrentItem())) c->showName();
  };
  s->scrollToItemIndexOptions(s->itemsCount() >= 2 ? 2 : 1, std::move(o));
}

void RequestsPanel::hideRequstArea() {
  if (!expanded_ || inMovement_) return;
  inMovement_ = true;
  RequestsPanel* raw = this;
  platform::tweenTo(arrowGroup_, {prop::y(kOpenRise)}, kMoveMs).relative().then([raw] {
    raw->expanded_ = false;
    raw->inMovement_ = false;
  });
  resizeTable(false);
  platform::tweenTo(arrow_, {prop::rotation(180)}, 250).delay(250).ease(easing::inOutSine);
  platform::tweenTo(frame_, {prop::alpha(0)}, 200);
  platform::tweenTo(frame_, {prop::xScale(0.6), prop::yScale(0.3)}, 300).ease(comm::utils::inOutCubicOvershoot);
  platform::tweenTo(title_, {prop::alpha(0)}, 100);
  hideButtons();
  if (slider_) platform::tweenTo(slider_, {prop::alpha(0)}, 250);
}

// Answers in one of three ways: an existing slider is delivered before the call returns, a running
// fetch gets one more listener, and otherwise a new fetch starts. cb is dropped if the panel has
// been removed by then.
Promise::Ptr RequestsPanel::getItemsSlider(std::function<void(const Ref<ItemsSlider>&)> cb) {
  auto deliver = [w = std::weak_ptr<RequestsPanel>(std::static_pointer_cast<RequestsPanel>(shared_from_this())),
                  cb](const Json&) {
    auto p = w.lock();
    if (cb && p && !p->isRemoved()) cb(p->slider_);
  };
  if (slider_) {
    deliver(Json());
    return Promise::resolve(true);
  }
  if (fetching_) {
    // deliver is attached to both outcomes, because a failed fetch also leaves a slider, the one
    // with the error text.
    fetching_->onComplete(deliver, deliver);
    return fetching_;
  }
  std::weak_ptr<RequestsPanel> weak = std::static_pointer_cast<RequestsPanel>(shared_from_this());
  auto requests = Invite::getAllFriendRequests(me_, Json{{"limit", 20}});
  auto friends = FriendsManager::getInstance(me_).getFriends();
  fetching_ = Promise::all({requests, friends})->onComplete(
      [weak](const Json& both) -> Promise::Result {
        auto p = weak.lock();
        if (!p || p->isRemoved()) return true;
        std::set<std::string> known;
        for (const auto& id : both[1]) known.insert(id.get<std::string>());
        Json list = Json::array();
        // Drops the player's own id and ids that are already friends, keeping the order of the
        // answer. This happens after the fetch, so fewer circles than received requests may
        // appear, or none, which leads to the text.
        for (const auto& r : both[0].value("result", Json::array()))
          if (r.value("id", "") != p->me_ && !known.count(r.value("id", ""))) list.push_back(r);
        p->fetching_.reset();
        p->showInvites(list);
        return true;
      },
      [weak](const Json& reason) -> Promise::Result {
        platform::console::print("Error fetching friend requests or friends: " + reason.dump());
        auto p = weak.lock();
        if (!p || p->isRemoved()) return Promise::reject(reason);
        // Cleared before showInvites, so that a later refresh starts a new fetch instead of
        // joining this finished one.
        p->fetching_.reset();
        p->showInvites(Json{{"isError", true}, {"status", "SERVER_ERROR"}, {"msg", reason}});
        // Rejecting again keeps the failure visible to whoever holds the returned promise,
        // although the panel already shows it as text.
        return Promise::reject(reason);
      });
  auto result = fetching_;
  result->onComplete(deliver, deliver);
  return result;
}

// Accepts three shapes: a filled array gives circles, an object with isError gives the error text,
// and anything else, such as an empty array or null, gives the "no requests" text. The result
// becomes slider_ and starts transparent; settleSlider has to show it.
Ref<ItemsSlider> RequestsPanel::showInvites(const Json& list) {
  std::vector<ItemsSlider::DisplayRef> items;
  std::vector<ItemsSlider::DisplayRef> dimmed;
  const bool text = !list.is_array() || list.empty();
  if (text) {
    auto label = popup::centredText(nullptr, list.is_object() && list.value("isError", false) ? kFetchError : kNoRequests,
                                    app_consts::tileFont, 45, "#1B4F8A");
    label->name = "requestsText";
    items.push_back(label);
    buttonsAllowed_ = false;
    hideButtons();
  } else {
    for (const auto& r : list) {
      const std::string id = r.value("id", "");
      auto player = Player::getPlayer(id, true, Json::object());
      PlayerViewOptions o;
      if (r.contains("level") && r["level"].is_number()) o.level = r["level"].get<int>();
      auto circle = PlayerView::draw(player, nullptr, o);
      circle->name = "request:" + id;
      // Only the presence of a non-null value counts here, not what the value is.
      const bool byLink = r.contains("byLink") && !r["byLink"].is_null();
      itemInfo()[circle.get()] = {id, byLink};
      if (byLink) dimmed.push_back(circle);
      if (list.size() >= 2) circle->hideName();
      items.push_back(circle);
    }
  }
  const auto& ca = platform::Runtime::current().stage().content();
  ItemsSlider::Options o;
  o.parent = std::static_pointer_cast<Group>(shared_from_this());
  o.items = std::move(items);
  o.width = width_ - 2;
  o.height = kHeight;
  o.itemPad = 250;
  o.minScale = 0.3;
  o.distStartScale = ca.width / 2;
  o.reportAllChanges = true;
  o.baseScale = text ? 1 : 0.55;  // the circle, its info row and its name above the buttons
  RequestsPanel* raw = this;
  o.onStartMove = [raw] { raw->hideButtons(); };
  o.onItemChanged = [raw](int oldIndex, int newIndex) {
    // The callback can fire while the slider is still being created or the panel is closed;
    // slider_ is not set in the first case, and the buttons must stay hidden in the second.
    if (!raw->expanded_ || !raw->slider_) return;
    raw->revealButtons(200);
    const auto& all = raw->slider_->getItems();
    // Indices count from 1 while the vector counts from 0. The old index may point past the end
    // after a removal, hence the range checks.
    if (oldIndex != newIndex && oldIndex >= 1 && oldIndex <= int(all.size()))
      if (auto c = std::dynamic_pointer_cast<PlayerCircle>(all[oldIndex - 1])) c->hideName();
    if (newIndex >= 1 && newIndex <= int(all.size()))
      if (auto c = std::dynamic_pointer_cast<PlayerCircle>(all[newIndex - 1])) c->showName();
  };
  slider_ = ItemsSlider::create(std::move(o));
  if (!slider_) return nullptr;
  slider_->name = "requestsSlider";
  slider_->x = -(width_ - 2) / 2;
  slider_->y = frameY_ - kHeight / 2 - 38;
  slider_->alpha = 0;
  for (const auto& d : dimmed) d->alpha = 0.3;
  for (const auto& item : slider_->getItems()) {
    // A strong pointer would let the slider own the item and the item's listener own the slider,
    // so neither would be freed.
    std::weak_ptr<ItemsSlider> weak = slider_;
    const platform::DisplayObject* raw = item.get();
    item->addTapListener([weak, raw](const platform::TapEvent&) {
      auto s = weak.lock();
      if (!s) return true;
      const auto& all = s->getItems();
      const int at = int(std::find_if(all.begin(), all.end(), [raw](const auto& i) { return i.get() == raw; }) - all.begin()) + 1;
      const int mid = s->getCurrentItemIndex();
      // A tap moves one step towards the tapped item, not all the way: with item 2 in the middle,
      // a tap on item 4 scrolls to 3.
      if (at != mid) s->scrollToItemIndex(at > mid ? mid + 1 : mid - 1);
      return true;
    });
  }
  // The slider joined the panel after the buttons and would otherwise cover them.
  if (acceptButton_) acceptButton_->toFront();
  if (rejectButton_) rejectButton_->toFront();
  return slider_;
}

void RequestsPanel::refreshInvites(bool force) {
  // A text label counts as an item, so an unforced refresh leaves a slider showing a text as it
  // is.
  if (!slider_ || (!force && slider_->itemsCount() > 0)) return;
  slider_->destroy();
  slider_->removeSelf();
  // Has to be empty before the next call, or getItemsSlider would deliver the old slider instead
  // of fetching.
  slider_.reset();
  RequestsPanel* raw = this;
  getItemsSlider([raw](const Ref<ItemsSlider>& s) {
    if (s) raw->settleSlider(s, 100, 100, 700);
  });
}

std::string RequestsPanel::currentSender() const {
  if (!slider_ || !buttonsAllowed_) return "";
  auto item = slider_->getCurrentItem();
  auto it = item ? itemInfo().find(item.get()) : itemInfo().end();
  return it == itemInfo().end() ? "" : it->second.id;
}

void RequestsPanel::holdGuard(int holds) {
  // Sets the count rather than adding to it; callers check that it is 0 first.
  guard() = holds;
  // Whatever happens to the answer, the requests do not stay blocked.
  platform::after(*this, kGuardTimeoutMs, [] { guard() = 0; });
}

void RequestsPanel::accept() {
  if (guard() > 0) return;
  const std::string sender = currentSender();
  if (sender.empty()) return;
  holdGuard(2);
  // The lookup cannot miss and insert an empty entry, since currentSender has just found this very
  // item in the map.
  const bool byLink = itemInfo()[slider_->getCurrentItem().get()].byLink;
  std::weak_ptr<RequestsPanel> weak = std::static_pointer_cast<RequestsPanel>(shared_from_this());
  Invite::acceptFriendRequest(me_, sender, byLink, [weak, sender](const Json& reply) {
    auto p = weak.lock();
    if (!p || p->isRemoved()) {
      guard() = 0;
      return;
    }
    if (!reply.value("isError", false)) {
      auto ui = p->ui_.lock();
      if (ui) {
        ui->FriendsModified = true;
        // Has to be set before addFriends runs below, so that the table knows which entry is the
        // new friend's.
        ui->newFriendId = sender;
      }
      // The circle stays where it stands and flies into the table once the new friend's
      // entry is drawn.
      ItemsSlider::RemoveOptions o;
      o.itemsMoveDelay = 200;
      // Nothing is animated here; the circle is only remembered, for the table to take through
      // takeArrivingCircle.
      o.removeAnim = [](const ItemsSlider::DisplayRef& item) { arriving() = item; };
      p->slider_->removeCurrent(o);
      const std::string me = p->me_;
      FriendsManager::getInstance(me).getLeaderboard(false, [weak, me](const Json&) {
        auto panel = weak.lock();
        if (!panel || panel->isRemoved()) {
          guard() = 0;
          return;
        }
        auto ui = panel->ui_.lock();
        if (ui && !ui->isClosed) ui->addFriends(FriendsManager::getInstance(me).leaderboard().getLevelTable());
        if (!ui || ui->isClosed || !ui->newFriendDrawn()) {
          // No entry of the new friend to fly to (its row out of view, or not in the table).
          if (auto c = takeArrivingCircle()) c->removeSelf();
          guard() = 0;
          panel->refreshInvites(false);
          return;
        }
        // Lets go of one of the two holds; the other ends when the table has drawn the new friend,
        // or at the time-out.
        releaseGuard();
      });
      return;
    }
    guard() = 0;
    if (reply.value("status", "") == "NOT_FOUND") {
      toast(kGone, 2000);
      p->slider_->removeCurrent();
      p->refreshInvites(false);
      Invite::rejectFriendRequest(p->me_, sender, [](const Json&) {});
      return;
    }
    toast(kNoConnection, 500);
  });
}

void RequestsPanel::reject() {
  if (guard() > 0) return;
  const std::string sender = currentSender();
  if (sender.empty()) return;
  holdGuard(1);
  // The circle leaves before the server answers. A failed answer only shows a toast and does not
  // bring the circle back.
  dropSender(sender);
  Invite::rejectFriendRequest(me_, sender, [](const Json& reply) {
    guard() = 0;
    if (reply.value("isError", false)) toast(kNoConnection, 500);
  });
}

// Removes a sender's circle wherever it stands. Removal works on the middle item only, so a circle
// at another position is first scrolled there and leaves when the scroll completes.
void RequestsPanel::dropSender(const std::string& id) {
  if (!slider_) return;
  const auto& all = slider_->getItems();
  int at = 0;
  for (int i = 1; i <= int(all.size()); ++i) {
    auto it = itemInfo().find(all[i - 1].get());
    if (it != itemInfo().end() && it->second.id == id) {
      at = i;
      break;
    }
  }
  if (at == 0) return;
  RequestsPanel* raw = this;
  auto leave = [raw, weak = std::weak_ptr<ItemsSlider>(slider_)] {
    auto s = weak.lock();
    if (!s) return;
    ItemsSlider::RemoveOptions o;
    o.itemsMoveDelay = 250;
    o.removeAnim = [](const ItemsSlider::DisplayRef& item) {
      platform::tweenTo(item, {prop::xScale(0.2), prop::yScale(0.2), prop::alpha(0)}, 350)
          .ease(easing::inBack)
          .then([item] { item->removeSelf(); });
    };
    s->removeCurrent(o);
    // Another refresh may have replaced slider_ during the scroll, so only the slider still in use
    // is swapped for the text. The null Json makes showInvites build the "no requests" label.
    if (s->itemsCount() == 0 && raw->slider_ == s) {
      s->destroy();
      s->removeSelf();
      raw->slider_.reset();
      if (auto fresh = raw->showInvites(Json())) raw->settleSlider(fresh, 100, 100, 700);
    }
  };
  if (slider_->getCurrentItemIndex() == at) return leave();
  slider_->scrollToItemIndex(at, leave);
}

}  // namespace social
