/*
 * Records a share network's availability at creation and derives its icon paths from its name.
 */
#include "ui/share/share_network.hpp"

#include "foundation/device/comm_device.hpp"
#include "platform/native/share.hpp"

std::shared_ptr<ShareNetwork> ShareNetwork::create(const std::string& name, const std::string& arabicName) {
  auto n = std::make_shared<ShareNetwork>();
  n->name = name;
  n->arabicName = arabicName;
  // These cases skip the query to the share service. The answer is kept, so an app installed later
  // shows up only in a new record.
  if (name == "other" || (name == "facebook" && comm_device::isiOS()))
    n->installed_ = true;
  else
    n->installed_ = platform::native::get<platform::native::Share>().isInstalled(name);
  return n;
}

// The name goes into the path unchanged, so it must match the image's file name.
std::optional<std::string> ShareNetwork::getIcon() const {
  if (!installed_) return std::nullopt;
  return "res/ui2/popup/" + name + ".png";
}

std::optional<std::string> ShareNetwork::getDownIcon() const {
  if (!installed_) return std::nullopt;
  return "res/ui2/popup/" + name + "_down.png";
}
