/*
 * Serves one real PNG over HTTP from a thread of its own, and prepares a UI test whose remote
 * configuration, system UI and share service are scripted objects. A test stages values through
 * `configure`, acts on the scene, then reads what the scripted objects logged, for example through
 * `opened`. The fixture does not start the picture server: a test builds a `PicturePeer` itself
 * and hands out addresses from `url`. The scripted pointers are null until SetUp has run.
 */
#pragma once
// What the promotion tests share: a screen with the scripted configuration, system links and
// share service, and a picture server on the loopback interface ("/picture.png" answers a
// picture of the game's art, "/missing.png" a 404 page; it counts the requests it answered).
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "foundation/config/app_configuration.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/share.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/scene/scene.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace testing_support {

class PicturePeer {
 public:
  static constexpr const char* kPicture = "res/ui2/quenvik_tag.png";

  PicturePeer() {
    std::ifstream in(std::string(PV_ASSETS_DIR) + "/" + kPicture, std::ios::binary);
    png_.assign(std::istreambuf_iterator<char>(in), {});
    // One request per connection, so no server thread sits waiting on an idle connection when the
    // peer is stopped.
    server_.set_keep_alive_max_count(1);
    server_.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(png_, "image/png");
    });
    server_.Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    // Binding comes before the thread starts, so `url` has the port the system picked as soon as
    // the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PicturePeer() {
    // stop ends the blocking listen call; without it first, join would wait forever.
    server_.stop();
    thread_.join();
  }
  // The handlers and the thread hold `this`, so the object must stay where it was built.
  PicturePeer(const PicturePeer&) = delete;
  PicturePeer& operator=(const PicturePeer&) = delete;

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Atomic because the server's threads add to it while the test's thread reads it.
  std::atomic<int> hits{0};

 private:
  httplib::Server server_;
  std::thread thread_;
  std::string png_;
  int port_ = 0;
};

class PromoTest : public UiTest {
 protected:
  class Blank : public platform::Scene {};

  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    namespace native = platform::native;
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    ui = &native::install<native::SystemUi>(std::make_unique<native::ScriptedSystemUi>());
    share = &native::install<native::Share>(std::make_unique<native::ScriptedShare>());
    app_configuration::resetRunCacheForTests();
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    rt->scenes().go("blank");
  }
  // Remote configuration values, as JSON texts.
  void configure(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->advance(1);
  }
  // The addresses the system was asked to open, in order.
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& c : ui->log.calls())
      if (c.op == "openURL") out.push_back(c.args.value("url", ""));
    return out;
  }

  // Not owned: each unique_ptr is handed over to `install`, so these pointers hold only while
  // those services stay installed.
  platform::native::ScriptedRemoteConfig* remote = nullptr;
  platform::native::ScriptedSystemUi* ui = nullptr;
  platform::native::ScriptedShare* share = nullptr;
};

}  // namespace testing_support
