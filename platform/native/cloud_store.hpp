#pragma once
// The phone's cloud key-value store (the iOS one): texts by key, kept with the player's cloud
// account, read and written at once like the platform's own. Writes reach the cloud when the
// store synchronises; synchronize() asks for that now.
//
// The desktop has no such store: NullCloudStore keeps nothing. Tests install a
// MemoryCloudStore, which keeps its values for as long as it is installed (so they outlive a
// reopened game store, as the cloud outlives a reinstall).
#include <map>
#include <optional>
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

class CloudStore {
 public:
  virtual ~CloudStore() = default;
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  virtual void set(const std::string& key, std::string text) = 0;
  virtual void remove(const std::string& key) = 0;
  virtual void synchronize() = 0;
  // The identity of the cloud account the store belongs to; nothing when none is signed in.
  virtual std::optional<std::string> identityToken() const = 0;
  static std::unique_ptr<CloudStore> makeDesktop();
};

class NullCloudStore : public CloudStore {
 public:
  std::optional<std::string> get(const std::string&) const override { return std::nullopt; }
  void set(const std::string&, std::string) override {}
  void remove(const std::string&) override {}
  void synchronize() override {}
  std::optional<std::string> identityToken() const override { return std::nullopt; }
};

class MemoryCloudStore : public CloudStore {
 public:
  std::optional<std::string> get(const std::string& key) const override {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void set(const std::string& key, std::string text) override {
    log.record("set", Json{{"key", key}, {"value", text}});
    values[key] = std::move(text);
  }
  void remove(const std::string& key) override {
    log.record("remove", Json{{"key", key}});
    values.erase(key);
  }
  void synchronize() override { log.record("synchronize"); }
  std::optional<std::string> identityToken() const override { return token; }

  std::map<std::string, std::string> values;
  std::optional<std::string> token;
  CallLog log;
};

inline std::unique_ptr<CloudStore> CloudStore::makeDesktop() { return std::make_unique<NullCloudStore>(); }

}  // namespace platform::native
