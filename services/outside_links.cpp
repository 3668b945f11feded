#include "services/outside_links.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/share.hpp"
#include "platform/native/system_ui.hpp"

using platform::Json;

namespace Browser {

bool openURL(const std::string& url) {
  if (url.empty() || url == "xxx") return false;
  if (!comm_device::isiOS() && url.find("instagram") != std::string::npos) {
    auto& share = platform::native::get<platform::native::Share>();
    return share.isInstalled("instagram") && share.openInApp("instagram", url);
  }
  platform::native::get<platform::native::SystemUi>().openURL(url);
  return true;
}

}  // namespace Browser

namespace comm_follow {
namespace {

struct Choice {
  std::string link, network;
};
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
