// Friend requests in the realtime database: the entries, the request list and the listener,
// through the REST client against the loopback database (which enforces the database rules)
// and through the device's client over its in-memory tree; the current user's listener.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "account/current_user.hpp"
#include "account/firebase_server.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/device/comm_device.hpp"
#include "friends/composite_server.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friends_server.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/realtime_db.hpp"
#include "support/realtime_db_server.hpp"

using platform::Json;
namespace native = platform::native;

namespace {

// The authentication service of whoever the test says, answering its token at once.
class TokenAuth : public native::ScriptedAuth {
 public:
  void idToken(std::function<void(const native::TokenAnswer&)> reply) override {
    log.record("idToken");
    native::later([reply, t = token] { reply(native::TokenAnswer{t.empty() ? std::nullopt : std::optional(t), ""}); });
  }
  std::string token;
};

constexpr std::int64_t kServerNow = 2'000'000'000'000;   // the loopback database's time
constexpr std::int64_t kDeviceNow = 1'900'000'000'000;   // the device's (and network clock's) time
constexpr std::int64_t kTenDaysMs = 864'000'000;

class FriendRequestsTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    comm_device::reload();  // the desktop's flags, whatever an earlier test set
    root_ = testing_support::useFreshDataRoot("pv-friend-requests");
    rt->clock().setWallUnixMs(kDeviceNow);
    auth = &native::install<native::Auth>(std::make_unique<TokenAuth>());
    server.setNowMs(kServerNow);
  }
  void TearDown() override {
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
    comm_device::reload();
  }
  // The simulator's path: reads and writes through the REST client on the loopback database.
  void useRest() {
    platform::device::setProfile(*platform::device::profileNamed("simulator"));
    comm_device::reload();
    Json d = dummyDeployment();
    d["realtimeDatabaseUrl"] = server.baseUrl();
    config_deployment::setForTests(d);
  }
  void signIn(const std::string& uid) {
    CurrentUserData::setUser(uid);
    auth->user = native::AuthUser{uid};
    auth->token = server.tokenFor(uid);
  }
  template <class Call>
  Json run(Call&& call) {
    const Json got = rtdbtest::answerOf(*rt, std::forward<Call>(call), [] {});
    EXPECT_FALSE(got.is_null()) << "no answer";
    return got;
  }
  // A promise's value, or {rejected: reason}.
  Json settle(const Promise::Ptr& p) {
    Json got;
    p->onComplete([&](const Json& v) { got = v; }, [&](const Json& why) { got = Json{{"rejected", why}}; });
    rtdbtest::pump(*rt, [&] { return !got.is_null(); });
    return got;
  }
  social::FirebaseServer& requests() { return social::DBs::firebaseServer(); }

  std::string root_;
  TokenAuth* auth = nullptr;
  rtdbtest::RealtimeDbServer server;
};

TEST_F(FriendRequestsTest, EntriesAreMergedUnderTheRecipientAndTheRulesHoldTheirSender) {
  useRest();
  // ann opened bob's invite link: bob's request is registered under her, from a link.
  signIn("ann");
  EXPECT_FALSE(run([&](auto done) { social::Invite::registerFriendRequest("ann", "bob", done); }).contains("isError"));
  EXPECT_EQ(server.tree()["requests"]["ann"]["bob"], (Json{{"s", "1"}, {"t", kDeviceNow - kTenDaysMs}}));
  // ann may not write an ordinary request of bob's.
  EXPECT_TRUE(run([&](auto done) { requests().addRequest("ann", "fay", false, done); }).value("isError", false));

  // bob's own ordinary request takes the server's time and keeps the stored s. (ann's token,
  // fetched a moment ago, does not serve bob.)
  signIn("bob");
  EXPECT_FALSE(run([&](auto done) { requests().addRequest("ann", "bob", false, done); }).contains("isError"));
  EXPECT_EQ(server.tree()["requests"]["ann"]["bob"], (Json{{"s", "1"}, {"t", kServerNow}}));
  EXPECT_FALSE(run([&](auto done) { requests().addRequest("cid", "bob", false, done); }).contains("isError"));
  EXPECT_EQ(server.tree()["requests"]["cid"]["bob"], (Json{{"t", kServerNow}})) << "an ordinary entry has no s";

  // A request under another sender's key, and the deletion of another sender's request to
  // someone else, are refused and change nothing.
  Json before = server.tree();
  before["requests"]["ann"]["eve"] = Json{{"t", 1}};
  server.setTree(before);
  EXPECT_TRUE(run([&](auto done) { requests().addRequest("ann", "dan", false, done); }).value("isError", false));
  EXPECT_TRUE(run([&](auto done) { requests().deleteRequest("ann", "eve", done); }).value("isError", false));
  EXPECT_EQ(server.tree(), before);
  // The recipient deletes what is under her.
  signIn("ann");
  EXPECT_FALSE(run([&](auto done) { requests().deleteRequest("ann", "eve", done); }).contains("isError"));
  EXPECT_FALSE(server.tree()["requests"]["ann"].contains("eve"));

  // Ids that cannot be keys never reach the database.
  const std::size_t sent = server.log().size();
  for (const std::string bad : {"", "x/y", "a.b", "../requests", "a b", "#1"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(run([&](auto done) { requests().addRequest("ann", bad, false, done); }).value("isError", false));
    EXPECT_TRUE(run([&](auto done) { requests().deleteRequest(bad, "bob", done); }).value("isError", false));
  }
  EXPECT_EQ(server.log().size(), sent);
}

TEST_F(FriendRequestsTest, TheRequestListComesNewestFirstAndOneQueryServesEveryCaller) {
  useRest();
  server.setTree(Json{{"requests",
                       {{"ann",
                         {{"bob", {{"t", 300}}},
                          {"cid", {{"t", 900}, {"s", "1"}}},
                          {"dan", {{"t", 500}}}}}}}});
  signIn("ann");
  auto first = requests().getAllFriendRequests("ann", Json{{"limit", 5}});
  auto second = requests().getAllFriendRequests("ann");
  EXPECT_EQ(first, second) << "a list on its way is shared";
  EXPECT_EQ(settle(first), (Json{{"isError", false},
                                 {"result",
                                  {{{"id", "cid"}, {"timestamp", 900}, {"byLink", "1"}},
                                   {{"id", "dan"}, {"timestamp", 500}},
                                   {{"id", "bob"}, {"timestamp", 300}}}}}));
  ASSERT_EQ(server.log().size(), 1u);
  EXPECT_NE(server.log()[0].find("&limitToLast=20&orderBy=%22t%22"), std::string::npos) << "any limit asks for the last 20";

  // Once answered, the next call asks again; a path without entries is an empty list.
  server.setTree(nullptr);
  EXPECT_EQ(settle(requests().getAllFriendRequests("ann")), (Json{{"isError", false}, {"result", Json::array()}}));
  EXPECT_EQ(server.log().size(), 2u);
  // Another player's list is refused by the rules.
  EXPECT_EQ(settle(requests().getAllFriendRequests("bob")),
            (Json{{"rejected", "Error fetching friend requests: HTTP error: 401 (Permission denied)"}}));
  server.fail({200, "[1]"});
  EXPECT_EQ(settle(requests().getAllFriendRequests("ann", Json{{"limit", true}})),
            (Json{{"rejected", "Error fetching friend requests: Unexpected data format"}}));
}

TEST_F(FriendRequestsTest, TheListenerStartsTenMillisecondsAfterASignedInPlayerWithFriendsAndEndsAtSignOut) {
  auto& db = native::install<native::RealtimeDb>(std::make_unique<native::MemoryRealtimeDb>());
  std::vector<Json> invites;
  rt->bus().addListener("invite", [&](const Json& e) { invites.push_back(e["data"]); });
  social::FriendsServer::install();

  // No friends in the store: with inviteListenerIfFriends (on by default) nothing listens.
  CurrentUserData::setUser(std::string("ann"));
  rt->advance(20);
  db.set("requests/ann/bob", Json{{"t", 5}}, nullptr);
  rt->advance(5);
  EXPECT_TRUE(invites.empty());
  CurrentUserData::logout();

  // With a friend stored, the listener runs from 10 ms after setUser on.
  social::FriendsManager::getInstance("ann").addFriend("zed");
  CurrentUserData::setUser(std::string("ann"));
  rt->advance(9);
  db.set("requests/ann/cid", Json{{"t", 7}}, nullptr);
  rt->advance(0);
  EXPECT_TRUE(invites.empty()) << "not before 10 ms";
  rt->advance(2);
  rt->advance(0);  // the listener's first event
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(invites.back(), (Json{{"bob", {{"t", 5}}}, {"cid", {{"t", 7}}}}));
  // The last InviteFetchCount (2) by time, keyed by sender; a server-time entry is the newest.
  const std::int64_t at = rt->clock().wallUnixMs();
  db.update("requests/ann/dan", Json{{"t", {{".sv", "timestamp"}}}}, nullptr);
  rt->advance(1);
  EXPECT_EQ(invites.back(), (Json{{"cid", {{"t", 7}}}, {"dan", {{"t", at}}}}));

  CurrentUserData::logout();
  const std::size_t heard = invites.size();
  db.set("requests/ann/eve", Json{{"t", 8}}, nullptr);
  rt->advance(20);
  EXPECT_EQ(invites.size(), heard) << "sign-out stops it";

  // A player replaced within the 10 ms gets no listener; a count of 0 starts none.
  CurrentUserData::setUser(std::string("ann"));
  CurrentUserData::setUser(std::string(CurrentUserData::kLocalId));
  rt->advance(20);
  EXPECT_EQ(invites.size(), heard);
  setRemote({{"InviteFetchCount", "0"}, {"inviteListenerIfFriends", "false"}});
  CurrentUserData::setUser(std::string("ann"));
  rt->advance(20);
  EXPECT_EQ(invites.size(), heard);
  setRemote({{"InviteFetchCount", "2"}});
  requests().startInvitesListener("ann");
  rt->advance(1);
  EXPECT_EQ(invites.size(), heard + 1) << "without inviteListenerIfFriends anyone listens";
}

}  // namespace
