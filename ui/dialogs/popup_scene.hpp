#pragma once
// The modal dialog scene: an overlay scene that draws its own dimming layer and dialog from a
// PopupOptions record. It is opened by popup::show (options without newMethod) as a modal
// overlay with a 150 ms fade; while it shows, the back key reaches it through the scene
// manager's overlayOnBack.
//
// A dialog answers once: by a button (the dialog pops out, the overlay fades out over 200 ms
// and onComplete runs 205 ms after that fade starts), by its close icon or closeButton (the
// same pop-out, then onCancel), or by the back key when closeable (the overlay hides at once
// and onCancel runs at once). Once one of these has started, the others do nothing.
#include <functional>
#include <memory>
#include <string>

#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/scene/scene.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"

class popup_scene : public platform::Scene {
 public:
  static constexpr const char* kName = "popup_scene";

  // Registers the scene with the manager (once; later calls do nothing).
  static void registerScene(platform::SceneManager& scenes);
  // Shows the dialog: the options travel to the new overlay as its parameters. False (and a
  // console line) when the overlay could not show.
  static bool open(const PopupOptions& options);

  // The dialog group and its parts.
  class View : public platform::Group {
   public:
    platform::Ref<comm::utils::DialogFrame> bg;
    platform::Ref<platform::Text> titleText;
    platform::Ref<platform::Image> titleView;
    platform::Ref<platform::Text> textView;
    platform::Ref<PopupButton> negativeButton, positiveButton;
  };

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // Closes the dialog from outside without an answer; the callback runs 1 ms after the
  // overlay starts to fade out.
  void dismissPopup(std::function<void()> callback = {});
  // The button column formula with the dialog's width.
  double centerOfColumn(double buttonWidth, int index, int count) const;

  // The normalised options and the dialog's state.
  const PopupOptions& options() const { return options_; }
  double dialogWidth() const { return width_; }
  double dialogHeight() const { return height_; }
  const platform::Ref<View>& popupView() const { return popupView_; }
  bool answered() const { return answered_; }
  // True from the moment an answer, a cancel or a dismissal started.
  bool isClosing() const { return closing_; }
  // The back key while the scene shows: closes a closeable dialog at once; always handled.
  bool onBackKey();

 private:
  bool onButton(const std::string& id, const platform::TapEvent& event);
  void cancel();
  // The pop-out, then the overlay's fade; `next` runs 205 ms after the fade starts.
  void dismissal(std::function<void()> next);
  void keepTextClear();
  platform::Ref<PopupButton> makeButton(const std::string& id, const std::string& label,
                                        const platform::Ref<platform::Group>& group);

  PopupOptions options_;
  double width_ = 0, height_ = 0;
  double measuredTextH_ = 0;  // the body's height as the dialog's height was measured
  platform::Ref<View> popupView_;
  bool answered_ = false;
  bool closing_ = false;
};
