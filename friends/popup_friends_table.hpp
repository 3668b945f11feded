#pragma once
// The older friends list, an overlay scene beside the friends popup: the player's friends as
// wide rows (FriendEntry) in a table inside a dialog frame titled by the friends picture,
// and a last row with "أضف أصدقاء", which opens the invite dialog. The close icon slides it up
// (350 ms); the back key fades it out (200 ms).
//
// No screen of the game opens it; it is registered under kName for whatever comes to.
#include "platform/display/table_view.hpp"
#include "platform/scene/scene.hpp"

namespace comm::utils {
class DialogFrame;
}

class popup_FriendsTable : public platform::Scene {
 public:
  static constexpr const char* kName = "popup_FriendsTable";
  static constexpr double kWidth = 680, kHeight = 800, kRowHeight = 148;

  static void registerScene(platform::SceneManager& scenes);

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // The table of the current player's friends (in the friends manager's order) and the
  // add-friends row, width x height, in group.
  void showEntries(const platform::Ref<platform::Group>& group, double width, double height);
  void close(platform::SceneEffect effect, platform::Ms time);

  platform::Ref<comm::utils::DialogFrame> frame;
  platform::Ref<platform::TableView> tableView;
  double s = 1;  // the size factor of narrow screens

 private:
  void renderRow(const platform::TableRowEvent& e);
};
