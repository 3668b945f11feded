// The avatar handler: built-in avatars by name only from the game's own lists, cached photos
// within their lifetime, one CDN download for all the heads that ask for one player (a
// loopback CDN), the error of a missing photo, and the player's own photo reaching the
// callback that waited for it.
#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "account/current_user.hpp"
#include "account/file_uploader.hpp"
#include "friends/player.hpp"
#include "friends/player_image_handler.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
namespace files = platform::files;
namespace native = platform::native;
using PlayerImageHandler::Picture;

// The CDN: "/b/pelorVansk/profileImage/<id>" answers a picture, or the status set for the id;
// every answer waits for the gate while it is closed.
class Cdn {
 public:
  Cdn() {
    std::ifstream in(std::string(PV_ASSETS_DIR) + "/res2/popup/profile/avatar_me_big.png", std::ios::binary);
    png_.assign(std::istreambuf_iterator<char>(in), {});
    server_.Get(R"(/b/pelorVansk/profileImage/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted before the gate, so a test can see that a request has arrived while its answer is
      // still held back. The handler runs on the server's threads, hence the atomic counter and
      // gate.
      ++hits;
      while (held) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const std::string id = req.matches[1];
      if (auto it = statusOf.find(id); it != statusOf.end()) {
        res.status = it->second;
        res.set_content("<html>no</html>", "text/html");
        return;
      }
      res.set_content(png_, "image/png");
    });
    // One request per connection, so no worker sits waiting on an idle connection when the server
    // stops.
    server_.set_keep_alive_max_count(1);
    // The system picks a free port. Binding before the thread starts means url() has the port as
    // soon as the constructor is done, and the wait below makes sure that the server is listening
    // by then.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Cdn() {
    // The gate opens first: a handler still waiting at it would never return, and the stop and
    // join below would hang.
    held = false;
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::atomic<int> hits{0};
  std::atomic<bool> held{false};
  std::map<std::string, int> statusOf;

 private:
  httplib::Server server_;
  std::thread thread_;
  std::string png_;
  int port_ = 0;
};

class AvatarHandlerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    FileUploader::Config c;
    // The bucket name forms the first part of the path, so "b" is what makes the requests match
    // the server's "/b/" route.
    c.bucket = "b";
    c.storeEndpoint = cdn.url();
    FileUploader::setInstanceForTests(FileUploader::create(c));
    // A fixed wall time lets the tests set the age of a cached photo to the hour.
    rt->clock().setWallUnixMs(1'700'000'000'000);
  }
  void TearDown() override {
    platform::test_resets::runAll();
    native::resetAll();
    UiTest::TearDown();
  }
  // An empty img means that no built-in avatar was chosen, so the handler looks for a photo.
  std::shared_ptr<social::Player> friendWith(const std::string& id, const std::string& img = "") {
    auto p = social::Player::get(id);
    p->img = img;
    return p;
  }
  // The flag beside each picture is true for a photo that had to be fetched and false for one that
  // was there at once.
  struct Answers {
    std::vector<std::pair<Picture, bool>> got;
  };
  PlayerImageHandler::Callback into(Answers& a) {
    return [&a](const Picture& p, bool downloaded) { a.got.emplace_back(p, downloaded); };
  }
  // Moves the simulated clock and sleeps in real time as well, because the server answers on its
  // own threads while the results arrive through the runtime. It gives up silently after 1000
  // rounds, about two real seconds or more, and leaves the failing to the assertions that follow.
  void settle(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void signIn(const std::string& id) {
    native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                      std::function<void(bool)> done) { done(true); });
    CurrentUserData::onLogin(id, {"", "Lina", ""});
    rt->advance(500);
  }
  Cdn cdn;
};

TEST_F(AvatarHandlerTest, BuiltInAvatarsOnlyByTheirListedNames) {
  Answers a;
  PlayerImageHandler::getImagePath(*friendWith("f1", "a3.png"), true, into(a));
  // Answered within the call and only once: a listed avatar needs no placeholder first.
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0].first.filename, "res2/avatars/a3.png");
  EXPECT_EQ(a.got[0].first.baseDirectory, files::Dir::Resource);
  rt->advance(200);
  EXPECT_EQ(cdn.hits, 0) << "no download for a chosen avatar";

  // The name must match a list entry exactly. A path, a web address, a leading zero, other letter
  // case or a trailing newline all lead to the default picture, so the text never becomes part of
  // a file path.
  for (const std::string img : {"../../../etc/passwd", "a999.png", "a03.png", "https://x.test/a.png", "a3.png/../../x",
                                "c1.png", "a3.PNG", "a3.png\n"}) {
    Answers bad;
    PlayerImageHandler::getImagePath(*friendWith("f-" + std::to_string(img.size()), img), true, into(bad));
    ASSERT_FALSE(bad.got.empty()) << img;
    EXPECT_EQ(bad.got[0].first.filename, "res2/popup/profile/avatar_other_big.png") << img;
  }
  // The first flag chooses between the player and others, the second between the large popup
  // picture and the one for the map.
  EXPECT_EQ(PlayerImageHandler::getDefaultImagePath(false, true), "res2/popup/profile/avatar_other_big.png");
  EXPECT_EQ(PlayerImageHandler::getDefaultImagePath(true, true), "res2/popup/profile/avatar_me_big.png");
  EXPECT_EQ(PlayerImageHandler::getDefaultImagePath(false, false), "res2/map/avatar_other.png");
  EXPECT_EQ(PlayerImageHandler::getDefaultImagePath(true, false), "res2/map/avatar_me.png");
  EXPECT_TRUE(files::exists("res2/map/avatar_me.png") && files::exists("res2/map/avatar_other.png"));
}

TEST_F(AvatarHandlerTest, OneDownloadForEveryHeadAndTheCacheAfterIt) {
  // The closed gate keeps the first download unfinished while the other two heads ask, so they
  // have to join it.
  cdn.held = true;
  auto f = friendWith("friend7");
  Answers a, b, c;
  PlayerImageHandler::getImagePath(*f, true, into(a));
  PlayerImageHandler::getImagePath(*f, false, into(b));
  PlayerImageHandler::getImagePath(*f, true, into(c));
  // Each head gets a placeholder at once, in the size it asked for; the photo follows as a second
  // answer.
  EXPECT_EQ(a.got.at(0).first.filename, "res2/popup/profile/avatar_other_big.png");
  EXPECT_EQ(b.got.at(0).first.filename, "res2/map/avatar_other.png");
  cdn.held = false;
  settle([&] { return c.got.size() == 2; });
  EXPECT_EQ(cdn.hits, 1) << "three heads, one request";
  for (auto* x : {&a, &b, &c}) {
    ASSERT_EQ(x->got.size(), 2u);
    EXPECT_EQ(x->got[1].first.filename, "friend7");
    EXPECT_EQ(x->got[1].first.baseDirectory, files::Dir::Documents);
    EXPECT_TRUE(x->got[1].second);
  }
  EXPECT_TRUE(files::exists("friend7", files::Dir::Documents));

  // Ten hours later the cached photo comes at once and alone; after 73 hours it is fetched again.
  rt->clock().setWallUnixMs(1'700'000'000'000 + 10LL * 3600 * 1000);
  Answers cached;
  PlayerImageHandler::getImagePath(*f, true, into(cached));
  // Leaves time for an unwanted download to show up in the counter.
  rt->advance(200);
  ASSERT_EQ(cached.got.size(), 1u);
  EXPECT_EQ(cached.got[0].first.filename, "friend7");
  EXPECT_FALSE(cached.got[0].second);
  EXPECT_EQ(cdn.hits, 1);
  rt->clock().setWallUnixMs(1'700'000'000'000 + 73LL * 3600 * 1000);
  Answers stale;
  PlayerImageHandler::getImagePath(*f, true, into(stale));
  settle([&] { return stale.got.size() == 2; });
  // An expired photo is treated like a missing one: the placeholder comes first, not the old
  // picture.
  EXPECT_EQ(stale.got.at(0).first.filename, "res2/popup/profile/avatar_other_big.png");
  EXPECT_EQ(stale.got.at(1).first.filename, "friend7");
  EXPECT_EQ(cdn.hits, 2);
}

TEST_F(AvatarHandlerTest, ErrorsOfTheCdnByStatus) {
  for (const auto& [status, error] : std::vector<std::pair<int, std::string>>{
           {404, "File not found"}, {403, "Access denied"}, {401, "Unauthorized"}, {500, "Network error"}}) {
    const std::string id = "nophoto" + std::to_string(status);
    // Set before the first request for this id goes out, as the server's threads read the map.
    cdn.statusOf[id] = status;
    std::vector<Json> results;
    PlayerImageHandler::getImage(id, [&](const Json& r) { results.push_back(r); });
    // The second ask joins the first, and both get the same error. Four ids therefore make four
    // requests, which the counts below build on.
    PlayerImageHandler::getImage(id, [&](const Json& r) { results.push_back(r); });
    settle([&] { return results.size() == 2; });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], (Json{{"isError", true}, {"error", error}, {"status", status}}));
    EXPECT_EQ(results[1], results[0]);
    EXPECT_FALSE(files::exists(id, files::Dir::Documents)) << "an error page is no photo";
  }
  // The handler itself shows the default picture only, and the next ask downloads again.
  Answers a;
  PlayerImageHandler::getImagePath(*friendWith("nophoto404"), true, into(a));
  rt->advance(300);
  // The fifth request proves that a failure is not remembered. The extra 100 ms after it let the
  // error come back, so a wrong second answer would be seen.
  settle([&] { return cdn.hits >= 5; });
  rt->advance(100);
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0].first.filename, "res2/popup/profile/avatar_other_big.png");
  EXPECT_EQ(cdn.hits, 5);
  // A player id that is no bare file name is never fetched.
  std::vector<Json> refused;
  // The id also serves as the file name in Documents, so one with a path in it could lead outside
  // that folder. It is answered with an error before any request is made.
  PlayerImageHandler::getImage("../settings1", [&](const Json& r) { refused.push_back(r); });
  rt->advance(50);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["isError"], true);
  EXPECT_EQ(cdn.hits, 5);
}

TEST_F(AvatarHandlerTest, TheOwnPhotoReachesTheCallbackThatWaited) {
  signIn("me-42");
  // The failed download leaves the callback with the placeholder only, still waiting for a real
  // photo.
  cdn.statusOf["me-42"] = 404;  // no photo uploaded yet
  auto me = social::Player::getCurrentPlayer();
  ASSERT_TRUE(me && me->isMe());
  Answers a;
  PlayerImageHandler::getImagePath(*me, true, into(a));
  settle([&] { return cdn.hits >= 1; });
  rt->advance(100);
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0].first.filename, "res2/popup/profile/avatar_me_big.png");
  // The current user's record saves the photo and tells the handler.
  ASSERT_TRUE(files::copy("res2/popup/profile/avatar_me_big.png", files::Dir::Resource, "me-42", files::Dir::Documents));
  // The file is in place before the handler is told. The waiting callback is answered inside this
  // call, so no time has to pass before the check.
  PlayerImageHandler::setLocalPlayerCachedImage("me-42");
  ASSERT_EQ(a.got.size(), 2u);
  EXPECT_EQ(a.got[1].first.filename, "me-42");
  EXPECT_TRUE(a.got[1].second);
  EXPECT_TRUE(PlayerImageHandler::isCached(*me));
  // The callback was let go after its answer, so telling the handler again reaches nobody.
  PlayerImageHandler::setLocalPlayerCachedImage("me-42");
  EXPECT_EQ(a.got.size(), 2u) << "answered once";
}

}  // namespace
