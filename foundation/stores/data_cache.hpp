#pragma once
// An expiring cache of data records on a document store: the store's only key "info" holds a
// record from entry key to {expTime, data}, expTime being the expiry as a device clock time
// in whole seconds. Caches opened on one name share the store and so the same entries.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/stores/comm_datasaver.hpp"

class DataCache {
 public:
  using Json = platform::Json;

  struct Options {
    std::string name;           // the store's name
    double expTime = 72;        // default lifetime of an entry, in hours
    bool cleanExpired = true;   // drop expired entries on load and on a get that finds one
  };

  // The cache, with its document loaded (reload).
  static std::shared_ptr<DataCache> create(Options options);

  // The entry's data when it exists and either ignoreExpiry is set or the current time is
  // before its expTime; otherwise nothing, and an expired entry is removed when cleanExpired
  // is on.
  std::optional<Json> get(std::string_view key, bool ignoreExpiry = false);
  // Stores {expTime = now + hours x 3600, data}, hours defaulting to the cache's lifetime.
  bool add(std::string_view key, Json data, std::optional<double> hours = std::nullopt);
  // Removes the entry when present.
  bool remove(std::string_view key);
  // Reads "info" again (an empty record when missing); with cleanExpired, drops every entry
  // whose expTime is earlier than now, writing the file once when it dropped any.
  void reload();

  const Options& options() const { return options_; }

 private:
  explicit DataCache(Options options);
  Json info() const;

  Options options_;
  std::shared_ptr<comm_datasaver> store_;
};
