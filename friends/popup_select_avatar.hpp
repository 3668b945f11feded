#pragma once
// The avatar chooser: a signed-in player picks the avatar other players see, one of the
// built-in male or female avatars (the configuration members maleAvatars and femaleAvatars,
// "a<N>.png" and "b<N>.png" under "res2/avatars/") or the own sign-in photo, which stands
// first in both lists once it is downloaded. Two tabs, a grid of four a row, a glow behind
// the chosen cell, and a save button that stores the choice (CurrentUserData::setImage, which
// announces it) and closes the chooser.
//
// Positions count from 1 in the shown tab's list, the own photo being 1 when there is one.
// Names on screen: "avatarChooser", its cells "avatar:<position>", "save", the tabs of
// TabsToggleSwitch.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "friends/player_image_handler.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

class PopupButton;
class TabsToggleSwitch;

class popup_select_avatar : public comm::utils::PopupContent {
 public:
  struct Options {
    bool closeable = true;  // the close icon and the back key close it; else only a save does
    std::function<void(const std::string& gender, int position)> onConfirm;  // after a save
    std::function<void()> onTotallyClosed;
  };
  struct Entry {
    std::optional<std::string> avatar;  // none: the own photo
    PlayerImageHandler::Picture picture;
  };

  // Builds and shows the chooser.
  static platform::Ref<popup_select_avatar> create(Options options);
  // The two lists as the chooser builds them ("male", "female").
  static std::vector<Entry> listOf(const std::string& gender, const std::optional<PlayerImageHandler::Picture>& photo);

  void selectAvatar(int position);
  void updateAvatarGrid();
  void setSaveEnabled(bool on);
  void destroy() override;
  void close();

  const std::string& shownTab() const { return tab_; }
  std::optional<int> choiceOf(const std::string& gender) const;
  bool saveEnabled() const { return saveEnabled_; }

 private:
  struct Cell {
    platform::Ref<platform::Group> group;
    platform::Ref<platform::Image> avatar, white, gold;
  };
  void build();
  void showTab(const std::string& gender);
  void setSelected(int position, bool on);
  void save();

  Options options_;
  std::map<std::string, std::vector<Entry>> lists_;
  std::map<std::string, std::optional<int>> chosen_;
  std::string tab_ = "male";
  double frameW_ = 657, frameH_ = 900, gridTop_ = 0;
  platform::Ref<platform::Group> gridHolder_;
  platform::Ref<platform::DisplayObject> scroll_;
  platform::Ref<platform::Group> cellsGroup_;
  std::vector<Cell> cells_;
  platform::Ref<platform::Image> glow_;
  platform::Ref<TabsToggleSwitch> tabs_;
  platform::Ref<PopupButton> saveButton_;
  platform::Ref<platform::Text> saveText_;
  bool saveEnabled_ = false;
  bool closing_ = false;
  platform::TimerHandle saveTimer_;
};
