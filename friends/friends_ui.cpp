/*
 * Shows the ranked friends in rows of three and runs delete mode, the removal of a friend and the
 * arrival of a new one. Opening draws the table the friends manager already holds, then asks it
 * for a fresh one; both pass through addFriends, which replaces the rows. Each row carries its
 * entries as JSON, and renderRow turns them into circles and notes their players in rowPlayers_,
 * which clearing, row finalizing and removal also use. Answers that may come late hold the popup
 * weakly and check that it is still open.
 */
#include "friends/friends_ui.hpp"

#include <cmath>

#include "account/current_user.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friends_server.hpp"
#include "friends/invite_code_prompt.hpp"
#include "friends/invite_dialog.hpp"
#include "friends/player.hpp"
#include "friends/player_view.hpp"
#include "friends/requests_panel.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "services/share_dialog.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/share/comm_utils_share.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;

namespace {

constexpr const char* kTitle = "res/friends/friends_text_arabic.png";
constexpr const char* kNoConnection = "تأكد من إتصالك بالنت";
constexpr double kSideShare = 0.312;  // the side places, a part of the popup's width from the middle
constexpr double kLift = 60;          // the podium's height for ranks 1 to 3
constexpr double kTableRoomBelow = 240;
constexpr double kTableTop = 70;      // below the header's ribbons
constexpr double kRowTop = 40;        // a circle's top in its row, before the podium's lift
constexpr double kPressSlop = 10;

platform::Runtime& rt() { return platform::Runtime::current(); }
long long wholeSeconds() { return rt().now() / 1000; }

// A weak pointer, so this record does not keep a popup alive after its other owners let it go.
std::weak_ptr<FriendsUI>& open() {
  static std::weak_ptr<FriendsUI> p;
  return p;
}

Json toJson(const std::vector<FriendsUI::Entry>& row) {
  Json a = Json::array();
  for (const auto& e : row) a.push_back({{"id", e.id}, {"rank", e.rank}, {"level", e.level}, {"isNew", e.isNew}});
  return a;
}

// Order counts too: two friends who swap places make the tables differ. Only id, level and stars
// are compared, so no other change causes a redraw.
bool sameTable(const std::vector<Leaderboard::Entry>& a, const std::vector<Leaderboard::Entry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].userId != b[i].userId || a[i].level != b[i].level || a[i].stars != b[i].stars) return false;
  return true;
}

}  // namespace

// A popup can still be alive after it was closed; the isClosed test keeps such a one from being
// handed out as open.
Ref<FriendsUI> FriendsUI::current() {
  auto p = open().lock();
  return p && !p->isClosed ? p : nullptr;
}

// Five entries give a row of three and a row of two, and the one at i = 4 stands second in the
// second row with rank 5. An empty table gives no rows, and an empty newFriendId marks nobody as
// new.
std::vector<std::vector<FriendsUI::Entry>> FriendsUI::rowsOf(const std::vector<Leaderboard::Entry>& table,
                                                              const std::string& newFriendId) {
  std::vector<std::vector<Entry>> rows;
  for (size_t i = 0; i < table.size(); ++i) {
    if (i % 3 == 0) rows.emplace_back();
    const auto& t = table[i];
    rows.back().push_back({t.userId, int(i) + 1, t.level, !newFriendId.empty() && t.userId == newFriendId});
  }
  return rows;
}

Ref<FriendsUI> FriendsUI::create(Options options) {
  // One at a time: a second tap on a friends entry finds the one open.
  if (auto shown = current()) return shown;
  auto ui = std::make_shared<FriendsUI>();
  ui->name = "friendsPopup";
  ui->closeable = true;
  ui->onClosed = std::move(options.onClosed);
  // Must be set before build(), which picks the friends manager by this id.
  ui->localPlayerId = options.localPlayerId.empty() ? CurrentUserData::getId() : options.localPlayerId;
  open() = ui;
  ui->build();
  return ui;
}

void FriendsUI::build() {
  const auto& ca = rt().stage().content();
  popupHeight = 0.75 * ca.height;
  popupWidth = (comm_device::isTall() ? 0.91 : 0.7) * ca.width;
  const double W = popupWidth, H = popupHeight;
  // The popup's own frame, table and button get this plain pointer, as a strong one held by its
  // own children would keep the popup alive. Answers from outside take a weak pointer instead.
  FriendsUI* raw = this;
  bg = comm::utils::buildDialogBg(
      self(), W, H, true,
      [raw](const Ref<comm::utils::DialogFrame>&) {
        raw->close();
        return true;
      },
      "common", "blue", 1.168 * W / 774);
  // A friend's invite code, on the first run on iOS.
  InviteCodePrompt::ask(*this);
  popup::headerTitle(bg, kTitle, 0.8, 0, "FriendsUI");

  // The table over the upper part of the frame.
  platform::TableViewOptions t;
  t.left = -W / 2;
  t.top = -H / 2 + kTableTop;
  t.width = W;
  // With H = 1000 the table starts at -430 and is 760 high, so it ends at 330, which leaves 170
  // above the frame's lower edge for the button and the strip.
  t.height = H - kTableRoomBelow;
  t.hideBackground = true;
  t.hideScrollBar = true;
  t.isBounceEnabled = true;
  t.topPadding = 0;
  t.bottomPadding = 50;
  t.onRowRender = [raw](const platform::TableRowEvent& e) { raw->renderRow(e); };
  t.listener = [raw](const platform::ScrollEvent& e) { return raw->onScroll(e); };
  tableView = platform::display::newTableView(bg->content, t);
  tableView->name = "friendsTable";
  // A tap on the table (not on a card or a remove icon, which take their own) ends delete
  // mode; the lift of the finger after a long press is no such tap.
  tableView->addTapListener([raw](const platform::TapEvent&) {
    if (raw->pressFired_) {
      raw->pressFired_ = false;
      return true;
    }
    raw->exitDeleteMode();
    return true;
  });

  // The invitation.
  auto label = popup::centredText(nullptr, "إضافة أصدقاء", app_consts::tileFont, 55, "#FFFFFF");
  comm::utils::fixTextSize(label, 55, 290, 80);
  PopupButtonOptions b;
  b.parent = bg->content;
  b.width = 340;
  b.color = "blue";
  b.iconGroup = label;
  b.onTap = [raw](const platform::TapEvent&) {
    raw->showInviteDialog(nullptr);
    if (raw->requests) raw->requests->expandRequstArea();
    return true;
  };
  // This value serves only when no button is made. Otherwise the strip goes 30 above the button's
  // top: for a button 100 high that is H / 2 - 190.
  double stripY = H / 2 - 200;
  if (auto button = PopupButton::create(std::move(b))) {
    button->name = "addFriends";
    button->y = H / 2 - 20 - button->getHeight() / 2 - 40;
    stripY = button->y - button->getHeight() / 2 - 30;
  }
  // The friend requests, in a panel that opens above the invitation.
  requests = social::RequestsPanel::create(*this, stripY);

  // What the manager holds now, then its answer.
  auto& manager = social::FriendsManager::getInstance(localPlayerId);
  // Needs tableView, since addFriends does nothing without it; refreshFriends also needs bg for
  // its notice.
  addFriends(manager.leaderboard().getLevelTable());
  refreshFriends();

  comm::utils::ShowPopupOptions show;
  show.openSound = "dialogAppear";
  // The state is wound up in onClose, called by the popup system, while close() merely asks the
  // popup to close.
  show.onClosed = [raw] { raw->onClose(); };
  comm::utils::showPopup(self(), std::move(show));
}

void FriendsUI::refreshFriends() {
  std::weak_ptr<FriendsUI> weak = self();
  const std::string id = localPlayerId;
  // The reply is read only for its error; the rows come from the manager's own table, so after a
  // failure the table it still holds is shown. The id is captured by value because the popup may
  // be gone by then.
  social::FriendsManager::getInstance(id).getLeaderboard(false, [weak, id](const Json& reply) {
    auto ui = weak.lock();
    if (!ui || ui->isClosed || ui->isRemoved()) return;
    const auto table = social::FriendsManager::getInstance(id).leaderboard().getLevelTable();
    ui->addFriends(table);
    if (reply.contains("error") && !ui->noConnection) {
      ui->noConnection = popup::centredText(ui->bg->content, kNoConnection, app_consts::tileFont, 45, "#1B4F8A");
      ui->noConnection->name = "noConnection";
    }
  });
}

void FriendsUI::addFriends(const std::vector<Leaderboard::Entry>& table) {
  if (!tableView) return;
  // The same table again (the answer of a refresh that found nothing new) is left as drawn.
  if (tableView->numRows() > 0 && sameTable(shown_, table)) return;
  shown_ = table;
  newFriendDrawn_ = false;
  // Goes before the rows are deleted, while rowPlayers_ still tells which circles have listeners
  // to detach.
  clearPlayerImages();
  tableView->deleteAllRows();
  int index = 0;
  for (const auto& row : rowsOf(table, newFriendId)) {
    platform::TableRowOptions r;
    r.rowHeight = index++ == 0 ? kFirstRowHeight : kRowHeight;
    // The entries travel with the row, so renderRow can draw it from the event alone.
    r.params = Json{{"entries", toJson(row)}};
    tableView->insertRow(r);
  }
}

// Row indexes count from 1 here, as the test for the podium row shows. Whatever an earlier drawing
// of the same row noted is dropped first.
void FriendsUI::renderRow(const platform::TableRowEvent& e) {
  const int index = e.index;
  const Json entries = e.params.value("entries", Json::array());
  auto& players = rowPlayers_[index];
  players.clear();
  FriendsUI* raw = this;
  // A row may be finalized when the popup is already gone, so the weak pointer is tested before
  // raw is used. A missing index means that clearPlayerImages has already done this work.
  e.row->addFinalizeListener([raw, index, w = std::weak_ptr<FriendsUI>(self())] {
    if (w.expired()) return;
    auto it = raw->rowPlayers_.find(index);
    if (it == raw->rowPlayers_.end()) return;
    for (const auto& p : it->second) {
      if (auto c = std::dynamic_pointer_cast<social::PlayerCircle>(p->group.lock())) c->removeListeners();
      p->group.reset();
    }
    raw->rowPlayers_.erase(it);
  });
  // For a popup and table 774 wide the middle is 387, the side places lie about 241 to either side
  // of it, and the circles are drawn at 0.79.
  const double middle = tableView->width() / 2;
  const double side = kSideShare * popupWidth;
  const double scale = 0.79 * popupWidth / 774;
  // The order of the places: {3, 1, 2} in the first row, {3, 2, 1} in the others; the entry
  // named third goes right, the one named first left, the other in the middle.
  const int order[3] = {3, index == 1 ? 1 : 2, index == 1 ? 2 : 1};
  for (size_t j = 0; j < entries.size() && j < 3; ++j) {
    const Json& en = entries[j];
    auto player = social::Player::get(en.value("id", ""));
    // The fallback rank of 4 keeps an entry without a rank off the podium.
    player->rank = en.value("rank", 4);
    social::PlayerViewOptions o;
    o.scaleRatio = scale;
    o.rank = player->rank;
    o.level = en.value("level", 1);
    auto circle = social::PlayerView::draw(player, e.row, o);
    players.push_back(player);
    // Circles stand from the row's top (the podium's middle 30 higher, its sides 30 lower
    // than the others), so no raised frame is cut by the table's edge.
    const double top = -circle->localBounds().yMin * scale + kRowTop;
    const double lift = player->rank >= 1 && player->rank <= 3 ? kLift : 0;
    // In the first row place 1 matches neither end and takes the middle. In later rows place 1
    // goes right, so a single entry left over stands on the right and not in the centre.
    const int place = int(j) + 1;
    if (place == order[2]) {
      circle->x = middle + side;
      circle->y = top + lift / 2;
    } else if (place == order[0]) {
      circle->x = middle - side;
      circle->y = top + lift / 2;
    } else {
      circle->x = middle;
      circle->y = top - lift / 2;
    }
    if (en.value("isNew", false)) {
      // Cleared in the event's params, not in the local copy, so that drawing this row again does
      // not repeat the welcome.
      e.params["entries"][j]["isNew"] = false;
      newFriendDrawn_ = true;
      welcome(circle, e.row);
    }
  }
}

void FriendsUI::welcome(const Ref<platform::DisplayObject>& circle, const Ref<platform::Group>& row) {
  // The accepted request's circle, where it stood in the panel, flies to the new entry and
  // gives way to it; the request guard is let go once it has arrived.
  if (auto arriving = social::RequestsPanel::takeArrivingCircle()) {
    // Moved into the row first, so that its position and the target's are measured in the same
    // group.
    comm::utils::changeObjGroup(arriving, row);
    if (requests) requests->refreshInvites(false);
    platform::tweenTo(arriving, {prop::x(circle->x), prop::y(circle->y), prop::xScale(circle->xScale), prop::yScale(circle->yScale)},
                      450)
        .ease(platform::easing::inOutSine);
    // At 450 ms the arriving circle shrinks away within 10 ms while the real one, hidden until
    // then, fades in over the same 10 ms, so the two look like one.
    platform::tweenTo(arriving, {prop::xScale(0.01), prop::yScale(0.01)}, 10).delay(450).then([arriving] {
      arriving->removeSelf();
      social::RequestsPanel::releaseGuard();
    });
  } else {
    social::RequestsPanel::releaseGuard();
    if (requests) requests->refreshInvites(false);
  }
  circle->alpha = 0;
  platform::tweenTo(circle, {prop::alpha(1)}, 10).delay(450);
  comm::utils::oneBeatTransition(circle, 450, 300, 1.05);
}

// A touch starts the press timer, and lifting the finger or moving too far stops it. Clearing
// pressFired_ at the start keeps an earlier long press from swallowing the tap of this touch.
bool FriendsUI::onScroll(const platform::ScrollEvent& e) {
  if (e.phase == platform::TouchPhase::Began) {
    if (press_.isActive()) press_.cancel();
    pressFired_ = false;
    FriendsUI* raw = this;
    press_ = platform::after(*this, kPressMs, [raw] {
      raw->pressFired_ = true;
      raw->enterDeleteMode();
    });
  } else if (e.phase == platform::TouchPhase::Moved) {
    // The distance is a straight line: a move of 6 and 8 is exactly 10 and keeps the press, while
    // 6 and 9 gives about 10.8 and ends it.
    if (std::hypot(e.x - e.xStart, e.y - e.yStart) > kPressSlop && press_.isActive()) press_.cancel();
  } else if (press_.isActive()) {
    press_.cancel();
  }
  return false;
}

void FriendsUI::enterDeleteMode() {
  // Time is compared in whole seconds: after a change at 5900 ms, entering is refused at 5999 and
  // allowed at 6000. The initial -1000 lets the first entry through even when the clock starts at
  // 0.
  if (inDeleteMode || isClosed || wholeSeconds() - lastModeChange < 1) return;
  lastModeChange = wholeSeconds();
  std::weak_ptr<FriendsUI> weak = self();
  social::PlayerView::setDeleteMode(true, [weak](const std::shared_ptr<social::Player>& p) {
    if (auto ui = weak.lock()) ui->onDelete(p);
  });
  rt().bus().dispatch("changeDeleteMode", Json{{"phase", "enter"}});
  inDeleteMode = true;
}

// Leaving has no waiting time of its own, but it records the moment, which holds off the next
// entry.
void FriendsUI::exitDeleteMode() {
  if (!inDeleteMode) return;
  lastModeChange = wholeSeconds();
  social::PlayerView::setDeleteMode(false, nullptr);
  rt().bus().dispatch("changeDeleteMode", Json{{"phase", "exit"}});
  inDeleteMode = false;
}

void FriendsUI::onDelete(const std::shared_ptr<social::Player>& player) {
  if (!player) return;
  std::weak_ptr<FriendsUI> weak = self();
  social::Invite::removeFriend(localPlayerId, player->id, [weak, player](const Json& reply) {
    // Reset before the popup is checked, so the player is not left marked as deleting when the
    // answer comes after closing.
    player->deleting = false;
    auto ui = weak.lock();
    if (!ui || ui->isClosed) return;  // answered after closing: nothing on screen changes
    if (reply.contains("isError")) {
      comm::utils::showNoInternet();
      return;
    }
    ui->FriendsModified = true;
    // There is no circle when the friend's row is not drawn at the moment; the removal still
    // counts in FriendsModified.
    auto circle = player->group.lock();
    if (!circle || circle->isRemoved()) return;
    // The player is taken out of the row lists and loses its link to the circle, so a later
    // clearing does not pull the circle away in the middle of its dismissal.
    for (auto& [index, players] : ui->rowPlayers_) std::erase(players, player);
    player->group.reset();
    comm::utils::DismissOptions d;
    d.remove = true;
    comm::utils::addDismissTransition(circle, d);
  });
}

Ref<shareDialog::Dialog> FriendsUI::showInviteDialog(const Ref<platform::Group>& parent) {
  InviteDialog::Options o;
  o.parent = parent;
  return InviteDialog::newDialog(std::move(o));
}

void FriendsUI::close() {
  if (isClosed) return;
  if (auto p = getPopup()) p->close();
}

void FriendsUI::onClose() {
  if (isClosed) return;
  // Set before the rest, so during onClosed current() no longer returns this popup, and a new one
  // can be opened from there.
  isClosed = true;
  if (press_.isActive()) press_.cancel();
  exitDeleteMode();
  if (onClosed) onClosed(FriendsModified);
}

// Listeners are detached before a circle leaves the display, and each player's link is reset
// because a player can live on after its picture.
void FriendsUI::clearPlayerImages() {
  for (auto& [index, players] : rowPlayers_) {
    for (const auto& p : players) {
      if (auto c = p->group.lock()) {
        if (auto circle = std::dynamic_pointer_cast<social::PlayerCircle>(c)) circle->removeListeners();
        c->removeSelf();
      }
      p->group.reset();
    }
  }
  rowPlayers_.clear();
}

// Runs before the base class takes the popup down, while the circles can still be reached through
// their players.
void FriendsUI::destroy() {
  clearPlayerImages();
  PopupContent::destroy();
}
