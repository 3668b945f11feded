#pragma once
// The coins of an event map: its coin counter and the coin flights into it (the star bar's
// milestone rewards, the rewarded interstitial's coins), on the shared coin flight of the
// world map. The coins are credited before they fly; the counter reads from the balance less
// what is still to land and ends at the balance, so leaving mid-flight loses nothing.
//
// One per event map scene, living as long as it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stores/app_settings.hpp"
#include "map/coin_flight.hpp"
#include "platform/scene/scene.hpp"

class EventMapCoins {
 public:
  static constexpr double kFontSize = 52;
  static constexpr double kNotchedScale = 0.82;  // on notched iPhones

  explicit EventMapCoins(platform::Scene& scene) : scene_(&scene) {}

  // The row the counter stands in, at the top right: the map button gives its height, the
  // object in the top right corner (the day badge) the place it stands beside, and the counter
  // keeps above `ceiling` (a content y: the header's top, whose title reaches into that row).
  void setRow(platform::Ref<platform::DisplayObject> mapButton, platform::Ref<platform::DisplayObject> corner,
              std::optional<double> ceiling = std::nullopt);

  // The counter, made when missing, showing `start` (the balance when none). With onTop it
  // stands above every overlay.
  platform::Ref<coin_flight::CoinCounter> showCoins(std::optional<int> start = std::nullopt, bool onTop = false);
  // A coin flight: the counter from `start`, |points| x repeats coins from the points, each
  // adding coinsPerFlight; in reward mode 80 ms apart above everything (else 250 ms), and the
  // rewarded interstitial is told the reward was given after the last. done: after the last.
  void giveCoins(int start, const std::vector<platform::Point>& points, int repeats, int coinsPerFlight,
                 bool reward, std::function<void()> done = {});

  // The scene shows (did): when the board left a rewarded interstitial waiting, it shows, and
  // the coins it rewards are credited at once and fly from the screen's centre.
  void shown();
  // OnCoinsChanged: the counter follows the balance while it shows.
  void coinsChanged(const platform::Json& e);
  // The scene hides: the counter goes, the reward listener is cleared, and coins still in
  // flight are announced with the balance.
  void hidden();

  platform::Ref<coin_flight::CoinCounter> coinsGroup;  // the counter, while coins fly

 private:
  platform::SceneRef<platform::Scene> scene_;
  bool hiding_ = false;
  platform::WeakRef<platform::DisplayObject> mapButton_, corner_;
  std::optional<double> ceiling_;
};

// The star-bar milestones already paid, kept per event island: the island key and the event's
// index (so next year's Ramadan and every monthly island pay their own). The older single
// value (RamadanGiven, on the World Cup island WorldcupGiven) and prizeGrantedFor are still
// written as before; the older value is read once, for the first event island seen without a
// record of its own.
namespace eventTiers {
// The settings key: {island + "#" + event index: the highest milestone paid}.
inline constexpr const char* kPaidSetting = "eventTiersPaid";
// island + "#" + event index.
std::string key(const std::string& island, std::optional<int> eventIndex);
// The highest milestone paid for that event island (0 for none).
int paid(const std::string& key, const std::string& island, std::string_view legacyKey = app_settings::RamadanGiven);
// Milestone m of that event island is paid.
void setPaid(const std::string& key, const std::string& island, int m,
             std::string_view legacyKey = app_settings::RamadanGiven);
}  // namespace eventTiers
