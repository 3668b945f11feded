// The sign-in photo: downloaded into the photo file (only a picture is kept), uploaded once
// per address as the profile picture, the avatar handler told each time the file is there,
// and the sync's completion waiting for both of its parts.
#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/file_uploader.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "platform/services/files.hpp"

namespace {

using platform::Json;
namespace files = platform::files;
namespace native = platform::native;

// "/photo.jpg" answers a picture and "/gone.jpg" a 404 page; "/upload" takes the profile picture.
class Peer {
 public:
  Peer() {
    server_.Get("/photo.jpg", [this](const httplib::Request&, httplib::Response& res) {
      ++photos;
      res.set_content(std::string(5000, 'p'), "image/jpeg");
    });
    server_.Get("/gone.jpg", [this](const httplib::Request&, httplib::Response& res) {
      ++photos;
      res.status = 404;
      res.set_content("<html>gone</html>", "text/html");
    });
    server_.Post("/upload", [this](const httplib::Request& req, httplib::Response&) {
      ++uploads;
      for (const auto& [k, f] : req.files)
        if (k == "file") uploadedName = f.filename;
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Peer() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::atomic<int> photos{0}, uploads{0};
  std::string uploadedName;

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

class PhotoSyncTest : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-photo");
    comm_datasaver::forgetAll();
    comm_parse::resetForTests();
    config_deployment::setForTests(backendDeployment(testing_support::test_backend::kClosedPort));
    setRemote({{"uploadStrategy", R"(["multipart"])"}});
    FileUploader::Config c;
    c.url = peer.url();
    c.bucket = "b";
    c.storeEndpoint = peer.url("/store");
    c.serverAuth = "TOKEN-OF-TWENTY-CHAR";
    FileUploader::setInstanceForTests(FileUploader::create(c));
    CurrentUserData::setPhotoSavedListener([this](const std::string& id) { told.push_back(id); });
    native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                      std::function<void(bool)> done) { done(true); });
  }
  void TearDown() override {
    CurrentUserData::setLoginMerge(nullptr);
    platform::test_resets::runAll();
    native::resetAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  void signIn(const std::string& photo) {
    CurrentUserData::onLogin("u-photo", {"", "Lina", photo});
    rt->advance(100);
  }
  std::pair<bool, Json> sync() {
    std::optional<std::pair<bool, Json>> got;
    CurrentUserData::sync([&](bool ok, const Json& r) { got = {ok, r}; });
    for (int i = 0; i < 1000 && !got; ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(got) << "no completion";
    return got.value_or(std::pair<bool, Json>{false, Json()});
  }
  void settle(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  Peer peer;
  std::string root_;
  std::vector<std::string> told;
};

TEST_F(PhotoSyncTest, TheSignInPhotoIsUploadedOncePerAddress) {
  signIn(peer.url("/photo.jpg"));
  const auto [ok, results] = sync();
  EXPECT_EQ(results["photo"], true);
  EXPECT_EQ(ok, results.value("data", true)) << "the photo never decides ok";
  EXPECT_EQ(told, std::vector<std::string>{"u-photo"});
  EXPECT_EQ(files::sizeOf("u-photo", files::Dir::Documents), 5000u);
  settle([&] { return peer.uploads == 1; });
  EXPECT_EQ(peer.uploads, 1);
  EXPECT_EQ(peer.uploadedName, "u-photo") << "the profile picture is named by the user id";

  // Uploaded: the next sync tells the handler from the file, and neither fetches nor uploads.
  rt->advance(200);
  const auto again = sync();
  EXPECT_FALSE(again.second.contains("photo"));
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(peer.photos, 1);
  EXPECT_EQ(peer.uploads, 1);
  EXPECT_EQ(CurrentUserData::getLocalPlayerRemoteImage()->filename, "u-photo");
}

TEST_F(PhotoSyncTest, AMissingPhotoKeepsNoErrorPageAndIsTriedAgain) {
  signIn(peer.url("/gone.jpg"));
  const auto [ok, results] = sync();
  EXPECT_EQ(results["photo"], false);
  EXPECT_EQ(ok, results.value("data", true));
  EXPECT_FALSE(files::exists("u-photo", files::Dir::Documents));
  EXPECT_TRUE(told.empty());
  sync();
  EXPECT_EQ(peer.photos, 2) << "not uploaded, so fetched again by the next sync";
  EXPECT_EQ(peer.uploads, 0);
  EXPECT_FALSE(CurrentUserData::getLocalPlayerRemoteImage());
}

TEST_F(PhotoSyncTest, TheChoosersAskDownloadsWithoutUploadingAnAddressAlreadyUploaded) {
  signIn(peer.url("/photo.jpg"));
  sync();
  settle([&] { return peer.uploads == 1; });
  ASSERT_TRUE(files::remove("u-photo", files::Dir::Documents));
  EXPECT_FALSE(CurrentUserData::getLocalPlayerRemoteImage()) << "not there yet: its download starts";
  settle([&] { return files::exists("u-photo", files::Dir::Documents); });
  rt->advance(200);
  EXPECT_EQ(peer.photos, 2);
  EXPECT_EQ(peer.uploads, 1) << "the same address is not uploaded again";
  EXPECT_EQ(told.back(), "u-photo");
  ASSERT_TRUE(CurrentUserData::getLocalPlayerRemoteImage());
  // A guest has no photo.
  CurrentUserData::setUser(std::nullopt);
  EXPECT_FALSE(CurrentUserData::getLocalPlayerRemoteImage());
}

}  // namespace
