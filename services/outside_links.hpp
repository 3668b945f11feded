#pragma once
// Links that take the player out of the game: Browser opens a web or app address (on Android
// a link of a social network goes to that network's app), comm_follow picks the follow-us
// link of the first social network whose app is installed.
#include <optional>
#include <string>

namespace Browser {

// Opens the address when it is an https, store (itms-apps, market) or mailto address, or one
// of the configured follow links; false for "", "xxx" and any other address. On Android an
// Instagram link opens in the Instagram app, or in the browser when the app is missing and
// the link is a web link. True when the system or the app took the address.
bool openURL(const std::string& url);

}  // namespace Browser

namespace comm_follow {

// The link of the first network, in the order instagram, twitter, facebook, whose app is
// installed and whose entry of followUsLinks is set (not "xxx"); fixed for the run once
// found. Nothing when no network qualifies (the next call looks again).
std::optional<std::string> getMyNetworkLink();
// The name of the network whose link was chosen; nothing before a choice was found.
std::optional<std::string> getMyNetworkName();

}  // namespace comm_follow
