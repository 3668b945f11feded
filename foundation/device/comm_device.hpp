#pragma once
// What the game knows about the device: read-only flags about the platform, the model and
// the screen shape, the safe-area insets, the app's release number, and the content area
// (the coordinate space every screen is laid out in).
//
// The flags are computed from the platform's device profile on first use and do not change
// afterwards, except isTall through updateHeight. The app asks for contentArea() before it
// creates the runtime and passes the width and height into the runtime options.
#include <optional>
#include <string>

#include "platform/services/device.hpp"

namespace comm_device {

// The width of the 800-unit design space that position tables are written in.
inline constexpr double designWidth = 800;

bool isSimulator();
bool isTall();          // pixel height / pixel width is 2 or more
bool isIphone4Size();   // exactly 640 x 960 pixels
bool isiOS();           // platform "ios", "macos" or "tvos"
bool isAndroid();       // any other platform
bool is_iPad();         // iOS and a model name beginning "iPad"
bool isIphoneX();       // a notched iPhone (see the .cpp)
bool isAndroidTablet(); // Android and a large, squarish screen
// Android only: the display height in inches when the platform reports both display sizes.
std::optional<double> androidHeightInches();

// The pixel size the flags were computed from (the height as updateHeight left it).
int pixelWidth();
int pixelHeight();

// Safe-area insets, 0 until calcSafeArea runs.
double safeAreaTop();
double safeAreaBottom();
// Reads the platform's safe-area insets and stores the top and bottom ones.
void calcSafeArea();

// When the height differs from the stored pixel height, stores it and sets isTall when the
// new height / width ratio is 2 or more (it never clears isTall).
void updateHeight(int pixelHeight);

// 1 in the simulator, otherwise the app's version string read as a number; nothing when the
// version string is not a number.
std::optional<double> getMyReleaseNumber();

struct ContentArea {
  double width = 800;
  double height = 1422;
  std::string scale = "letterbox";
  int fps = 60;
};

// The content area, fixed for the process once computed: 1422 units high (width 1422 /
// aspect, rounded) on iPads, tall screens and Android devices at least 3.9 inches high;
// otherwise 800 units wide (height 800 x aspect). On Android the display metrics' real pixel
// height, when reported, first goes through updateHeight.
const ContentArea& contentArea();

// Computes everything again from the platform's current device profile (tests, and a
// headless run that picks its profile after something already asked).
void reload();

}  // namespace comm_device
