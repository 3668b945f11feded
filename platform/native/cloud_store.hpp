#pragma once
// The iOS cloud key-value store (a null store elsewhere).
// Operations (arguments -> answer):
//   "get": {key} -> {value}
//   "set": {key, value}
//   "delete": {key}
//   "synchronize": {}
//   "identityToken": {} -> {token}
// The desktop answers "not available" for now: the platform has none.
#include "platform/native/service.hpp"

namespace platform::native {

class CloudStore : public OpService {
 public:
  static std::unique_ptr<CloudStore> makeDesktop();
};

using DesktopCloudStore = NotAvailable<CloudStore>;
using ScriptedCloudStore = ScriptedOps<CloudStore>;

inline std::unique_ptr<CloudStore> CloudStore::makeDesktop() { return std::make_unique<DesktopCloudStore>("cloud-store"); }

}  // namespace platform::native
