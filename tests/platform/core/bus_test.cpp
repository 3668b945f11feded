/*
 * Pins down how the runtime's event bus calls its listeners: in the order they were added, before
 * dispatch returns, and each one even if an earlier one throws. Changes to the list made by a
 * running listener are covered too, as are dispatches made from inside one.
 */
#include <gtest/gtest.h>

#include "platform/core/event_bus.hpp"
#include "platform/core/runtime.hpp"
#include "support/runtime_fixture.hpp"

using namespace platform;
using testing_support::RuntimeTest;

using BusTest = RuntimeTest;

TEST_F(BusTest, ListenersRunSynchronouslyInOrderAndSeeTheFields) {
  std::string order;
  rt->bus().addListener("OnClockSynced", [&](const Json& e) { order += "a" + std::to_string(e["time"].get<int>()); });
  rt->bus().addListener("OnClockSynced", [&](const Json&) { order += "b"; });
  rt->bus().addListener("other", [&](const Json&) { order += "x"; });
  // The result is the number of listeners called, so the one on "other" is not counted.
  EXPECT_EQ(rt->bus().dispatch("OnClockSynced", {{"time", 7}}), 2);
  EXPECT_EQ(order, "a7b");
}

TEST_F(BusTest, AddingAndRemovingDuringADispatchIsSafe) {
  EventBus& bus = rt->bus();
  std::string order;
  // Declared before the first listener, which captures it by reference; the real id is filled in
  // before the dispatch.
  EventBus::ListenerId second = 0;
  bus.addListener("e", [&](const Json&) {
    order += "1";
    bus.removeListener(second);                               // removed: not called now
    bus.addListener("e", [&](const Json&) { order += "3"; });  // added: from the next dispatch
  });
  second = bus.addListener("e", [&](const Json&) { order += "2"; });
  bus.dispatch("e");
  EXPECT_EQ(order, "1");
  order.clear();
  bus.dispatch("e");
  // The second dispatch also adds another "3", which would first run in a third one.
  EXPECT_EQ(order, "13");
}

TEST_F(BusTest, ReentrantDispatchAndSystemEvents) {
  std::vector<std::string> seen;
  rt->bus().addListener("system", [&](const Json& e) {
    seen.push_back(e["type"]);
    // The nested event reaches this same listener, but its type is not "resume", so the recursion
    // ends there.
    if (e["type"] == "resume") rt->bus().dispatch("system", {{"type", "nested"}});
  });
  rt->dispatchSystemEvent("start");
  rt->dispatchSystemEvent("resume");
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "resume", "nested"}));
}

TEST_F(BusTest, AThrowingListenerDoesNotStopTheOthers) {
  bool second = false;
  rt->bus().addListener("e", [](const Json&) { throw std::runtime_error("bad"); });
  rt->bus().addListener("e", [&](const Json&) { second = true; });
  rt->bus().dispatch("e");
  EXPECT_TRUE(second);
}
