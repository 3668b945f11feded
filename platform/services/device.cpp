/*
 * Keeps a fixed list of device profiles and one current profile that the rest of the program
 * reads. The list is built on first use and stays unchanged; the current profile is a separate
 * copy that begins as the first entry. initFromArgs picks a profile by name at startup, while
 * setProfile and reset replace it directly. uptimeReading depends on whichever profile is current
 * when it is called.
 */
#include "platform/services/device.hpp"

#include <cstdlib>

#include "platform/core/console.hpp"

namespace platform::device {
namespace {

Profile make(std::string id, std::string platform, std::string model, std::string hw, int w,
             int h, std::string version) {
  Profile p;
  p.id = std::move(id);
  p.platform = std::move(platform);
  p.model = std::move(model);
  p.hardwareModel = std::move(hw);
  p.pixelWidth = w;
  p.pixelHeight = h;
  p.platformVersion = std::move(version);
  p.appVersion = "1.0";
  p.language = "ar";
  return p;
}

// Order matters: the first entry is the starting profile and the one reset() returns to, so
// desktop must stay in front.
std::vector<Profile> buildProfiles() {
  std::vector<Profile> v;
  {
    Profile p = make("desktop", "linux", "Desktop", "desktop", 1080, 1920, "");
    v.push_back(p);
  }
  {
    // Safe-area insets are in content units.
    Profile p = make("iphone-x", "ios", "iPhone", "iPhone10,3", 1125, 2436, "12.4.1");
    p.safeArea = {77, 0, 60, 0};
    v.push_back(p);
  }
  v.push_back(make("iphone-4", "ios", "iPhone", "iPhone3,1", 640, 960, "7.1.2"));
  v.push_back(make("iphone-9-1", "ios", "iPhone", "iPhone9,1", 750, 1334, "12.4.1"));
  v.push_back(make("iphone-10-1", "ios", "iPhone", "iPhone10,1", 750, 1334, "12.4.1"));
  v.push_back(make("ipad", "ios", "iPad", "iPad6,11", 768, 1024, "12.4.1"));
  // Fills the fields the Android entries share. Passing nullopt for the inches gives a profile
  // with no physical display size.
  auto android = [&](std::string id, int w, int h, std::optional<double> wi,
                     std::optional<double> hi) {
    Profile p = make(std::move(id), "android", "Android", "generic", w, h, "30");
    p.displayWidthInches = wi;
    p.displayHeightInches = hi;
    p.realPixelHeight = h;
    p.androidVersionCode = 1;
    v.push_back(p);
  };
  android("android-phone", 1080, 1920, 2.6, 4.6);
  android("android-phone-no-inches", 1080, 1920, std::nullopt, std::nullopt);
  android("android-tablet", 1200, 1920, 4.5, 7.0);
  android("android-tall-narrow", 1080, 2304, 3.0, 6.4);
  android("android-tablet-pixels", 1200, 1920, std::nullopt, std::nullopt);
  {
    Profile p = make("simulator", "ios", "iPhone", "x86_64", 750, 1334, "13.0");
    p.simulator = true;
    v.push_back(p);
  }
  return v;
}

// Holds a copy, so replacing it leaves the list intact. current() returns a reference to this same
// object, so a reference kept across setProfile() or reset() reads the new values.
Profile& currentProfile() {
  static Profile p = profiles().front();
  return p;
}

}  // namespace

const std::vector<Profile>& profiles() {
  static const std::vector<Profile> all = buildProfiles();
  return all;
}

std::optional<Profile> profileNamed(std::string_view id) {
  for (const auto& p : profiles()) {
    if (p.id == id) return p;
  }
  return std::nullopt;
}

const Profile& current() { return currentProfile(); }
void setProfile(Profile profile) { currentProfile() = std::move(profile); }
void reset() { currentProfile() = profiles().front(); }

// Accepts "--device name" and "--device=name"; the last one given wins. The environment is read
// only when the arguments leave the name empty.
const Profile& initFromArgs(int argc, const char* const* argv) {
  std::string name;
  for (int i = 1; argv && i < argc; ++i) {
    std::string_view a = argv[i] ? argv[i] : "";
    if (a == "--device" && i + 1 < argc && argv[i + 1]) name = argv[i + 1];
    constexpr std::string_view prefix = "--device=";
    if (a.substr(0, prefix.size()) == prefix) name = std::string(a.substr(prefix.size()));
  }
  if (name.empty()) {
    if (const char* env = std::getenv("PELORVANSK_DEVICE"); env) name = env;
  }
  // Resetting first means an unknown name, or none, ends on desktop even if another profile was
  // set earlier.
  reset();
  if (!name.empty()) {
    if (auto p = profileNamed(name)) {
      setProfile(*p);
    } else {
      console::print("device: unknown device profile \"" + name + "\", using desktop");
    }
  }
  return current();
}

// The unit follows the profile: an Apple device that is not a simulator reads seconds, others
// milliseconds. At 1500 ms, iphone-x gives 1.5 and simulator gives 1500.
double uptimeReading(const Clock& clock) {
  const Profile& p = current();
  double ms = static_cast<double>(clock.uptimeMs());
  return p.isApple() && !p.simulator ? ms / 1000.0 : ms;
}

}  // namespace platform::device
