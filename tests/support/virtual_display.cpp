/*
 * Runs Xvfb as a child process and learns its display number through a pipe. start() looks the
 * program up on PATH, forks and reads the number; the destructor ends and reaps the child.
 */
#include "support/virtual_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace testing_support {

std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // With <=, an empty last entry still counts: for "/bin:" start reaches 5, the size, and the
  // current folder is tried.
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::filesystem::path f = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (::access(f.c_str(), X_OK) == 0) return f.string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

bool VirtualDisplay::start() {
  std::string bin = findInPath("Xvfb");
  if (bin.empty()) {
    why_ = "Xvfb is not installed (apt-get install xvfb)";
    return false;
  }
  int fds[2];
  if (::pipe(fds) != 0) return false;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    ::execl(bin.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Polling in 200 ms slices lets the deadline be checked while Xvfb stays silent. If the child
  // exits early, the pipe closes and the loop ends with no number.
  while (std::chrono::steady_clock::now() < until && ::poll(&p, 1, 200) >= 0) {
    char c;
    if (p.revents & POLLIN) {
      ssize_t n = ::read(fds[0], &c, 1);
      if (n <= 0) break;
      if (c == '\n') break;
      number += c;
    } else if (p.revents & (POLLHUP | POLLERR)) {
      break;
    }
  }
  ::close(fds[0]);
  if (number.empty()) {
    why_ = "Xvfb did not start";
    return false;
  }
  display_ = ":" + number;
  return true;
}

VirtualDisplay::~VirtualDisplay() {
  // pid_ is -1 until start() forks, and kill(-1) would signal every process the user may reach.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

}  // namespace testing_support
