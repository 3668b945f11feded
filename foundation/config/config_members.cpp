/*
 * Expands the member list into a table of records, indexes it by remote key, and works out a
 * record's default for the current device. The table is built once and never changed. Defaults are
 * worked out anew on each request, so they follow the device and the deployment file.
 */
#include "foundation/config/config_members.hpp"

#include <unordered_map>

#include "foundation/config/config_deployment.hpp"
#include "platform/core/console.hpp"
#include "platform/services/device.hpp"
#include "platform/services/json.hpp"

namespace app_configuration {
namespace {

std::optional<platform::Json> fromText(const MemberInfo& info, std::string_view text) {
  auto v = platform::json::parse(text);
  if (!v) platform::console::print("app_configuration: the built-in default of " + std::string(info.name) +
                                   " does not decode");
  return v;
}

}  // namespace

const std::vector<MemberInfo>& members() {
#define PV_CONFIG_MEMBER_INFO(member, key, kind, a, b) \
  MemberInfo{#member, app_configuration::member, DefaultKind::kind, a, b},
  static const std::vector<MemberInfo> all{PV_CONFIG_MEMBERS(PV_CONFIG_MEMBER_INFO)};
#undef PV_CONFIG_MEMBER_INFO
  return all;
}

const MemberInfo* memberForKey(std::string_view key) {
  static const std::unordered_map<std::string_view, const MemberInfo*> byKey = [] {
    std::unordered_map<std::string_view, const MemberInfo*> m;
    // The index keeps pointers into the static table, which must therefore never grow; of two
    // members with one remote key, emplace keeps the first.
    for (const MemberInfo& info : members()) m.emplace(info.key, &info);
    return m;
  }();
  auto it = byKey.find(key);
  return it == byKey.end() ? nullptr : it->second;
}

std::optional<platform::Json> builtInDefault(const MemberInfo& info) {
  switch (info.kind) {
    case DefaultKind::Value:
      return fromText(info, info.a);
    case DefaultKind::None:
      return std::nullopt;
    case DefaultKind::Platform:
      return fromText(info, platform::device::current().isApple() ? info.a : info.b);
    case DefaultKind::Simulator:
      return fromText(info, platform::device::current().simulator ? info.b : info.a);
    case DefaultKind::Deployment: {
      // Looked up by member name, not remote key: "appRatingPageKey" here, "appRatingPage" for the
      // remote service.
      platform::Json v = config_deployment::value(info.name);
      if (v.is_null()) return std::nullopt;
      return v;
    }
  }
  return std::nullopt;
}

}  // namespace app_configuration
