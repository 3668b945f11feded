/*
 * Finds the app's link in the command line and passes it to a listener as a dynamicLinks event
 * through later().
 */
#include "platform/native/app_links.hpp"

namespace platform::native {

std::unique_ptr<AppLinks> AppLinks::makeDesktop() { return std::make_unique<DesktopAppLinks>(); }

void DesktopAppLinks::start(Reply listener) {
  if (link_ && listener) {
    // The closure holds its own copy of the url, so it does not read link_ when it runs.
    later([listener = std::move(listener), url = *link_] {
      listener(Json{{"name", "dynamicLinks"}, {"url", url}});
    });
  }
}

std::optional<std::string> DesktopAppLinks::linkFromArgs(int argc, const char* const* argv) {
  for (int i = 1; argv && i < argc; ++i) {
    std::string_view a = argv[i] ? argv[i] : "";
    // A trailing --app-link with no value matches neither form; --app-link= gives an empty link,
    // not none.
    if (a == "--app-link" && i + 1 < argc && argv[i + 1]) return std::string(argv[i + 1]);
    constexpr std::string_view prefix = "--app-link=";
    if (a.substr(0, prefix.size()) == prefix) return std::string(a.substr(prefix.size()));
  }
  return std::nullopt;
}

void ScriptedAppLinks::open(const std::string& url) {
  if (listener_) later([l = listener_, url] { l(Json{{"name", "dynamicLinks"}, {"url", url}}); });
}

}  // namespace platform::native
