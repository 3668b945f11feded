#pragma once
// The game's own executable, run from a test as a player would start it: its arguments, its
// environment, what it prints (standard output and error together) and its exit code.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// pelorvansk in the build tree the tests belong to.
std::filesystem::path gameBinary();

class GameProcess {
 public:
  GameProcess() = default;
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess();  // kills the game when it still runs

  // Starts it; `env` entries "NAME=VALUE" set a variable, a bare "NAME" removes it.
  bool start(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  // Reads what it prints until a whole line came or `ms` passed; true when a line came.
  bool waitForLine(int ms);
  // Its exit code once it ended within `ms` (all its output read); -1 when a signal ended it;
  // nullopt while it still runs.
  std::optional<int> exitWithin(int ms);
  void signal(int sig);

  const std::string& output() const { return output_; }
  std::vector<std::string> lines() const;

 private:
  bool readSome(int ms);  // false at the end of the output
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
  std::optional<int> exit_;
};

struct GameRun {
  int exitCode = -1;  // -1: killed by a signal, or still running after 60 s (then killed)
  std::string output;
  std::vector<std::string> lines;
};
GameRun runGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

}  // namespace testing_support
