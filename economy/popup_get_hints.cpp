/*
 * Builds the dialog from the rows HintUtils returns, fits the frame to their height, and turns row
 * taps into analytics reports and follow-up dialogs. The coin listener starts in the Will phase of
 * show and ends in the Will phase of hide. The back handler and the scene beneath are set only
 * once the overlay is on screen. close can be reached from the back key, the frame, a coin change
 * or a row, so its flag lets just the first call start the dismissal.
 */
#include "economy/popup_get_hints.hpp"

#include "economy/add_coins.hpp"
#include "economy/coins_manager.hpp"
#include "economy/hint_utils.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "services/ads.hpp"
#include "services/analytics.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;

namespace {

constexpr double kWidth = 630, kFirstRowY = 195, kRowStep = 130;

platform::Runtime& runtime() { return platform::Runtime::current(); }

// The overlay's back handler; recognised by its type, so the overlay clears only its own.
struct BackHandler {
  platform::SceneRef<popup_GetHints> scene;
  bool operator()() const {
    if (auto* s = scene.get()) s->close();
    return true;
  }
};

}  // namespace

void popup_GetHints::registerScene(platform::SceneManager& scenes) {
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<popup_GetHints>(); });
}

void popup_GetHints::create(const Json& params) {
  if (params.is_object() && params.contains("method") && params["method"].is_string())
    method = params["method"].get<std::string>();
  comm_analytics::reportOnce("Get-Coins-opened");
  const auto& area = runtime().stage().content();
  const double ratio = area.width / 800;
  // Below 90% of the 800 design width the dialog shrinks, but less than the screen does: 640 wide
  // gives a ratio of 0.8 and a scale of 0.25 + 0.6 = 0.85.
  scale = ratio < 0.9 ? 0.25 + 0.75 * ratio : 1;
  comm_offerwalls::load();

  dim = comm::utils::createBgOverlay(view(), 0.4, 200);
  dialog = platform::display::newGroup(view());
  dialog->name = "getCoins";
  dialog->x = area.centerX();
  dialog->y = 0.2 * area.height;
  dialog->xScale = dialog->yScale = scale;
  // The frame needs the height of the rows, so it is built after them. Its holder is created first
  // to keep the frame drawn behind the rows.
  auto frameHolder = platform::display::newGroup(dialog);
  auto rowsGroup = platform::display::newGroup(dialog);

  auto built = HintUtils::getAllHintButtons(
      rowsGroup,
      [self = platform::SceneRef<popup_GetHints>(this)](const std::string& key, std::optional<int> amount) {
        if (auto* s = self.get()) s->rowTapped(key, amount);
      },
      kFirstRowY, kRowStep);
  rows = int(built.rows.size());

  frame = comm::utils::buildDialogBg(
      frameHolder, kWidth, built.height, true,
      [self = platform::SceneRef<popup_GetHints>(this)](const auto&) {
        if (auto* s = self.get()) s->close();
        return true;
      },
      "common", "blue");
  if (frame) {
    // The dialog's origin is the top edge while the frame is placed by its centre: rows 600 high
    // put it at 300.
    frame->y = built.height / 2;
    // On the header's band, where the dialogs put their title pictures.
    if (frame->head) popup::headerTitle(frame, "res/ui2/popup/get_coins/getcoins_text_arabic.png", 1, 0, "popup_GetHints");
  }
}

void popup_GetHints::show(platform::ScenePhase phase, const Json&) {
  if (phase == platform::ScenePhase::Will) {
    coinsListener_ = runtime().bus().listen(*this, coinsManager::kChangedEvent, [this](const Json&) {
      if (!comm_videoNetworks::isAvailable()) close();
    });
    Sounds::play(Sounds::dialogAppear);
    return;
  }
  runtime().scenes().overlayOnBack = BackHandler{this};
  parent_ = platform::SceneRef<>(parentScene());
  comm_offerwalls::refreshCoins([](int coins) { coinsManager::update(Json{{"coins", coins}}, "offerwall"); });
}

void popup_GetHints::hide(platform::ScenePhase phase) {
  if (phase != platform::ScenePhase::Will) return;
  auto& scenes = runtime().scenes();
  if (auto* h = scenes.overlayOnBack.target<BackHandler>(); h && h->scene == this) scenes.overlayOnBack = nullptr;
  if (coinsListener_) runtime().bus().removeListener(coinsListener_);
  coinsListener_ = 0;
}

void popup_GetHints::close() {
  if (closing) return;
  closing = true;
  comm::utils::dismissPopup(runtime().scenes(), dialog);
}

void popup_GetHints::rowTapped(const std::string& key, std::optional<int>) {
  comm_analytics::reportOnce("Get-Coins-" + key);
  // Other keys are only reported and leave the overlay open. The three listed ones close it first,
  // and the share and buy dialogs are then drawn in the scene beneath, since this view is going
  // away. Without such a scene nothing follows.
  if (key != HintUtils::kSignIn && key != HintUtils::kShare && key != HintUtils::kBuy) return;
  close();
  auto* parent = parent_.get();
  if (!parent) return;
  if (key == HintUtils::kShare) AddCoins::showShareDialog(parent->view(), true);
  if (key == HintUtils::kBuy) AddCoins::showBuyDialog(parent->view());
}
