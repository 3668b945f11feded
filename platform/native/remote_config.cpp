/*
 * Answers key lookups at once from a map in memory and refreshes that map later, on the loop.
 * LocalRemoteConfig queues a task that reads and decodes a JSON file; ScriptedRemoteConfig holds
 * its fetch callbacks until completeFetches() queues their answers. In both, the map changes
 * before a callback runs, so a callback that calls getString() sees the new texts.
 */
#include "platform/native/remote_config.hpp"

#include <cstdio>
#include <optional>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace platform::native {
namespace {
constexpr const char* kFileName = "remote_config.json";
}  // namespace

std::unique_ptr<RemoteConfig> RemoteConfig::makeDesktop() { return std::make_unique<LocalRemoteConfig>(); }

void LocalRemoteConfig::fetch(double, std::function<void(bool)> onDone) {
  // The file is read when this task runs, not when fetch() is called, so an edit made in between
  // still counts.
  later([path = path_, values = values_, onDone = std::move(onDone)] {
    std::optional<std::string> text;
    if (path) {
      // An absolute path chosen by whoever started the game; read it directly.
      FILE* f = std::fopen(path->c_str(), "rb");
      if (f) {
        std::string data;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
        std::fclose(f);
        text = std::move(data);
      }
    } else {
      text = files::readText(kFileName, files::Dir::Documents);
    }
    // Stays false without a console line when there was no text to read; only text that was read
    // but is unusable gets reported below.
    bool ok = false;
    if (text) {
      auto decoded = json::decode(*text);
      if (decoded.ok() && decoded.value->is_object()) {
        // Cleared only once the new object has decoded, so a failed fetch keeps the old texts. A
        // key missing from the new file disappears, and {} empties the map.
        values->clear();
        // For example {"a": "x", "b": 5} stores x without quotes for a, and the text 5 for b.
        for (auto it = decoded.value->begin(); it != decoded.value->end(); ++it) {
          (*values)[it.key()] = it.value().is_string() ? it.value().get<std::string>() : json::encode(it.value());
        }
        ok = true;
      } else {
        const std::string why = decoded.ok() ? "does not hold a JSON object" : "does not decode (" + decoded.where() + ")";
        const std::string name = path ? *path : std::string(kFileName);
        // The file in the documents folder is moved aside, so it is reported once, not at
        // every fetch; a file named at launch stays where it is.
        std::optional<std::string> aside;
        if (!path) aside = files::keepAside(kFileName, files::Dir::Documents);
        console::print("remote-config: \"" + name + "\" " + why + "; " +
                       (aside ? "kept aside as \"" + *aside + "\", " : std::string()) + "the values stay as they were");
      }
    }
    if (onDone) onDone(ok);
  });
}

std::string LocalRemoteConfig::getString(const std::string& key) const {
  auto it = values_->find(key);
  return it == values_->end() ? std::string() : it->second;
}

void ScriptedRemoteConfig::fetch(double cacheSeconds, std::function<void(bool)> onDone) {
  log.record("fetch", Json{{"cacheSeconds", cacheSeconds}});
  pending_.push_back(std::move(onDone));
}

std::string ScriptedRemoteConfig::getString(const std::string& key) const {
  auto it = current_->find(key);
  return it == current_->end() ? std::string() : it->second;
}

void ScriptedRemoteConfig::completeFetches(bool ok) {
  auto pending = std::move(pending_);
  // A moved-from vector may hold anything, so it is emptied explicitly. A fetch made inside one of
  // the callbacks then waits for the next completeFetches().
  pending_.clear();
  // staged is copied here, so a later stage() does not reach this answer. staged_ itself is kept,
  // also after a failed fetch, and is applied again by the next successful one.
  later([current = current_, staged = staged_, ok, pending = std::move(pending)] {
    if (ok) {
      // Merges over the current texts: unlike the local fetch, keys that were not staged keep
      // their values.
      for (auto& [k, v] : staged) (*current)[k] = v;
    }
    for (const auto& cb : pending) {
      if (cb) cb(ok);
    }
  });
}

}  // namespace platform::native
