#pragma once
// The Android offer wall SDK: configured with the application id and the security token,
// it opens its wall of tasks and tells the coins earned there since the last ask.
//
// The desktop has no offer wall: showing it answers false, no coins are ever earned. Tests
// install ScriptedOfferWall.
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

class OfferWall {
 public:
  virtual ~OfferWall() = default;
  // The token is a secret: implementations never log it.
  virtual void configure(const std::string& appId, const std::string& token) = 0;
  // Opens the wall; the answer tells whether it opened.
  virtual void show(std::function<void(bool)> reply) = 0;
  // The coins earned on the wall since the last ask (0 when none).
  virtual void earnedCoins(std::function<void(int)> reply) = 0;
  static std::unique_ptr<OfferWall> makeDesktop();
};

class DesktopOfferWall : public OfferWall {
 public:
  void configure(const std::string&, const std::string&) override {}
  void show(std::function<void(bool)> reply) override;
  void earnedCoins(std::function<void(int)> reply) override;
};

// Records "configure" {appId} (never the token, which it keeps in `token`), "show" and
// "earnedCoins"; the test answers them.
class ScriptedOfferWall : public OfferWall {
 public:
  void configure(const std::string& appId, const std::string& t) override {
    log.record("configure", Json{{"appId", appId}});
    token = t;
  }
  void show(std::function<void(bool)> reply) override {
    log.record("show");
    shows_.add(std::move(reply));
  }
  void earnedCoins(std::function<void(int)> reply) override {
    log.record("earnedCoins");
    coins_.add(std::move(reply));
  }
  bool answerShow(bool opened) { return shows_.answer(opened); }
  bool answerCoins(int coins) { return coins_.answer(coins); }

  CallLog log;
  std::string token;

 private:
  Waiting<bool> shows_;
  Waiting<int> coins_;
};

}  // namespace platform::native
