#pragma once
// A loopback realtime database for the tests of the REST client and the friend requests:
// cpp-httplib on 127.0.0.1 with a free port, one JSON tree in memory, and the REST form the
// game speaks: GET, PUT, PATCH (each field a relative path) and DELETE on "<path>.json", the
// token in `auth`, orderBy="<child>" with limitToLast, and {".sv": "timestamp"} written as the
// server's time.
//
// It enforces the same rules as backend/database.rules.json: nothing is read or written
// without a known token; a player reads only under requests/<itself>; an entry
// requests/<recipient>/<sender> is written by its sender, or (link-registered, s "1") by its
// recipient, as {t, s?} with a numeric t not after the server's time and s "1" when present;
// its sender or its recipient may delete it. Nothing else may be written.
//
// Every request is logged with its method and its address as sent; fail() makes the next
// requests answer as told, for the tests of the client's reply mapping.
#include <httplib.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/event_bus.hpp"
#include "platform/core/runtime.hpp"
#include "platform/native/realtime_db.hpp"

namespace rtdbtest {

using platform::Json;

class RealtimeDbServer {
 public:
  struct Canned {
    int status = 200;
    std::string body;
  };

  RealtimeDbServer() {
    auto handle = [this](const char* method) {
      return [this, method](const httplib::Request& req, httplib::Response& res) { serve(method, req, res); };
    };
    server_.Get(R"(/(.*)\.json)", handle("GET"));
    server_.Put(R"(/(.*)\.json)", handle("PUT"));
    server_.Patch(R"(/(.*)\.json)", handle("PATCH"));
    server_.Delete(R"(/(.*)\.json)", handle("DELETE"));
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RealtimeDbServer() {
    server_.stop();
    thread_.join();
  }
  RealtimeDbServer(const RealtimeDbServer&) = delete;
  RealtimeDbServer& operator=(const RealtimeDbServer&) = delete;

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // A token the server takes as `auth` for the player uid.
  std::string tokenFor(const std::string& uid) {
    std::lock_guard lock(mu_);
    const std::string token = "tok-" + std::to_string(tokens_.size() + 1) + "-" + uid + " /+=";
    tokens_[token] = uid;
    return token;
  }

  Json tree() const {
    std::lock_guard lock(mu_);
    return root_;
  }
  void setTree(Json value) {
    std::lock_guard lock(mu_);
    root_ = std::move(value);
  }
  // The server's time in ms; the real clock until set.
  void setNowMs(std::int64_t ms) {
    std::lock_guard lock(mu_);
    nowMs_ = ms;
  }
  std::int64_t nowMs() const {
    std::lock_guard lock(mu_);
    return nowLocked();
  }
  void fail(Canned answer) {
    std::lock_guard lock(mu_);
    canned_.push_back(std::move(answer));
  }
  // "METHOD target" of each request, target as sent (path and query).
  std::vector<std::string> log() const {
    std::lock_guard lock(mu_);
    return log_;
  }

 private:
  std::int64_t nowLocked() const {
    if (nowMs_) return *nowMs_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  static void deny(httplib::Response& res, int status, const std::string& error) {
    res.status = status;
    res.set_content(Json{{"error", error}}.dump(), "application/json");
  }

  static const Json* find(const Json& root, const std::vector<std::string>& keys) {
    const Json* at = &root;
    for (const auto& k : keys) {
      if (!at->is_object() || !at->contains(k)) return nullptr;
      at = &(*at)[k];
    }
    return at->is_null() ? nullptr : at;
  }

  // Writes value (null removes) at keys, dropping records left empty.
  static void write(Json& root, const std::vector<std::string>& keys, const Json& value) {
    if (keys.empty()) {
      root = value;
      return;
    }
    Json* at = &root;
    std::vector<Json*> chain;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      if (!at->is_object()) {
        if (value.is_null()) return;
        *at = Json::object();
      }
      chain.push_back(at);
      at = &(*at)[keys[i]];
    }
    if (!at->is_object()) {
      if (value.is_null()) return;
      *at = Json::object();
    }
    if (value.is_null() || (value.is_object() && value.empty())) {
      at->erase(keys.back());
    } else {
      (*at)[keys.back()] = value;
    }
    chain.push_back(at);
    for (std::size_t i = chain.size(); i-- > 1;) {
      if (chain[i]->is_object() && chain[i]->empty()) chain[i - 1]->erase(keys[i - 1]);
    }
    if (root.is_object() && root.empty()) root = nullptr;
  }

  Json withServerValues(const Json& v) const {
    if (v.is_object()) {
      if (v.size() == 1 && v.contains(".sv")) return v[".sv"] == "timestamp" ? Json(nowLocked()) : v;
      Json out = Json::object();
      for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = withServerValues(it.value());
      return out;
    }
    return v;
  }

  bool entryAllowed(const std::string& uid, const std::string& recipient, const std::string& sender,
                    const Json* now) const {
    if (!now) return uid == recipient || uid == sender;
    if (!now->is_object() || !now->contains("t") || !(*now)["t"].is_number()) return false;
    if ((*now)["t"].get<double>() > double(nowLocked())) return false;
    for (auto it = now->begin(); it != now->end(); ++it) {
      if (it.key() != "t" && it.key() != "s") return false;
    }
    const bool byLink = now->contains("s");
    if (byLink && (*now)["s"] != "1") return false;
    return uid == sender || (uid == recipient && byLink);
  }

  // The rules over a write: every request entry it changes, and nothing else.
  bool writeAllowed(const std::string& uid, const Json& before, const Json& after) const {
    if (!after.is_null() && !after.is_object()) return false;
    if (after.is_object()) {
      for (auto it = after.begin(); it != after.end(); ++it) {
        if (it.key() != "requests") return false;
      }
    }
    const Json* was = find(before, {"requests"});
    const Json* is = find(after, {"requests"});
    if (is && !is->is_object()) return false;
    std::map<std::pair<std::string, std::string>, bool> pairs;
    for (const Json* side : {was, is}) {
      if (!side) continue;
      for (auto r = side->begin(); r != side->end(); ++r) {
        if (!r.value().is_object()) {
          if (side == is) return false;
          continue;
        }
        for (auto s = r.value().begin(); s != r.value().end(); ++s) pairs[{r.key(), s.key()}] = true;
      }
    }
    for (const auto& [pair, unused] : pairs) {
      const Json* a = find(before, {"requests", pair.first, pair.second});
      const Json* b = find(after, {"requests", pair.first, pair.second});
      if ((a == nullptr) == (b == nullptr) && (a == nullptr || *a == *b)) continue;
      if (!entryAllowed(uid, pair.first, pair.second, b)) return false;
    }
    return true;
  }

  void serve(const char* method, const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mu_);
    log_.push_back(std::string(method) + " " + req.target);
    if (!canned_.empty()) {
      const Canned c = canned_.front();
      canned_.pop_front();
      res.status = c.status;
      res.set_content(c.body, "application/json");
      return;
    }
    const auto token = tokens_.find(req.get_param_value("auth"));
    if (token == tokens_.end()) return deny(res, 401, "Unauthorized request.");
    const std::string& uid = token->second;
    auto keys = platform::native::RealtimeDb::keysOf(req.matches[1]);
    if (!keys) return deny(res, 400, "Invalid path.");
    const std::string m = method;
    if (m == "GET") {
      if (keys->size() < 2 || (*keys)[0] != "requests" || (*keys)[1] != uid) return deny(res, 401, "Permission denied");
      const Json* v = find(root_, *keys);
      Json out = v ? *v : Json(nullptr);
      if (req.has_param("orderBy") && out.is_object()) {
        std::string child = req.get_param_value("orderBy");
        if (child.size() < 2 || child.front() != '"' || child.back() != '"') return deny(res, 400, "orderBy must be a quoted key");
        platform::native::DbQuery q;
        q.sort = platform::native::DbSort::ByChild;
        q.sortChild = child.substr(1, child.size() - 2);
        if (req.has_param("limitToLast")) q.limitedToLast = std::stoi(req.get_param_value("limitToLast"));
        out = platform::native::RealtimeDb::select(out, q);
      }
      res.set_content(out.dump(), "application/json");
      return;
    }
    Json body = nullptr;
    if (m != "DELETE") {
      body = Json::parse(req.body, nullptr, false);
      if (body.is_discarded()) return deny(res, 400, "Invalid data; couldn't parse JSON object.");
      body = withServerValues(body);
    }
    Json after = root_;
    if (m == "PATCH") {
      if (!body.is_object()) return deny(res, 400, "Invalid data; couldn't parse JSON object.");
      for (auto it = body.begin(); it != body.end(); ++it) {
        auto sub = platform::native::RealtimeDb::keysOf(it.key());
        if (!sub || sub->empty()) return deny(res, 400, "Invalid path.");
        std::vector<std::string> full = *keys;
        full.insert(full.end(), sub->begin(), sub->end());
        write(after, full, it.value());
      }
    } else {
      write(after, *keys, body);
    }
    if (!writeAllowed(uid, root_, after)) return deny(res, 401, "Permission denied");
    root_ = std::move(after);
    res.set_content(body.dump(), "application/json");
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mu_;
  Json root_ = nullptr;
  std::map<std::string, std::string> tokens_;
  std::optional<std::int64_t> nowMs_;
  std::deque<Canned> canned_;
  std::vector<std::string> log_;
};

// Lets virtual time pass in steps of 1 ms while a loopback peer answers, until done() (2 s of
// real time at most).
template <class Done>
void pump(platform::Runtime& rt, Done&& done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    rt.advance(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Runs call(done) and lets time pass until its answer; `between` runs once after the call
// (answering a token fetch). Null when no answer came.
template <class Call, class Between>
Json answerOf(platform::Runtime& rt, Call&& call, Between&& between) {
  Json got;
  bool answered = false;
  call([&](const Json& r) {
    got = r;
    answered = true;
  });
  rt.advance(1);
  between();
  pump(rt, [&] { return answered; });
  return got;
}

}  // namespace rtdbtest
