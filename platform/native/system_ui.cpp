#include "platform/native/system_ui.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/http.hpp"

namespace platform::native {

std::unique_ptr<SystemUi> SystemUi::makeDesktop() { return std::make_unique<DesktopSystemUi>(); }

void DesktopSystemUi::exitNow() {
  if (Runtime* rt = Runtime::currentOrNull()) rt->requestExit();
}

bool DesktopSystemUi::isOpenableUrl(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
  char first = url[scheme.size()];
  if (first == '/' || first == '?' || first == '#') return false;  // no host
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool DesktopSystemUi::openURL(const std::string& url) {
  if (!isOpenableUrl(url)) {
    console::print("system: not opening " + http::redactUrl(url) + " (only https links open)");
    notAvailableToPlayer("system", "opening this link");
    return false;
  }
  console::print("system: opening " + http::redactUrl(url));
  if (launch_({"xdg-open", url})) return true;
  notAvailableToPlayer("system", "a browser");
  return false;
}

bool DesktopSystemUi::spawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    // A grandchild runs the program, so nobody has to wait for it.
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform::native
