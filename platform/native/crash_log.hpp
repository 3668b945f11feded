#pragma once
// The crash log: start-up, breadcrumbs, the user id, custom keys and recorded errors.
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

class CrashLog {
 public:
  virtual ~CrashLog() = default;
  // onReady runs later, once the crash log takes records.
  virtual void start(std::function<void()> onReady) = 0;
  virtual void log(const std::string& message) = 0;
  virtual void setUserId(const std::string& id) = 0;
  virtual void setValue(const std::string& key, Json value) = 0;  // text, whole number or bool
  // frames: [{methodName, fileName, lineNumber, declaringClass}]
  virtual void recordError(const std::string& message, int code, Json frames) = 0;
  static std::unique_ptr<CrashLog> makeDesktop();
};

// Desktop: every record is one console line prefixed "crash: ".
class ConsoleCrashLog : public CrashLog {
 public:
  void start(std::function<void()> onReady) override;
  void log(const std::string& message) override;
  void setUserId(const std::string& id) override;
  void setValue(const std::string& key, Json value) override;
  void recordError(const std::string& message, int code, Json frames) override;
};

class ScriptedCrashLog : public CrashLog {
 public:
  void start(std::function<void()> onReady) override {
    calls.record("start");
    if (onReady) later(std::move(onReady));
  }
  void log(const std::string& message) override { calls.record("log", Json{{"message", message}}); }
  void setUserId(const std::string& id) override { calls.record("setUserId", Json{{"id", id}}); }
  void setValue(const std::string& key, Json value) override {
    calls.record("setValue", Json{{"key", key}, {"value", std::move(value)}});
  }
  void recordError(const std::string& message, int code, Json frames) override {
    calls.record("recordError", Json{{"message", message}, {"code", code}, {"frames", std::move(frames)}});
  }

  CallLog calls;
};

}  // namespace platform::native
