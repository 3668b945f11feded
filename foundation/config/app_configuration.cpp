/*
 * Reads tunables by remote key in layers: the built-in default is looked up first and handed to
 * the remote configuration, whose answer is the result. number and text narrow that answer to one
 * type, while pick and getOnce freeze it in a cache they share. Nothing is stored per member
 * outside that cache, so plain reads can change after a refresh.
 */
#include "foundation/config/app_configuration.hpp"

#include <cmath>
#include <map>
#include <string>

#include "foundation/config/config_deployment.hpp"
#include "foundation/config/firebase_config.hpp"
#include "foundation/config/picker.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace app_configuration {
namespace {

// The run cache of pick and getOnce: filled on first use, kept until the process ends.
std::map<std::string, Json, std::less<>>& runCache() {
  static std::map<std::string, Json, std::less<>> cache;
  return cache;
}

// A text member that may be switched off: the empty text and "xxx" mean none.
std::string textOrEmpty(const Json& v) {
  if (!v.is_string()) return "";
  const std::string s = v.get<std::string>();
  return s == "xxx" ? "" : s;
}

}  // namespace

std::string text(std::string_view member) { return textOrEmpty(get(member)); }

Json get(std::string_view member) {
  if (member.empty()) return nullptr;
  Json dflt = nullptr;
  if (const MemberInfo* info = memberForKey(member)) {
    // An absent or undecodable default leaves dflt null, which is also what keys outside the table
    // pass on.
    if (auto d = builtInDefault(*info)) dflt = std::move(*d);
  }
  return comm::firebase_config::getVal(member, dflt);
}

double number(std::string_view member) {
  auto finite = [](const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
  const Json v = get(member);
  if (finite(v)) return v.get<double>();
  // Matters when a remote value has the wrong type: videoAward set to the text "ten" still gives
  // 10.
  if (const MemberInfo* info = memberForKey(member))
    if (auto d = builtInDefault(*info); d && finite(*d)) return d->get<double>();
  platform::console::print("app_configuration: " + std::string(member) + " has no number; 0 is used");
  return 0;
}

Json pick(std::string_view member) {
  auto& cache = runCache();
  // Whichever of pick and getOnce first reads a member settles the value both return; a null
  // result is cached too.
  if (auto it = cache.find(member); it != cache.end()) return it->second;
  Json v = comm::picker::pick(get(member));
  cache.emplace(std::string(member), v);
  return v;
}

Json getOnce(std::string_view member) {
  auto& cache = runCache();
  if (auto it = cache.find(member); it != cache.end()) return it->second;
  Json v = get(member);
  cache.emplace(std::string(member), v);
  return v;
}

void refresh() { comm::firebase_config::refresh(); }

Json getDynamicParams() {
  Json p = Json::object();
  p["domain"] = get(DlgDomain);
  // The marker "xxx" becomes "" here, so the prefix is a text even when it is switched off.
  p["prefix"] = textOrEmpty(get(DlgPrefix));
  p["defaultUrl"] = get(DlgDefaultUrl);
  p["androidPackageName"] = config_deployment::value("androidPackageName");
  p["iosBundleId"] = config_deployment::value("iosBundleId");
  p["apiEndpoint"] = get(DlgApiEndpoint);
  p["shorten"] = get(DlgShorten);
  p["invitePage"] = get(DlgInvitePage);
  p["previewPage"] = get(DlgPreviewPage);
  return p;
}

void resetRunCacheForTests() { runCache().clear(); }
PV_TEST_RESET(resetRunCacheForTests)

}  // namespace app_configuration
