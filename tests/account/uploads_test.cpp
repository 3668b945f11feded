// Picture uploads: the object names of each image type, the size limit, the upload server's
// routes and the store's signed PUT against loopback peers, and the backend's signed upload
// against the test backend with a loopback store that checks the signature.
#include "platform/services/loopback.hpp"  // first: it sets httplib up
#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/file_uploader.hpp"
#include "account/image_uploader.hpp"
#include "account/parse_mod_base.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/codecs.hpp"
#include "platform/services/files.hpp"
#include "platform/services/http.hpp"
#include "platform/services/sigv4.hpp"
#include "support/test_backend.hpp"

namespace {

using platform::Json;
namespace files = platform::files;
namespace tb = testing_support::test_backend;

// A loopback peer that keeps every request it was sent.
class Peer {
 public:
  // Holds copies, since httplib's request object is gone once the handler returns. form is filled
  // from multipart bodies, and query is the parameter list flattened to name=value& text.
  struct Seen {
    std::string method, path, body, query;
    httplib::Headers headers;
    httplib::MultipartFormDataItems form;
  };
  // Both handlers are in place before the server starts, so no request can arrive unrouted.
  // startOn returns the port in use, from which url() is built.
  explicit Peer(int port = 0) {
    auto keep = [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on a server thread while the test reads seen(). The lock is held across
      // answer too, so an answer that called seen() on the same peer would deadlock.
      std::lock_guard lock(mu_);
      Seen s{req.method, req.path, req.body, "", req.headers, {}};
      // Every pair ends in &, which lets expectedSignature cut a value out with the pattern [^&]*.
      for (const auto& [k, v] : req.params) s.query += k + "=" + v + "&";
      for (const auto& [k, f] : req.files) s.form.push_back(f);
      seen_.push_back(s);
      // With no answer set, each request gets status 200 and no body.
      res.status = answer ? answer(s) : 200;
    };
    loop_.server().Post(".*", keep);
    loop_.server().Put(".*", keep);
    port_ = loop_.startOn(port);
  }
  // The server stops before any member goes: mu_ and seen_ are declared after loop_ and so are
  // destroyed first, and the handlers use both.
  ~Peer() { loop_.stop(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy taken under the lock, so a test can index it while the server goes on
  // receiving.
  std::vector<Seen> seen() {
    std::lock_guard lock(mu_);
    return seen_;
  }
  // Picks the status for a request. The assignment itself takes no lock, so set it only while no
  // request is under way.
  std::function<int(const Seen&)> answer;

 private:
  pvtest::Loopback loop_;
  std::mutex mu_;
  std::vector<Seen> seen_;
  int port_ = 0;
};

// called keeps "no answer yet" apart from "answered with a failure", as ok is false in both.
struct Result {
  bool called = false, ok = false;
  std::optional<std::string> address;
};

class UploadsTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-uploads");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
  }
  // Goes in the reverse order of SetUp: the base was set up before the data root was made, so it
  // is torn down after the root is removed.
  void TearDown() override {
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  // A config with which every route could run: store is the endpoint for direct uploads, server
  // the upload server. Tests blank or change single fields to check that a route then refuses.
  FileUploader::Config localConfig(const std::string& store, const std::string& server = "") {
    FileUploader::Config c;
    c.url = server;
    c.bucket = "pv-test";
    c.region = "fra1";
    c.domain = "store.test";
    c.storeEndpoint = store;
    c.serverAuth = "TOKEN-OF-TWENTY-CHAR";
    c.accessKey = "test-access";
    c.secretKey = "test-secret";
    c.timeoutSeconds = 5;
    return c;
  }
  // The callback writes through a reference, so the Result must outlive the upload. That is why
  // tests wait for an answer before they return.
  FileUploader::Callback into(Result& r) {
    return [&r](bool ok, const std::optional<std::string>& a) {
      r.called = true;
      r.ok = ok;
      r.address = a;
    };
  }
  // Needs both steps each turn: advance moves the runtime's clock on, and the real sleep gives the
  // peer's threads time to reply over the socket. 2000 turns make 10 s of runtime and at least 4 s
  // of real time.
  void waitFor(const Result& r) {
    for (int i = 0; i < 2000 && !r.called; ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // ASSERT leaves only this helper, so after a time-out the calling test still runs on to its
    // own checks.
    ASSERT_TRUE(r.called) << "no answer";
  }
  // The list is JSON text, and an entry's position, not a name, ties it to an image type.
  void strategies(const std::string& list) { setRemote({{"uploadStrategy", list}}); }
  std::string root_;
};

TEST_F(UploadsTest, ObjectNamesFollowEachTypesFolderAndNamingRule) {
  using namespace ImageUploader;
  EXPECT_EQ(objectKeyFor(IMAGE_TYPES::PROFILE, "U123"), "pelorVansk/profileImage/U123");
  // A local name without an extension is stored as .jpg, while a profile photo keeps the bare id
  // with no extension at all.
  EXPECT_EQ(objectKeyFor(IMAGE_TYPES::DEFEAT_FRIEND, "vic"), "pelorVansk/defeatFriend/vic.jpg");
  // The extension comes from the local file, never from the target; the target is one name.
  EXPECT_EQ(objectKeyFor(IMAGE_TYPES::DEFEAT_FRIEND, "x.jpg", "cards/name.png"), "pelorVansk/defeatFriend/name.jpg");
  // The target is cut to its last segment, victim, so it cannot lead out of the folder of its own
  // type. The next case shows that backslashes separate segments as well.
  EXPECT_EQ(objectKeyFor(IMAGE_TYPES::ISLAND_COMPLETE, "postCard.jpg", "../../profileImage/victim"),
            "pelorVansk/islandComplete/victim.jpg");
  EXPECT_EQ(objectKeyFor(IMAGE_TYPES::DEFEAT_FRIEND, "vic.jpg", "..\\..\\x"), "pelorVansk/defeatFriend/x.jpg");
  // An unknown type gets no key instead of some default folder.
  EXPECT_EQ(objectKeyFor("avatar", "x.jpg"), std::nullopt);
  // A stamp of the local time and a random suffix: two cards in one second differ.
  const auto a = objectKeyFor(IMAGE_TYPES::REVEAL_SECRET, "card.png"), b = objectKeyFor(IMAGE_TYPES::REVEAL_SECRET, "card.png");
  ASSERT_TRUE(a && b);
  // Five of the six stamp fields take one or two digits, so unpadded numbers match. The
  // six-character suffix is what separates two keys made within the same second.
  EXPECT_TRUE(std::regex_match(*a, std::regex(R"(pelorVansk/revealSecret/\d\d_\d{1,2}_\d{1,2}_\d{1,2}_\d{1,2}_\d{1,2}_[A-Za-z0-9]{6}\.png)"))) << *a;
  EXPECT_NE(*a, *b);

  // The fields are positional, in the order localConfig fills them: server address, bucket,
  // region, domain, then the rest. With no store endpoint the bucket and region go into the host
  // name, and the profile address adds cdn.
  FileUploader::setInstanceForTests(FileUploader::create({"", "pvb", "fra1", "store.example", "", "", "", ""}));
  EXPECT_EQ(getProfileImageDownloadUrl("U123"), "https://pvb.fra1.cdn.store.example/pelorVansk/profileImage/U123");
  // The slashes around the folder are not doubled, and the name is encoded byte by byte in UTF-8:
  // the first letter becomes %D9%81 and the space %20, not a plus sign. The last argument, false,
  // leaves cdn out of the host.
  EXPECT_EQ(FileUploader::getInstance().addressOf("/pelorVansk/defeatFriend/", "فوز 1.jpg", false),
            "https://pvb.fra1.store.example/pelorVansk/defeatFriend/%D9%81%D9%88%D8%B2%201.jpg");
  FileUploader::setInstanceForTests(FileUploader::create({"", "", "fra1", "store.example", "", "", "", ""}));
  EXPECT_EQ(FileUploader::getInstance().addressOf("a", "b", true), std::nullopt) << "no bucket, no address";
}

TEST_F(UploadsTest, SizeLimitAndStrategyListsByTypeIndex) {
  Peer server;
  // Positions stand for profile, defeatFriend, revealSecret and islandComplete. The third name is
  // unknown and the fourth is absent, so both of those types fall back to backend.
  strategies(R"(["multipart", "raw", "teleport"])");
  FileUploader::setInstanceForTests(FileUploader::create(localConfig("", server.url())));
  EXPECT_EQ(ImageUploader::strategyOf("profile"), "multipart");
  EXPECT_EQ(ImageUploader::strategyOf("defeatFriend"), "raw");
  EXPECT_EQ(ImageUploader::strategyOf("revealSecret"), "backend") << "an unknown name";
  EXPECT_EQ(ImageUploader::strategyOf("islandComplete"), "backend") << "a missing entry";
  // 600 × 1024 bytes.
  EXPECT_EQ(ImageUploader::sizeLimitOf("profile"), 614400);

  // One byte over the limit and exactly at it: the limit itself is still allowed.
  ASSERT_TRUE(files::writeWhole("big", std::string(614401, 'x'), files::Dir::Documents));
  ASSERT_TRUE(files::writeWhole("fits", std::string(614400, 'x'), files::Dir::Documents));
  Result refused, missing, passed;
  // A refusal is told twice, by the false return and by a callback made during the call, so there
  // is nothing to wait for.
  EXPECT_FALSE(ImageUploader::uploadProfileImage("big", files::Dir::Documents, into(refused)));
  EXPECT_TRUE(refused.called) << "refused before upload returns";
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(ImageUploader::uploadProfileImage("nothing-here", files::Dir::Documents, into(missing)));
  EXPECT_TRUE(missing.called && !missing.ok);
  // The file is within the limit here, so the type alone is the reason for refusal.
  EXPECT_FALSE(ImageUploader::upload("avatar", "fits", files::Dir::Documents, into(missing)));
  EXPECT_TRUE(server.seen().empty()) << "no request for a refused upload";
  // True means only that the upload has started; its outcome comes later through the callback.
  EXPECT_TRUE(ImageUploader::uploadProfileImage("fits", files::Dir::Documents, into(passed)));
  waitFor(passed);
  EXPECT_TRUE(passed.ok);
  ASSERT_EQ(server.seen().size(), 1u);
  // Kept in a named variable because the loop takes a reference into it. Before C++23 a temporary
  // from seen() would be gone before the loop's first turn.
  const auto sent = server.seen();
  for (const auto& f : sent.at(0).form)
    if (f.name == "file") {
      EXPECT_EQ(f.content.size(), 614400u);
    }
}

TEST_F(UploadsTest, UploadServerRoutesCarryTheTokenAndArabicNames) {
  Peer server;
  // The header must equal the bare token, with no scheme word in front of it.
  server.answer = [](const Peer::Seen& s) {
    auto auth = s.headers.find("Authorization");
    return auth != s.headers.end() && auth->second == "TOKEN-OF-TWENTY-CHAR" ? 200 : 401;
  };
  auto up = FileUploader::create(localConfig("", server.url()));
  ASSERT_TRUE(files::writeWhole("card.jpg", std::string("JPEGDATA"), files::Dir::Documents));

  Result multipart;
  // The key is split at its last slash: the folder travels as path and the rest as the file's
  // name, while the content comes from card.jpg.
  up->multipartUpload("card.jpg", files::Dir::Documents, "pelorVansk/defeatFriend/فوز علي.jpg", into(multipart));
  waitFor(multipart);
  EXPECT_TRUE(multipart.ok);
  // The peer sends no body, so the address is worked out from the key, in its form without cdn.
  EXPECT_EQ(multipart.address, up->addressOf("pelorVansk/defeatFriend/", "فوز علي.jpg", false));
  auto s = server.seen().at(0);
  EXPECT_EQ(s.path, "/upload");
  ASSERT_EQ(s.form.size(), 3u);
  // Looked up by name, so the order in which the parts are sent does not matter.
  std::map<std::string, httplib::MultipartFormData> byName;
  for (const auto& f : s.form) byName[f.name] = f;
  EXPECT_EQ(byName["file"].filename, "فوز علي.jpg");
  EXPECT_EQ(byName["file"].content, "JPEGDATA");
  EXPECT_EQ(byName["bucket"].content, "pv-test");
  EXPECT_EQ(byName["path"].content, "pelorVansk/defeatFriend/");

  Result raw;
  // A key that ends in a slash is a folder only, and the object then takes the local file's name,
  // card.jpg.
  up->rawUpload("card.jpg", files::Dir::Documents, "pelorVansk/islandComplete/", into(raw));
  waitFor(raw);
  EXPECT_TRUE(raw.ok);
  s = server.seen().at(1);
  EXPECT_EQ(s.path, "/rawUpload");
  // On this route the body is the file's bytes alone; the name, the folder and the access rule
  // travel in headers.
  EXPECT_EQ(s.body, "JPEGDATA");
  EXPECT_EQ(s.headers.find("X-File-Name")->second, "card.jpg");
  EXPECT_EQ(s.headers.find("X-Path")->second, "pelorVansk/islandComplete/");
  EXPECT_EQ(s.headers.find("x-amz-acl")->second, "public-read");

  // A wrong token: the server refuses and the upload fails with no address.
  auto config = localConfig("", server.url());
  // This request does go out, and it is the peer's 401 that makes it fail.
  config.serverAuth = "WRONG-TOKEN-WRONG-TO";
  Result refused;
  FileUploader::create(config)->multipartUpload("card.jpg", files::Dir::Documents, "k/a.jpg", into(refused));
  waitFor(refused);
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.address);
  // Without a token (as in a shipped build) nothing is sent.
  config.serverAuth.clear();
  Result none;
  FileUploader::create(config)->rawUpload("card.jpg", files::Dir::Documents, "k/a.jpg", into(none));
  // No wait is needed, as the refusal arrives before rawUpload returns.
  EXPECT_TRUE(none.called && !none.ok);
  // The multipart, the raw and the refused upload make three; the one without a token adds none.
  EXPECT_EQ(server.seen().size(), 3u);
  // Keys with empty, dot or control segments are never written.
  for (const std::string& key : std::vector<std::string>{"a//b", "../b", "a/./b", "a/b\x01", "/a"})
    EXPECT_FALSE(FileUploader::isValidKey(key)) << key;
}

// The route has two steps: a POST to the upload server, whose JSON names an uploadUrl and a url,
// then a PUT of the file to uploadUrl. On success the caller is given url, not the address of the
// PUT.
TEST_F(UploadsTest, SignedAddressRouteAndItsFailures) {
  Peer server, store;
  server.answer = [](const Peer::Seen&) { return 200; };
  auto up = FileUploader::create(localConfig("", server.url()));
  ASSERT_TRUE(files::writeWhole("card.jpg", std::string("JPEG"), files::Dir::Documents));
  // The server's reply is served by a second peer: first a good one, then a refusal.
  httplib::Server replies;
  int call = 0;
  replies.Post("/uploadBySignedUrl", [&](const httplib::Request&, httplib::Response& res) {
    ++call;
    if (call == 1)
      res.set_content(Json{{"success", true}, {"uploadUrl", store.url() + "/put/here"}, {"url", "https://cdn.test/x.jpg"}}.dump(),
                      "application/json");
    else
      res.set_content("not json", "text/plain");
  });
  // Each connection closes after one request, so no idle one holds up stop() at the end.
  replies.set_keep_alive_max_count(1);
  // Binding comes before listening so that the port is known here, in time for the config, while
  // the blocking listen runs on its own thread.
  const int port = replies.bind_to_any_port("127.0.0.1");
  std::thread t([&] { replies.listen_after_bind(); });
  while (!replies.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto config = localConfig("", "http://127.0.0.1:" + std::to_string(port));
  up = FileUploader::create(config);
  Result good, bad;
  up->uploadBySignedUrl("card.jpg", files::Dir::Documents, "pelorVansk/islandComplete/x.jpg", into(good));
  waitFor(good);
  EXPECT_TRUE(good.ok);
  EXPECT_EQ(good.address, "https://cdn.test/x.jpg");
  ASSERT_EQ(store.seen().size(), 1u);
  EXPECT_EQ(store.seen()[0].method, "PUT");
  EXPECT_EQ(store.seen()[0].body, "JPEG");
  // The second call gets text that does not parse, so there is no uploadUrl and the store's count
  // stays at one.
  up->uploadBySignedUrl("card.jpg", files::Dir::Documents, "pelorVansk/islandComplete/x.jpg", into(bad));
  waitFor(bad);
  EXPECT_FALSE(bad.ok) << "a reply that is not a JSON object";
  EXPECT_EQ(store.seen().size(), 1u);
  // stop() makes the listening call return, without which join() would block. A std::thread must
  // be joined before it is destroyed, and the handler refers to locals of this test.
  replies.stop();
  t.join();
}

// The store's side of a signed request: the signature recomputed from what arrived.
std::string expectedSignature(const Peer::Seen& s, const std::string& host, bool presigned) {
  platform::sigv4::Request r;
  r.method = s.method;
  // The signer is given the plain path, as the key stood before it was encoded for sending.
  r.path = platform::http::urlDecode(s.path);
  // A missing header reads as empty text, so the comparison fails instead of the lookup going past
  // the end.
  auto header = [&](const char* n) {
    auto it = s.headers.find(n);
    return it == s.headers.end() ? std::string() : it->second;
  };
  platform::sigv4::Params p;
  // The same key pair as in localConfig. In the backend test the client holds no keys, so a match
  // there shows that the backend signed with this pair.
  p.credentials = {"test-access", "test-secret", ""};
  p.service = "s3";
  // S3 signs the path as it stands, without collapsing dots or repeated slashes as Signature
  // Version 4 does for other services.
  p.normalizePath = false;
  if (presigned) {
    r.headers = {{"host", host}, {"x-amz-acl", header("x-amz-acl")}};
    // The address is signed before the body is known, so this fixed text takes the place of the
    // body's hash.
    r.payloadHash = "UNSIGNED-PAYLOAD";
    // query names and values were kept as name=value& by the peer
    std::string cred, date, expires;
    std::smatch m;
    if (std::regex_search(s.query, m, std::regex("X-Amz-Credential=([^&]*)"))) cred = m[1];
    if (std::regex_search(s.query, m, std::regex("X-Amz-Date=([^&]*)"))) date = m[1];
    if (std::regex_search(s.query, m, std::regex("X-Amz-Expires=([^&]*)"))) expires = m[1];
    // The +10 skips a slash, the eight digits of the date and another slash. In
    // test-access/YYYYMMDD/fra1/s3/aws4_request the first slash is at 11, so the region starts at
    // 21, and with /s3/ at 25 its length is 25 - 11 - 10 = 4: fra1.
    p.region = cred.substr(cred.find('/') + 10, cred.find("/s3/") - cred.find('/') - 10);
    p.amzDate = date;
    // std::stoi throws on empty text, so a missing value is read as 0.
    p.expiresSeconds = std::stoi(expires.empty() ? "0" : expires);
    // In this mode the bare signature is returned, for the caller to compare with X-Amz-Signature.
    return platform::sigv4::signQuery(r, p).signature;
  }
  r.headers = {{"host", host}, {"content-type", header("Content-Type")}, {"x-amz-acl", header("x-amz-acl")}};
  // Hashed from the bytes that arrived, so a body altered on the way would no longer match.
  r.payloadHash = platform::digest::sha256Hex(s.body);
  p.region = "fra1";
  // The client's own time stamp is reused, because the signature depends on it.
  p.amzDate = header("X-Amz-Date");
  p.signBody = true;
  const std::string auth = platform::sigv4::signHeaders(r, p).addHeaders.back().second;
  // The whole Authorization value is compared, not just the signature in it. On a mismatch the
  // computed value is returned, so the failed expectation prints it.
  return auth == header("Authorization") ? "match" : auth;
}

TEST_F(UploadsTest, DirectUploadIsASignedPutOfTheEncodedKey) {
  Peer store;
  auto up = FileUploader::create(localConfig(store.url()));
  ASSERT_TRUE(files::writeWhole("vic.jpg", std::string(3000, 'j'), files::Dir::Documents));
  Result r;
  std::vector<double> progress;
  up->uploadDirect("vic.jpg", files::Dir::Documents, "pelorVansk/defeatFriend/فوز 1.jpg", into(r),
                   [&](double f) { progress.push_back(f); });
  waitFor(r);
  EXPECT_TRUE(r.ok);
  // With a store endpoint set, the bucket is the first path segment and no longer part of the host
  // name.
  EXPECT_EQ(r.address, store.url() + "/pv-test/pelorVansk/defeatFriend/%D9%81%D9%88%D8%B2%201.jpg");
  ASSERT_EQ(store.seen().size(), 1u);
  const auto s = store.seen()[0];
  EXPECT_EQ(s.path, "/pv-test/pelorVansk/defeatFriend/فوز 1.jpg");
  EXPECT_EQ(s.headers.find("Content-Type")->second, "image/jpeg");
  EXPECT_EQ(s.headers.find("x-amz-acl")->second, "public-read");
  EXPECT_EQ(expectedSignature(s, store.url().substr(7), false), "match");
  // Only the range is checked; how many reports come is left open.
  for (double f : progress) EXPECT_TRUE(f >= 0 && f <= 1);

  // The store refuses (403): failure, no address. No key on the device: nothing is sent.
  store.answer = [](const Peer::Seen&) { return 403; };
  Result refused;
  up->uploadDirect("vic.jpg", files::Dir::Documents, "pelorVansk/defeatFriend/", into(refused));
  waitFor(refused);
  EXPECT_FALSE(refused.ok);
  auto keyless = localConfig(store.url());
  keyless.secretKey.clear();
  Result none;
  FileUploader::create(keyless)->uploadDirect("vic.jpg", files::Dir::Documents, "k/x.jpg", into(none));
  EXPECT_TRUE(none.called && !none.ok);
  // The accepted and the refused PUT make two; the upload without a secret key sends none.
  EXPECT_EQ(store.seen().size(), 2u);
}

using UploadsOnBackendPortsTest = UploadsTest;

TEST_F(UploadsOnBackendPortsTest, BackendSignsTheUploadOfTheCallersOwnPhoto) {
  if (!tb::available()) GTEST_SKIP() << "the test backend is not running";
  // The port comes from the environment, not from the system's free ones, because the backend must
  // already know where its store is.
  Peer store(std::stoi(tb::env("PV_TEST_S3_PORT")));
  config_deployment::setForTests(backendDeployment(tb::env("PV_TEST_PARSE_URL")));
  auto config = localConfig(store.url());
  config.accessKey.clear();
  config.secretKey.clear();
  config.serverAuth.clear();  // what a shipped build holds
  FileUploader::setInstanceForTests(FileUploader::create(config));
  // One id serves as local file, user and object name. The clock reading keeps it apart from the
  // ids of earlier runs against the same backend.
  const std::string uid = "uploader-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  ASSERT_TRUE(files::writeWhole(uid, std::string(2000, 'p'), files::Dir::Documents));

  Result guest;
  // No strategy is set, so the backend route is used. The call returns true even for a guest,
  // since the refusal comes later with the answer.
  ASSERT_TRUE(ImageUploader::uploadProfileImage(uid, files::Dir::Documents, into(guest)));
  waitFor(guest);
  EXPECT_FALSE(guest.ok) << "no session, no signed upload";

  // The session belongs to the very user whose id names the photo.
  ParseModBase::setSessionToken(tb::sessionFor(uid));
  Result photo;
  ASSERT_TRUE(ImageUploader::uploadProfileImage(uid, files::Dir::Documents, into(photo)));
  waitFor(photo);
  EXPECT_TRUE(photo.ok);
  EXPECT_EQ(photo.address, store.url() + "/pv-test/pelorVansk/profileImage/" + uid);
  // A single PUT in all: the guest's attempt never reached the store.
  ASSERT_EQ(store.seen().size(), 1u);
  const auto s = store.seen()[0];
  EXPECT_EQ(s.path, "/pv-test/pelorVansk/profileImage/" + uid);
  EXPECT_EQ(s.body, std::string(2000, 'p'));
  EXPECT_EQ(s.headers.find("x-amz-acl")->second, "public-read");
  std::smatch m;
  // A signature is 32 bytes written as 64 hex digits. The match points into s.query, so s has to
  // be a named copy that outlives it.
  ASSERT_TRUE(std::regex_search(s.query, m, std::regex("X-Amz-Signature=([0-9a-f]{64})")));
  EXPECT_EQ(expectedSignature(s, store.url().substr(7), true), std::string(m[1]));
  // The token is shared state, so it is cleared for whatever test runs next.
  ParseModBase::setSessionToken("");
}

}  // namespace
