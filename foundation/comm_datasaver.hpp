#pragma once
// The JSON document store: one JSON object per file in the documents directory, named by the
// store with no extension, read once when the store is first opened and rewritten whole on
// every change. Exactly one store object exists per file in the process: every module that
// opens a name gets the same object and sees the same document.
//
// A file that is missing opens empty. A file that does not decode as a JSON object also opens
// empty, but is first copied aside to "<name>.unreadable" (then "<name>.unreadable2", ...) so
// the next write destroys nothing. Writes are atomic (the file keeps either its old or its
// new content in full); a failed write prints a "comm_datasaver: ..." line and is answered
// false, while the document in memory keeps the change.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

class comm_datasaver {
 public:
  using Json = platform::Json;

  // The store of that name, opened from its file on first use.
  static std::shared_ptr<comm_datasaver> create(std::string_view name);

  const std::string& name() const { return name_; }

  // The stored value when it is not nothing (false, 0, "" and {} are values), else the
  // default. A key holding JSON null counts as nothing.
  Json get(std::string_view key, const Json& defaultValue = nullptr) const;
  bool has(std::string_view key) const;
  // The stored value in place (nullptr when absent or null), valid until the next change.
  const Json* peek(std::string_view key) const;

  // Stores the value (null removes the key); unless deferWrite, rewrites the file at once.
  // False when the file could not be written (the change stays in memory).
  bool set(std::string_view key, Json value, bool deferWrite = false);
  // Rewrites the file from the document.
  bool save();
  // Empties the document and, unless deferWrite, rewrites the file.
  bool clear(bool deferWrite = false);

  // The whole document (always a JSON object).
  const Json& document() const { return doc_; }
  // True when the last write of the file succeeded (true before any write).
  bool lastWriteOk() const { return lastWriteOk_; }

  // Tests: forget every open store, so the next create reads its file again.
  static void forgetAll();

  comm_datasaver(const comm_datasaver&) = delete;
  comm_datasaver& operator=(const comm_datasaver&) = delete;

 private:
  explicit comm_datasaver(std::string name);
  void load();
  void keepAside(const std::string& why);

  std::string name_;
  Json doc_ = Json::object();
  bool validName_ = false;
  bool lastWriteOk_ = true;
};
