#pragma once
// Scripted play in virtual time, for headless screenshots and tests. One command a line,
// coordinates in content units, "#" starts a comment (outside double quotes):
//   wait MS                    let MS milliseconds of game time pass
//   tap X Y                    a finger down and up at one point
//   drag X1 Y1 X2 Y2 MS        a finger moved from one point to another over MS ms
//   key back                   the back key, down and up
//   key enter                  the return key of the text field that has the keyboard
//   type TEXT                  types TEXT into the text field that has the keyboard
//   shot NAME                  the screen as it is now, written to OUT/NAME.png
//   dump NAME                  the shown display tree, written to OUT/NAME.json
//   expect-scene NAME          fails unless NAME is the current scene
//   tap-name NAME              taps the centre of the topmost shown object of that name that
//                              takes touches there, else of an invisible touch area of that name
//   tap-text TEXT              the same for a shown text
//   drag-names N1 N2 ... MS    one finger through the centres of the named objects in turn,
//                              at an even speed, over MS ms; a name several objects share goes
//                              to one not passed through yet in this drag when there is one
//   expect-text TEXT           fails unless a text shows it
//   expect-no-text TEXT        fails while a text shows it
//   wait-until-text TEXT MS    lets time pass frame by frame until a text shows it; fails after MS
//   wait-until-name NAME MS    the same until an object of that name shows
//   expect-text-in NAME TEXT   fails unless a text inside a shown object of that name shows it
// Names and texts may hold spaces (a TEXT or NAME is the rest of the line; double quotes
// around a word keep a "#" in it). Texts compare with runs of white space as one space; names
// match as platform/display/on_screen.hpp says. A failure names its line; a missing name
// lists the names on screen, a missing text the texts. The whole script is read first: an
// unknown command or a malformed line fails before anything runs.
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
  std::string word;                // the key, shot, dump or scene name, the name or the text
  std::vector<std::string> names;  // drag-names; expect-text-in's name
};

class ScriptRunner {
 public:
  ScriptRunner(Runtime& rt, render::Renderer& renderer, std::string outDir);

  // False (see error()) on an unknown command or bad arguments.
  bool load(std::string_view text);
  bool loadFile(const std::string& path);
  // Runs the loaded commands; false at the first failed command. When the game asks to exit
  // the run stops there and says at which line; it fails when commands were left unrun.
  bool run();

  const std::string& error() const { return error_; }
  const std::vector<std::string>& shots() const { return shots_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  bool fail(int line, const std::string& why);
  bool execute(const ScriptCommand& c);
  bool tapFound(const ScriptCommand& c, bool byText);
  bool dragThrough(const ScriptCommand& c);
  bool writeOut(const ScriptCommand& c, const std::string& file, const std::string& data);
  // OUT/file, with OUT made when missing.
  std::string outPath(const std::string& file) const;

  Runtime& rt_;
  render::Renderer& renderer_;
  std::string outDir_;
  std::vector<ScriptCommand> commands_;
  std::vector<std::string> shots_;
  std::string error_;
};

}  // namespace platform::window
