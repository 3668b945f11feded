#pragma once
// Share cards: a picture of one of the game's views (the passed-friend overlay, the island
// postcard) sent to a network with its text, or, by a per-network chance (dlgNetworkProb),
// a short link to a copy of the picture on the object store.
//
// The per-card state (the double-tap guard, the picture that passed the size test, the link
// made for the card) lives in a ShareState the caller keeps with its view; several taps on
// one card (one per network) capture, upload and link only once.
//
// With the configuration member shareUtilsUseOld on (read once a run) the older flow runs: a
// given link is kept with the card, the island's link path is "island_", the island, a stamp
// and a random tail, every failure falls back without a console line, and the system sheet
// opens even without a picture.
//
// The upload and the link go through a Backend that start-up installs (the account layer's
// image upload and the friends layer's short links, both through the backend's cloud
// functions under the player's session); without one, or when either fails, the ordinary
// share of the text and the picture runs instead.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/time/cooldown.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/core/lifetime.hpp"
#include "platform/display/display.hpp"

namespace ShareUtils {

namespace SHARE_TYPES {
inline constexpr const char* DEFEAT_FRIEND = "defeat_friend";
inline constexpr const char* REVEAL_SECRET = "reveal";
inline constexpr const char* ISLAND_COMPLETE = "island_complete";
}  // namespace SHARE_TYPES

struct ShareState {
  std::shared_ptr<comm::Cooldown> handler;  // made on first use, 3000 ms
  std::string shareImagePath;               // a picture in the documents folder that passed the size test
  std::string shareDynamicLink;
};

struct Options {
  std::shared_ptr<ShareState> parent;        // required
  platform::Ref<platform::Group> container;  // captured while no valid picture is held
  std::string network;
  std::string shareType;
  platform::Json data = platform::Json::object();
  std::optional<std::string> dynamicLink;  // shared instead of making a link
  std::vector<platform::Ref<platform::DisplayObject>> toHide;
  std::function<void(const std::string& path)> onImageReady;
  std::function<void(const std::optional<std::string>& link)> onComplete;
  // The platform's answer to the share itself ({completed, network}), when one comes; it
  // comes also after the owner ended, so it holds nothing that ends with the owner.
  std::function<void(const platform::Json& result)> onShared;
  // Required: the work ends with it (the caller's view or scene).
  std::optional<platform::Owner> owner;
};

void shareContent(Options options);
void cleanShareContent(ShareState& parent);

struct LinkRequest {
  std::string path;
  std::string title;
  std::string description;
  std::string imageUrl;
  std::string fallbackUrl;
  std::string name;
};
struct Backend {
  // Uploads the documents-folder file under an upload image type with that stored name;
  // answers the public address or nothing.
  std::function<void(const std::string& imageType, const std::string& file, const std::string& name,
                     std::function<void(std::optional<std::string> address)>)>
      upload;
  // Makes a short link; answers its address or nothing.
  std::function<void(const LinkRequest& request, std::function<void(std::optional<std::string> link)>)> buildLink;
};
void setBackend(Backend backend);

// The card's text, link path (nothing for a type without one) and link name.
std::string cardText(const std::string& shareType, const platform::Json& data);
std::optional<std::string> linkPath(const std::string& shareType, const platform::Json& data, bool olderFlow = false);
std::string linkName(const std::string& shareType, const platform::Json& data);
// The chance in percent that a share to that network carries a link.
int linkChance(const std::string& network);
// A picture counts as made when its documents-folder file is larger than 10000 bytes.
bool passesSizeTest(const std::string& file);

}  // namespace ShareUtils
