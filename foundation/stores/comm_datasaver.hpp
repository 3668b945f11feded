#pragma once
// The JSON document store: one JSON object per file in the documents directory, named by the
// store with no extension, read once when the store is first opened and rewritten whole
// after changes. Exactly one store object exists per file in the process: every module that
// opens a name gets the same object and sees the same document.
//
// Changes are coalesced: set() and clear() mark the store changed and the runtime writes
// every changed store once at the end of the frame (at once when no runtime runs). So several
// keys set in one frame cost one write, while what a reader of the file sees from one frame
// to the next, after suspend and after exit is what a write inside each call would give.
// save() and flushAll() write at once: start-up calls flushAll at suspend and exit, and a
// module about to do something a crash must not undo (a purchase credit) calls save() first.
// A store changed on most frames for a while (a board's found words) may be given a shortest
// time between writes: a change within that time of the last write is written once it has
// passed, or at once by flushAll (suspend, exit), so a change is on disk within that time and
// a frame.
//
// A file that is missing opens empty. A file that does not decode as a JSON object, or is
// larger than kMaxFileBytes, also opens empty, but is first moved aside to
// "<name>.unreadable" (then "<name>.unreadable2", ...) so the next write destroys nothing;
// one console line names the file, where decoding stopped and why. Writes are atomic (the
// file keeps either its old or its new content in full); a failed write prints a
// "comm_datasaver: ..." line, while the document in memory keeps the change. A folder (or
// anything but a file) standing under the store's name is moved aside the same way.
//
// A store opened with keepPrevious also keeps, at each write, the file's previous content as
// "<name>.previous" (a link, no second write). When the file itself cannot be read, that last
// good generation is decoded and offered to the store's owner (previousGeneration), who takes
// what it trusts from it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/core/timers.hpp"

class comm_datasaver {
 public:
  using Json = platform::Json;

  // The game's stores are kilobytes; a file beyond this is not read at all.
  static constexpr std::uint64_t kMaxFileBytes = 4 * 1024 * 1024;

  // The store of that name, opened from its file on first use.
  static std::shared_ptr<comm_datasaver> create(std::string_view name);
  struct OpenOptions {
    bool keepPrevious = false;
  };
  // The same; the options apply from the first opening in the process.
  static std::shared_ptr<comm_datasaver> create(std::string_view name, OpenOptions options);

  // The document of the file's previous generation when the file could not be read and was
  // moved aside (only with keepPrevious, and only when that generation decodes as an object);
  // nullptr otherwise.
  const Json* previousGeneration() const { return previous_ ? &*previous_ : nullptr; }

  const std::string& name() const { return name_; }

  // The stored value when it is not nothing (false, 0, "" and {} are values), else the
  // default. A key holding JSON null counts as nothing.
  Json get(std::string_view key, const Json& defaultValue = nullptr) const;
  bool has(std::string_view key) const;
  // The stored value in place (nullptr when absent or null), valid until the next change.
  const Json* peek(std::string_view key) const;

  // Stores the value (null removes the key); unless deferWrite, the file is rewritten at the
  // end of the frame (not for the value the key already holds). False when the store cannot be written at all (a name that is not a
  // file name), or when, with no runtime running, the write failed at once.
  bool set(std::string_view key, Json value, bool deferWrite = false);
  // Rewrites the file from the document at once.
  bool save();
  // Empties the document and, unless deferWrite, rewrites the file at the end of the frame.
  bool clear(bool deferWrite = false);
  // True while a change waits for the end of the frame (or for the shortest time between
  // writes to pass).
  bool changed() const { return changed_; }
  // At most one write every `ms` of the runtime's clock (0, the default: one at the end of
  // every frame that changed the store). save() and flushAll() still write at once.
  void setMinWriteInterval(platform::Ms ms) { minInterval_ = ms > 0 ? ms : 0; }

  // Writes every changed store of the data folder in use at once.
  static void flushAll();
  // The end of a frame: writes the changed stores, except those waiting for their shortest
  // time between writes to pass.
  static void flushFrame();

  // The whole document (always a JSON object).
  const Json& document() const { return doc_; }
  // True when the last write of the file succeeded (true before any write).
  bool lastWriteOk() const { return lastWriteOk_; }

  // Tests: writes what is changed (as the exit of the game would) and forgets every open
  // store, so the next create reads its file again, as the next run would.
  static void forgetAll();

  comm_datasaver(const comm_datasaver&) = delete;
  comm_datasaver& operator=(const comm_datasaver&) = delete;

 private:
  explicit comm_datasaver(std::string name);
  void load();
  void loadPrevious();
  void keepAside(const std::string& why);
  bool markChanged();

  std::string name_;
  std::string path_;  // the file, as it was when the store opened
  Json doc_ = Json::object();
  bool validName_ = false;
  bool lastWriteOk_ = true;
  bool changed_ = false;
  bool keepPrevious_ = false;
  std::optional<Json> previous_;
  bool deferred_ = false;  // a deferred change is in the document, not yet written
  platform::Ms minInterval_ = 0;
  std::optional<platform::Ms> lastWriteAt_;  // on the clock of the runtime that ran the write
  platform::TimerHandle due_;                // the delayed write of a change that came too soon
};
