#pragma once
// Typed reads of values that come from a file or a peer: a whole number of a range, a number
// of a range, a yes/no, a text, a list or a record. A value of the wrong type or out of its
// range is never converted: the read gives the key's default and prints one console line that
// names the module, the file (or peer) and the key. The same bad value read again in the same
// run prints nothing more. Nothing here throws.
//
// A store whose keys have fixed kinds checks them all once when it is opened (checkStore):
// every bad value is removed from the document, so it reads as its default from then on and
// the next write of the file no longer holds it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

class comm_datasaver;

namespace storedValue {

using platform::Json;

// Where a value was read: the module that prints the line and the file or peer it came from.
struct Where {
  std::string_view module;
  std::string_view file;
};

// What a key must hold.
struct Kind {
  enum Type { Integer, Number, Boolean, Text, List, Object };
  Type type = Integer;
  double lo = 0, hi = 0;  // the range of Integer and Number, both ends included

  static Kind integer(std::int64_t lo, std::int64_t hi) { return {Integer, double(lo), double(hi)}; }
  static Kind number(double lo, double hi) { return {Number, lo, hi}; }
  static Kind boolean() { return {Boolean}; }
  static Kind text() { return {Text}; }
  static Kind list() { return {List}; }
  static Kind object() { return {Object}; }
};

// True when the value is of the kind (a whole number held as a float counts as a whole
// number; NaN and infinities are never numbers of a range).
bool fits(const Json& v, const Kind& kind);

// The typed value of `v`; the default when `v` is absent (nullptr) or JSON null, silently,
// and when it does not fit, with one console line.
std::int64_t integer(const Json* v, std::string_view key, std::int64_t dflt, std::int64_t lo, std::int64_t hi,
                     const Where& where);
double number(const Json* v, std::string_view key, double dflt, double lo, double hi, const Where& where);
bool boolean(const Json* v, std::string_view key, bool dflt, const Where& where);
std::string text(const Json* v, std::string_view key, std::string_view dflt, const Where& where);
// A list or a record; an empty one by default.
Json list(const Json* v, std::string_view key, const Where& where);
Json object(const Json* v, std::string_view key, const Where& where);

// The member of a record (nullptr when the record is not an object or has no such member).
const Json* at(const Json& record, std::string_view key);

// Reports a bad value as the readers do (one line per module, file, key and value per run):
// `expected` says what the key holds ("a whole number from 0 to 100000"), `fallback` what is
// read instead.
void report(const Json& v, std::string_view key, std::string_view expected, std::string_view fallback,
            const Where& where);

// The kinds of a store's keys; keys not listed may hold anything.
using Kinds = std::map<std::string, Kind, std::less<>>;
// The first time this store object is seen: every listed key whose value does not fit is
// removed from its document, with one console line each (the file is rewritten at the end of
// the frame). Later calls for the same object do nothing. The number of values removed.
int checkStore(const std::shared_ptr<comm_datasaver>& store, const Kinds& kinds, std::string_view module);

// What a kind holds, in words ("a whole number from 0 to 100000", "a text").
std::string describe(const Kind& kind);

}  // namespace storedValue
