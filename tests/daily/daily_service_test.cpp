// The daily puzzle service against a loopback content server: dates as ids, the cache, the
// fallback address, the picture chain, the weekday picture files, the apology for a corrected
// puzzle, the time to the next puzzle, and what it refuses.
#include <gtest/gtest.h>

#include <optional>

#include "daily/daily.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/analytics.hpp"
#include "platform/render/image_provider.hpp"
#include "puzzle/catalogue/catalogue_fixture.hpp"
#include "services/analytics.hpp"
#include "support/content_peer.hpp"

using platform::Json;
namespace files = platform::files;

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// 7 March 2024 is a Thursday: weekday 5.
const ::date kDay = *::date::parse("2024-03-07");
// Also a Thursday, so both dates use the same picture file, dp_im5.
const ::date kWeekLater = *::date::parse("2024-03-14");

// A small scattered-words puzzle as the daily servers send it.
Json puzzle(const std::string& id = "2024-03-07", std::optional<std::string> img = "p7.png") {
  // The word lists are 1-based positions in letters: 1, 2, 3 take the first row and 4, 5, 6 the
  // second. Here img names the remote file; the service's answer carries a local name in its
  // place.
  Json r{{"id", id},   {"type", 1},
         {"rows", 2},  {"cols", 3},
         {"letters", {"ب", "ا", "ب", "د", "ل", "و"}},
         {"words", {{1, 2, 3}, {4, 5, 6}}}};
  if (img) r["img"] = *img;
  return r;
}

// A letter mix, which shows no picture.
Json mix(const std::string& id = "2024-03-07") {
  return Json{{"id", id}, {"type", 5}, {"rows", 1}, {"cols", 3}, {"letters", "بحر"},
              {"clues", {{{"a", "بحر"}, {"r", 1}, {"c", 3}, {"d", 1}}}}};
}

// Runs the service against a loopback peer that scripts replies by path and logs the paths asked,
// with two addresses for records and two for pictures. A test arranges replies, calls fetch() and
// then reads the answer, the peer's log and the recorded analytics. The service keeps a memory
// slot, a store and picture files, so a test has to account for what its earlier requests left
// there.
class DailyService : public catalogue_tests::LevelDataTest {
 protected:
  void SetUp() override {
    LevelDataTest::SetUp();
    platform::console::setEcho(false);
    platform::console::clear();
    // The installed object is owned by the native layer; this pointer only borrows it to read the
    // recorded calls.
    analytics = &platform::native::install<platform::native::Analytics>(
        std::make_unique<platform::native::ScriptedAnalytics>());
    comm::firebase_analytics::init();
    // Emptied after init, so that events() starts with the service's own events.
    analytics->calls.clear();
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    deploy(Json{{"dailyLink", peer.url("/a/")},
                {"dailyLink2", peer.url("/b/")},
                {"imgBaseLink", peer.url("/img1/")},
                {"imgBaseLink2", peer.url("/img2/")}});
    // Short, so that a silent server is given up well within the 64 seconds of runtime clock that
    // fetch() allows.
    Daily::testing::setRequestTimeoutMs(400);
  }
  // The service is reset before the base class takes down what it runs on.
  void TearDown() override {
    Daily::testing::reset();
    NetworkClock::reset();
    platform::console::setEcho(true);
    LevelDataTest::TearDown();
  }
  // Each call replaces the whole configuration, so a key left out is unset; the tests use this to
  // take addresses away. The positions are added every time because the records are served
  // scrambled.
  void deploy(Json d) {
    d["base64Positions"] = onlinetest::kPositions;
    config_deployment::setForTests(d);
  }
  // As a new start: the memory slot and the stores are read again.
  void restart() {
    resetRun();
    Daily::testing::reset();
    Daily::testing::setRequestTimeoutMs(400);
  }

  // Asks for a day and turns the runtime until the answer comes, for at most 4000 steps of 16 ms.
  // The extra 100 ms gives a second, unwanted callback time to show, since there must be exactly
  // one. Returns nothing if no answer came.
  std::optional<Json> fetch(const ::date& day = kDay, bool newDay = true) {
    std::optional<Json> result;
    int calls = 0;
    Daily::getPuzzleData(day, newDay, [&](const Json& r) {
      result = r;
      ++calls;
    });
    for (int i = 0; i < 4000 && !result; ++i) rt->advance(16);
    rt->advance(100);
    EXPECT_EQ(calls, 1);
    return result;
  }
  void serve(const std::string& path, const Json& record, int status = 200) {
    peer.set(path, {status, onlinetest::scramble(record.dump()), "application/octet-stream"});
  }
  void servePicture(const std::string& path, const std::string& type = "image/png") {
    peer.set(path, {200, onlinetest::pngBytes(), type});
  }
  // Reads and empties the log, so each call returns only the events since the last one. It also
  // checks that every event has the category Daily.
  Events events() {
    Events out;
    for (const auto& c : analytics->calls.calls()) {
      EXPECT_EQ(c.args["params"]["category"], "Daily");
      out.emplace_back(c.args["params"]["action"], c.args["params"]["label"]);
    }
    analytics->calls.clear();
    return out;
  }
  std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create("daily"); }
  // Keeps three outcomes apart: no answer at all, an answer without a message (empty text, as for
  // a delivered puzzle), and a refusal with its text.
  static std::string message(const std::optional<Json>& r) { return r ? r->value("message", "") : "no answer"; }

  onlinetest::ContentPeer peer;
  platform::native::ScriptedAnalytics* analytics = nullptr;
};

TEST_F(DailyService, NamesAndTheTimeToTheNextPuzzle) {
  EXPECT_EQ(Daily::PuzzleId(kDay), "2024-03-07");
  // Weekdays count from Sunday as 1, so Thursday is 5. Dates a week apart therefore share a file
  // name.
  EXPECT_EQ(Daily::IMG_FILE_NAME(kDay), "dp_im5");
  EXPECT_EQ(Daily::IMG_FILE_NAME(*::date::parse("2024-03-10")), "dp_im1") << "Sunday";
  EXPECT_EQ(Daily::IMG_FILE_NAME(*::date::parse("2024-03-09")), "dp_im7") << "Saturday";
  EXPECT_EQ(Daily::startDate().fmt("%Y-%m"), "2018-04");

  // Before the clock's sync nothing is known, unless forced.
  auto setNow = [&](const char* when) { rt->clock().setWallUnixMs(::date::parse(when)->getUnixTimestamp() * 1000); };
  setNow("2024-03-07 23:59:59");
  EXPECT_FALSE(Daily::todayPuzzleId());
  EXPECT_FALSE(Daily::isSolved());
  EXPECT_FALSE(Daily::tillNextPuzzle());
  struct Case {
    const char* now;
    bool ramadan;
    double seconds;
  };
  // The count runs to 23:59:59, not to midnight: midnight leaves 86399 s and noon 43199 s. In
  // Ramadan the mark is 20:00:00, and one second past it the count is already to the next day's,
  // 86399 s.
  for (const Case& c : {Case{"2024-03-07 23:59:59", false, 0}, Case{"2024-03-08 00:00:00", false, 86399},
                        Case{"2024-03-07 12:00:00", false, 43199}, Case{"2024-03-07 20:00:00", true, 0},
                        Case{"2024-03-07 20:00:01", true, 86399}}) {
    SCOPED_TRACE(c.now);
    setNow(c.now);
    // The last argument forces an answer although the clock has not been synced; without it the
    // result is empty, as checked above.
    auto span = Daily::tillNextPuzzle(c.ramadan, false, true);
    ASSERT_TRUE(span);
    EXPECT_NEAR(span->spanseconds(), c.seconds, 1e-3);
  }
}

TEST_F(DailyService, FallsBackToTheSecondAddressAndServesTheCacheAfterARestart) {
  // Nothing is served under /a/ or /img1/, so the service has to move to the second record address
  // by itself.
  serve("/b/2024-03-07", puzzle());
  servePicture("/img2/p7.png");
  auto r = fetch(kDay, true);
  ASSERT_TRUE(r && r->contains("dailyPuzzleData")) << (r ? r->dump() : "no answer");
  const Json& record = (*r)["dailyPuzzleData"];
  EXPECT_EQ(record["dailyId"], "2024-03-07");
  // The remote name p7.png has been replaced by the weekday's local file.
  EXPECT_EQ(record["img"], "dp_im5");
  EXPECT_EQ(record["newDay"], true);
  // A failed try puts the address's number after the id, so 2024-03-071 is the id followed by 1.
  // The success carries the plain id even though the second address delivered it.
  EXPECT_EQ(events(), (Events{{"Download_2024-03-07", "start"},
                              {"Download_2024-03-071", "error"},
                              {"Download_2024-03-07server2", "start"},
                              {"Download_2024-03-07", "success"}}));
  EXPECT_EQ(peer.log(), (std::vector<std::string>{"/a/2024-03-07", "/b/2024-03-07", "/img2/p7.png"}));
  EXPECT_TRUE(files::exists("dp_im5", files::Dir::Documents));
  EXPECT_EQ(store()->get("dailyId"), "2024-03-07");

  // A restart serves it from the store at once, with the flag it went out with.
  restart();
  // This drops the replies as well as the log, so a download after it would fail.
  peer.clear();
  std::optional<Json> cached;
  // No runtime step follows, so the answer has to come inside the call itself.
  Daily::getPuzzleData(kDay, false, [&](const Json& res) { cached = res; });
  ASSERT_TRUE(cached);
  EXPECT_EQ((*cached)["dailyPuzzleData"]["dailyId"], "2024-03-07");
  EXPECT_TRUE(peer.log().empty());
  EXPECT_TRUE(events().empty());

  // Another date is not the cached one; no date at all is refused at once.
  EXPECT_EQ(message(fetch(*::date::parse("2024-03-08"))), Daily::kUnavailableMessage);
  std::optional<Json> none;
  Daily::getPuzzleData(std::nullopt, true, [&](const Json& res) { none = res; });
  EXPECT_EQ(message(none), Daily::kConnectionMessage);
}

// The first address gives each bad reply and the second a good one, and the error event shows how
// the first was judged. An unreadable body is Parse_ even under a 500, while a readable one under
// 500 or 404 is Download_. A 200 is still Parse_ when the id is not the date asked for or the
// record makes no puzzle.
TEST_F(DailyService, WhatCountsAsAFailedTry) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* kind;
  };
  const std::string good = onlinetest::scramble(mix().dump());
  const Case cases[] = {
      {"a 500 whose body does not decode", 500, "<html>oops</html>", "Parse_"},
      {"a 500 with a body that decodes", 500, good, "Download_"},
      {"a 404", 404, good, "Download_"},
      {"a record for another date", 200, onlinetest::scramble(mix("2024-03-08").dump()), "Parse_"},
      {"a record that makes no puzzle", 200, onlinetest::scramble(R"({"id": "2024-03-07", "type": 1})"), "Parse_"},
      {"a ver that is no version", 200,
       onlinetest::scramble([] {
         Json p = mix();
         p["ver"] = "new";
         return p.dump();
       }()),
       "Parse_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh start for each case, so that a puzzle held in memory cannot answer in place of the
    // server.
    restart();
    peer.clear();
    analytics->calls.clear();
    peer.set("/a/2024-03-07", {c.status, c.body, "application/octet-stream"});
    serve("/b/2024-03-07", mix());
    auto r = fetch();
    ASSERT_TRUE(r && r->contains("dailyPuzzleData")) << "the second address";
    EXPECT_EQ((*r)["dailyPuzzleData"]["id"], "2024-03-07");
    const Events e = events();
    ASSERT_GE(e.size(), 2u);
    // Event 0 is the start on the first address and event 1 is its failure.
    EXPECT_EQ(e[1], (std::pair<std::string, std::string>{std::string(c.kind) + "2024-03-071", "error"}));
  }
  // Both addresses failing, or the second unset.
  restart();
  peer.clear();
  EXPECT_EQ(message(fetch()), Daily::kUnavailableMessage);
  // The text xxx counts as no address, which the log below confirms with a single request.
  deploy(Json{{"dailyLink", peer.url("/a/")}, {"dailyLink2", "xxx"}});
  restart();
  peer.clear();
  EXPECT_EQ(message(fetch()), Daily::kUnavailableMessage);
  EXPECT_EQ(peer.log(), (std::vector<std::string>{"/a/2024-03-07"}));
}

TEST_F(DailyService, ThePictureChainTriesTheRecordsLinkThenTheSecondBaseThenTheFirst) {
  // The candidates are the record's imgLink, then imgBaseLink2, then imgBaseLink. A reply moves
  // the chain on if its type is not an image or its bytes do not make one, even with status 200.
  Json p = puzzle();
  p["imgLink"] = peer.url("/own/p7.png");
  serve("/a/2024-03-07", p);
  peer.set("/own/p7.png", {200, "<html>moved</html>", "text/html"});  // not a picture
  peer.set("/img2/p7.png", {200, "not a png at all", "image/png"});   // says image, is none
  servePicture("/img1/p7.png");
  auto r = fetch();
  ASSERT_TRUE(r && r->contains("dailyPuzzleData")) << message(r);
  EXPECT_EQ(peer.log(), (std::vector<std::string>{"/a/2024-03-07", "/own/p7.png", "/img2/p7.png", "/img1/p7.png"}));
  // The first candidate is logged as Downloading1 and a later one as Downloading2+.
  EXPECT_TRUE(platform::console::contains("Downloading1: " + peer.url("/own/p7.png")));
  EXPECT_TRUE(platform::console::contains("Downloading2+: " + peer.url("/img1/p7.png")));

  // Every candidate failing: the connection text, and the cached record is forgotten.
  restart();
  peer.clear();
  // The first part left both the record and its picture behind; with the picture in place the
  // cache could answer without asking for it.
  files::remove("dp_im5", files::Dir::Documents);
  serve("/a/2024-03-07", puzzle());
  // The record arrived but its picture did not, which gives the connection text and not the
  // unavailable one.
  EXPECT_EQ(message(fetch()), Daily::kConnectionMessage);
  EXPECT_TRUE(store()->get("puzzle").is_null());

  // An address that is not https (nor this machine) is never asked.
  Daily::puzzleFlush();
  restart();
  peer.clear();
  p["imgLink"] = "http://pictures.example.invalid/p7.png";
  serve("/a/2024-03-07", p);
  servePicture("/img2/p7.png");
  ASSERT_TRUE(fetch()->contains("dailyPuzzleData"));
  EXPECT_EQ(peer.log(), (std::vector<std::string>{"/a/2024-03-07", "/img2/p7.png"}));

  // An img without any picture address: the connection text at once.
  deploy(Json{{"dailyLink", peer.url("/a/")}});
  Daily::puzzleFlush();
  restart();
  peer.clear();
  serve("/a/2024-03-07", puzzle());
  EXPECT_EQ(message(fetch()), Daily::kConnectionMessage);
  EXPECT_EQ(peer.log(), (std::vector<std::string>{"/a/2024-03-07"}));
}

// A letter mix names no picture, yet its cached copy is used only if dp_im5 is there. The test
// asks twice without the file, then lets another Thursday's puzzle write it.
TEST_F(DailyService, ARecordWithoutPictureIsCachedOnlyWhileItsWeekdayPictureLoads) {
  serve("/a/2024-03-07", mix());
  ASSERT_TRUE(fetch()->contains("dailyPuzzleData"));
  peer.clear();
  serve("/a/2024-03-07", mix());
  ASSERT_TRUE(fetch()->contains("dailyPuzzleData"));
  EXPECT_EQ(peer.log().size(), 1u) << "no dp_im5 yet: downloaded again";

  // With the weekday picture in place the cache answers.
  servePicture("/img1/p7.png");
  serve("/a/2024-03-14", puzzle("2024-03-14"));
  ASSERT_TRUE(fetch(kWeekLater)->contains("dailyPuzzleData"));  // writes dp_im5
  serve("/a/2024-03-07", mix());
  // The cache now holds the later date, so this downloads the 7th again and keeps it. The request
  // after it finds both record and picture.
  ASSERT_TRUE(fetch()->contains("dailyPuzzleData"));
  peer.clear();
  ASSERT_TRUE(fetch()->contains("dailyPuzzleData"));
  EXPECT_TRUE(peer.log().empty());
}

// Both requests are made before the runtime turns, and both dates write dp_im5. They must run one
// at a time: interleaved, one puzzle could go out with the other's picture.
TEST_F(DailyService, TwoRequestsAtOnceAndTwoDatesThatShareAPictureFile) {
  serve("/a/2024-03-07", puzzle("2024-03-07", "p7.png"));
  serve("/a/2024-03-14", puzzle("2024-03-14", "p14.png"));
  servePicture("/img2/p7.png");
  peer.set("/img2/p14.png", {200, onlinetest::pngBytes(8), "image/png"});
  std::optional<Json> first, second;
  Daily::getPuzzleData(kDay, false, [&](const Json& r) { first = r; });
  Daily::getPuzzleData(kWeekLater, true, [&](const Json& r) { second = r; });
  for (int i = 0; i < 4000 && !(first && second); ++i) rt->advance(16);
  ASSERT_TRUE(first && second);
  EXPECT_EQ((*first)["dailyPuzzleData"]["id"], "2024-03-07");
  EXPECT_EQ((*second)["dailyPuzzleData"]["id"], "2024-03-14");
  EXPECT_EQ((*second)["dailyPuzzleData"]["img"], "dp_im5");
  // One after the other: the first's picture was in place before the second began.
  EXPECT_EQ(peer.log(), (std::vector<std::string>{"/a/2024-03-07", "/img2/p7.png", "/a/2024-03-14", "/img2/p14.png"}));
  const auto size = files::sizeOf("dp_im5", files::Dir::Documents);
  EXPECT_EQ(size, onlinetest::pngBytes(8).size()) << "the later date's picture";
}

// The remote setting dailyFixPuzz names the date to correct. While it names the day asked for, the
// cached record is not used and the apology is shown on each request, so two rounds give two
// apologies.
TEST_F(DailyService, ACorrectedPuzzleApologisesAndDownloadsAgain) {
  std::vector<contentFetcher::Apology> shown;
  contentFetcher::setApologyPresenter([&](const contentFetcher::Apology& a) { shown.push_back(a); });
  serve("/a/2024-03-07", puzzle());
  servePicture("/img1/p7.png");
  ASSERT_TRUE(fetch()->contains("dailyPuzzleData"));
  EXPECT_TRUE(shown.empty());
  // The value is JSON text, hence the quotes inside the raw string.
  setRemote({{"dailyFixPuzz", R"("2024-03-07")"}});
  for (int round = 1; round <= 2; ++round) {
    peer.clear();
    serve("/a/2024-03-07", puzzle());
    servePicture("/img1/p7.png");
    ASSERT_TRUE(fetch()->contains("dailyPuzzleData"));
    EXPECT_EQ(shown.size(), std::size_t(round));
    EXPECT_EQ(peer.log().front(), "/a/2024-03-07") << "downloaded again";
  }
  EXPECT_EQ(shown.back().text, "نعتذر !!\nكان خطأ في اللغز وتم إصلاحه\nالآن يمكنك حل اللغز من جديد!");
  EXPECT_EQ(shown.back().width, 540);
  EXPECT_EQ(shown.back().height, 270);
  EXPECT_EQ(shown.back().fSize, 48);
  // The presenter holds a reference to the local vector, so it has to be removed before the test
  // ends.
  contentFetcher::setApologyPresenter(nullptr);
}

TEST_F(DailyService, ASilentServerIsGivenUp) {
  // The final true makes the peer hold the request without replying. Both addresses do so, so two
  // timeouts of 400 ms have to run out before the answer comes.
  peer.set("/a/2024-03-07", {200, "", "text/plain", true});
  peer.set("/b/2024-03-07", {200, "", "text/plain", true});
  EXPECT_EQ(message(fetch()), Daily::kUnavailableMessage);
  EXPECT_TRUE(platform::console::contains("Daily: request timed out"));
}

}  // namespace
