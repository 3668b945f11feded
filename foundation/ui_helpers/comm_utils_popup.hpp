#pragma once
// The popup presenter: shows a piece of content a caller has built as a popup over a dimmed
// screen, with an elastic or a simple animation, and takes part in the back-key chain
// through the scene manager's popupBack stack (one handler per open popup).
//
// Closing runs in a fixed order: the veto (beforeClose), the back handler comes off the
// stack, the dim overlay fades out after a wait, the content animates out, onClosed runs.
// The end of the overlay's fade finishes the popup (also when that fade is cancelled): the
// before-destroy callback, the content's destroy, the removal, onTotallyClosed last.
//
// Also here: the dim overlay used behind popups and many screens, the dismissal of a popup
// shown as an overlay scene, and the animation kinds.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"
#include "platform/scene/scene.hpp"

namespace comm::utils {

// Animation kinds of a popup's show and close; any other value is the elastic one.
namespace popupAnim {
inline constexpr int simplePopup = 1;
inline constexpr int elasticPopup = 2;
}  // namespace popupAnim

class Popup;

// What a popup shows: a group the caller builds. The presenter calls destroy() once, just
// before the popup is removed; a closeable content is closed by the back key.
class PopupContent : public platform::Group {
 public:
  bool closeable = false;
  // What destroy() runs by default.
  std::function<void()> onDestroy;
  virtual void destroy() {
    if (onDestroy) onDestroy();
  }
  // The popup while it exists; nullptr before it is shown and once it has been destroyed.
  platform::Ref<Popup> getPopup() const { return popup_.lock(); }

 private:
  friend class Popup;
  std::weak_ptr<Popup> popup_;
};

struct ShowPopupOptions {
  std::optional<double> y{};  // the content's centre; default the middle of the content area
  int showAnim = popupAnim::elasticPopup;
  int hideAnim = popupAnim::elasticPopup;
  bool ignoreOverlay = false;  // stay in the current scene even while an overlay scene shows
  platform::Ms overlayShowTime = 330;
  platform::Ms overlayHideDelay = 480;
  platform::Ms overlayhideTime = 330;
  bool noSound = false;
  std::string openSound{};  // a sound id; empty: nothing plays
  // Asked at the start of every close; false vetoes it.
  std::function<bool()> beforeClose{};
  // Within the close call, once the close animations have started.
  std::function<void()> onClosed{};
  // After the popup has been destroyed.
  std::function<void()> onTotallyClosed{};
};

// A popup: the dim overlay and, above it, the group holding the content (placed at the
// content's centre).
class Popup : public platform::Group {
 public:
  platform::Ref<platform::Shape> overlay;
  platform::Ref<platform::Group> contentGroup;
  bool closing = false;
  std::function<bool()> beforeClose;
  std::function<void()> onClosed;
  std::function<void()> onTotallyClosed;

  // True when the close goes ahead or is already under way; false when beforeClose vetoed
  // it (the popup then stays fully open). `beforeDestroy` runs when the popup finishes, just
  // before the content's destroy.
  bool close(std::function<void()> beforeDestroy = {});
  // True once the popup has been destroyed.
  bool isFinished() const { return finished_; }
  const platform::Ref<PopupContent>& content() const { return content_; }

 private:
  friend platform::Ref<Popup> showPopup(const platform::Ref<PopupContent>&, ShowPopupOptions);
  friend struct OverlayHideHook;
  void attachContent() { content_->popup_ = self(); }
  void finish();
  void leaveOverlay();
  void restoreOverlayHideHandler();
  platform::Ref<Popup> self();

  platform::Ref<PopupContent> content_;
  int hideAnim_ = popupAnim::elasticPopup;
  platform::Ms overlayHideDelay_ = 480;
  platform::Ms overlayhideTime_ = 330;
  std::function<void()> beforeDestroy_;
  bool finished_ = false;
  // The overlay scene whose hide handler this popup wrapped (empty once it no longer does).
  platform::SceneRef<> hookScene_;
  platform::Scene::HideHandler replacedHide_;
};

// Shows the content as a popup: into the showing overlay scene's view (unless
// ignoreOverlay), else the current scene's view, else the stage. Pushes the popup's back
// handler on popupBack: while the popup is open it consumes the back key, closing the popup
// when the content is closeable. Nothing (and a console line) without content.
platform::Ref<Popup> showPopup(const platform::Ref<PopupContent>& content, ShowPopupOptions options = {});

// A black sheet over the whole content area in `parent`, at `opacity`, fading in from
// transparent over `fadeInTime` ms (-1: the default tween duration) after `delay`. It takes
// every touch and tap; a tap calls onTap when given.
platform::Ref<platform::Shape> createBgOverlay(const platform::Ref<platform::Group>& parent, double opacity = 0.3,
                                               platform::Ms delay = 0, platform::Ms fadeInTime = -1,
                                               std::function<void(const platform::TapEvent&)> onTap = {});

// The close of a popup shown as an overlay scene: the group turns, shrinks and fades out
// (250 ms, in-back), then the overlay scene hides with a 200 ms fade.
void dismissPopup(platform::SceneManager& scenes, const platform::Ref<platform::Group>& group);

}  // namespace comm::utils
