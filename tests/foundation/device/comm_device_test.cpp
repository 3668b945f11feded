/*
 * Checks what is worked out from a device profile: the platform and shape flags, the size of the
 * content area, the safe area and the release number. Each test builds a profile, installs it
 * through use() and then asks comm_device. The answers are kept between calls, so a profile change
 * counts only after a reload, and some calls, such as updateHeight() and calcSafeArea(), change
 * the kept state in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "foundation/device/comm_device.hpp"

namespace {

using platform::device::Profile;

Profile apple(std::string model, std::string hw, int w, int h) {
  Profile p;
  p.platform = "ios";
  p.model = std::move(model);
  p.hardwareModel = std::move(hw);
  p.pixelWidth = w;
  p.pixelHeight = h;
  p.appVersion = "1.0";
  return p;
}

// Inches left as nullopt mean a device that does not report its physical size, and a real height
// of 0 means that none is given.
Profile android(int w, int h, std::optional<double> wi, std::optional<double> hi, int real = 0) {
  Profile p;
  p.platform = "android";
  p.model = "Android";
  p.hardwareModel = "generic";
  p.pixelWidth = w;
  p.pixelHeight = h;
  p.displayWidthInches = wi;
  p.displayHeightInches = hi;
  p.realPixelHeight = real;
  p.appVersion = "1.0";
  return p;
}

class DeviceTest : public ::testing::Test {
 protected:
  // The order matters: reload() works from the profile in force, so it has to come after
  // setProfile().
  void use(const Profile& p) {
    platform::device::setProfile(p);
    comm_device::reload();
  }
  // Profile and derived values outlive the test object, so both are put back for the tests that
  // follow.
  void TearDown() override {
    platform::device::reset();
    comm_device::reload();
  }
};

// The cases fill this by position, so the order of the flags must match the rows of the table.
struct FlagCase {
  const char* what;
  Profile profile;
  bool tall, iphoneX, iPad, iOS, tablet, iphone4;
};

// isIphoneX() also holds for the 750x1334 iPhones, so it says nothing about the screen's shape;
// isTall() does. A tablet is judged by inches where both are known and otherwise by the pixel
// ratio: 2400 / 1600 is 1.5 and passes, 1920 / 1200 is exactly 1.6 and does not.
TEST_F(DeviceTest, FlagsForTheEdgeDevices) {
  const FlagCase cases[] = {
      {"iPhone X 1125x2436", apple("iPhone", "iPhone10,3", 1125, 2436), true, true, false, true,
       false, false},
      {"one-digit major iPhone9,1", apple("iPhone", "iPhone9,1", 750, 1334), false, true, false,
       true, false, false},
      {"iPhone10,1", apple("iPhone", "iPhone10,1", 750, 1334), false, true, false, true, false,
       false},
      {"iPhone8,1 with a 2436 screen", apple("iPhone", "iPhone8,1", 1125, 2436), true, true,
       false, true, false, false},
      {"old iPhone 640x960 (major 3, read as '3,')", apple("iPhone", "iPhone3,1", 640, 960),
       false, true, false, true, false, true},
      {"iPad", apple("iPad", "iPad6,11", 768, 1024), false, false, true, true, false, false},
      {"Android 4.5 x 7 in: tablet", android(1200, 1920, 4.5, 7.0), false, false, false, false,
       true, false},
      {"Android 3.0 x 6.4 in: too narrow", android(1080, 2304, 3.0, 6.4), true, false, false,
       false, false, false},
      {"Android 1200x1920 px, no inches: ratio 1.6 is not below 1.6",
       android(1200, 1920, std::nullopt, std::nullopt), false, false, false, false, false, false},
      {"Android 1600x2400 px, no inches: tablet", android(1600, 2400, std::nullopt, std::nullopt),
       false, false, false, false, true, false},
  };
  for (const auto& c : cases) {
    use(c.profile);
    EXPECT_EQ(comm_device::isTall(), c.tall) << c.what;
    EXPECT_EQ(comm_device::isIphoneX(), c.iphoneX) << c.what;
    EXPECT_EQ(comm_device::is_iPad(), c.iPad) << c.what;
    EXPECT_EQ(comm_device::isiOS(), c.iOS) << c.what;
    EXPECT_EQ(comm_device::isAndroid(), !c.iOS) << c.what;
    EXPECT_EQ(comm_device::isAndroidTablet(), c.tablet) << c.what;
    EXPECT_EQ(comm_device::isIphone4Size(), c.iphone4) << c.what;
  }

  Profile mac = apple("Mac", "MacBookPro18,1", 1600, 1000);
  mac.platform = "macos";
  use(mac);
  // A Mac counts as iOS, so code that branches on isiOS() runs there too.
  EXPECT_TRUE(comm_device::isiOS());
  EXPECT_FALSE(comm_device::isAndroid());

  use(android(1080, 1920, 2.6, 4.6));
  EXPECT_EQ(comm_device::androidHeightInches(), 4.6);
  use(android(1080, 1920, std::nullopt, 4.6));  // both sizes are needed
  EXPECT_FALSE(comm_device::androidHeightInches().has_value());
  use(apple("iPhone", "iPhone10,3", 1125, 2436));
  EXPECT_FALSE(comm_device::androidHeightInches().has_value());
}

struct AreaCase {
  const char* what;
  Profile profile;
  double width, height;
};

// Ordinary phones keep a width of 800 and derive the height; tall devices and iPads keep a height
// of 1422 and derive a rounded width. The tall iPhone gives 1422 * 1125 / 2436 = 656.7, so 657.
// The phone of 4.6 in gets 1422 flat, while without usable inches the height stays unrounded at
// 1422.22.
TEST_F(DeviceTest, ContentArea) {
  const AreaCase cases[] = {
      {"1080x1920 phone 4.6 in high", android(1080, 1920, 2.6, 4.6), 800, 1422},
      {"same phone without inches", android(1080, 1920, std::nullopt, std::nullopt), 800,
       800.0 * 1920 / 1080},
      {"phone under 3.9 in high", android(1080, 1920, 2.0, 3.5), 800, 800.0 * 1920 / 1080},
      {"768x1024 iPad: 1066.5 rounds up", apple("iPad", "iPad6,11", 768, 1024), 1067, 1422},
      {"tall iPhone", apple("iPhone", "iPhone10,3", 1125, 2436), 657, 1422},
      {"old iPhone", apple("iPhone", "iPhone3,1", 640, 960), 800, 1200},
      {"Android real height makes it tall", android(1080, 1920, std::nullopt, std::nullopt, 2280),
       std::floor(1422.0 * 1080 / 2280 + 0.5), 1422},
  };
  for (const auto& c : cases) {
    use(c.profile);
    const auto& area = comm_device::contentArea();
    EXPECT_DOUBLE_EQ(area.width, c.width) << c.what;
    EXPECT_DOUBLE_EQ(area.height, c.height) << c.what;
    EXPECT_EQ(area.scale, "letterbox");
    EXPECT_EQ(area.fps, 60);
  }
  // Fixed once computed: a later height change does not move it.
  use(android(1080, 1920, std::nullopt, std::nullopt));
  // This first call after use() fixes the area. 2400 / 1080 would make the device tall, yet the
  // layout must not jump while it is in use.
  double h = comm_device::contentArea().height;
  comm_device::updateHeight(2400);
  EXPECT_DOUBLE_EQ(comm_device::contentArea().height, h);

  // A profile without a pixel size lays out as an ordinary phone instead of dividing by 0.
  use(android(0, 0, std::nullopt, std::nullopt));
  EXPECT_DOUBLE_EQ(comm_device::contentArea().width, 800);
  EXPECT_DOUBLE_EQ(comm_device::contentArea().height, 1422);
}

// With a width of 1080, a height of 1920 is not tall and 2160 is. Going down to 1600 leaves the
// flag set, although pixelHeight() follows each update.
TEST_F(DeviceTest, UpdateHeightOnlyEverSetsTall) {
  use(android(1080, 1920, std::nullopt, std::nullopt));
  comm_device::updateHeight(1920);
  EXPECT_FALSE(comm_device::isTall());
  comm_device::updateHeight(2160);
  EXPECT_TRUE(comm_device::isTall());
  EXPECT_EQ(comm_device::pixelHeight(), 2160);
  comm_device::updateHeight(1600);
  EXPECT_TRUE(comm_device::isTall());
  EXPECT_EQ(comm_device::pixelHeight(), 1600);
}

TEST_F(DeviceTest, SafeAreaAndReleaseNumber) {
  Profile p = apple("iPhone", "iPhone10,3", 1125, 2436);
  // The first number is the top inset and the third the bottom one.
  p.safeArea = {77, 5, 60, 5};
  p.appVersion = "12";
  use(p);
  // Installing a profile does not fill the insets; they read 0 until calcSafeArea() is called.
  EXPECT_EQ(comm_device::safeAreaTop(), 0);
  comm_device::calcSafeArea();
  EXPECT_EQ(comm_device::safeAreaTop(), 77);
  EXPECT_EQ(comm_device::safeAreaBottom(), 60);
  EXPECT_EQ(comm_device::getMyReleaseNumber(), 12.0);

  p.appVersion = "1.5";
  use(p);
  EXPECT_EQ(comm_device::getMyReleaseNumber(), 1.5);
  p.appVersion = "2.1.3";
  use(p);
  // Two dots make no number, so the result is empty instead of a shortened 2.1.
  EXPECT_FALSE(comm_device::getMyReleaseNumber().has_value());
  p.simulator = true;
  use(p);
  EXPECT_TRUE(comm_device::isSimulator());
  // The version is still "2.1.3" here, so on a simulator the fixed 1.0 takes its place.
  EXPECT_EQ(comm_device::getMyReleaseNumber(), 1.0);
}

TEST_F(DeviceTest, NamedPlatformProfiles) {
  struct Named {
    const char* id;
    bool iphoneX, tablet;
  };
  // The flags follow from each profile's data and not from its id: "android-tablet-pixels" does
  // not count as a tablet.
  for (const Named& n : {Named{"iphone-x", true, false}, Named{"iphone-9-1", true, false},
                         Named{"ipad", false, false}, Named{"android-tablet", false, true},
                         Named{"android-tablet-pixels", false, false}}) {
    auto p = platform::device::profileNamed(n.id);
    // ASSERT stops the test on an unknown id, before the empty result would be dereferenced.
    ASSERT_TRUE(p) << n.id;
    use(*p);
    EXPECT_EQ(comm_device::isIphoneX(), n.iphoneX) << n.id;
    EXPECT_EQ(comm_device::isAndroidTablet(), n.tablet) << n.id;
  }
}

}  // namespace
