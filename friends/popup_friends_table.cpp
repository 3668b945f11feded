/*
 * Fills an overlay dialog with a table whose rows are data first and views later. Creation builds
 * the frame and an empty table, then asks the friends manager for ids; the answer inserts one row
 * per id and a closing row, and the table calls back to draw each of them from its parameters.
 * Callbacks that may outlive the scene hold a scene reference and check it before use. While
 * shown, the scene also owns the overlay's back handler.
 */
#include "friends/popup_friends_table.hpp"

#include "account/current_user.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/friend_entry.hpp"
#include "friends/friends_manager.hpp"
#include "friends/invite_dialog.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

constexpr const char* kTitle = "res/friends/friends_text_arabic.png";
constexpr const char* kAddIcon = "res/ui2/map/icon_addfriend.png";

// The overlay's back handler, recognised by its type so the overlay clears only its own.
struct BackHandler {
  platform::SceneRef<popup_FriendsTable> scene;
  bool operator()() const {
    // A scene that is gone gives null here; the key press is still reported as handled.
    if (auto* s = scene.get()) s->close(platform::SceneEffect::Fade, 200);
    return true;
  }
};

}  // namespace

void popup_FriendsTable::registerScene(platform::SceneManager& scenes) {
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<popup_FriendsTable>(); });
}

void popup_FriendsTable::create(const Json&) {
  const auto& ca = rt().stage().content();
  // From 720 wide up the factor is 1. At 640 it is 0.25 + 0.75 * 0.8 = 0.85, so the 680 wide
  // dialog becomes 578; the height is not scaled.
  s = ca.width / 800 < 0.9 ? 0.25 + 0.75 * ca.width / 800 : 1;
  auto dialog = platform::display::newGroup(view());
  dialog->name = "friendsList";
  dialog->x = ca.centerX();
  dialog->y = ca.centerY();
  platform::SceneRef<popup_FriendsTable> self(this);
  frame = comm::utils::buildDialogBg(
      dialog, kWidth * s, kHeight, true,
      [self](const Ref<comm::utils::DialogFrame>&) {
        if (auto* t = self.get()) t->close(platform::SceneEffect::SlideUp, 350);
        return true;
      },
      "common", "redblue", s);
  if (frame) popup::headerTitle(frame, kTitle, s, 0, "popup_FriendsTable");
  showEntries(frame ? frame->content : dialog, kWidth * s, kHeight);
}

void popup_FriendsTable::showEntries(const Ref<platform::Group>& group, double width, double height) {
  // Under the header's ribbon, 20 above the frame's lower edge.
  constexpr double kBelowHeader = 70;
  platform::TableViewOptions t;
  t.left = -width / 2;
  t.top = -height / 2 + kBelowHeader;
  t.width = width;
  // For the full height of 800 the table starts at -330 and is 710 high, so it ends at 380, 20
  // above the lower edge at 400.
  t.height = height - kBelowHeader - 20;
  t.hideBackground = true;
  t.hideScrollBar = true;
  t.isBounceEnabled = true;
  t.friction = 0.9;
  t.maxVelocity = 1.4;
  t.onRowRender = [this](const platform::TableRowEvent& e) { renderRow(e); };
  tableView = platform::display::newTableView(group, t);
  tableView->name = "friendsRows";
  platform::SceneRef<popup_FriendsTable> self(this);
  // The friends may arrive after the overlay was closed, so the scene is looked up again through
  // its reference before a row is added.
  social::FriendsManager::getInstance(CurrentUserData::getId()).getFriends()->onComplete([self](const Json& ids) {
    auto* scene = self.get();
    if (!scene || !scene->tableView) return true;
    if (ids.is_array()) {
      for (const auto& id : ids) {
        if (!id.is_string()) continue;
        platform::TableRowOptions r;
        r.rowHeight = kRowHeight;
        r.params = Json{{"player", id}};
        scene->tableView->insertRow(r);
      }
    }
    // Added outside the array check: an answer that is no list still leaves the player the row for
    // adding friends. It has to go in last to stand under the friends.
    platform::TableRowOptions last;
    last.rowHeight = kRowHeight;
    last.params = Json{{"last", true}};
    scene->tableView->insertRow(last);
    return true;
  });
}

// The row's parameters alone decide what is drawn: "last" marks the add-friends row, and other
// rows carry a player id. A new kind of row needs its own mark here and where it is inserted.
void popup_FriendsTable::renderRow(const platform::TableRowEvent& e) {
  const double w = tableView->width();
  if (e.params.value("last", false)) {
    auto content = platform::display::newGroup(nullptr);
    auto label = popup::centredText(content, "أضف أصدقاء", app_consts::tileFont, 50, "#FFFFFF");
    auto icon = platform::display::newImage(content, kAddIcon, platform::files::Dir::Resource);
    // Inside the button's face, clear of its cut ends.
    comm::utils::fixTextSize(label, 50, 380 - 90 - (icon ? icon->width() + 12 : 0), 70);
    if (icon && label) {
      // Centres label and icon as one line with 12 between them. A label of 180 and an icon of 60
      // make 252: the label's centre goes to -36 and the icon's to 96, so the label ends at 54 and
      // the icon begins at 66.
      const double total = label->width() + 12 + icon->width();
      label->x = -total / 2 + label->width() / 2;
      icon->x = total / 2 - icon->width() / 2;
    }
    PopupButtonOptions b;
    b.parent = e.row;
    b.width = 380;
    b.color = "blue";
    b.isCut = true;
    b.iconGroup = content;
    b.onTap = [](const platform::TapEvent&) {
      // The world map offers no invitation prompt of its own: the invite dialog stands in.
      InviteDialog::newDialog({});
      return true;
    };
    if (auto button = PopupButton::create(std::move(b))) {
      button->name = "addFriends";
      button->x = w / 2;
      // Rows are 148 high, so the button's centre lies at 111, while a friend's entry sits at
      // 96.2.
      button->y = 0.75 * e.view.rowHeight(e.index);
    }
    return;
  }
  FriendEntry::Options o;
  o.parent = e.row;
  o.width = w;
  o.playerId = e.params.value("player", "");
  o.rank = e.index;
  if (auto entry = FriendEntry::create(o)) {
    entry->x = w / 2;
    entry->y = 0.65 * e.view.rowHeight(e.index);
  }
}

void popup_FriendsTable::show(platform::ScenePhase phase, const Json&) {
  // Installed in the Will phase, so the back key already belongs to this scene while it is still
  // coming in.
  if (phase == platform::ScenePhase::Will) rt().scenes().overlayOnBack = BackHandler{platform::SceneRef<popup_FriendsTable>(this)};
}

void popup_FriendsTable::hide(platform::ScenePhase phase) {
  auto& scenes = rt().scenes();
  if (phase == platform::ScenePhase::Will)
    if (auto* h = scenes.overlayOnBack.target<BackHandler>(); h && h->scene == this) scenes.overlayOnBack = nullptr;
}

void popup_FriendsTable::close(platform::SceneEffect effect, platform::Ms time) {
  auto& scenes = rt().scenes();
  // Acts only while this scene is the current overlay, so a second close, or one that comes late,
  // does not hide another scene's overlay.
  if (scenes.overlay() == this) scenes.hideOverlay(effect, time);
}
