// Online levels against a real loopback content server.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/analytics.hpp"
#include "services/analytics.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/codecs.hpp"
#include "puzzle/catalogue/catalogue_fixture.hpp"
#include "support/content_peer.hpp"

using platform::Json;
using onlinetest::Reply;
namespace files = platform::files;

namespace {

using onlinetest::kPositions;
using onlinetest::pngBytes;
using onlinetest::scramble;

// A small scattered-words level as the servers would send it.
Json level(const std::string& img = "صورة 1.png") {
  // The default picture name holds Arabic letters and a space, so an ordinary download already
  // depends on URL encoding. Cells 1 to 6 fill the 2 x 3 grid, one word per row.
  Json r{{"id", "o1701"},     {"type", 1},
         {"rows", 2},         {"cols", 3},
         {"letters", {"ب", "ا", "ب", "د", "ل", "و"}},
         {"words", {{1, 2, 3}, {4, 5, 6}}}};
  r["img"] = img;
  return r;
}

// Fixture that points the online levels at a local peer and records the analytics calls. Both
// level addresses lead to the same peer and differ in the prefix /a/ or /b/, so its log shows
// which one was asked. The offset of 100 set here turns map level 1601 into online id 1701 and
// 1602 into 1702, the two pairs used throughout.
class OnlineTest : public catalogue_tests::LevelDataTest {
 protected:
  void SetUp() override {
    LevelDataTest::SetUp();
    analytics = &platform::native::install<platform::native::Analytics>(
        std::make_unique<platform::native::ScriptedAnalytics>());
    comm::firebase_analytics::resetForTests();
    comm::firebase_analytics::init();
    // Drops whatever init may have reported, so events() starts from an empty list.
    analytics->calls.clear();
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    config_deployment::setForTests({{"base64Positions", kPositions},
                                    {"onlineLink", peer.url("/a/")},
                                    {"onlineLink2", peer.url("/b/")},
                                    {"onlineImgBaseLink", peer.url("/img/")}});
    setRemote({{"onlineIdOffset", "100"}});
    onlineLevels::testing::setRequestTimeoutMs(400);
  }

  // Requests map level 1601 (online id 1701) and runs the loop until the answer.
  std::optional<Json> fetch(std::int64_t level = 1601) {
    std::optional<Json> result;
    int calls = 0;
    onlineLevels::getPuzzleData(level, [&](const Json& r) {
      result = r;
      ++calls;
    });
    for (int i = 0; i < 4000 && !result; ++i) rt->advance(16);
    // Gives a second answer time to arrive: it would raise calls to 2 and fail the check. The
    // callback writes to locals of this method, so it must not run after the return.
    rt->advance(100);  // nothing more may arrive
    EXPECT_EQ(calls, 1);
    return result;
  }

  // The reported (action, label) pairs, all of category "Online".
  std::vector<std::pair<std::string, std::string>> events() {
    // Reading also empties the list, so a call reports what happened since the one before, and a
    // bare call discards earlier events.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : analytics->calls.calls()) {
      EXPECT_EQ(c.args["name"], "custom_event");
      EXPECT_EQ(c.args["params"]["category"], "Online");
      out.emplace_back(c.args["params"]["action"], c.args["params"]["label"]);
    }
    analytics->calls.clear();
    return out;
  }

  void serveLevel(const std::string& prefix, const Json& record) {
    peer.set(prefix + "1701", {200, scramble(record.dump()), "application/octet-stream"});
  }
  void servePicture(const std::string& contentType = "image/png", std::string bytes = pngBytes()) {
    peer.set("/img/صورة 1.png", {200, std::move(bytes), contentType});
  }
  std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create("online"); }
  bool temporaryFilesLeft() {
    auto dir = std::filesystem::path(files::dirPath(files::Dir::Temporary));
    return std::filesystem::exists(dir) && !std::filesystem::is_empty(dir);
  }

  onlinetest::ContentPeer peer;
  platform::native::ScriptedAnalytics* analytics = nullptr;
};

using Events = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(OnlineTest, DownloadsLevelAndPictureThenServesTheCacheAfterARestart) {
  serveLevel("/a/", level());
  servePicture();
  auto r = fetch();
  ASSERT_TRUE(r && r->contains("puzzleData")) << (r ? r->dump() : "no answer");
  const Json& record = (*r)["puzzleData"];
  EXPECT_EQ(record["dailyId"], 1701);
  EXPECT_EQ(record["img"], "on_im1701");
  EXPECT_EQ(onlineLevels::IMG_FILE_NAME(1701), "on_im1701");
  EXPECT_EQ(record["words"], level()["words"]);
  // The picture name travels URL-encoded and lands under the fixed local name only.
  EXPECT_EQ(peer.log(), (std::vector<std::string>{"/a/1701", "/img/صورة 1.png"}));
  EXPECT_TRUE(files::exists("on_im1701", files::Dir::Documents));
  EXPECT_FALSE(temporaryFilesLeft());
  EXPECT_EQ(events(), (Events{{"Download_1701", "start"}, {"Download_1701", "success"}}));
  // The body is kept exactly as received, with its id.
  EXPECT_EQ(store()->get("puzzle"), scramble(level().dump()));
  EXPECT_EQ(store()->get("dailyId"), 1701);

  // After a restart the level opens from the store without the network, at once.
  resetRun();
  peer.clear();
  std::optional<Json> cached;
  // Called without fetch: no loop turn runs before the check, so the answer must come inside the
  // call itself.
  onlineLevels::getPuzzleData(1601, [&](const Json& res) { cached = res; });
  ASSERT_TRUE(cached);
  // The stored body still has the server's picture name, so the local name is put in again when
  // the level is read from the store.
  EXPECT_EQ((*cached)["puzzleData"]["img"], "on_im1701");
  EXPECT_EQ((*cached)["puzzleData"]["dailyId"], 1701);
  EXPECT_TRUE(peer.log().empty());
  EXPECT_TRUE(events().empty());

  // A deleted picture makes it download again.
  resetRun();
  // The body stays stored. A cached level counts only with its picture, so both requests must go
  // out again.
  files::remove("on_im1701", files::Dir::Documents);
  serveLevel("/a/", level());
  servePicture();
  r = fetch();
  ASSERT_TRUE(r && r->contains("puzzleData"));
  EXPECT_EQ(peer.log().size(), 2u);
  EXPECT_TRUE(files::exists("on_im1701", files::Dir::Documents));

  // Another level's request is not served from this slot.
  peer.clear();
  // 1602 plus 100 is 1702. The slot holds a level marked 1701, so the request goes out, and with
  // no reply prepared it ends in an error.
  std::optional<Json> other = fetch(1602);
  ASSERT_TRUE(other && other->value("isError", false));
  EXPECT_EQ(peer.log().front(), "/a/1702");
}

// The events go through the game's analytics, which sends nothing while it is switched off.
TEST_F(OnlineTest, NoEventsWhileAnalyticsIsOff) {
  comm::firebase_analytics::resetForTests();
  setRemote({{"firebaseAnalytics", "false"}});
  serveLevel("/a/", level());
  servePicture();
  auto r = fetch();
  ASSERT_TRUE(r && r->contains("puzzleData"));
  EXPECT_TRUE(events().empty());
}

TEST_F(OnlineTest, FirstAddressFailuresFallBackToTheSecond) {
  Json badRecord = level();
  // The body decodes and is valid JSON; it takes the model's check of cells against the 6-cell
  // grid to refuse it.
  badRecord["words"] = {{1, 2, 99}};  // a cell outside the grid: the model refuses it
  struct Case {
    const char* what;
    Reply first;
    // First part of the error event. Download_ stands for a request that brought no usable reply,
    // Parse_ for a body that arrived but gave no puzzle. A 403 fails by its status even with a
    // good body, whereas the 500 page is treated as a body and fails at parsing.
    const char* kind;
  };
  const std::vector<Case> cases{
      {"404", {404, "missing"}, "Download_"},
      {"403", {403, scramble(level().dump())}, "Download_"},
      {"a body that is not scrambled Base64", {200, "<html>oops</html>"}, "Parse_"},
      {"JSON that is no record", {200, scramble("[1, 2]")}, "Parse_"},
      {"a record the puzzle model refuses", {200, scramble(badRecord.dump())}, "Parse_"},
      {"a server error page", {500, "Internal error"}, "Parse_"},
      {"no answer within the time-out", {200, "", "text/plain", true}, "Download_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetRun();
    onlineLevels::testing::setRequestTimeoutMs(400);
    // The store outlives resetRun. Without this the level cached by the round before would open at
    // once, and the first address would not be asked.
    files::remove("on_im1701", files::Dir::Documents);
    peer.clear();
    peer.set("/a/1701", c.first);
    serveLevel("/b/", level());
    servePicture();
    auto r = fetch();
    ASSERT_TRUE(r && r->contains("puzzleData")) << (r ? r->dump() : "no answer");
    EXPECT_EQ((*r)["puzzleData"]["dailyId"], 1701);
    // The last digit of an error label is the number of the address: 1701 and 1 give 17011.
    // Success carries the plain id, whichever address delivered.
    EXPECT_EQ(events(), (Events{{"Download_1701", "start"},
                                {std::string(c.kind) + "17011", "error"},
                                {"Download_1701server2", "start"},
                                {"Download_1701", "success"}}));
    EXPECT_EQ(peer.log()[1], "/b/1701");
  }
}

TEST_F(OnlineTest, ConnectionFailuresWithoutOrAfterTheFallback) {
  // An earlier level in the cache stays as it was through failed downloads.
  serveLevel("/a/", level());
  servePicture();
  ASSERT_TRUE(fetch()->contains("puzzleData"));
  const Json storeBefore = store()->document();
  events();

  // The rows share one fixture and run in order, so a setting made by one stays for the next. That
  // is why the last row first blanks the remote value left by the second.
  struct Case {
    const char* what;
    std::function<void()> setUp;
    Events expected;
  };
  const std::vector<Case> cases{
      {"both addresses fail", [] {},
       {{"Download_1702", "start"}, {"Download_17021", "error"}, {"Download_1702server2", "start"}, {"Download_17022", "error"}}},
      {"remote xxx means no fallback", [&] { setRemote({{"onlineLink2", "xxx"}}); },
       {{"Download_1702", "start"}, {"Download_17021", "error"}}},
      {"an empty address means no fallback", [&] {
         setRemote({{"onlineLink2", ""}});  // unset remotely: the installation's value counts
         config_deployment::setForTests({{"base64Positions", kPositions},
                                         {"onlineLink", peer.url("/a/")},
                                         {"onlineLink2", ""},
                                         {"onlineImgBaseLink", peer.url("/img/")}});
       },
       {{"Download_1702", "start"}, {"Download_17021", "error"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peer.clear();
    c.setUp();
    auto r = fetch(1602);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (Json{{"isError", true}, {"message", onlineLevels::kConnectionMessage}}));
    EXPECT_EQ(events(), c.expected);
    // A level that did not arrive must leave the store alone; one that arrived without a usable
    // picture clears it, as the next test shows.
    EXPECT_EQ(store()->document(), storeBefore);
  }
  // The memory slot too: the cached level still opens without the network.
  peer.clear();
  std::optional<Json> cached;
  onlineLevels::getPuzzleData(1601, [&](const Json& res) { cached = res; });
  EXPECT_TRUE(cached && cached->contains("puzzleData"));
}

TEST_F(OnlineTest, UnusablePictureForgetsTheCachedLevel) {
  struct Case {
    const char* what;
    // The first two rows split the check in two: good bytes under a wrong type, then the right
    // type over bytes that are no picture. Either fault alone is enough to refuse.
    Reply picture;
  };
  const std::vector<Case> cases{
      {"served without an image Content-Type", {200, pngBytes(), "text/html"}},
      {"an image type but bytes that do not load", {200, "GIF89a-not-really", "image/png"}},
      {"a missing picture", {404, "no", "text/html"}},
      {"no answer within the time-out", {200, "", "image/png", true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetRun();
    onlineLevels::testing::setRequestTimeoutMs(400);
    files::remove("on_im1701", files::Dir::Documents);
    // A good level 1702 is cached first.
    peer.clear();
    Json good = level();
    peer.set("/a/1702", {200, scramble(good.dump())});
    servePicture();
    ASSERT_TRUE(fetch(1602)->contains("puzzleData"));
    ASSERT_EQ(store()->get("dailyId"), 1702);

    peer.set("/a/1701", {200, scramble(good.dump())});
    peer.set("/img/صورة 1.png", c.picture);
    auto r = fetch();
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (Json{{"isError", true}, {"message", onlineLevels::kPictureMessage}}));
    EXPECT_FALSE(store()->has("puzzle"));
    EXPECT_FALSE(store()->has("dailyId"));
    EXPECT_FALSE(files::exists("on_im1701", files::Dir::Documents));
    EXPECT_FALSE(temporaryFilesLeft());
    // No other address is tried for the picture, and level 1702 is no longer cached.
    peer.clear();
    std::optional<Json> again;
    // The answer must still be missing right after the call, which shows that the cache no longer
    // has the level. The loop then lets the request end while the local that the callback writes
    // to still exists; 200 turns give 3200 ms, against 400 for a time-out.
    onlineLevels::getPuzzleData(1602, [&](const Json& res) { again = res; });
    EXPECT_FALSE(again);
    for (int i = 0; i < 200 && !again; ++i) rt->advance(16);
    EXPECT_EQ(peer.log().front(), "/a/1702");
  }
}

TEST_F(OnlineTest, PictureNamesMustBePlainFileNames) {
  // Names with a folder, a host, a query, a fragment or a percent-encoded slash, then two dots and
  // the empty text. None is a plain file name, so the whole record is refused before a picture
  // request.
  const std::vector<std::string> names{"../settings1", "a/b.png", "http://evil.example/x.png",
                                       "x.png?token=1", "x.png#f", "%2e%2e%2fsettings1", "..", ""};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    resetRun();
    peer.clear();
    serveLevel("/a/", level(name));
    // Turns the fallback off; otherwise the refusal would lead to a request to the second address
    // and the log would hold more than one entry.
    setRemote({{"onlineLink2", "xxx"}});
    auto r = fetch();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)["message"], onlineLevels::kConnectionMessage);
    EXPECT_EQ(peer.log(), std::vector<std::string>{"/a/1701"});  // no picture request at all
    // Index 0 is the start event. The refusal counts as Parse_, in line with the connection
    // message above instead of the picture one.
    EXPECT_EQ(events()[1], (std::pair<std::string, std::string>{"Parse_17011", "error"}));
  }
  EXPECT_FALSE(files::exists("settings1.download", files::Dir::Temporary));
}

TEST_F(OnlineTest, RecordWithoutPictureIsHandedOutAtOnceAndFetchedAgainNextTime) {
  // A letter mix shows no picture.
  const Json mix{{"id", "o1701"}, {"type", 5}, {"rows", 1}, {"cols", 3}, {"letters", "بحر"},
                 {"clues", {{{"a", "بحر"}, {"r", 1}, {"c", 3}, {"d", 1}}}}};
  serveLevel("/a/", mix);
  auto r = fetch();
  ASSERT_TRUE(r && r->contains("puzzleData"));
  EXPECT_FALSE((*r)["puzzleData"].contains("img"));
  EXPECT_EQ(peer.log(), std::vector<std::string>{"/a/1701"});
  // No picture file of the id loads, so the next request downloads again.
  serveLevel("/a/", mix);
  r = fetch();
  ASSERT_TRUE(r && r->contains("puzzleData"));
  // The log was not cleared in between, so this is one request per fetch and still none for a
  // picture.
  EXPECT_EQ(peer.log().size(), 2u);
}

TEST_F(OnlineTest, FixedLevelApologisesAndDownloadsAgain) {
  std::vector<onlineLevels::Apology> shown;
  serveLevel("/a/", level());
  servePicture();
  ASSERT_TRUE(fetch()->contains("puzzleData"));
  onlineLevels::setApologyPresenter([&](const onlineLevels::Apology& a) { shown.push_back(a); });

  setRemote({{"onlineFixPuzz", "1701"}});
  Json fixed = level();
  // The first word uses cells 1 to 3, so both ends of it change and the new grid can be told from
  // the cached one.
  fixed["letters"][0] = "ت";
  fixed["letters"][2] = "ت";  // the corrected grid
  peer.clear();
  serveLevel("/a/", fixed);
  servePicture();
  auto r = fetch();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "نعتذر !!\nكان خطأ في اللغز وتم إصلاحه\nالآن يمكنك حل اللغز من جديد!");
  EXPECT_EQ(shown[0].width, 540);
  EXPECT_EQ(shown[0].height, 270);
  EXPECT_EQ(shown[0].fSize, 48);
  ASSERT_TRUE(r && r->contains("puzzleData"));
  EXPECT_EQ((*r)["puzzleData"]["letters"][0], "ت");

  // While the member names the id every request apologises and downloads; a failed
  // download then follows the apology.
  peer.clear();
  // Adds to the remote values set before: onlineFixPuzz still names 1701, hence the second
  // apology. With no reply prepared and no fallback, the download fails.
  setRemote({{"onlineLink2", "xxx"}});
  r = fetch();
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ((*r)["message"], onlineLevels::kConnectionMessage);

  // The empty text names no id.
  resetRun();
  setRemote({{"onlineFixPuzz", "\"\""}});
  serveLevel("/a/", level());
  servePicture();
  ASSERT_TRUE(fetch()->contains("puzzleData"));
  peer.clear();
  std::optional<Json> cached;
  // No loop turn runs, so only the cache can answer: the level downloaded just now is not fetched
  // again.
  onlineLevels::getPuzzleData(1601, [&](const Json& res) { cached = res; });
  EXPECT_TRUE(cached);
}

TEST_F(OnlineTest, StoredBodyThatNoLongerDecodesIsIgnored) {
  store()->set("puzzle", "not a scrambled body", true);
  store()->set("dailyId", 1701);
  // With the id and the picture in order, the undecodable body is the one thing that keeps the
  // cache from answering.
  files::writeWhole("on_im1701", pngBytes(), files::Dir::Documents);
  serveLevel("/a/", level());
  servePicture();
  auto r = fetch();
  ASSERT_TRUE(r && r->contains("puzzleData"));
  EXPECT_EQ(peer.log().front(), "/a/1701");
  EXPECT_TRUE(platform::console::contains("onlineLevels: the cached level does not decode; it is downloaded again"));
  EXPECT_EQ(store()->get("puzzle"), scramble(level().dump()));
}
