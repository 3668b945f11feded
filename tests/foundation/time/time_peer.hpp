#pragma once
// A loopback HTTP peer for the clock tests: a cpp-httplib server on 127.0.0.1 with a free
// port that answers every GET with a chosen status and "Date" header, and counts requests
// and keeps the path of the last one.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace timetest {

class TimePeer {
 public:
  TimePeer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits_;
      std::lock_guard lock(mu_);
      lastPath_ = req.path;
      res.status = status_;
      if (date_) res.set_header("Date", *date_);
      res.set_content("time", "text/plain");
    });
    // One request per connection, so that stopping never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TimePeer() { stop(); }

  void stop() {
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  // The answer of the next requests: a status and a "Date" header (none for nullopt).
  void answer(int status, std::optional<std::string> dateHeader) {
    std::lock_guard lock(mu_);
    status_ = status;
    date_ = std::move(dateHeader);
  }
  int hits() const { return hits_; }
  std::string lastPath() {
    std::lock_guard lock(mu_);
    return lastPath_;
  }
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::mutex mu_;
  int status_ = 200;
  std::string lastPath_;
  std::optional<std::string> date_ = std::string("Thu, 05 Mar 2026 20:27:25 GMT");
};

}  // namespace timetest
