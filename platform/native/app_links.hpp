#pragma once
// App links: a link that opened the app arrives as the event {name: "dynamicLinks", url} to
// the listener registered at start-up. Android's install referrer and the iOS paste prompt
// belong to the friends subsystem and answer "not available" on the desktop for now.
#include <optional>
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

class AppLinks {
 public:
  virtual ~AppLinks() = default;
  virtual void start(Reply listener) = 0;
  // {params {senderId, short, action}, clickTimestamp}
  virtual void installReferrer(Reply reply) = 0;
  // {text} or {cancelled: true}
  virtual void pastePrompt(const std::string& title, const std::string& message, Reply reply) = 0;
  static std::unique_ptr<AppLinks> makeDesktop();
};

// Desktop: the link comes from the command line (`--app-link URL`).
class DesktopAppLinks : public AppLinks {
 public:
  explicit DesktopAppLinks(std::optional<std::string> link = std::nullopt) : link_(std::move(link)) {}
  void start(Reply listener) override;
  void installReferrer(Reply reply) override { notAvailableReply("app-links", "installReferrer", std::move(reply)); }
  void pastePrompt(const std::string&, const std::string&, Reply reply) override {
    notAvailableReply("app-links", "pastePrompt", std::move(reply));
  }
  static std::optional<std::string> linkFromArgs(int argc, const char* const* argv);

 private:
  std::optional<std::string> link_;
};

class ScriptedAppLinks : public AppLinks {
 public:
  void start(Reply listener) override {
    log.record("start");
    listener_ = std::move(listener);
  }
  void installReferrer(Reply reply) override {
    log.record("installReferrer");
    referrers.add(std::move(reply));
  }
  void pastePrompt(const std::string& title, const std::string& message, Reply reply) override {
    log.record("pastePrompt", Json{{"title", title}, {"message", message}});
    pastes.add(std::move(reply));
  }
  // Delivers a link as if the app was opened by it.
  void open(const std::string& url);

  CallLog log;
  Waiting<Json> referrers, pastes;  // the answers of installReferrer and pastePrompt

 private:
  Reply listener_;
};

}  // namespace platform::native
