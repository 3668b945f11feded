/*
 * Decides which addresses may leave the game and hands the accepted ones to the system or to a
 * network's app. openURL first checks an address against a short list of schemes and the
 * configured follow links, and only then looks at whether an Instagram link can go to its app. The
 * follow-link part searches the configured list for a network whose app is installed and keeps the
 * result in one static choice. The name lookup reads that choice without searching, so the link
 * has to be asked for first.
 */
#include "services/outside_links.hpp"

#include <cctype>
#include <string_view>

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/share.hpp"
#include "platform/native/system_ui.hpp"

using platform::Json;

namespace Browser {
namespace {

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool isWebLink(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (!startsWithNoCase(url, scheme) || url.size() == scheme.size()) return false;
  const char first = url[scheme.size()];
  return first != '/' && first != '?' && first != '#';
}

// The maker's own follow links may use a network's app-link form; they come from the
// deployment, not from a download.
bool isFollowLink(const std::string& url) {
  // The list is read again on each call, and an entry counts only when the whole string is equal,
  // letter case included.
  const Json links = app_configuration::get(app_configuration::followUsLinks);
  if (!links.is_array()) return false;
  for (const auto& link : links) {
    if (link.is_string() && link.get<std::string>() == url) return true;
  }
  return false;
}

// Addresses from downloaded lists (promotions, news) reach here too, so only web, store and
// mail addresses open: no file, script or intent address is handed to the system.
bool isOpenable(const std::string& url) {
  // Spaces and control characters are refused before any scheme is looked at, so a configured
  // follow link holding one is refused too. Bytes above 0x7F pass.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  if (isWebLink(url)) return true;
  for (std::string_view scheme : {"mailto:", "itms-apps://", "itms-appss://", "market://"}) {
    if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  }
  return isFollowLink(url);
}

// Gives the console line a scheme without the rest of the address. A colon beyond index 32 is not
// taken as the end of a scheme.
std::string schemeOf(const std::string& url) {
  const auto colon = url.find(':');
  return colon == std::string::npos || colon > 32 ? std::string("(none)") : url.substr(0, colon);
}

}  // namespace

bool openURL(const std::string& url) {
  if (url.empty() || url == "xxx") return false;
  if (!isOpenable(url)) {
    platform::console::print("Browser: not opening an address of the scheme " + schemeOf(url) +
                             " (only https, store and mail addresses open)");
    return false;
  }
  auto& system = platform::native::get<platform::native::SystemUi>();
  // On iOS this branch is skipped and the link goes straight to the system.
  if (!comm_device::isiOS() && url.find("instagram") != std::string::npos) {
    auto& share = platform::native::get<platform::native::Share>();
    if (share.isInstalled("instagram")) return share.openInApp("instagram", url);
    // Without the network's app a web link still opens in the browser.
    if (!isWebLink(url)) return false;
  }
  return system.openURL(url);
}

}  // namespace Browser

namespace comm_follow {
namespace {

struct Choice {
  std::string link, network;
};
// Empty until a search succeeds; link and name are stored together, so they belong to the same
// network.
std::optional<Choice>& chosen() {
  static std::optional<Choice> c;
  return c;
}
PV_TEST_RESET([] { chosen().reset(); })

}  // namespace

std::optional<std::string> getMyNetworkLink() {
  if (chosen()) return chosen()->link;
  static const char* const kNetworks[] = {"instagram", "twitter", "facebook"};
  const Json links = app_configuration::get(app_configuration::followUsLinks);
  auto& share = platform::native::get<platform::native::Share>();
  // Index i pairs a network with its entry in the list. With "xxx" first and links second and
  // third, and all three apps installed, the second entry wins and the name is "twitter".
  for (std::size_t i = 0; i < 3; ++i) {
    if (!links.is_array() || i >= links.size() || !links[i].is_string()) continue;
    const std::string link = links[i].get<std::string>();
    if (link.empty() || link == "xxx" || !share.isInstalled(kNetworks[i])) continue;
    chosen() = Choice{link, kNetworks[i]};
    return link;
  }
  return std::nullopt;
}

std::optional<std::string> getMyNetworkName() {
  if (!chosen()) return std::nullopt;
  return chosen()->network;
}

}  // namespace comm_follow
