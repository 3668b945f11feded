#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/helpers/promise.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "support/runtime_fixture.hpp"

using platform::Json;

class PromiseTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Promise::unhandledRejectionHandler = [this](const Json& r, const std::string& origin) {
      unhandled.push_back(r);
      origins.push_back(origin);
    };
  }
  void TearDown() override {
    Promise::unhandledRejectionHandler = &Promise::defaultReport;
    RuntimeTest::TearDown();
  }
  // A promise and the function that resolves it.
  std::pair<Promise::Ptr, Promise::ResolveFn> pending() {
    Promise::ResolveFn res;
    auto p = Promise::create([&](Promise::ResolveFn r, Promise::RejectFn) { res = r; });
    return {p, res};
  }
  std::vector<Json> unhandled;
  std::vector<std::string> origins;
  std::vector<std::string> log;
};

TEST_F(PromiseTest, HandlersOnAPendingPromiseRunInOrderWhenItSettles) {
  auto [p, resolve] = pending();
  p->onComplete([&](const Json& v) { log.push_back("a" + v.dump()); });
  p->onComplete([&](const Json& v) { log.push_back("b" + v.dump()); });
  EXPECT_TRUE(log.empty());
  resolve(7);
  EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7"}));
  resolve(8);  // settled once
  EXPECT_EQ(p->value(), Json(7));
}

TEST_F(PromiseTest, HandlersOnASettledPromiseRunOnALaterTimer) {
  auto p = Promise::resolve(1);
  p->onComplete([&](const Json&) { log.push_back("handler"); });
  log.push_back("returned");
  EXPECT_EQ(log, (std::vector<std::string>{"returned"}));
  rt->advance(0);
  rt->runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"returned", "handler"}));
}

TEST_F(PromiseTest, FailuresSkipToTheNextErrorHandlerWhichRecovers) {
  Json caught, recovered;
  Promise::resolve(1)
      ->onComplete([](const Json&) -> Json { throw std::runtime_error("boom"); })
      ->onComplete([&](const Json&) { log.push_back("skipped"); })
      ->onError([&](const Json& r) -> Json {
        caught = r;
        return 5;
      })
      ->onComplete([&](const Json& v) { recovered = v; });
  rt->runUntilIdle();
  ASSERT_TRUE(caught.is_string());
  EXPECT_EQ(caught.get<std::string>().rfind("boom", 0), 0u);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(recovered, Json(5));
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(PromiseTest, ExecutorFailureRejects) {
  auto p = Promise::create([](auto, auto) { throw std::runtime_error("bad start"); });
  EXPECT_EQ(p->state(), Promise::State::rejected);
  EXPECT_EQ(p->value().get<std::string>().rfind("bad start", 0), 0u);
  EXPECT_EQ(p->rejectionStack(), p->value().get<std::string>());
  p->onError([](const Json&) {});
}

TEST_F(PromiseTest, UnhandledRejectionIsReportedAfterItsGracePeriod) {
  Promise::reject("x")->onError([](const Json&) {});
  auto lonely = Promise::reject("y");
  rt->advance(9);
  EXPECT_TRUE(unhandled.empty());
  rt->advance(1);
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_EQ(unhandled[0], Json("y"));
  EXPECT_EQ(origins[0].rfind("Rejection origin:", 0), 0u);

  // A pass-through rejection reports once, from the end of the chain.
  auto [p, resolve] = pending();
  p->onComplete([](const Json&) {});
  Promise::RejectFn rej;
  auto q = Promise::create([&](auto, Promise::RejectFn r) { rej = r; });
  auto end = q->onComplete([](const Json&) {});
  rej("z", false);
  rt->advance(20);
  ASSERT_EQ(unhandled.size(), 2u);
  EXPECT_EQ(unhandled[1], Json("z"));

  Promise::unhandledRejectionHandler = nullptr;  // cleared: no report
  Promise::reject("w");
  rt->advance(20);
  EXPECT_EQ(unhandled.size(), 2u);
}

TEST_F(PromiseTest, DefaultReportFormat) {
  Promise::unhandledRejectionHandler = &Promise::defaultReport;
  Promise::reject("lost");
  rt->advance(10);
  const auto lines = platform::console::lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], std::string(51, '-'));
  EXPECT_EQ(lines[1], "ERROR: Unhandled Promise Rejection");
  EXPECT_EQ(lines[2], "REASON: lost");
  EXPECT_EQ(lines[3], "ORIGIN STACK TRACE:");
  EXPECT_EQ(lines[4], "Rejection origin:");
  EXPECT_EQ(lines.back(), std::string(51, '-'));
}

TEST_F(PromiseTest, AllKeepsListOrderAndFailsOnTheFirstRejection) {
  std::vector<Promise::ResolveFn> res(3);
  std::vector<Promise::RejectFn> rej(3);
  std::vector<Promise::Result> ps;
  for (int i = 0; i < 3; ++i)
    ps.push_back(Promise::create([&, i](Promise::ResolveFn a, Promise::RejectFn b) { res[i] = a, rej[i] = b; }));
  Json got;
  Promise::all(ps)->onComplete([&](const Json& v) { got = v; });
  res[2](3);
  res[0](1);
  EXPECT_TRUE(got.is_null());
  res[1](2);
  EXPECT_EQ(got, Json::array({1, 2, 3}));

  for (int i = 0; i < 3; ++i)
    ps[i] = Promise::create([&, i](Promise::ResolveFn a, Promise::RejectFn b) { res[i] = a, rej[i] = b; });
  ps.push_back(Json("plain"));
  Json reason;
  bool fulfilled = false;
  Promise::all(ps)->onComplete([&](const Json&) { fulfilled = true; }, [&](const Json& r) { reason = r; });
  rej[1]("second", false);
  res[0](1);
  res[2](3);
  rt->runUntilIdle();
  EXPECT_EQ(reason, Json("second"));
  EXPECT_FALSE(fulfilled);

  Json empty;
  Promise::all({})->onComplete([&](const Json& v) { empty = v; });
  rt->runUntilIdle();
  EXPECT_EQ(empty, Json::array());
}

TEST_F(PromiseTest, ResolvingWithAPromiseFollowsItAndWithItselfRejects) {
  auto [inner, resolveInner] = pending();
  auto outer = Promise::resolve(Json(0))->onComplete([inner = inner](const Json&) { return inner; });
  rt->runUntilIdle();
  EXPECT_TRUE(outer->isPending());
  resolveInner("late value");
  EXPECT_EQ(outer->value(), Json("late value"));
  EXPECT_EQ(Promise::resolve(inner), inner);

  auto [self, resolveSelf] = pending();
  resolveSelf(self);
  EXPECT_EQ(self->state(), Promise::State::rejected);
  EXPECT_EQ(self->value(), Json("Promise resolved with itself"));
  self->onError([](const Json&) {});
}

TEST_F(PromiseTest, DelayWaitsOnFulfilmentOnly) {
  Json v;
  Promise::resolve(4)->delay(50)->onComplete([&](const Json& x) { v = x; });
  rt->advance(49);
  EXPECT_TRUE(v.is_null());
  rt->advance(1);
  EXPECT_EQ(v, Json(4));

  Json r;
  Promise::reject("no")->delay(50)->onError([&](const Json& x) { r = x; });
  rt->advance(1);
  EXPECT_EQ(r, Json("no"));
  EXPECT_TRUE(unhandled.empty());
}
