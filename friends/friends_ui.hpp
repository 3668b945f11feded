#pragma once
// The friends popup: the player and the player's friends ranked by level (level, then
// stars), as friend circles in rows of three, the first three on a podium (rank 1 raised in
// the middle, 2 on the right, 3 on the left; later rows right to left). A press of 500 ms on
// the table starts delete mode, where each friend's circle offers its remove icon; a tap on
// the table, or closing, ends it. "إضافة أصدقاء" opens the invite dialog, which shares the
// player's invite link, and opens the friend requests; so does the arrow above it.
//
// The table shows what the friends manager holds at once and again when its leaderboard
// answers; a failed refresh keeps what is shown and adds "تأكد من إتصالك بالنت". Closing
// reports whether a friend was removed while it was open.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "friends/leaderboard.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/table_view.hpp"

namespace shareDialog {
class Dialog;
}

namespace social {
class Player;
class PlayerCircle;
class RequestsPanel;
}  // namespace social

class FriendsUI : public comm::utils::PopupContent {
 public:
  struct Options {
    std::function<void(bool friendsModified)> onClosed{};
    std::string localPlayerId{};  // default: the current user's id
  };
  struct Entry {
    std::string id;
    int rank = 0;
    int level = 1;
    bool isNew = false;
  };

  static constexpr double kFirstRowHeight = 270, kRowHeight = 250;
  static constexpr platform::Ms kPressMs = 500;

  // Opens the popup and returns it; while one is open, that one (with its own onClosed).
  static platform::Ref<FriendsUI> create(Options options);
  // The open popup, or nullptr.
  static platform::Ref<FriendsUI> current();

  // The rows of a level table: entries of up to three, ranks counted over the whole table.
  static std::vector<std::vector<Entry>> rowsOf(const std::vector<Leaderboard::Entry>& table,
                                                const std::string& newFriendId = "");

  void close();
  void refreshFriends();
  void addFriends(const std::vector<Leaderboard::Entry>& table);
  void enterDeleteMode();
  void exitDeleteMode();
  void onDelete(const std::shared_ptr<social::Player>& player);
  platform::Ref<shareDialog::Dialog> showInviteDialog(const platform::Ref<platform::Group>& parent);
  void clearPlayerImages();
  void destroy() override;
  // Whether the last addFriends drew the entry of newFriendId (its row in view).
  bool newFriendDrawn() const { return newFriendDrawn_; }

  std::string localPlayerId;
  bool FriendsModified = false;
  std::function<void(bool)> onClosed;
  bool isClosed = false;
  bool inDeleteMode = false;
  long long lastModeChange = -1000;  // whole seconds of the clock
  std::string newFriendId;
  platform::Ref<comm::utils::DialogFrame> bg;
  platform::Ref<platform::TableView> tableView;
  platform::Ref<platform::Text> noConnection;
  platform::Ref<social::RequestsPanel> requests;  // the friend requests under the table
  double popupWidth = 0, popupHeight = 0;

 private:
  void build();
  void renderRow(const platform::TableRowEvent& e);
  void onClose();
  void welcome(const platform::Ref<platform::DisplayObject>& circle, const platform::Ref<platform::Group>& row);
  bool onScroll(const platform::ScrollEvent& e);
  platform::Ref<FriendsUI> self() { return std::static_pointer_cast<FriendsUI>(shared_from_this()); }

  // The players whose circles each drawn row shows, by row index.
  std::map<int, std::vector<std::shared_ptr<social::Player>>> rowPlayers_;
  std::vector<Leaderboard::Entry> shown_;  // the level table the rows show
  platform::TimerHandle press_;
  bool pressFired_ = false;  // the touch under way has started delete mode: its lift is no tap
  bool newFriendDrawn_ = false;
};
