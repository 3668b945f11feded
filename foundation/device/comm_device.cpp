/*
 * Derives the device flags from the platform profile once and serves them from one shared State.
 * The getters go through ready, which runs compute on first use. calcSafeArea, updateHeight and
 * contentArea then alter that same State, and contentArea may raise the stored height and isTall
 * before it fixes its result. reload discards all of it, the insets and content area included, and
 * computes the flags anew.
 */
#include "foundation/device/comm_device.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/core/console.hpp"

namespace comm_device {

namespace {

// compute fills the flags and pixel sizes. The insets stay 0 until calcSafeArea runs, and content
// stays empty until contentArea runs.
struct State {
  bool computed = false;
  bool isSimulator = false;
  bool isTall = false;
  bool isIphone4Size = false;
  bool isiOS = false;
  bool isAndroid = false;
  bool is_iPad = false;
  bool isIphoneX = false;
  bool isAndroidTablet = false;
  std::optional<double> androidHeightInches;
  int pixelWidth = 0;
  int pixelHeight = 0;
  double safeAreaTop = 0;
  double safeAreaBottom = 0;
  std::optional<ContentArea> content;
};

State& state() {
  static State s;
  return s;
}

// A text read as a number the way a plain number literal reads: optional blanks around one
// decimal number and nothing else.
std::optional<double> readNumber(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::nullopt;
  std::size_t e = text.find_last_not_of(" \t\r\n");
  std::string s = text.substr(b, e - b + 1);
  // strtod alone would also accept hexadecimal, "inf" and "nan", so the characters are checked
  // first.
  for (char c : s) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
          c == 'e' || c == 'E')) {
      return std::nullopt;
    }
  }
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The end check refuses "1.2.3", where strtod stops at the second dot, and isfinite refuses an
  // overflow such as "1e999".
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Height over width; with no width reported the screen counts as an ordinary 16:9 phone.
double aspectOf(int width, int height) {
  // The fallback is 1.7775, below the limit of 2 for a tall screen, and it avoids a division by
  // zero.
  if (width <= 0 || height <= 0) return 1422.0 / 800.0;
  return static_cast<double>(height) / static_cast<double>(width);
}

void compute() {
  State& s = state();
  const platform::device::Profile& p = platform::device::current();
  // Several flags are assigned only in a platform branch below, so without this reset they could
  // keep values from an earlier profile.
  s = State{};
  s.computed = true;
  s.pixelWidth = p.pixelWidth;
  s.pixelHeight = p.pixelHeight;
  if (p.pixelWidth <= 0 || p.pixelHeight <= 0) {
    platform::console::print("comm_device: the device reports no pixel size; laid out as 16:9");
  }
  s.isSimulator = p.simulator;
  s.isTall = p.pixelWidth > 0 && p.pixelHeight > 0 && aspectOf(p.pixelWidth, p.pixelHeight) >= 2;
  s.isIphone4Size = p.pixelWidth == 640 && p.pixelHeight == 960;
  s.isiOS = p.platform == "ios" || p.platform == "macos" || p.platform == "tvos";
  s.isAndroid = !s.isiOS;
  s.is_iPad = s.isiOS && p.model.rfind("iPad", 0) == 0;

  if (s.isiOS && !s.is_iPad) {
    // The major model number: characters 7 and 8 of the hardware id ("iPhone10,3" -> 10).
    // A one-digit major ("iPhone9,1" -> "9,") or an id of another form reads as no number,
    // and such a device counts as notched.
    std::string head = p.hardwareModel.substr(0, 8);
    // The size test keeps substr from throwing on ids shorter than six characters; a short id
    // gives an empty major, which reads as no number.
    std::string major = head.size() > 6 ? head.substr(6, 2) : std::string();
    auto number = readNumber(major);
    s.isIphoneX = p.pixelHeight == 2436 || !number || *number >= 10;
  }

  if (s.isAndroid) {
    if (p.displayWidthInches && p.displayHeightInches) {
      s.androidHeightInches = *p.displayHeightInches;
      double w = *p.displayWidthInches;
      double h = *p.displayHeightInches;
      double diagonal = std::sqrt(w * w + h * h);
      // A display of 6 x 8 inches has a diagonal of 10 and a ratio of 1.33, so it is a tablet. One
      // of 3 x 6 has a diagonal of 6.7 but a ratio of 2, so it is not. The width is tested first
      // to guard the division.
      s.isAndroidTablet = w > 0 && diagonal > 6.5 && h / w < 1.6;
    } else {
      // Without both sizes in inches, pixels stand in: 1200 x 1600 gives a diagonal of 2000 and a
      // ratio of 1.33, a tablet, while 1080 x 1920 fails on its ratio of 1.78.
      double w = p.pixelWidth;
      double h = p.pixelHeight;
      double diagonal = std::sqrt(w * w + h * h);
      s.isAndroidTablet = w > 0 && diagonal > 1800 && h / w < 1.6;
    }
  }
}

State& ready() {
  if (!state().computed) compute();
  return state();
}

}  // namespace

bool isSimulator() { return ready().isSimulator; }
bool isTall() { return ready().isTall; }
bool isIphone4Size() { return ready().isIphone4Size; }
bool isiOS() { return ready().isiOS; }
bool isAndroid() { return ready().isAndroid; }
bool is_iPad() { return ready().is_iPad; }
bool isIphoneX() { return ready().isIphoneX; }
bool isAndroidTablet() { return ready().isAndroidTablet; }
std::optional<double> androidHeightInches() { return ready().androidHeightInches; }
int pixelWidth() { return ready().pixelWidth; }
int pixelHeight() { return ready().pixelHeight; }
double safeAreaTop() { return ready().safeAreaTop; }
double safeAreaBottom() { return ready().safeAreaBottom; }

void calcSafeArea() {
  // ready must come before the insets are stored, since a first compute resets them to 0.
  State& s = ready();
  const auto& insets = platform::device::current().safeArea;
  s.safeAreaTop = insets.top;
  s.safeAreaBottom = insets.bottom;
}

void updateHeight(int height) {
  State& s = ready();
  if (height == s.pixelHeight) return;
  s.pixelHeight = height;
  // A height of 0 or less is stored but leaves isTall alone; aspectOf then answers with its 16:9
  // ratio.
  if (s.pixelWidth > 0 && height > 0 && aspectOf(s.pixelWidth, height) >= 2) s.isTall = true;
}

std::optional<double> getMyReleaseNumber() {
  if (isSimulator()) return 1.0;
  return readNumber(platform::device::current().appVersion);
}

const ContentArea& contentArea() {
  State& s = ready();
  // Once stored, the area no longer follows updateHeight; only reload clears it.
  if (s.content) return *s.content;
  const platform::device::Profile& p = platform::device::current();
  // This must precede the aspect and the isTall test, as it can change both: 1080 x 2000 has a
  // ratio of 1.85, but a real height of 2160 makes it 2 and the screen tall.
  if (s.isAndroid && p.realPixelHeight > 0) updateHeight(p.realPixelHeight);
  double aspect = aspectOf(s.pixelWidth, s.pixelHeight);
  ContentArea area;
  if (s.is_iPad || s.isTall || (s.isAndroid && s.androidHeightInches && *s.androidHeightInches >= 3.9)) {
    area.height = 1422;
    // Adding 0.5 before floor rounds to the nearest whole unit; an aspect of 2 gives a width of
    // 711.
    area.width = std::floor(1422 / aspect + 0.5);
  } else {
    area.width = 800;
    // The height is not rounded here; 640 x 960 has an aspect of 1.5 and gives 1200.
    area.height = 800 * aspect;
  }
  s.content = area;
  return *s.content;
}

// A reference returned earlier by contentArea does not survive this call, because the reset
// destroys the stored area.
void reload() {
  state() = State{};
  compute();
}

}  // namespace comm_device
