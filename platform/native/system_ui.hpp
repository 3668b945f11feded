#pragma once
// The system's own UI: status bar, Android's sticky immersive mode, exit, and opening links.
#include <functional>
#include <string>
#include <vector>

#include "platform/native/service.hpp"

namespace platform::native {

class SystemUi {
 public:
  virtual ~SystemUi() = default;
  virtual void hideStatusBar() = 0;
  virtual void setImmersiveSticky() = 0;
  // Ends the app at once (after the current frame).
  virtual void exitNow() = 0;
  // Opens a store page or a web page; false when it was refused or could not start.
  virtual bool openURL(const std::string& url) = 0;
  static std::unique_ptr<SystemUi> makeDesktop();
};

// Desktop: no status bar or immersive mode; exit ends the frame loop; openURL hands https
// links (only) to xdg-open, started directly with an argument list (no shell), and logs
// anything else; a link it does not open (refused, or no browser started) goes to the
// notice that tells the player (setUnavailableNotice).
class DesktopSystemUi : public SystemUi {
 public:
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  // The launcher starts a program detached; tests give their own.
  explicit DesktopSystemUi(Launcher launcher = spawnDetached) : launch_(std::move(launcher)) {}
  void hideStatusBar() override {}
  void setImmersiveSticky() override {}
  void exitNow() override;
  bool openURL(const std::string& url) override;

  static bool spawnDetached(const std::vector<std::string>& argv);
  // https, a host, and no blanks or control characters.
  static bool isOpenableUrl(const std::string& url);

 private:
  Launcher launch_;
};

class ScriptedSystemUi : public SystemUi {
 public:
  void hideStatusBar() override { log.record("hideStatusBar"); }
  void setImmersiveSticky() override { log.record("setImmersiveSticky"); }
  void exitNow() override { log.record("exitNow"); }
  bool openURL(const std::string& url) override {
    log.record("openURL", Json{{"url", url}});
    return openResult;
  }

  CallLog log;
  bool openResult = true;
};

}  // namespace platform::native
