#pragma once
// The get-coins overlay ("popup_GetHints"): one dialog listing the open ways of getting coins
// (HintUtils), opened from the board when coins run short and from its coin counter. It
// credits coins earned on an offer wall when it appears, and closes itself on any coin change
// while no further rewarded video is ready; the back key, the close icon and the sign-in,
// share and buy rows close it too.
#include <optional>
#include <string>

#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/scene/scene.hpp"

class popup_GetHints : public platform::Scene {
 public:
  static constexpr const char* kName = "popup_GetHints";
  static void registerScene(platform::SceneManager& scenes);

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // The dialog's turn, shrink and fade, then the overlay fades out. Once.
  void close();
  void rowTapped(const std::string& key, std::optional<int> amount);

  std::string method = "all";  // every method shows the same rows
  double scale = 1;
  platform::Ref<platform::Group> dialog;  // its origin is the frame's top centre
  platform::Ref<comm::utils::DialogFrame> frame;
  platform::Ref<platform::Shape> dim;
  int rows = 0;
  bool closing = false;

 private:
  platform::EventBus::ListenerId coinsListener_ = 0;
  platform::SceneRef<> parent_;
};
