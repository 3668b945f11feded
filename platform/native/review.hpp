#pragma once
// The in-app review prompt: init(listener, flag) answers {status: "ready"} when a prompt can
// be shown; show() asks for it.
#include "platform/native/service.hpp"

namespace platform::native {

class InAppReview {
 public:
  virtual ~InAppReview() = default;
  virtual void init(Reply listener, bool flag) = 0;
  virtual void show() = 0;
  static std::unique_ptr<InAppReview> makeDesktop();
};

// Desktop: always ready; show() logs the prompt (the in-game dialog belongs to the UI kit).
class DesktopReview : public InAppReview {
 public:
  void init(Reply listener, bool flag) override;
  void show() override;
};

class ScriptedReview : public InAppReview {
 public:
  void init(Reply listener, bool flag) override {
    log.record("init", Json{{"flag", flag}});
    listener_ = std::move(listener);
  }
  void show() override { log.record("show"); }
  // Sends an event to the listener given to init (later, on the loop).
  void answer(Json event);

  CallLog log;

 private:
  Reply listener_;
};

}  // namespace platform::native
