#pragma once
// Sharing: which networks' apps are installed ("facebook", "whatsapp", "instagram",
// "twitter"), sharing a text and an optional picture to one of them, and the system share
// sheet. Shares answer {completed, network} later.
#include <optional>
#include <set>
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

class Share {
 public:
  virtual ~Share() = default;
  virtual bool isInstalled(const std::string& network) = 0;
  virtual void shareToApp(const std::string& network, const std::string& text,
                          std::optional<FileRef> image, Reply reply) = 0;
  virtual void shareSheet(std::optional<std::string> text, std::optional<FileRef> image, Reply reply) = 0;
  // Opens the address in that network's app; false when it could not.
  virtual bool openInApp(const std::string& network, const std::string& url) = 0;
  static std::unique_ptr<Share> makeDesktop();
};

// Desktop: the four networks count as installed; a share writes its text and a copy of its
// picture into the "shared" folder of the data root and logs it.
class DesktopShare : public Share {
 public:
  DesktopShare();
  bool isInstalled(const std::string& network) override { return installed.count(network) != 0; }
  void shareToApp(const std::string& network, const std::string& text, std::optional<FileRef> image,
                  Reply reply) override;
  void shareSheet(std::optional<std::string> text, std::optional<FileRef> image, Reply reply) override;
  // The desktop's apps are its browser: the address goes to the system's opener.
  bool openInApp(const std::string& network, const std::string& url) override;

  std::set<std::string> installed;

 private:
  void write(const std::string& target, const std::optional<std::string>& text,
             const std::optional<FileRef>& image, Reply reply);
  int count_ = 0;
};

class ScriptedShare : public Share {
 public:
  bool isInstalled(const std::string& network) override {
    log.record("isInstalled", Json{{"network", network}});
    return installed.count(network) != 0;
  }
  void shareToApp(const std::string& network, const std::string& text, std::optional<FileRef> image,
                  Reply reply) override;
  void shareSheet(std::optional<std::string> text, std::optional<FileRef> image, Reply reply) override;
  bool openInApp(const std::string& network, const std::string& url) override {
    log.record("openInApp", Json{{"network", network}, {"url", url}});
    return installed.count(network) != 0;
  }
  // Answers the oldest waiting share.
  bool answer(Json result);

  CallLog log;
  std::set<std::string> installed;

 private:
  std::deque<Reply> pending_;
};

}  // namespace platform::native
