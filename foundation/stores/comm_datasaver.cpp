/*
 * Keeps one JSON document in memory per named file, answers reads from it and turns changes into
 * whole-file rewrites. create() returns the registered store or builds one and loads it. A change
 * that is not deferred goes through markChanged(), which writes directly, sets a timer or asks for
 * flushFrame() at the end of the frame; each route ends in save(). save() clears the pending flags
 * and records the result, which set() consults before it skips an equal value.
 */
#include "foundation/stores/comm_datasaver.hpp"

#include <algorithm>
#include <map>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace {

using platform::files::Dir;

void log(const std::string& line) { platform::console::print("comm_datasaver: " + line); }

// Open stores keyed by their file's path, so a store is shared by everyone who opens that
// file, and a test that moves the data root gets fresh stores.
std::map<std::string, std::shared_ptr<comm_datasaver>>& registry() {
  static std::map<std::string, std::shared_ptr<comm_datasaver>> stores;
  return stores;
}

}  // namespace

comm_datasaver::comm_datasaver(std::string name) : name_(std::move(name)) {}

std::shared_ptr<comm_datasaver> comm_datasaver::create(std::string_view name) { return create(name, OpenOptions{}); }

std::shared_ptr<comm_datasaver> comm_datasaver::create(std::string_view name, OpenOptions options) {
  bool valid = platform::files::isBareName(name);
  // The prefix keeps a rejected name apart from real paths, while two openings of the same
  // rejected name still share one in-memory store.
  std::string key = valid ? platform::files::dirPath(Dir::Documents) + "/" + std::string(name)
                          : "\x01invalid/" + std::string(name);
  auto& stores = registry();
  auto it = stores.find(key);
  if (it != stores.end()) {
    // A later opening can turn this on but not off. It affects the writes from then on, not the
    // load that has already happened.
    if (options.keepPrevious) it->second->keepPrevious_ = true;
    return it->second;
  }
  std::shared_ptr<comm_datasaver> store(new comm_datasaver(std::string(name)));
  store->validName_ = valid;
  store->path_ = key;
  // Must be set before load(), which reads it through keepAside() to decide whether to decode the
  // previous generation.
  store->keepPrevious_ = options.keepPrevious;
  if (valid) {
    store->load();
  } else {
    log("\"" + std::string(name) + "\" is not a valid store name; the store is kept in memory only");
  }
  stores.emplace(std::move(key), store);
  return store;
}

void comm_datasaver::flushAll() {
  const std::string folder = platform::files::dirPath(Dir::Documents) + "/";
  // Only changed_ counts here: a store holding nothing but deferred changes is passed over.
  for (auto& [path, store] : registry()) {
    // A store of a data folder no longer in use (tests move it) is not written elsewhere.
    if (store->changed_ && path == folder + store->name_) store->save();
  }
}

void comm_datasaver::flushFrame() {
  const std::string folder = platform::files::dirPath(Dir::Documents) + "/";
  for (auto& [path, store] : registry()) {
    if (store->changed_ && !store->due_.isActive() && path == folder + store->name_) store->save();
  }
}

void comm_datasaver::forgetAll() {
  // The flush comes first because the stores are found through the registry. A caller still
  // holding a pointer keeps its old object, separate from the one the next create() makes.
  flushAll();
  registry().clear();
}
PV_TEST_RESET(comm_datasaver::forgetAll)

void comm_datasaver::load() {
  if (platform::files::isNotAFile(name_, Dir::Documents)) {
    keepAside("is not a file");
    return;
  }
  auto size = platform::files::sizeOf(name_, Dir::Documents);
  if (!size) return;
  // Checked before reading, so an oversized file is never brought into memory. Exactly 4194304
  // bytes still loads; one more is kept aside.
  if (*size > kMaxFileBytes) {
    keepAside("is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB (" +
              std::to_string(*size) + " bytes)");
    return;
  }
  auto text = platform::files::readText(name_, Dir::Documents);
  if (!text) {
    log("could not read \"" + name_ + "\"; it opens empty");
    return;
  }
  auto decoded = platform::json::decode(*text);
  if (!decoded.ok()) {
    keepAside("does not decode (" + decoded.where() + ")");
    return;
  }
  if (!decoded.value->is_object()) {
    keepAside("does not hold a JSON object");
    return;
  }
  // Reached only for an object, so doc_ stays an object on every path and the key lookups can rely
  // on that.
  doc_ = std::move(*decoded.value);
}

void comm_datasaver::loadPrevious() {
  const std::string name = name_ + ".previous";
  auto size = platform::files::sizeOf(name, Dir::Documents);
  if (!size) return;
  // A generation over the size limit yields no text, and so ends like one that could not be read.
  auto text = *size <= kMaxFileBytes ? platform::files::readText(name, Dir::Documents) : std::nullopt;
  auto decoded = text ? platform::json::decode(*text) : platform::json::Decoded{};
  if (!decoded.ok() || !decoded.value->is_object()) {
    log("the previous generation \"" + name + "\" does not read either");
    return;
  }
  // Goes to previous_ and not to doc_, so the store itself still opens empty.
  previous_ = std::move(*decoded.value);
}

void comm_datasaver::keepAside(const std::string& why) {
  if (keepPrevious_) loadPrevious();
  if (auto aside = platform::files::keepAside(name_, Dir::Documents)) {
    log("\"" + name_ + "\" " + why + "; kept aside as \"" + *aside + "\", the store opens empty");
  } else {
    log("\"" + name_ + "\" " + why + "; it could not be kept aside, the store opens empty");
  }
}

platform::Json comm_datasaver::get(std::string_view key, const Json& defaultValue) const {
  auto it = doc_.find(key);
  // The result is a copy, so unlike the pointer from peek() it outlasts later changes.
  if (it == doc_.end() || it->is_null()) return defaultValue;
  return *it;
}

bool comm_datasaver::has(std::string_view key) const { return peek(key) != nullptr; }

const platform::Json* comm_datasaver::peek(std::string_view key) const {
  auto it = doc_.find(key);
  return it == doc_.end() || it->is_null() ? nullptr : &*it;
}

bool comm_datasaver::set(std::string_view key, Json value, bool deferWrite) {
  // The value it already holds changes nothing and costs no write (unless the last one failed
  // or a deferred change waits for this one to be written).
  auto held = doc_.find(key);
  // Setting null on an absent key also counts as no change. If 5 was stored with deferWrite, a
  // plain set of 5 finds an equal value but goes on, because deferred_ is set and the file lacks
  // it. An invalid name never takes this shortcut, so its caller gets save()'s false.
  if (lastWriteOk_ && validName_ && !deferred_ && (held == doc_.end() ? value.is_null() : *held == value)) return true;
  if (value.is_null()) {
    auto it = doc_.find(key);
    if (it != doc_.end()) doc_.erase(it);
  } else {
    doc_[std::string(key)] = std::move(value);
  }
  if (deferWrite) {
    // changed_ is left alone, so this alone schedules nothing; the value goes out with the next
    // save(), which encodes the whole document.
    deferred_ = true;
    return true;
  }
  return markChanged();
}

bool comm_datasaver::markChanged() {
  auto* rt = platform::Runtime::currentOrNull();
  // Here the result is that of the write itself; further down, true means only that a write is
  // scheduled.
  if (!validName_ || !rt) return save();
  changed_ = true;
  if (minInterval_ > 0 && lastWriteAt_ && !due_.isActive()) {
    // Another runtime's clock (tests make new ones) does not hold a write back for long.
    const platform::Ms wait = std::min(*lastWriteAt_ + minInterval_ - rt->now(), minInterval_);
    if (wait > 0) {
      // A weak pointer, so the timer does not keep a forgotten store alive and does nothing once
      // it is gone.
      std::weak_ptr<comm_datasaver> self;
      if (auto it = registry().find(path_); it != registry().end()) self = it->second;
      due_ = rt->after(wait, [self] {
        // Not into another data folder (tests move it): flushAll writes it there.
        if (auto s = self.lock(); s && s->changed_ && s->path_ == platform::files::dirPath(Dir::Documents) + "/" + s->name_)
          s->save();
      });
    }
  }
  // While a timer is pending, further changes neither restart it nor ask for a frame-end write;
  // its save() takes them along.
  if (!due_.isActive()) rt->atFrameEnd("comm_datasaver", &comm_datasaver::flushFrame);
  return true;
}

bool comm_datasaver::save() {
  changed_ = false;
  deferred_ = false;
  // This write covers what the delayed one was waiting for.
  due_.cancel();
  // Set before the outcome is known, so a failed attempt also starts a new interval.
  if (auto* rt = platform::Runtime::currentOrNull()) lastWriteAt_ = rt->now();
  if (!validName_) {
    lastWriteOk_ = false;
    log("\"" + name_ + "\" was not written: not a valid store name");
    return false;
  }
  // Must precede the write, or the kept generation would be the new content.
  if (keepPrevious_) platform::files::keepGeneration(name_, name_ + ".previous", Dir::Documents);
  lastWriteOk_ =
      platform::files::writeWhole(name_, platform::json::encode(doc_), Dir::Documents);
  // changed_ is already false here, so the flushes do not retry. The false result makes the next
  // set() go through even for an equal value.
  if (!lastWriteOk_) {
    log("could not write \"" + name_ + "\"; the file keeps its old content");
  }
  return lastWriteOk_;
}

bool comm_datasaver::clear(bool deferWrite) {
  // There is no equality check as in set(): clearing an empty document still counts as a change.
  doc_ = Json::object();
  if (deferWrite) {
    deferred_ = true;
    return true;
  }
  return markChanged();
}
