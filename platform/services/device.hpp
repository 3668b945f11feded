#pragma once
// What the game may know about the device. Every fact comes from one profile: the desktop
// profile by default, one of the named profiles (`--device NAME` or PELORVANSK_DEVICE), or a
// profile a test sets. The game derives its own flags (tall screen, iPad, notch, tablet) and
// its content area from these facts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.hpp"

namespace platform::device {

struct Insets {
  double top = 0, left = 0, bottom = 0, right = 0;
};

struct Profile {
  std::string id;                // the profile's own name ("desktop", "iphone-x", ...)
  std::string platform;          // "ios", "macos", "tvos" (Apple) or "android", "linux", ...
  std::string model;             // model name ("iPhone", "iPad", "Pixel 5", ...)
  std::string hardwareModel;     // hardware model id ("iPhone10,3")
  bool simulator = false;
  int pixelWidth = 0;
  int pixelHeight = 0;
  // Android: the display size in inches when the platform reports both; absent otherwise.
  std::optional<double> displayWidthInches;
  std::optional<double> displayHeightInches;
  // Android: the real pixel height from the display metrics (0 = not reported).
  int realPixelHeight = 0;
  std::string appVersion;        // the app's version string ("1.0" ...)
  int androidVersionCode = 0;    // Android only
  std::string platformVersion;   // iOS "12.4.1"; Android the API level ("33")
  Insets safeArea;               // pixels of content area covered at each edge
  std::string language;          // interface language tag ("ar-SA")

  bool isApple() const { return platform == "ios" || platform == "macos" || platform == "tvos"; }
};

// The named profiles: "desktop", "iphone-x", "iphone-4", "iphone-9-1" (a one-digit major
// model id), "iphone-10-1", "ipad", "android-phone", "android-phone-no-inches",
// "android-tablet", "android-tall-narrow", "android-tablet-pixels", "simulator".
const std::vector<Profile>& profiles();
std::optional<Profile> profileNamed(std::string_view id);

const Profile& current();
void setProfile(Profile profile);
// Back to the desktop profile.
void reset();
// Picks the profile from `--device NAME` / `--device=NAME`, else PELORVANSK_DEVICE, else the
// desktop one, and sets it. An unknown name prints one "device: ..." line and keeps desktop.
const Profile& initFromArgs(int argc, const char* const* argv);

// The up-time as the platform reports it: seconds on an Apple device, milliseconds on
// Android and in the simulator (the game converts).
double uptimeReading(const Clock& clock);

}  // namespace platform::device
