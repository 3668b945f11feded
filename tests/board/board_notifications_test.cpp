// The come-back reminders: the rule as a table over its inputs, and the board replacing the
// pending notifications 1500 ms after it has shown, on the device clock (no network time yet).
#include "board_scene_fixture.hpp"

#include "board/board_notifications.hpp"
#include "platform/native/notifications.hpp"

namespace boardtest {
namespace {

using boardNotifications::Inputs;
using boardNotifications::Planned;

// The text has to be one that date::parse accepts, because its result is dereferenced without a
// check.
date at(const char* text) { return *date::parse(text); }

// A player for whom only the three return reminders are due: eventLevel and dailyOpened keep their
// defaults, and level 10 of 100 is far from the end. A case then changes just the inputs it is
// about.
Inputs base() {
  Inputs in;
  in.asked = true;
  in.maxSolved = 10;
  in.levelCount = 100;
  in.returnHours = {23.5, 71.5, 167.5};
  in.clockSynced = true;
  in.now = at("10 Mar 2026 21:00:00");
  in.eventStart = at("17 Feb 2026 20:00:00");
  in.eventText = "تم الآن فتح لغز اليوم";
  return in;
}

TEST(BoardNotificationsRule, EveryCase) {
  // The order matters, since plans are compared index by index: return reminders come first, in
  // the order of returnHours, with 23.5 h expected as 84600 s.
  const std::vector<Planned> returns = {{23.5 * 3600, boardNotifications::kReturnText},
                                        {71.5 * 3600, boardNotifications::kReturnText},
                                        {167.5 * 3600, boardNotifications::kReturnText}};
  // Works on a copy, so returns stays usable for the other cases; a daily or event reminder is
  // expected after the return ones.
  auto with = [&](std::vector<Planned> extra) {
    auto all = returns;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  auto daily = [](double hours) { return Planned{hours * 3600, boardNotifications::kDailyText}; };
  auto event = [](double hours) { return Planned{hours * 3600, "تم الآن فتح لغز اليوم"}; };
  struct Case {
    const char* what;
    std::function<void(Inputs&)> change;
    // nullopt means no plan at all, so pending notifications are left alone; an empty vector is a
    // plan that schedules nothing.
    std::optional<std::vector<Planned>> planned;
  };
  // Daily delays run to the next multiple of 24 h after the opening: 24 - 6.5 = 17.5 and 48 - 30 =
  // 18. An exact multiple gives 24 rather than 0, and 48 h 1 min is already too old.
  const Case cases[] = {
      {"never asked: nothing, not even cancelled", [](Inputs& in) { in.asked = false; }, std::nullopt},
      {"return reminders only", [](Inputs&) {}, returns},
      {"within the last five levels: none", [](Inputs& in) { in.maxSolved = 95; }, std::vector<Planned>{}},
      {"just below them", [](Inputs& in) { in.maxSolved = 94; }, returns},
      {"a dated puzzle 6.5 h ago: 17.5 h", [](Inputs& in) { in.dailyOpened = at("10 Mar 2026 14:30:00"); },
       with({daily(17.5)})},
      {"30 h ago: 18 h", [](Inputs& in) { in.dailyOpened = at("9 Mar 2026 15:00:00"); }, with({daily(18)})},
      {"exactly 24 h ago: a day later, never at once", [](Inputs& in) { in.dailyOpened = at("9 Mar 2026 21:00:00"); },
       with({daily(24)})},
      {"exactly 48 h ago: the same", [](Inputs& in) { in.dailyOpened = at("8 Mar 2026 21:00:00"); }, with({daily(24)})},
      {"more than 48 h ago: none", [](Inputs& in) { in.dailyOpened = at("8 Mar 2026 20:59:00"); }, returns},
      {"an event level at 21:00, start 20:00: 23 h", [](Inputs& in) { in.eventLevel = true; }, with({event(23)})},
      {"at 19:00: 1 h",
       [](Inputs& in) {
         in.eventLevel = true;
         in.now = at("10 Mar 2026 19:00:00");
       },
       with({event(1)})},
      {"at the start's very time: a day later",
       [](Inputs& in) {
         in.eventLevel = true;
         // The difference to 20:00 is zero here, which has to become 24 h.
         in.now = at("10 Mar 2026 20:00:00");
       },
       with({event(24)})},
      {"a World Cup level: its own start's time of day, the same text",
       [](Inputs& in) {
         in.eventLevel = in.worldcup = true;
         // Only the time of day counts, not the past date: from 21:00 to 18:30 the next day is 3 +
         // 18.5 = 21.5 h.
         in.eventStart = at("18 Nov 2022 18:30:00");
       },
       with({event(21.5)})},
      {"no network time: neither daily nor event reminder",
       [](Inputs& in) {
         // Both other reminders would be due with these inputs, so either one slipping through
         // changes the size of the plan.
         in.clockSynced = false;
         in.eventLevel = true;
         in.dailyOpened = at("10 Mar 2026 14:30:00");
       },
       returns},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Inputs in = base();
    c.change(in);
    auto got = boardNotifications::plan(in);
    ASSERT_EQ(got.has_value(), c.planned.has_value());
    if (!got) continue;
    // Stops the test on a mismatch, which keeps the indexing below within both vectors.
    ASSERT_EQ(got->size(), c.planned->size());
    for (std::size_t i = 0; i < got->size(); ++i) {
      EXPECT_NEAR((*got)[i].seconds, (*c.planned)[i].seconds, 1e-3) << i;
      EXPECT_EQ((*got)[i].alert, (*c.planned)[i].alert) << i;
    }
  }
}

TEST_F(BoardTest, EveryOpeningReplacesThePendingRemindersEvenWhenLeftAtOnce) {
  auto& n = platform::native::install<platform::native::Notifications>(
      std::make_unique<platform::native::ScriptedNotifications>());
  // Never asked: left alone.
  openPastIntro({{"puzzleIndex", 2}});
  rt->advance(2000);
  EXPECT_EQ(n.log.count("cancelAll"), 0);
  EXPECT_EQ(n.log.count("schedule"), 0);
  board()->moveBack();
  rt->advance(1000);

  app_settings::set(app_settings::notiAsked, 1);
  // With network time this would add a daily reminder, so the count of three below also shows that
  // it is held back.
  app_settings::set(app_settings::dailyPuzzOpened, Json(date().addhours(-6.5)));
  openPastIntro({{"puzzleIndex", 3}});
  board()->moveBack();  // the visit ends before the job runs
  // About 1050 ms after the opening, still short of 1500; the next advance passes it.
  rt->advance(1000);
  EXPECT_EQ(n.log.count("cancelAll"), 0);
  rt->advance(1000);
  // On the device clock: the three return reminders only, after the cancel.
  const auto ops = n.log.ops();
  ASSERT_EQ(std::count(ops.begin(), ops.end(), "schedule"), 3);
  // A cancel after the first schedule would wipe new reminders. The count asserted above
  // guarantees a match to dereference.
  EXPECT_EQ(*std::find_if(ops.begin(), ops.end(), [](auto& o) { return o == "cancelAll" || o == "schedule"; }),
            "cancelAll");
  const auto* last = n.log.last("schedule");
  EXPECT_DOUBLE_EQ(last->args["seconds"].get<double>(), 167.5 * 3600);
  EXPECT_EQ(last->args["payload"], (Json{{"alert", boardNotifications::kReturnText}, {"badge", 1}, {"sound", "noti.mp3"}}));
}

}  // namespace
}  // namespace boardtest
