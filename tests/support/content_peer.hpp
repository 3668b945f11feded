#pragma once
// A loopback content server for the tests of downloaded levels and daily puzzles: cpp-httplib
// on 127.0.0.1 with a free port. Each path answers as told (status, body, Content-Type, or a
// hang until released); unknown paths answer 404. Every request path is logged. Beside it, the
// servers' scrambled form of a body and a small picture to serve.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/image_provider.hpp"
#include "platform/services/codecs.hpp"

namespace onlinetest {

// The scramble positions of the tests' deployment (base64Positions).
inline const std::vector<int> kPositions{6, 15, 27, 40, 58, 77};

// The servers' form of a body: Base64 with a capital letter after each listed position.
inline std::string scramble(const std::string& plain) {
  const std::string b = platform::base64::encode(plain);
  std::string out;
  std::size_t copied = 0;
  for (std::size_t k = 0; k < kPositions.size(); ++k) {
    const auto p = static_cast<std::size_t>(kPositions[k]);
    if (b.size() < p) break;
    out += b.substr(copied, p - copied) + static_cast<char>('A' + (k * 7) % 26);
    copied = p;
  }
  return out + b.substr(copied);
}

// A PNG of side x side pixels.
inline std::string pngBytes(int side = 4) {
  auto img = platform::render::CairoImage::fromArgb(side, side, std::vector<std::uint32_t>(side * side, 0xFF2080C0u));
  auto bytes = platform::render::encodePng(img->surface());
  return std::string(bytes.begin(), bytes.end());
}

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  bool hang = false;
};

class ContentPeer {
 public:
  ContentPeer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Reply r;
      {
        std::lock_guard lock(mu_);
        log_.push_back(req.path);
        auto it = replies_.find(req.path);
        if (it == replies_.end()) {
          res.status = 404;
          res.set_content("not found", "text/plain");
          return;
        }
        r = it->second;
      }
      if (r.hang) {
        std::unique_lock lock(mu_);
        cv_.wait_for(lock, std::chrono::seconds(20), [&] { return released_; });
        return;
      }
      res.status = r.status;
      res.set_content(r.body, r.contentType.c_str());
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ContentPeer() {
    {
      std::lock_guard lock(mu_);
      released_ = true;
    }
    cv_.notify_all();
    server_.stop();
    thread_.join();
  }

  void set(const std::string& path, Reply reply) {
    std::lock_guard lock(mu_);
    replies_[path] = std::move(reply);
  }
  void clear() {
    std::lock_guard lock(mu_);
    replies_.clear();
    log_.clear();
  }
  std::vector<std::string> log() {
    std::lock_guard lock(mu_);
    return log_;
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mu_;
  std::condition_variable cv_;
  bool released_ = false;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> log_;
};

}  // namespace onlinetest
