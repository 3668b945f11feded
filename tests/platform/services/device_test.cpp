/*
 * Checks the device profiles, the seeded random generator and the time zone conversions. The
 * current profile, the console and the zone are process-wide, so a test that changes the profile
 * ends with device::reset(), and the zone tests share a fixture that goes back to UTC. Generator
 * results are compared with fixed numbers and with a second generator of the same seed. Zone
 * results are compared with instants built from UTC fields, so they don't depend on the machine's
 * own zone.
 */
#include "platform/services/device.hpp"

#include <gtest/gtest.h>

#include "platform/core/console.hpp"
#include "platform/services/random.hpp"
#include "platform/services/zone.hpp"

using namespace platform;

namespace {

TEST(DeviceProfile, NamedProfilesCarryTheFactsOfTheirDevice) {
  auto x = *device::profileNamed("iphone-x");
  EXPECT_TRUE(x.isApple());
  EXPECT_EQ(x.hardwareModel, "iPhone10,3");
  EXPECT_EQ(x.pixelWidth, 1125);
  EXPECT_EQ(x.pixelHeight, 2436);
  EXPECT_EQ(x.platformVersion, "12.4.1");
  EXPECT_GT(x.safeArea.top, 0);
  EXPECT_GT(x.safeArea.bottom, 0);

  auto four = *device::profileNamed("iphone-4");
  EXPECT_EQ(four.pixelWidth, 640);
  EXPECT_EQ(four.pixelHeight, 960);
  EXPECT_EQ(device::profileNamed("iphone-9-1")->hardwareModel, "iPhone9,1");
  // rfind with position 0 can match only at the start, so this is a "starts with" test.
  EXPECT_EQ(device::profileNamed("ipad")->model.rfind("iPad", 0), 0u);

  auto tablet = *device::profileNamed("android-tablet");
  EXPECT_FALSE(tablet.isApple());
  EXPECT_EQ(tablet.displayWidthInches, 4.5);
  EXPECT_EQ(tablet.displayHeightInches, 7.0);
  // The size in inches is optional: a profile may leave it empty, and a reader must check before
  // using it.
  EXPECT_FALSE(device::profileNamed("android-phone-no-inches")->displayHeightInches);
  EXPECT_EQ(device::profileNamed("android-phone")->displayHeightInches, 4.6);
  EXPECT_TRUE(device::profileNamed("simulator")->simulator);
  EXPECT_FALSE(device::profileNamed("no-such-device"));
  for (const auto& p : device::profiles()) {
    EXPECT_GT(p.pixelWidth, 0) << p.id;
    EXPECT_GT(p.pixelHeight, 0) << p.id;
    EXPECT_FALSE(p.appVersion.empty()) << p.id;
  }
}

TEST(DeviceProfile, ChosenFromTheCommandLine) {
  const char* argv[] = {"pelorvansk", "--device", "ipad"};
  EXPECT_EQ(device::initFromArgs(3, argv).id, "ipad");
  EXPECT_EQ(device::current().id, "ipad");
  // Cleared first, so that the message found below can only come from the call with the unknown
  // name.
  console::clear();
  const char* bad[] = {"pelorvansk", "--device=phone-from-mars"};
  // An unknown name does not fail the start: the desktop profile is used and a message is logged.
  EXPECT_EQ(device::initFromArgs(2, bad).id, "desktop");
  EXPECT_TRUE(console::contains("device: unknown device profile"));
  device::reset();
}

TEST(DeviceProfile, UptimeIsInSecondsOnAppleDevicesOnly) {
  Clock clock(Clock::Mode::Virtual);
  clock.setUptimeMs(90'500);
  device::setProfile(*device::profileNamed("iphone-x"));
  // The same 90500 ms reads as 90.5 under iphone-x but stays 90500 under the simulator and Android
  // profiles.
  EXPECT_DOUBLE_EQ(device::uptimeReading(clock), 90.5);
  device::setProfile(*device::profileNamed("simulator"));
  EXPECT_DOUBLE_EQ(device::uptimeReading(clock), 90'500);
  device::setProfile(*device::profileNamed("android-phone"));
  EXPECT_DOUBLE_EQ(device::uptimeReading(clock), 90'500);
  device::reset();
}

TEST(Random, SameSeedSameNumbersOnEveryBuild) {
  Random a(42), b(42), c(43);
  std::vector<std::int64_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(a.uniformInt(1, 100));
  // Fixed expectations: a change of generator or distribution breaks saved test scripts.
  EXPECT_EQ(got, (std::vector<std::int64_t>{43, 3, 10, 94, 77, 85}));
  EXPECT_DOUBLE_EQ(a.real01(), 0.71925857787791558);
  // b repeats a's calls exactly, six integers and one real, so the raw values compared next come
  // from the same point of the sequence.
  for (int i = 0; i < 6; ++i) b.uniformInt(1, 100);
  b.real01();
  EXPECT_EQ(a.nextU64(), b.nextU64());
  // c has drawn nothing yet, so it is compared with a fresh generator of seed 42, not with a,
  // which has moved on.
  EXPECT_NE(Random(42).nextU64(), c.nextU64());
}

TEST(Random, DistributionsStayInRange) {
  Random r(1);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    auto v = r.uniformInt(1, 3);
    // These are fatal checks because v - 1 indexes the array of three just below.
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    ++seen[v - 1];
    double d = r.real01();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  // The mean is 1000 and the standard deviation about 26, so 850 leaves wide room; with a fixed
  // seed the counts also repeat from run to run.
  for (int n : seen) EXPECT_GT(n, 850);  // roughly a third each
  EXPECT_EQ(r.uniformInt(5, 5), 5);
  // Bounds given in the wrong order are accepted and cover the same range.
  auto swapped = r.uniformInt(10, 1);
  EXPECT_GE(swapped, 1);
  EXPECT_LE(swapped, 10);
  auto wide = r.uniformInt(INT64_MIN, INT64_MAX);  // the full range must not overflow
  (void)wide;
  EXPECT_LE(r.uniformInt(-3, -1), -1);
}

class ZoneTest : public ::testing::Test {
 protected:
  void TearDown() override { zone::setZone("UTC"); }
};

TEST_F(ZoneTest, UtcAndUtcPlusThree) {
  ASSERT_TRUE(zone::setZone("UTC"));
  EXPECT_EQ(zone::localToInstant({1970, 1, 1})->unixSeconds, 0);
  // The second spelling is a POSIX rule, where the sign is reversed: -3 means three hours ahead of
  // UTC. Local midnight therefore falls 10800 seconds before the UTC one.
  for (const char* plus3 : {"Asia/Riyadh", "<+03>-3"}) {
    ASSERT_TRUE(zone::setZone(plus3)) << plus3;
    EXPECT_EQ(zone::localToInstant({1970, 1, 1})->unixSeconds, -10800) << plus3;
    // A "Date" header of 20:27:25 GMT is 23:27:25 local time.
    std::int64_t t = zone::utcToInstant({2026, 3, 5, 20, 27, 25});
    auto local = zone::localFields(t);
    EXPECT_EQ(local.hour, 23);
    EXPECT_EQ(local.minute, 27);
    EXPECT_EQ(local.day, 5);
    EXPECT_EQ(zone::offsetAt(t), 10800);
    EXPECT_EQ(zone::utcFields(t).hour, 20);
  }
}

TEST_F(ZoneTest, DaylightSavingRules) {
  // The rule string says the same as the zone name: summer time from the last Sunday of March to
  // the last Sunday of October, ending at 03:00.
  for (const char* berlin : {"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    ASSERT_TRUE(zone::setZone(berlin)) << berlin;
    auto summer = *zone::localToInstant({2026, 7, 1, 12, 0, 0});
    EXPECT_EQ(summer.unixSeconds, zone::utcToInstant({2026, 7, 1, 10, 0, 0})) << berlin;
    EXPECT_GT(summer.fields.isDst, 0);
    auto winter = *zone::localToInstant({2026, 1, 1, 12, 0, 0});
    EXPECT_EQ(winter.unixSeconds, zone::utcToInstant({2026, 1, 1, 11, 0, 0}));
    EXPECT_EQ(winter.fields.isDst, 0);
    // Read as daylight-saving time, a winter time is an hour earlier, and the fields
    // convert back to other fields: that is how a caller spots the mismatch.
    auto forced = *zone::localToInstant({2026, 1, 1, 12, 0, 0}, zone::Dst::On);
    // 12:00 read at UTC+2 is 10:00 UTC, one hour before the true 11:00 UTC, and shows as 11:00 in
    // winter time.
    EXPECT_EQ(forced.unixSeconds, winter.unixSeconds - 3600);
    EXPECT_EQ(forced.fields.hour, 11);
    // 02:30 on the spring-forward night does not exist; 02:30 on the fall-back night twice.
    auto gap = *zone::localToInstant({2026, 3, 29, 2, 30, 0});
    // Only the hour 2 is ruled out, so the conversion may move to either side of the gap.
    EXPECT_NE(gap.fields.hour, 2);
    auto firstPass = *zone::localToInstant({2026, 10, 25, 2, 30, 0}, zone::Dst::On);
    auto secondPass = *zone::localToInstant({2026, 10, 25, 2, 30, 0}, zone::Dst::Off);
    // With summer time on, 02:30 is 00:30 UTC; with it off, 01:30 UTC. Both show as 02:30 locally,
    // so the flag alone tells them apart.
    EXPECT_EQ(secondPass.unixSeconds - firstPass.unixSeconds, 3600);
    EXPECT_EQ(zone::localFields(firstPass.unixSeconds).hour, 2);
    EXPECT_EQ(zone::localFields(secondPass.unixSeconds).hour, 2);
  }
}

TEST_F(ZoneTest, FieldsOutOfRangeCarryAndUnknownZonesAreRefused) {
  ASSERT_TRUE(zone::setZone("UTC"));
  auto carried = *zone::localToInstant({2026, 13, 1});
  EXPECT_EQ(carried.fields.year, 2027);
  EXPECT_EQ(carried.fields.month, 1);
  auto dayZero = *zone::localToInstant({2026, 3, 0});
  EXPECT_EQ(dayZero.fields.month, 2);
  EXPECT_EQ(dayZero.fields.day, 28);
  EXPECT_EQ(dayZero.fields.weekday, 6);  // 28 February 2026 is a Saturday
  console::clear();
  EXPECT_FALSE(zone::setZone("Mars/Olympus"));
  EXPECT_FALSE(zone::setZone("../../etc/passwd"));
  EXPECT_TRUE(console::contains("zone: unknown time zone"));
  // A refused name leaves the zone set before it in force.
  EXPECT_EQ(zone::name(), "UTC");
}

}  // namespace
