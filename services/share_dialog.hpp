#pragma once
// The dialog in which the player picks a network to share something with: an optional title,
// an optional second title, the game's icon and a row of share-network icons, in a frame with
// a close icon over a dark overlay. It shares nothing itself: it reports the picked network
// to its caller, who shares and closes it when it sees fit.
#include <functional>
#include <string>
#include <vector>

#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

namespace shareDialog {

class Dialog;

struct Options {
  platform::Ref<platform::Group> parent{};  // without one: the stage's top layer
  std::string title{};
  std::string title2{};
  double textHeight = 0;     // extra room above the second title
  platform::Ms iconDelay = 250;
  bool inRow = false;        // kept for the caller; the row is always one row
  platform::Ref<platform::DisplayObject> overlay{};  // the caller's; else black at 0.4
  std::vector<std::string> blockedNetworks{};
  std::function<void(const platform::Ref<Dialog>&, const std::string& network)> onComplete{};
  std::function<void(const platform::Ref<Dialog>&)> onClosed{};  // the close icon only
};

class Dialog : public platform::Group {
 public:
  platform::Ref<platform::DisplayObject> bgOverlay;
  platform::Ref<platform::Group> iconsGroup;
  platform::Ref<comm::utils::DialogFrame> frame;
  bool inRow = false;
  std::function<void(const platform::Ref<Dialog>&, const std::string&)> onComplete;
  std::function<void(const platform::Ref<Dialog>&)> onClosed;

  // Removes the overlay (faded out) and the dialog (popped out); clears the back handler.
  void close();
  void removeDialog();
  void setIsVisible(bool flag);
  void setShareIconsVisibility(bool flag);
  bool isClosing() const { return closing_; }

 private:
  friend platform::Ref<Dialog> newDialog(Options options);
  bool closing_ = false;
};

// Makes and shows the dialog. While it shows, the back key removes it (without onClosed).
// Every network picked is the achievement "share_game", reported 20 s later (also when the
// dialog has closed meanwhile) through the reporter start-up installs.
platform::Ref<Dialog> newDialog(Options options);

inline constexpr platform::Ms kShareGameFeatMs = 20000;
void setFeatReporter(std::function<void(const std::string& achievement)> reporter);

}  // namespace shareDialog
