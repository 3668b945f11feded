// The friends' backend calls against the tests' Parse server: friend lists kept as pointers,
// the getFriends records that fill the map's leaderboard through the friends manager, and the
// removal of a friend from the player's own list (and the player from the friend's).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <cstdlib>
#include <thread>
#include <utility>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "account/parse_server.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "friends/composite_server.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friends_server.hpp"
#include "friends/leaderboard.hpp"
#include "friends/player.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/realtime_db.hpp"
#include "support/test_backend.hpp"

using platform::Json;
namespace native = platform::native;

namespace {

using testing_support::test_backend::env;

class FriendsServerTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-friends-server");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    config_deployment::setForTests(backendDeployment(env("PV_TEST_PARSE_URL")));
    db = &native::install<native::RealtimeDb>(std::make_unique<native::MemoryRealtimeDb>());
    // Players of their own for each test: the server's records outlive it.
    const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    me = "fs-me-" + run;
    f1 = "fs-f1-" + run;
    f2 = "fs-f2-" + run;
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  bool backend() const { return testing_support::test_backend::available(); }

  // Runs an asynchronous call and waits (real time) for its answer.
  template <class F>
  Json await(F&& call) {
    Json got = testing_support::test_backend::await(*rt, std::forward<F>(call));
    EXPECT_FALSE(got.is_null()) << "no answer";
    return got;
  }
  // The requests that follow go under the player's own session, as its game sends them.
  void as(const std::string& id) {
    std::string& s = sessions[id];
    if (s.empty()) s = testing_support::test_backend::sessionFor(id);
    ParseModBase::setSessionToken(s);
  }
  Json userRecord(const std::string& id, const Json& data) {
    as(id);
    return await([&](auto done) { ParseServer::setUserData(id, data, done); });
  }
  Json add(const std::string& a, const std::string& b) {
    as(a);
    return await([&](auto done) { social::FriendsServer::addFriend(a, b, done); });
  }
  Json friendsOf(const std::string& id, const std::vector<std::string>& fields) {
    as(id);
    return await([&](auto done) { social::FriendsServer::getFriendsData(id, fields, done); });
  }
  std::map<std::string, std::string> sessions;
  static std::set<std::string> idsIn(const Json& list) {
    std::set<std::string> ids;
    for (const auto& r : list) ids.insert(r.value("userId", ""));
    return ids;
  }
  // me with f1 and f2 as friends, f1 with me.
  void seed() {
    ASSERT_FALSE(userRecord(me, {{"name", "Lina"}, {"level", 12}, {"stars", 4}}).contains("isError"));
    ASSERT_FALSE(userRecord(f1, {{"name", "Sara"}, {"level", 30}, {"stars", 2}, {"country", "eg"}}).contains("isError"));
    ASSERT_FALSE(userRecord(f2, {{"name", "Omar"}, {"level", 8}}).contains("isError"));
    for (const auto& [a, b] : {std::pair{me, f1}, {me, f2}, {f1, me}}) ASSERT_EQ(add(a, b).value("status", ""), "SUCCESS");
  }

  std::string root_, me, f1, f2;
  native::MemoryRealtimeDb* db = nullptr;
};

TEST_F(FriendsServerTest, FriendListsAndTheRecordsTheyLeadTo) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  seed();
  EXPECT_EQ(add(me, f1).value("status", ""), "SUCCESS") << "adding twice keeps one pointer";
  EXPECT_EQ(add(me, "fs-nobody-at-all").value("status", ""), "NOT_FOUND");

  // A list id that is no longer right: the backend answers by the user id, and its id is kept.
  const std::string listId = ParseMod::cachedObjId(social::FriendsServer::kFriendsClass, me);
  ASSERT_FALSE(listId.empty()) << "the list's id is kept from its first write";
  ParseMod::setObjId(social::FriendsServer::kFriendsClass, me, "stale");
  const Json all = friendsOf(me, social::FriendsServer::allFields());
  ASSERT_TRUE(all.is_array()) << all.dump();
  EXPECT_EQ(idsIn(all), (std::set<std::string>{f1, f2}));
  for (const auto& r : all) {
    if (r["userId"] == f1) {
      EXPECT_EQ(r, (Json{{"userId", f1}, {"name", "Sara"}, {"level", 30}, {"stars", 2}, {"country", "eg"}}));
    }
  }
  EXPECT_EQ(ParseMod::cachedObjId(social::FriendsServer::kFriendsClass, me), listId);
  const Json scores = friendsOf(me, social::FriendsServer::scoreFields());
  ASSERT_EQ(scores.size(), 2u);
  for (const auto& r : scores) EXPECT_FALSE(r.contains("name")) << "a scores fetch carries the scores alone";
  EXPECT_EQ(friendsOf("fs-no-list-" + me, social::FriendsServer::scoreFields()), Json::array());
}

TEST_F(FriendsServerTest, TheInstalledFetcherFillsTheMapLeaderboardAndARemovalReachesBothLists) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  seed();
  CurrentUserData::setUser(me);
  as(me);
  social::FriendsServer::install();
  auto& m = social::FriendsManager::getInstance(me);
  const Json filled = await([&](auto done) { m.getLeaderboard(false, done); });
  EXPECT_FALSE(filled.contains("error")) << filled.dump();
  Leaderboard& board = Leaderboard::getInstance();
  EXPECT_EQ(board.getPlayers(30), (std::vector<std::string>{f1}));
  EXPECT_EQ(board.getPlayers(8), (std::vector<std::string>{f2}));
  EXPECT_EQ(social::Player::get(f1)->getName(), "Sara");
  EXPECT_EQ(m.friends(), (std::set<std::string>{f1, f2}));

  // The player's own request under the friend goes with the friendship.
  db->set("requests/" + f1 + "/" + me, Json{{"t", 5}}, [](const native::DbEvent&) {});
  db->set("requests/" + f1 + "/someone", Json{{"t", 6}}, [](const native::DbEvent&) {});
  as(me);
  const Json removed = await([&](auto done) { social::Invite::removeFriend(me, f1, done); });
  EXPECT_EQ(removed.value("status", ""), "SUCCESS") << removed.dump();
  EXPECT_FALSE(board.hasUser(f1));
  EXPECT_EQ(m.friends(), (std::set<std::string>{f2}));
  EXPECT_EQ(db->tree()["requests"][f1], (Json{{"someone", {{"t", 6}}}}));
  EXPECT_EQ(idsIn(friendsOf(me, social::FriendsServer::scoreFields())), (std::set<std::string>{f2}));
  // The player's pointer leaves the friend's list too.
  EXPECT_EQ(friendsOf(f1, social::FriendsServer::scoreFields()), Json::array());
}

TEST_F(FriendsServerTest, AcceptRejectAndSendRunTheirStepsAtBothEnds) {
  if (!backend()) GTEST_SKIP() << "no test backend (tools/start-test-servers)";
  ASSERT_FALSE(userRecord(me, {{"name", "Lina"}, {"level", 12}}).contains("isError"));
  ASSERT_FALSE(userRecord(f1, {{"name", "Sara"}, {"level", 30}}).contains("isError"));
  ASSERT_FALSE(userRecord(f2, {{"name", "Omar"}, {"level", 8}}).contains("isError"));
  CurrentUserData::setUser(me);
  auto requestsTo = [&](const std::string& id) { return db->tree()["requests"].value(id, Json()); };
  auto write = [&](const std::string& path, const Json& v) { db->set(path, v, [](const native::DbEvent&) {}); };

  // me opened f1's link and accepts: f1 joins me's list, me's request goes under f1 and the
  // link request under me goes.
  write("requests/" + me + "/" + f1, Json{{"s", "1"}, {"t", 1}});
  as(me);
  Json r = await([&](auto done) { social::Invite::acceptFriendRequest(me, f1, true, done); });
  EXPECT_EQ(r.value("status", ""), "SUCCESS") << r.dump();
  EXPECT_EQ(idsIn(friendsOf(me, social::FriendsServer::scoreFields())), (std::set<std::string>{f1}));
  EXPECT_TRUE(requestsTo(me).is_null());
  ASSERT_TRUE(requestsTo(f1).contains(me));
  EXPECT_TRUE(requestsTo(f1)[me]["t"].is_number()) << "the server's time: " << requestsTo(f1).dump();
  EXPECT_FALSE(requestsTo(f1)[me].contains("s"));
  EXPECT_EQ(social::FriendsManager::getInstance(me).friends(), (std::set<std::string>{f1}));

  // A sender without a record: NOT_FOUND, and nothing in the database changes.
  write("requests/" + me + "/fs-gone-" + me, Json{{"t", 2}});
  const Json before = db->tree();
  as(me);
  r = await([&](auto done) { social::Invite::acceptFriendRequest(me, "fs-gone-" + me, true, done); });
  EXPECT_EQ(r.value("status", ""), "NOT_FOUND");
  EXPECT_EQ(db->tree(), before);
  db->remove("requests/" + me + "/fs-gone-" + me, nullptr);

  // f2 accepted me's link, so me is in f2's list; me rejects f2's request: the backend's
  // function takes me out of f2's list, then the request goes.
  ASSERT_EQ(add(f2, me).value("status", ""), "SUCCESS");
  write("requests/" + me + "/" + f2, Json{{"t", 3}});
  as(me);
  r = await([&](auto done) { social::Invite::rejectFriendRequest(me, f2, done); });
  EXPECT_EQ(r.value("status", ""), "SUCCESS") << r.dump();
  EXPECT_EQ(friendsOf(f2, social::FriendsServer::scoreFields()), Json::array());
  EXPECT_TRUE(requestsTo(me).is_null());

  // Without friendsDualRemove the reject deletes the request alone.
  setRemote({{"friendsDualRemove", "false"}});
  ASSERT_EQ(add(f2, me).value("status", ""), "SUCCESS");
  write("requests/" + me + "/" + f2, Json{{"t", 4}});
  as(me);
  r = await([&](auto done) { social::Invite::rejectFriendRequest(me, f2, done); });
  EXPECT_EQ(r.value("status", ""), "SUCCESS") << r.dump();
  EXPECT_TRUE(requestsTo(me).is_null());
  EXPECT_EQ(idsIn(friendsOf(f2, social::FriendsServer::scoreFields())), (std::set<std::string>{me}));

  // A request sent: f2 joins me's list and an ordinary request from me waits under f2.
  as(me);
  r = await([&](auto done) { social::CompositeServer::sendFriendRequest(me, f2, done); });
  EXPECT_EQ(r.value("status", ""), "SUCCESS") << r.dump();
  EXPECT_EQ(idsIn(friendsOf(me, social::FriendsServer::scoreFields())), (std::set<std::string>{f1, f2}));
  EXPECT_TRUE(requestsTo(f2).contains(me));

  // The level alone, and the invite-link path.
  as(me);
  EXPECT_EQ(await([&](auto done) { social::CompositeServer::getUserScore(f1, done); })["data"], (Json{{"level", 30}}));
  as(me);
  EXPECT_EQ(await([&](auto done) { social::CompositeServer::setDynamicLink(me, "inv/" + me, done); }).value("status", ""),
            "SUCCESS");
  EXPECT_EQ(await([&](auto done) { social::CompositeServer::getDynamicLink(me, done); })["data"], (Json{{"dl", "inv/" + me}}));
}

TEST_F(FriendsServerTest, ARemovalIsRefusedForAnotherPlayersListAndForIdsThatAreNoKeys) {
  CurrentUserData::setUser(std::string("fs-signed-in"));
  struct Case {
    const char* what;
    std::string me, other;
  };
  const Case cases[] = {
      {"another player's list", "fs-someone-else", "fs-friend"},
      {"signed out", CurrentUserData::kLocalId, "fs-friend"},
      {"an id with a path in it", "fs-signed-in", "fs-friend/../x"},
      {"an empty id", "fs-signed-in", ""},
      {"the player itself", "fs-signed-in", "fs-signed-in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(await([&](auto done) { social::Invite::removeFriend(c.me, c.other, done); }).value("status", ""), "CLIENT_ERROR");
    EXPECT_EQ(await([&](auto done) { social::Invite::acceptFriendRequest(c.me, c.other, true, done); }).value("status", ""),
              "CLIENT_ERROR");
    EXPECT_EQ(await([&](auto done) { social::Invite::rejectFriendRequest(c.me, c.other, done); }).value("status", ""),
              "CLIENT_ERROR");
  }
  EXPECT_TRUE(db->tree().is_null()) << "nothing was written";
}

}  // namespace
