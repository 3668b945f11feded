#pragma once
// The realtime database's native client: init once, persistence, set/update/delete/get/query and one listener per path {sort byChild, sortChild, limitedToLast}; no path stops it.
// Operations (arguments -> answer):
//   "init": {persistence}
//   "set": {path, value}
//   "update": {path, value}
//   "delete": {path}
//   "get": {path} -> {value}
//   "query": {path, ...} -> {value}
//   "setListener": {path, sort, sortChild, limitedToLast} -> events; {} stops
// The desktop answers "not available" for now: the account subsystem brings it (over the REST fixture).
#include "platform/native/service.hpp"

namespace platform::native {

class RealtimeDb : public OpService {
 public:
  static std::unique_ptr<RealtimeDb> makeDesktop();
};

using DesktopRealtimeDb = NotAvailable<RealtimeDb>;
using ScriptedRealtimeDb = ScriptedOps<RealtimeDb>;

inline std::unique_ptr<RealtimeDb> RealtimeDb::makeDesktop() { return std::make_unique<DesktopRealtimeDb>("realtime-db"); }

}  // namespace platform::native
