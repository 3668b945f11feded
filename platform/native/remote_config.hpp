#pragma once
// Remote configuration: texts by key, fetched from the service. getString answers "" for a
// key the service does not hold or before anything was fetched.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual void init() = 0;
  // Fetches new values (cacheSeconds: how old cached values may be); onDone(ok) later.
  virtual void fetch(double cacheSeconds, std::function<void(bool ok)> onDone) = 0;
  virtual std::string getString(const std::string& key) const = 0;
  static std::unique_ptr<RemoteConfig> makeDesktop();
};

// Desktop: the values come from an optional local JSON object file ("remote_config.json" in
// the documents folder unless another path is set). Text members are held as they are; other
// values as their JSON text. A missing or broken file is a failed fetch: values stay; a broken
// one in the documents folder is moved aside (one console line, like a broken store).
class LocalRemoteConfig : public RemoteConfig {
 public:
  LocalRemoteConfig() = default;
  explicit LocalRemoteConfig(std::string absolutePath) : path_(std::move(absolutePath)) {}
  void init() override {}
  void fetch(double cacheSeconds, std::function<void(bool)> onDone) override;
  std::string getString(const std::string& key) const override;

 private:
  std::optional<std::string> path_;
  // Shared with answers still queued, which may run after this object is replaced.
  std::shared_ptr<std::map<std::string, std::string>> values_ =
      std::make_shared<std::map<std::string, std::string>>();
};

class ScriptedRemoteConfig : public RemoteConfig {
 public:
  void init() override { log.record("init"); }
  void fetch(double cacheSeconds, std::function<void(bool)> onDone) override;
  std::string getString(const std::string& key) const override;
  // A value the next successful fetch makes current.
  void stage(const std::string& key, std::string text) { staged_[key] = std::move(text); }
  // Answers every waiting fetch; ok makes the staged values current.
  void completeFetches(bool ok);

  CallLog log;

 private:
  std::shared_ptr<std::map<std::string, std::string>> current_ =
      std::make_shared<std::map<std::string, std::string>>();
  std::map<std::string, std::string> staged_;
  std::vector<std::function<void(bool)>> pending_;
};

}  // namespace platform::native
