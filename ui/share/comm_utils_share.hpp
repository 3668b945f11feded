#pragma once
// Services of comm::utils on top of the UI kit and the platform: the row of share-network
// icons, the rating prompt and the canned no-connection dialog.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.hpp"

namespace comm::utils {

// The networks of the share row, in order, with their Arabic labels; then the catch-all.
struct ShareNetworkName {
  const char* name;
  const char* arabicName;
};
inline constexpr ShareNetworkName kShareNetworks[] = {
    {"facebook", "فيسبوك"}, {"whatsapp", "واتساب"}, {"instagram", "إنستغرام"}, {"twitter", "تويتر"}};
inline constexpr ShareNetworkName kOtherNetwork = {"other", "..."};

using ShareSelected = std::function<void(const platform::Ref<platform::Group>& parent, const std::string& network)>;

// A row of share icons inserted in `parent` at `y`, centred on x = 0: the installed networks
// less the excluded ones, at most 3 and then "other" (inside review window 1 on an iPad: at
// most 4 and no "other"). The icons pop in one after the other after `delay`. A tap calls
// onSelect with the parent and the network's name, at most once every 3 s for all the icons
// that share the parent (its userData field handlingClick). `width` does not change the
// layout.
platform::Ref<platform::Group> getShareIcons(const platform::Ref<platform::Group>& parent, double y, double width,
                                             platform::Ms delay, ShareSelected onSelect,
                                             const std::vector<std::string>& excluded = {});

// Whether the platform's in-app review dialog can show: in the simulator, on Android from
// API level 21, on iOS from 10.3; nowhere else.
bool inAppReviewSupported();
// The in-app review dialog when asked for and supported; otherwise the store page of the
// member appRatingPageKey.
void showRater(bool inApp);
// Asks the platform's in-app review service for its dialog once it reports "ready".
void showSystemRate();

// The modal dialog "تعذّر الإتصال".
void showNoInternet();

}  // namespace comm::utils
