/*
 * Runs the HTTP client against real servers on the loopback address. A request returns at once and
 * its answer reaches the listener later, from the runtime's loop, so a test sends its requests,
 * calls settle() to run the loop until nothing is left, and then looks at the recorded events. The
 * blocking client needs no loop and returns the final event itself. Failures travel the same way
 * as answers, as an event with isError set. Size caps, cancelling, owners, files as body or
 * target, and TLS are each tested on this scheme.
 */
#include "platform/services/http.hpp"

#include <gtest/gtest.h>

#include "support/runtime_fixture.hpp"

#include <filesystem>
#include <optional>
#include <fstream>

#include "loopback.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"

namespace fs = std::filesystem;
namespace http = platform::http;
namespace files = platform::files;
using platform::Runtime;

namespace {

const char* kDate = "Thu, 05 Mar 2026 20:27:25 GMT";

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing_support::useFreshDataRoot("pv-http");
    // The runtime has to exist before the first request, because its loop delivers the events.
    rt_ = Runtime::create();
    platform::console::clear();
    auto& s = peer_.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", kDate);
      res.set_content("hello", "text/plain; charset=utf-8");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_header("Date", kDate);
      res.set_content("nope", "text/html");
    });
    // Sends back what arrived as method|body|Content-Type|X-Token, so a single string comparison
    // checks the whole request. A header that was not sent leaves its field empty.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("Content-Type") +
                          "|" + req.get_header_value("X-Token"),
                      "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Patch("/echo", echo);
    s.Delete("/echo", echo);
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      peer_.gate.wait(150);
      res.set_content("slow", "text/plain");
    });
    // Waits far longer than the 0.3 s limit set by the tests that use this route, so that limit is
    // what ends the request.
    s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      peer_.gate.wait(20000);
      res.set_content("late", "text/plain");
    });
    s.Get("/picture", [](const httplib::Request&, httplib::Response& res) {
      // 200 KiB, large enough for the download test to expect progress before the end.
      res.set_content(std::string(200 * 1024, 'p'), "image/png");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    s.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::to_string(req.body.size()), "text/plain");
    });
    peer_.start();
  }
  void TearDown() override {
    peer_.stop();
    // The runtime goes before the data folder, so no request of its own can still write there
    // while it is being deleted.
    rt_.reset();
    // This setting belongs to the process, not to the runtime; without the reset a test CA would
    // stay in force for later tests.
    http::setExtraCaFile("");
    fs::remove_all(root_);
  }

  // Records every event of one request.
  struct Recorder {
    std::vector<http::Event> events;
    // The listener keeps a pointer to this recorder, so the recorder must neither move nor be
    // destroyed while its request is pending.
    http::Listener listener() {
      return [this](const http::Event& e) { events.push_back(e); };
    }
    // Looks at the last event only, so it is false when anything was recorded after the end as
    // well as when nothing came.
    bool ended() const { return !events.empty() && events.back().phase == http::Phase::Ended; }
    // Needs at least one event, which is why the tests assert ended() or the number of events
    // first.
    const http::Event& last() const { return events.back(); }
  };

  // A fatal check inside a helper leaves the helper but not the test, so callers still have to
  // check that their request ended.
  void settle() { ASSERT_TRUE(rt_->runUntilIdle(120000)); }

  std::string root_;
  std::unique_ptr<Runtime> rt_;
  pvtest::Loopback peer_;
};

TEST_F(HttpTest, GetDeliversStatusHeadersAndBodyLaterOnTheLoop) {
  Recorder r;
  http::request(peer_.url("/hello"), "GET", r.listener());
  EXPECT_TRUE(r.events.empty());  // never inside the call
  settle();
  // Without a progress option there is exactly one event, the final one.
  ASSERT_EQ(r.events.size(), 1u);
  const auto& e = r.last();
  EXPECT_EQ(e.name, "networkRequest");
  EXPECT_FALSE(e.isError);
  EXPECT_EQ(e.status, 200);
  EXPECT_EQ(e.response, "hello");
  EXPECT_EQ(e.url, peer_.url("/hello"));
  EXPECT_EQ(e.responseHeaders.get("Date"), kDate);
  // Header names are looked up without regard to case, while the value comes back exactly as sent.
  EXPECT_EQ(e.responseHeaders.get("date"), kDate);
  EXPECT_EQ(e.responseHeaders.get("CONTENT-TYPE"), "text/plain; charset=utf-8");
  EXPECT_FALSE(e.responseHeaders.has("X-Absent"));
}

TEST_F(HttpTest, HttpErrorStatusWithBodyIsAnAnswerNotAnError) {
  Recorder r;
  http::request(peer_.url("/missing"), "GET", r.listener());
  settle();
  ASSERT_TRUE(r.ended());
  // isError speaks of the exchange, not of the status: a 404 that arrived whole is an answer, and
  // the caller has to read the status.
  EXPECT_FALSE(r.last().isError);
  EXPECT_EQ(r.last().status, 404);
  EXPECT_EQ(r.last().response, "nope");
  EXPECT_EQ(r.last().responseHeaders.get("Date"), kDate);
}

TEST_F(HttpTest, FailuresArriveAsErrorEventsNeverInsideTheCall) {
  // A port nobody listens on: bind one, then close it.
  int refusedPort = pvtest::closedPort();
  std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort) + "/x";
  struct Case {
    std::string url, method;
  };
  // A refused connection, two schemes the client does not serve and an unknown method. The last
  // three could be rejected at once, yet they must still report through the loop.
  const Case cases[] = {
      {refused, "GET"},
      {"ftp://127.0.0.1/file", "GET"},
      {"file:///etc/passwd", "GET"},
      {peer_.url("/hello"), "BREW"},
  };
  // Sized in advance because each listener points into this vector; growing it later would move
  // the recorders away.
  std::vector<Recorder> recs(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    http::request(cases[i].url, cases[i].method, recs[i].listener());
    EXPECT_TRUE(recs[i].events.empty()) << cases[i].url;
  }
  settle();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(recs[i].events.size(), 1u) << cases[i].url;
    EXPECT_TRUE(recs[i].last().isError) << cases[i].url;
    // With no answer there is no HTTP status, and -1 cannot be mistaken for one.
    EXPECT_EQ(recs[i].last().status, -1);
    EXPECT_FALSE(recs[i].last().errorMessage.empty());
  }
}

TEST_F(HttpTest, FractionalTimeOutEndsAHangingRequestAndSlowOnesStillAnswer) {
  Recorder hang, slow;
  http::Options quick;
  // The timeout is in seconds with a fraction; cut to whole seconds, 0.3 would become 0.
  quick.timeout = 0.3;
  http::request(peer_.url("/hang"), "GET", hang.listener(), quick);
  http::Options patient;
  patient.timeout = 5;
  http::request(peer_.url("/slow"), "GET", slow.listener(), patient);
  // Both requests are in flight during this one call, so it also shows that the one timing out
  // does not disturb the other.
  settle();
  ASSERT_TRUE(hang.ended());
  EXPECT_TRUE(hang.last().isError);
  EXPECT_EQ(hang.last().errorMessage, "timed out");
  ASSERT_TRUE(slow.ended());
  EXPECT_FALSE(slow.last().isError);
  EXPECT_EQ(slow.last().response, "slow");
}

TEST_F(HttpTest, CompletionsComeInCompletionOrderAndRequestsAreNotMerged) {
  std::vector<std::string> order;
  auto note = [&](const http::Event& e) { order.push_back(e.response); };
  http::request(peer_.url("/slow"), "GET", note);
  http::request(peer_.url("/hello"), "GET", note);
  http::request(peer_.url("/hello"), "GET", note);  // identical: sent again, answered again
  settle();
  // The slow request was sent first but comes last, since events follow the order of completion.
  // Two "hello" entries show that the identical requests were each answered.
  EXPECT_EQ(order, (std::vector<std::string>{"hello", "hello", "slow"}));
}

TEST_F(HttpTest, MethodsHeadersAndBodies) {
  struct Case {
    const char* method;
    std::optional<std::string> body;
    std::string expect;
  };
  // The explicit length of 4 keeps the zero byte and what follows; a plain literal would end after
  // "a".
  const std::string bytes("a\0b\xff", 4);
  // The lower-case "post" has to arrive as POST, and its body must pass through with the zero byte
  // and the 0xFF byte intact.
  const Case cases[] = {
      {"GET", std::nullopt, "GET|||secret"},
      {"POST", std::string("{\"a\":1}"), "POST|{\"a\":1}|application/json|secret"},
      {"PUT", std::string("put body"), "PUT|put body|application/json|secret"},
      {"PATCH", std::string("p"), "PATCH|p|application/json|secret"},
      {"DELETE", std::nullopt, "DELETE|||secret"},
      {"post", bytes, "POST|" + bytes + "|application/json|secret"},
  };
  std::vector<Recorder> recs(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    http::Options o;
    o.headers.add("X-Token", "secret");
    // The body is optional so that "no body" stays distinct from an empty one. Without it no
    // Content-Type is set either, hence the three bars in a row expected for GET and DELETE.
    if (cases[i].body) {
      o.body = cases[i].body;
      o.headers.add("Content-Type", "application/json");
    }
    http::request(peer_.url("/echo"), cases[i].method, recs[i].listener(), o);
  }
  settle();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(recs[i].ended());
    EXPECT_EQ(recs[i].last().status, 200) << cases[i].method;
    EXPECT_EQ(recs[i].last().response, cases[i].expect) << cases[i].method;
  }
}

TEST_F(HttpTest, HeaderValuesCannotSmuggleLines) {
  Recorder r;
  http::Options o;
  o.headers.add("X-Token", "a\r\nX-Evil: 1");
  http::request(peer_.url("/echo"), "GET", r.listener(), o);
  settle();
  ASSERT_TRUE(r.ended());
  // A value containing a line break fails the whole request; it is not sent with the break
  // removed.
  EXPECT_TRUE(r.last().isError);
}

TEST_F(HttpTest, UploadFromFileWithProgress) {
  const std::string content(300 * 1024, 'u');
  ASSERT_TRUE(files::writeWhole("photo.jpg", content));
  Recorder r;
  http::Options o;
  o.bodyFile = http::FileRef{"photo.jpg", files::Dir::Documents};
  o.progress = http::Progress::Upload;
  http::request(peer_.url("/upload"), "POST", r.listener(), o);
  settle();
  ASSERT_TRUE(r.ended());
  EXPECT_EQ(r.last().status, 200) << r.last().errorMessage;
  EXPECT_EQ(r.last().response, std::to_string(content.size()));
  std::vector<std::int64_t> sent;
  for (const auto& e : r.events) {
    if (e.phase == http::Phase::Progress) {
      sent.push_back(e.bytesTransferred);
      // The file's size is known beforehand, so every progress event must carry the full total of
      // 307200 bytes.
      EXPECT_EQ(e.bytesEstimated, static_cast<std::int64_t>(content.size()));
    }
  }
  ASSERT_FALSE(sent.empty());
  // Equal neighbours pass as well: progress may repeat a figure but must not go back.
  EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
  EXPECT_EQ(sent.back(), static_cast<std::int64_t>(content.size()));

  Recorder missing;
  // The other options are kept from above. A body file that can't be found is reported later
  // through the loop, like a network failure.
  o.bodyFile = http::FileRef{"no-such-file", files::Dir::Documents};
  http::request(peer_.url("/upload"), "POST", missing.listener(), o);
  EXPECT_TRUE(missing.events.empty());
  settle();
  ASSERT_TRUE(missing.ended());
  EXPECT_TRUE(missing.last().isError);
}

TEST_F(HttpTest, DownloadGoesToTheFileOnlyWhenComplete) {
  // An old file under the same name lets the size check below show that the download replaced it.
  ASSERT_TRUE(files::writeWhole("on_im1201", "old picture"));
  Recorder r;
  http::Options o;
  o.response = http::FileRef{"on_im1201", files::Dir::Documents};
  o.progress = http::Progress::Download;
  http::request(peer_.url("/picture"), "GET", r.listener(), o);
  settle();
  ASSERT_TRUE(r.ended());
  const auto& e = r.last();
  EXPECT_FALSE(e.isError);
  // When the answer goes to a file, response holds the file's name instead of the body.
  EXPECT_EQ(e.response, "on_im1201");
  ASSERT_TRUE(e.responseFile);
  EXPECT_EQ(e.responseFile->filename, "on_im1201");
  EXPECT_NE(e.responseHeaders.get("Content-Type")->find("image"), std::string::npos);
  EXPECT_EQ(files::readText("on_im1201", files::Dir::Documents)->size(), 200u * 1024);
  EXPECT_GE(r.events.size(), 2u);  // progress, then ended
  EXPECT_EQ(r.events.front().phase, http::Phase::Progress);

  // A download that fails leaves the old file whole and no temporary file behind.
  ASSERT_TRUE(files::writeWhole("on_im1202", "old picture"));
  Recorder failed;
  o.response = http::FileRef{"on_im1202", files::Dir::Documents};
  o.timeout = 0.3;
  o.progress = http::Progress::None;
  http::request(peer_.url("/hang"), "GET", failed.listener(), o);
  settle();
  ASSERT_TRUE(failed.ended());
  EXPECT_TRUE(failed.last().isError);
  EXPECT_EQ(*files::readText("on_im1202", files::Dir::Documents), "old picture");
  // The two entries are on_im1201 and on_im1202; a leftover temporary file would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/documents"), {}), 2);

  Recorder badName;
  o.response = http::FileRef{"../outside", files::Dir::Documents};
  http::request(peer_.url("/picture"), "GET", badName.listener(), o);
  settle();
  ASSERT_TRUE(badName.ended());
  EXPECT_TRUE(badName.last().isError);
  // "../outside" seen from the documents folder would be this path.
  EXPECT_FALSE(fs::exists(root_ + "/outside"));
}

TEST_F(HttpTest, RedirectsAreFollowed) {
  Recorder r;
  http::request(peer_.url("/redirect"), "GET", r.listener());
  settle();
  ASSERT_TRUE(r.ended());
  // The listener sees the final answer: the status is 200, not that of the redirect.
  EXPECT_EQ(r.last().status, 200);
  EXPECT_EQ(r.last().response, "hello");
  EXPECT_EQ(r.last().responseHeaders.get("Date"), kDate);  // headers of the final answer
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
  Recorder r, answered;
  auto id = http::request(peer_.url("/slow"), "GET", r.listener());
  http::request(peer_.url("/hello"), "GET", answered.listener());
  EXPECT_TRUE(http::cancel(id));
  // The first cancel already removed the request, so a second one finds nothing and returns false.
  EXPECT_FALSE(http::cancel(id));
  settle();
  EXPECT_TRUE(r.events.empty());
  // A second request that does get its answer shows that the loop ran, so the silence of the
  // cancelled one means something.
  EXPECT_TRUE(answered.ended());
  EXPECT_EQ(http::activeCount(), 0u);
}

// A request bound to a screen's object that goes away mid-request: cancelled with it, its
// listener (and what it captured) released, never called.
TEST_F(HttpTest, RequestsBoundToARemovedOwnerNeverCallBack) {
  Recorder r, answered;
  auto screen = platform::display::newGroup();
  auto other = platform::display::newGroup();
  auto sentinel = std::make_shared<int>(0);
  std::weak_ptr<int> watched = sentinel;
  // The lambda holds its own copy of the sentinel. Once the local pointer and this variable are
  // cleared, the request's copy of the listener is the last thing keeping the sentinel alive.
  http::Listener listener = [&r, sentinel](const http::Event& e) { r.events.push_back(e); };
  sentinel.reset();
  EXPECT_NE(http::request(screen, peer_.url("/slow"), "GET", listener), 0u);
  http::request(other, peer_.url("/hello"), "GET", answered.listener());
  listener = nullptr;
  // Runs the loop for a moment so that the owner is removed while the request is under way.
  rt_->advance(20);
  screen->removeSelf();
  // Checked before the loop runs again: removing the owner releases the listener at once, not when
  // the answer would have come.
  EXPECT_TRUE(watched.expired());
  settle();
  EXPECT_TRUE(r.events.empty());
  EXPECT_TRUE(answered.ended());
  EXPECT_EQ(http::activeCount(), 0u);
  EXPECT_TRUE(other->lifetime().state()->enders.empty());  // the answered one let go of its owner
  // A request for an owner already removed is not started, and 0 is the id that says so.
  EXPECT_EQ(http::request(screen, peer_.url("/hello"), "GET", r.listener()), 0u);
}

TEST_F(HttpTest, TokensInTheQueryAreNeverLogged) {
  Recorder r;
  http::Options o;
  o.timeout = 0.3;
  http::request(peer_.url("/hang?auth=SECRET-TOKEN"), "GET", r.listener(), o);
  settle();
  ASSERT_TRUE(r.ended());
  // The log does name the request, so the next check does not pass merely because nothing was
  // written.
  EXPECT_TRUE(platform::console::contains("http: GET http://127.0.0.1"));
  EXPECT_FALSE(platform::console::contains("SECRET-TOKEN"));
  EXPECT_EQ(r.last().url, peer_.url("/hang?auth=SECRET-TOKEN"));  // the caller still sees it
}

TEST_F(HttpTest, BlockingClientAnswersBeforeItReturns) {
  bool called = false;
  http::Options o;
  o.headers.add("Content-Type", "application/octet-stream");
  o.body = "raw";
  auto e = http::requestBlocking(peer_.url("/echo"), "PUT", o,
                                 [&](const http::Event& ev) {
                                   called = true;
                                   EXPECT_EQ(ev.status, 200);
                                 });
  // No loop was run in between, so the listener must have been called inside requestBlocking.
  EXPECT_TRUE(called);
  EXPECT_EQ(e.response, "PUT|raw|application/octet-stream|");
  http::Options quick;
  quick.timeout = 2;
  auto refused = http::requestBlocking("http://127.0.0.1:" + std::to_string(pvtest::closedPort()) + "/", "GET", quick);
  EXPECT_TRUE(refused.isError);
}

TEST_F(HttpTest, MultipartBodyReadsBackOnARealServer) {
  std::string seenName, seenFile, seenType, seenContent, seenBucket;
  peer_.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.has_file("file")) {
      auto f = req.get_file_value("file");
      seenName = f.name;
      seenFile = f.filename;
      seenType = f.content_type;
      seenContent = f.content;
    }
    if (req.has_file("bucket")) seenBucket = req.get_file_value("bucket").content;
    res.set_content("ok", "text/plain");
  });
  http::Multipart form;
  const std::string arabicName = "\xd8\xb5\xd9\x88\xd8\xb1\xd8\xa9.png";  // صورة.png
  // The content has a line starting with two dashes, as a boundary line does, and line breaks of
  // its own. A parser must take the part's end from the real boundary alone.
  std::string bytes = "\x89PNG\r\n--not-a-boundary\r\n";
  // Appended separately because a NUL in the literal above would end the string there.
  bytes += std::string(1, '\0');
  form.addFile("file", arabicName, "application/octet-stream", bytes);
  form.addField("bucket", "avatars");
  form.addField("path", "p/1");
  std::string body = form.body();
  // The header and the body must name the same boundary, or the server could not split the parts.
  EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=" + form.boundary());
  http::Options o;
  o.headers.add("Content-Type", form.contentType());
  o.body = body;
  auto e = http::requestBlocking(peer_.url("/form"), "POST", o);
  EXPECT_EQ(e.response, "ok");
  EXPECT_EQ(seenName, "file");
  EXPECT_EQ(seenFile, arabicName);
  EXPECT_EQ(seenType, "application/octet-stream");
  EXPECT_EQ(seenContent, bytes);
  EXPECT_EQ(seenBucket, "avatars");
}

// Bodies beyond their cap end the request as an error as soon as they pass it: an endless
// body kept in memory (4 MiB by default), an endless download (the request's own cap), one
// that announces its size up front, and a header block beyond 256 KiB; the blocking client
// too. Nothing of the endless body is kept.
TEST_F(HttpTest, EndlessAnswersStopAtTheirCap) {
  // Keeps producing 64 KiB pieces without an end; write() returns false once the client has gone,
  // and that stops the provider.
  auto endless = [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
      static const std::string chunk(64 * 1024, '[');
      return sink.write(chunk.data(), chunk.size());
    });
  };
  pvtest::Loopback big;
  auto& s = big.server();
  s.Get("/endless", endless);
  s.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
    // 5 MiB, announced in the Content-Length header and above the default cap of 4 MiB.
    res.set_content(std::string(5u << 20, 'x'), "text/plain");
  });
  s.Get("/just", [](const httplib::Request&, httplib::Response& res) {
    // Exactly 4 MiB: the cap itself is still allowed, and only a larger answer fails.
    res.set_content(std::string(4u << 20, 'x'), "text/plain");
  });
  s.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
    // 40 values of 8000 bytes make 320000 bytes, more than the 262144 allowed for headers, while
    // each line alone stays well below.
    for (int i = 0; i < 40; ++i) res.set_header("X-Filler-" + std::to_string(i), std::string(8000, 'h'));
    res.set_content("ok", "text/plain");
  });
  big.start();

  struct Case {
    const char* path;
    std::optional<std::string> file;
    // Zero asks for the default, as the first row shows with 4194304 in its message; the second
    // row's 1 << 20 appears there as 1048576.
    std::uint64_t cap;
    const char* error;  // nullptr: answered
  };
  const Case cases[] = {
      {"/endless", std::nullopt, 0, "the answer is larger than 4194304 bytes"},
      {"/endless", "picture_endless", 1u << 20, "the answer is larger than 1048576 bytes"},
      {"/announced", std::nullopt, 0, "the answer is larger than 4194304 bytes"},
      {"/just", std::nullopt, 0, nullptr},
      {"/headers", std::nullopt, 0, "the answer is larger than 262144 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Recorder r;
    http::Options o;
    o.maxBodyBytes = c.cap;
    if (c.file) o.response = http::FileRef{*c.file, files::Dir::Temporary};
    http::request(big.url(c.path), "GET", r.listener(), o);
    settle();
    ASSERT_TRUE(r.ended());
    if (!c.error) {
      EXPECT_FALSE(r.last().isError) << r.last().errorMessage;
      EXPECT_EQ(r.last().response.size(), 4u << 20);
      continue;
    }
    EXPECT_TRUE(r.last().isError);
    EXPECT_EQ(r.last().errorMessage, c.error);
    // The part received before the cap is thrown away, so a caller cannot take a truncated body
    // for an answer.
    EXPECT_TRUE(r.last().response.empty());
    EXPECT_TRUE(platform::console::contains(c.error));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(files::dirPath(files::Dir::Temporary)), {}), 0) << "no part of a download left";

  const http::Event blocking = http::requestBlocking(big.url("/endless"), "GET");
  EXPECT_TRUE(blocking.isError);
  EXPECT_EQ(blocking.errorMessage, "the answer is larger than 4194304 bytes");
}

TEST(HttpHelpers, Encodings) {
  EXPECT_EQ(http::urlEncode("a b&c=d/\xd8\xb5~"), "a%20b%26c%3Dd%2F%D8%B5~");
  // Lower-case hex digits are accepted, and the unfinished "%2" at the end is kept as it is
  // instead of failing the call.
  EXPECT_EQ(http::urlDecode("a%20b%26%d8%b5%2"), "a b&\xd8\xb5%2");
  // Form encoding writes a space as "+", where urlEncode writes "%20".
  EXPECT_EQ(http::formEncode({{"where", "{\"a\":1}"}, {"k", "x y"}}),
            "where=%7B%22a%22%3A1%7D&k=x+y");
  // The extension is compared without case and taken from the last path component, so the dot in
  // "dir.v2/file" does not count. An unknown, empty or absent extension gives the general binary
  // type.
  const std::pair<const char*, const char*> types[] = {
      {"a.png", "image/png"}, {"A.JPG", "image/jpeg"}, {"x.jpeg", "image/jpeg"},
      {"d.json", "application/json"}, {"noext", "application/octet-stream"},
      {"dir.v2/file", "application/octet-stream"}, {"s.mp3", "audio/mpeg"},
      {"weird.qqq", "application/octet-stream"}, {"trailing.", "application/octet-stream"},
  };
  for (auto [name, type] : types) EXPECT_EQ(http::mimeTypeFor(name), type) << name;
  // User name and password are dropped, and a query or a fragment is replaced by "?…", so the
  // result shows that something was there but not what.
  const std::pair<const char*, const char*> urls[] = {
      {"https://db.example/users/1.json?auth=TOKEN", "https://db.example/users/1.json?…"},
      {"https://user:pw@host/p#frag", "https://host/p?…"},
      {"http://host", "http://host"},
  };
  for (auto [url, shown] : urls) EXPECT_EQ(http::redactUrl(url), shown);
}

class HttpsTest : public HttpTest {};

TEST_F(HttpsTest, VerificationStaysOnAndATestCaIsTrustedWhenSet) {
  pvtest::TestPki pki;
  pvtest::Loopback tls(std::make_unique<httplib::SSLServer>(pki.serverCert, pki.serverKey));
  ASSERT_TRUE(tls.server().is_valid());
  tls.server().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure", "text/plain");
  });
  // The plain server of the base fixture is the target of the downgrade, so following that
  // redirect would succeed if it were allowed.
  std::string plainTarget = peer_.url("/hello");
  tls.server().Get("/downgrade", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(plainTarget);
  });
  tls.start();

  Recorder untrusted;
  // Sent before the CA file is set: the certificate is signed by an authority nobody knows yet, so
  // the request must fail.
  http::request(tls.url("/secure", "https"), "GET", untrusted.listener());
  settle();
  ASSERT_TRUE(untrusted.ended());
  EXPECT_TRUE(untrusted.last().isError);

  std::string caPath = root_ + "/ca.pem";
  std::ofstream(caPath) << pki.caPem();
  http::setExtraCaFile(caPath);
  Recorder trusted, downgrade;
  http::request(tls.url("/secure", "https"), "GET", trusted.listener());
  http::request(tls.url("/downgrade", "https"), "GET", downgrade.listener());
  settle();
  ASSERT_TRUE(trusted.ended());
  EXPECT_FALSE(trusted.last().isError) << trusted.last().errorMessage;
  EXPECT_EQ(trusted.last().response, "secure");
  ASSERT_TRUE(downgrade.ended());
  EXPECT_TRUE(downgrade.last().isError);  // https never follows a redirect to plain http
  tls.stop();
}

TEST(HttpRuntime, ANewRuntimeGetsTheAnswersOfItsOwnRequests) {
  pvtest::Loopback peer;
  peer.server().Get("/a", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("a", "text/plain");
  });
  peer.start();
  // The second round starts after the first runtime is gone, which shows that delivery is not tied
  // to the first loop ever created.
  for (int round = 0; round < 2; ++round) {
    auto rt = Runtime::create();
    std::string got;
    http::request(peer.url("/a"), "GET", [&](const http::Event& e) { got = e.response; });
    ASSERT_TRUE(rt->runUntilIdle(60000));
    EXPECT_EQ(got, "a") << round;
  }
  // A runtime that goes away with a request in flight drops it quietly.
  {
    auto rt = Runtime::create();
    // The runtime is destroyed at the end of this block without running its loop, so the listener
    // must not be called, not even from the destructor.
    http::request(peer.url("/a"), "GET", [](const http::Event&) { ADD_FAILURE(); });
  }
  // A new runtime must still become idle and must not receive the answer meant for the one just
  // destroyed.
  auto rt = Runtime::create();
  EXPECT_TRUE(rt->runUntilIdle(1000));
}

}  // namespace
