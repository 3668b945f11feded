/*
 * Forks and execs the game with its output on a pipe, then polls that pipe and the child's state
 * from the test's own thread. readSome is the one place that reads the pipe; waitForLine and
 * exitWithin call it in slices of up to 50 ms until their deadline. runGame wraps one whole run.
 */
#include "support/game_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace testing_support {

std::filesystem::path gameBinary() { return std::filesystem::path(PV_ASSETS_DIR).parent_path() / "app" / "pelorvansk"; }

// True means only that the fork worked: if execv fails, the child ends with code 127, which
// exitWithin reports.
bool GameProcess::start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const std::string bin = gameBinary().string();
  pid_ = ::fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    ::close(fds[0]);
    for (const auto& e : env) {
      // Splits at the first '=', so "A=b=c" sets A to "b=c"; only the child's environment changes.
      const auto eq = e.find('=');
      if (eq == std::string::npos)
        ::unsetenv(e.c_str());
      else
        ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(bin.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent's write end is closed by now, so read can reach the end of the output once the
  // child's copies are gone.
  fd_ = fds[0];
  return true;
}

bool GameProcess::readSome(int ms) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  // A timeout counts as true: nothing came, but the pipe is still open.
  if (::poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  const ssize_t n = ::read(fd_, buf, sizeof buf);
  if (n <= 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  output_.append(buf, std::size_t(n));
  return true;
}

bool GameProcess::waitForLine(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (output_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until)
    if (!readSome(50)) break;
  return output_.find('\n') != std::string::npos;
}

std::optional<int> GameProcess::exitWithin(int ms) {
  if (exit_) return exit_;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
    // Reading while waiting keeps the pipe from filling up, which would block the game in a write
    // and stop it from ever exiting.
    readSome(50);
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      while (readSome(50)) {
      }
      // Forgetting the reaped pid keeps signal() and the destructor from hitting a process that
      // reuses the number.
      pid_ = -1;
      exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  return exit_;
}

void GameProcess::signal(int sig) {
  if (pid_ > 0) ::kill(pid_, sig);
}

GameProcess::~GameProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) ::close(fd_);
}

std::vector<std::string> GameProcess::lines() const {
  std::vector<std::string> out;
  std::istringstream in(output_);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

GameRun runGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  GameProcess p;
  GameRun r;
  if (!p.start(args, env)) return r;
  r.exitCode = p.exitWithin(60000).value_or(-1);
  r.output = p.output();
  r.lines = p.lines();
  return r;
}

}  // namespace testing_support
