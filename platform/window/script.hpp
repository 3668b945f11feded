#pragma once
// Scripted play in virtual time, for headless screenshots and tests. One command a line,
// coordinates in content units, "#" starts a comment:
//   wait MS                    let MS milliseconds of game time pass
//   tap X Y                    a finger down and up at one point
//   drag X1 Y1 X2 Y2 MS        a finger moved from one point to another over MS ms
//   key back                   the back key, down and up
//   shot NAME                  the screen as it is now, written to OUT/NAME.png
//   expect-scene NAME          fails unless NAME is the current scene
// The whole script is read first: an unknown command or a malformed line fails before
// anything runs.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Runtime;
}
namespace platform::render {
class Renderer;
}

namespace platform::window {

struct ScriptCommand {
  int line = 0;
  std::string op;
  std::vector<double> numbers;
  std::string word;  // the key name, shot name or scene name
};

class ScriptRunner {
 public:
  ScriptRunner(Runtime& rt, render::Renderer& renderer, std::string outDir);

  // False (see error()) on an unknown command or bad arguments.
  bool load(std::string_view text);
  bool loadFile(const std::string& path);
  // Runs the loaded commands; false at the first failed expectation or unwritable shot.
  // Stops early (and succeeds) when the game asks to exit.
  bool run();

  const std::string& error() const { return error_; }
  const std::vector<std::string>& shots() const { return shots_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  bool fail(int line, const std::string& why);
  bool execute(const ScriptCommand& c);

  Runtime& rt_;
  render::Renderer& renderer_;
  std::string outDir_;
  std::vector<ScriptCommand> commands_;
  std::vector<std::string> shots_;
  std::string error_;
};

}  // namespace platform::window
