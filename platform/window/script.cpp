/*
 * Turns a text script into a list of checked commands and plays them one after another against a
 * running game. load splits a line into words, finds the first in one syntax table and stores what
 * follows as a ScriptCommand; execute then indexes the numbers and names without checking again,
 * so the two must agree on argument counts. Tap and drag commands by name or text look objects up
 * in the list of what is on screen at that moment, back to front, and send touches at their
 * centres. A failed command sets error_, prints it and returns false, which stops run.
 */
#include "platform/window/script.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/on_screen.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace platform::window {
namespace {

// What follows a command's word.
enum class Args {
  Numbers,      // a fixed count of numbers
  Word,         // one word
  Rest,         // a name or a text: the rest of the line
  RestThenMs,   // a text, then a time
  NamesThenMs,  // one or more names, then a time
  WordThenRest, // a name (one word), then a text
};
struct Syntax {
  const char* op;
  Args args;
  // Read for Args::Numbers alone; the kinds that end in a time take exactly one number without it.
  int numbers = 0;
};
// A new command needs a row here and a branch in execute: with the row alone it would load, do
// nothing and count as passed.
constexpr Syntax kCommands[] = {
    {"wait", Args::Numbers, 1},  {"tap", Args::Numbers, 2},          {"drag", Args::Numbers, 5},
    {"key", Args::Word},         {"shot", Args::Word},               {"dump", Args::Word},
    {"expect-scene", Args::Word}, {"tap-name", Args::Rest},          {"tap-text", Args::Rest},
    {"expect-text", Args::Rest}, {"expect-no-text", Args::Rest},     {"wait-until-text", Args::RestThenMs},
    {"drag-names", Args::NamesThenMs},  {"wait-until-name", Args::RestThenMs}, {"expect-text-in", Args::WordThenRest},
    {"type", Args::Rest}};

// Refuses both kinds of slash, so a shot or dump name cannot carry a path of its own when outPath
// joins it to the output directory. load calls this, so a bad name stops the script before its
// first command.
bool validFileName(const std::string& n) {
  if (n.empty() || n == "." || n == "..") return false;
  for (char c : n)
    if (c == '/' || c == '\\') return false;
  return true;
}

// The words of a line: white space separates them, "#" ends the line, double quotes hold
// a word with spaces or a "#". False on a quote left open.
bool splitWords(const std::string& line, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The carriage return counts as white space because loadFile reads in binary, so a file with
    // CRLF line ends keeps it at the end of the line.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // A quote opens only where a word starts, and its closing quote ends the word: "a b"c gives
      // the two words a b and c. An empty pair gives an empty word, which still counts as an
      // argument.
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      std::size_t end = i;
      // A "#" also ends a word it touches: wait 50#x gives wait and 50. A quote in the middle of a
      // word is an ordinary character here.
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#')
        ++end;
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

// The whole word must be a finite number. std::stod throws on "abc" and on values out of range,
// stops early on "12px" (2 of 4 characters used), and accepts "inf" and "nan", which the last test
// turns away. v may be changed even when the result is false.
bool parseNumber(const std::string& p, double& v) {
  std::size_t used = 0;
  try {
    v = std::stod(p, &used);
  } catch (...) {
    return false;
  }
  return used == p.size() && std::isfinite(v);
}

// Squeezes the spaces just as showsText does with the text on screen, so both sides of the
// comparison have the same form.
std::string joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to) {
  std::string s;
  for (auto it = from; it != to; ++it) s += (s.empty() ? "" : " ") + *it;
  return onscreen::squeezeSpaces(s);
}

std::string at(Point p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

bool isText(const DisplayObject& o) { return o.kind() == Kind::Text; }
bool showsText(const DisplayObject& o, const std::string& text) {
  // The kind is tested first because the static_cast is valid only for a Text.
  return isText(o) && onscreen::squeezeSpaces(static_cast<const Text&>(o).text()) == text;
}

// What a failure lists: the names, or the texts, on screen, each once, back to front (the
// stage and its layers left out).
std::string onScreenList(const std::vector<onscreen::Shown>& shown, bool texts) {
  constexpr std::size_t kMost = 40;
  std::set<std::string> seen;
  std::string out;
  std::size_t more = 0;
  for (const auto& s : shown) {
    if (texts && !isText(*s.object)) continue;
    // No parent means the stage itself, and a parent without a parent means one of its layers.
    if (!s.object->parent() || !s.object->parent()->parent()) continue;
    std::string v = onscreen::squeezeSpaces(texts ? static_cast<const Text&>(*s.object).text() : s.object->name);
    if (v.empty() || !seen.insert(v).second) continue;
    // Values past the limit still go into seen, so a repeated one is counted once: 43 different
    // names give 40 listed "and 3 more".
    if (seen.size() > kMost) {
      ++more;
      continue;
    }
    out += (out.empty() ? "" : ", ") + (texts ? "\"" + v + "\"" : v);
  }
  if (out.empty()) return texts ? "no texts show" : "no named objects show";
  if (more) out += " and " + std::to_string(more) + " more";
  return (texts ? "the texts on screen: " : "the names on screen: ") + out;
}

// One finger from point to point at an even speed, a "moved" phase each frame and one on
// every point, over `total` ms.
void fingerThrough(Runtime& rt, const std::vector<Point>& pts, Ms total) {
  // Needs at least one point and a time that is not negative; load makes sure of both for the two
  // drag commands.
  auto& input = rt.input();
  rt.markBusy();
  // Whole milliseconds: 60 frames a second give 16. The inner max avoids a division by zero, the
  // outer one a frame of zero length at more than 1000 frames a second.
  const Ms frame = std::max<Ms>(1, 1000 / std::max(1, rt.options().fps));
  double length = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) length += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
  input.touch(TouchPhase::Began, pts[0].x, pts[0].y);
  Ms done = 0;
  double startMs = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const double seg = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    // A stretch gets time in proportion to its length, which keeps the speed even. When the points
    // all coincide the length is 0, so the time is shared out equally instead.
    const double segMs = length > 0 ? total * seg / length : double(total) / double(pts.size() - 1);
    const int steps = int(std::max<Ms>(1, std::llround(segMs) / frame));
    for (int j = 1; j <= steps; ++j) {
      const double t = double(j) / steps;
      // Rounds the time since the start, not the single step, so rounding errors do not add up.
      // 100 ms in one stretch with 16 ms frames makes 6 steps, at 17, 33, 50, 67, 83 and 100 ms.
      const Ms next = std::llround(startMs + segMs * t);
      // Time passes before the move is sent, so the finger reaches a position at the moment that
      // belongs to it.
      rt.advance(next - done);
      done = next;
      input.touch(TouchPhase::Moved, pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t, pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t);
    }
    startMs += segMs;
  }
  if (done < total) rt.advance(total - done);  // one point: a press held for the time
  input.touch(TouchPhase::Ended, pts.back().x, pts.back().y);
}

}  // namespace

// Keeps references to the runtime and the renderer, so both must outlive the runner.
ScriptRunner::ScriptRunner(Runtime& rt, render::Renderer& renderer, std::string outDir)
    : rt_(rt), renderer_(renderer), outDir_(std::move(outDir)) {}

// The result is false in every case, so a caller can fail and leave with one return statement.
bool ScriptRunner::fail(int line, const std::string& why) {
  error_ = "script: line " + std::to_string(line) + ": " + why;
  console::print(error_);
  return false;
}

// Replaces the commands of an earlier load but keeps the list of shots. After a failure the
// commands read before the bad line remain in the list, so call run only when this returned true.
bool ScriptRunner::load(std::string_view text) {
  commands_.clear();
  error_.clear();
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so messages give the line number an
    // editor shows.
    ++lineNo;
    std::vector<std::string> parts;
    if (!splitWords(raw, parts)) return fail(lineNo, "a double quote is not closed");
    if (parts.empty()) continue;
    const Syntax* syn = nullptr;
    for (auto& s : kCommands)
      if (parts[0] == s.op) syn = &s;
    if (!syn) return fail(lineNo, "unknown command \"" + parts[0] + "\"");
    ScriptCommand c;
    c.line = lineNo;
    c.op = parts[0];
    const std::size_t given = parts.size() - 1;
    auto number = [&](const std::string& p) {
      double v = 0;
      if (!parseNumber(p, v)) return fail(lineNo, "\"" + p + "\" is not a number");
      c.numbers.push_back(v);
      return true;
    };
    switch (syn->args) {
      case Args::Numbers:
        if (given != std::size_t(syn->numbers))
          return fail(lineNo, "\"" + c.op + "\" takes " + std::to_string(syn->numbers) + " argument(s)");
        for (std::size_t i = 1; i < parts.size(); ++i)
          if (!number(parts[i])) return false;
        break;
      case Args::Word:
        if (given != 1) return fail(lineNo, "\"" + c.op + "\" takes 1 argument(s)");
        c.word = parts[1];
        break;
      case Args::Rest:
        // Quotes are gone by now, so a pair of quotes with nothing or only spaces between them
        // ends up empty and is refused here.
        c.word = joined(parts.begin() + 1, parts.end());
        if (c.word.empty()) return fail(lineNo, "\"" + c.op + "\" needs " + (c.op == "tap-name" ? "a name" : "a text"));
        break;
      case Args::RestThenMs:
        if (given < 2)
          return fail(lineNo, "\"" + c.op + "\" needs " + (c.op == "wait-until-name" ? "a name" : "a text") + " and a time");
        // The last word is taken as the time, whatever it looks like: wait-until-text Level 2 500
        // waits 500 ms for "Level 2", while without the 500 it would wait 2 ms for "Level".
        c.word = joined(parts.begin() + 1, parts.end() - 1);
        if (!number(parts.back())) return false;
        break;
      case Args::WordThenRest:
        if (given < 2) return fail(lineNo, "\"" + c.op + "\" needs a name and a text");
        c.names.push_back(onscreen::squeezeSpaces(parts[1]));
        c.word = joined(parts.begin() + 2, parts.end());
        break;
      case Args::NamesThenMs:
        if (given < 2) return fail(lineNo, "\"" + c.op + "\" needs one or more names and a time");
        // One word is one name here, so a name with spaces needs quotes: "red ball" box 300 gives
        // two names and 300 ms.
        for (std::size_t i = 1; i + 1 < parts.size(); ++i) c.names.push_back(onscreen::squeezeSpaces(parts[i]));
        if (!number(parts.back())) return false;
        break;
    }
    // Every command with numbers but a tap ends with a time.
    if (!c.numbers.empty() && c.op != "tap" && c.numbers.back() < 0) return fail(lineNo, "a time cannot be negative");
    // With this check done, execute can treat a key other than enter as back.
    if (c.op == "key" && c.word != "back" && c.word != "enter")
      return fail(lineNo, "unknown key \"" + c.word + "\" (back or enter)");
    if ((c.op == "shot" || c.op == "dump") && !validFileName(c.word))
      return fail(lineNo, "a " + c.op + " name is a bare file name");
    commands_.push_back(std::move(c));
  }
  return true;
}

// An unreadable file returns before load is called, so commands loaded earlier stay as they were.
bool ScriptRunner::loadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error_ = "script: cannot read " + path;
    console::print(error_);
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return load(ss.str());
}

std::string ScriptRunner::outPath(const std::string& file) const {
  const std::string dir = outDir_.empty() ? std::string(".") : outDir_;
  // With an error_code, create_directories reports a failure there instead of throwing.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a failure shows when the file is written
  return dir + "/" + file;
}

bool ScriptRunner::writeOut(const ScriptCommand& c, const std::string& file, const std::string& data) {
  const std::string path = outPath(file);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f << data;
  // Flushing before the result is known brings out a write error, such as a full disk, which the
  // stream's destructor would swallow.
  if (!f || !f.flush()) return fail(c.line, "cannot write " + path);
  return true;
}

// Walks the list from its end, so the topmost match comes first, and taps the first match whose
// centre takes a touch. If the upper of two matches takes none, the lower one still gets its
// chance.
bool ScriptRunner::tapFound(const ScriptCommand& c, bool byText) {
  const auto shown = onscreen::shownObjects(rt_.stage());
  const onscreen::Shown* seen = nullptr;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    const auto& o = *it->object;
    if (byText ? !showsText(o, c.word) : !onscreen::nameMatches(o.name, c.word)) continue;
    // Remembers the topmost match even when it cannot be tapped, so the error can tell an object
    // that shows but takes no touch from one that is not there.
    if (!seen) seen = &*it;
    // Asks about the point, not the object, so a label inside a button can be tapped through the
    // button that takes the touch.
    if (!onscreen::takesTouchAt(rt_.stage(), it->centre())) continue;
    rt_.markBusy();
    rt_.input().tapAt(it->centre().x, it->centre().y);
    return true;
  }
  // A name also reaches an invisible touch area (the board's coin counter), topmost first.
  if (!byText) {
    const auto areas = onscreen::hiddenTouchAreas(rt_.stage());
    for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
      if (!onscreen::nameMatches(it->object->name, c.word) || !onscreen::takesTouchAt(rt_.stage(), it->centre()))
        continue;
      rt_.markBusy();
      rt_.input().tapAt(it->centre().x, it->centre().y);
      return true;
    }
  }
  const std::string what = (byText ? "text \"" : "name \"") + c.word + "\"";
  if (seen) return fail(c.line, "the " + what + " shows, but nothing takes a touch at its centre " + at(seen->centre()));
  return fail(c.line, "no shown object has the " + what + "; " + onScreenList(shown, byText));
}

// Finds the centres of the named objects before the finger goes down. A missing name therefore
// fails without a touch being sent, and an object that moves during the drag is not followed.
bool ScriptRunner::dragThrough(const ScriptCommand& c) {
  const auto shown = onscreen::shownObjects(rt_.stage());
  std::vector<Point> pts;
  std::set<const DisplayObject*> used;
  for (const auto& name : c.names) {
    // Topmost first, one not passed through yet when there is one: "letter:م letter:م" goes
    // through both twin letters (named letter:م and letter:م:2).
    const onscreen::Shown* found = nullptr;
    // The topmost match already passed through, used when no fresh one is left: drag-names a b a
    // 300 with a single "a" comes back to it.
    const onscreen::Shown* again = nullptr;
    for (auto it = shown.rbegin(); it != shown.rend() && !found; ++it) {
      if (!onscreen::nameMatches(it->object->name, name)) continue;
      if (!used.count(it->object.get())) found = &*it;
      else if (!again) again = &*it;
    }
    if (!found) found = again;
    if (!found) return fail(c.line, "no shown object has the name \"" + name + "\"; " + onScreenList(shown, false));
    used.insert(found->object.get());
    pts.push_back(found->centre());
  }
  fingerThrough(rt_, pts, Ms(std::llround(c.numbers[0])));
  return true;
}

bool ScriptRunner::execute(const ScriptCommand& c) {
  const auto& n = c.numbers;
  // Fetches the shown objects anew at each call, which the wait loop below needs, since the screen
  // changes as time passes.
  auto textShows = [&] {
    for (const auto& s : onscreen::shownObjects(rt_.stage()))
      if (showsText(*s.object, c.word)) return true;
    return false;
  };
  if (c.op == "wait") {
    // A script may give fractions of a millisecond; they are rounded, so wait 16.5 advances 17 ms.
    rt_.advance(Ms(std::llround(n[0])));
  } else if (c.op == "tap") {
    rt_.markBusy();
    rt_.input().tapAt(n[0], n[1]);
  } else if (c.op == "drag") {
    // The numbers are X1 Y1 X2 Y2 MS, in the order of the script line.
    fingerThrough(rt_, {{n[0], n[1]}, {n[2], n[3]}}, Ms(std::llround(n[4])));
  } else if (c.op == "key" && c.word == "enter") {
    if (!rt_.input().editKey(EditKey::Enter)) return fail(c.line, "no text field has the keyboard");
  } else if (c.op == "key") {
    rt_.input().pressBack();
  } else if (c.op == "type") {
    if (!rt_.input().typeText(c.word)) return fail(c.line, "no text field has the keyboard");
  } else if (c.op == "shot") {
    // Draws first, so the image shows the state left by the previous command.
    renderer_.render();
    const std::string path = outPath(c.word + ".png");
    if (!renderer_.writePng(path)) return fail(c.line, "cannot write " + path);
    shots_.push_back(path);
  } else if (c.op == "dump") {
    const auto& area = rt_.stage().content();
    Json out = {{"scene", rt_.scenes().currentSceneName()},
                {"overlay", rt_.scenes().overlayName()},
                {"content", {{"width", area.width}, {"height", area.height}}},
                {"tree", onscreen::describe(rt_.stage())}};
    // The replace handler puts a replacement character where a name or text holds invalid UTF-8;
    // the default handler would throw.
    return writeOut(c, c.word + ".json", out.dump(1, ' ', false, Json::error_handler_t::replace) + "\n");
  } else if (c.op == "expect-scene") {
    std::string cur = rt_.scenes().currentSceneName();
    if (cur != c.word) return fail(c.line, "expected scene \"" + c.word + "\", the scene is \"" + cur + "\"");
  } else if (c.op == "tap-name" || c.op == "tap-text") {
    return tapFound(c, c.op == "tap-text");
  } else if (c.op == "drag-names") {
    return dragThrough(c);
  } else if (c.op == "expect-text") {
    if (!textShows())
      return fail(c.line, "no text shows \"" + c.word + "\"; " + onScreenList(onscreen::shownObjects(rt_.stage()), true));
  } else if (c.op == "expect-no-text") {
    if (textShows()) return fail(c.line, "the text \"" + c.word + "\" shows");
  } else if (c.op == "expect-text-in") {
    const auto shown = onscreen::shownObjects(rt_.stage());
    bool inside = false, named = false;
    for (const auto& s : shown) {
      if (!onscreen::nameMatches(s.object->name, c.names[0])) continue;
      named = true;
      for (const auto& t : shown) {
        if (!showsText(*t.object, c.word)) continue;
        // Climbs from the text through its parents. The walk starts at the text itself, so a text
        // that bears the name counts as inside. Once found, the flag stops the loops, so a later
        // text cannot clear it.
        for (const DisplayObject* o = t.object.get(); o && !inside; o = o->parent()) inside = o == s.object.get();
      }
      if (inside) break;
    }
    // Two separate failures: no object has the name, or such objects show but none holds the text.
    if (!named)
      return fail(c.line, "no shown object has the name \"" + c.names[0] + "\"; " + onScreenList(shown, false));
    if (!inside) return fail(c.line, "no text in \"" + c.names[0] + "\" shows \"" + c.word + "\"");
  } else if (c.op == "wait-until-text" || c.op == "wait-until-name") {
    const bool byName = c.op == "wait-until-name";
    auto arrived = [&] {
      if (!byName) return textShows();
      for (const auto& s : onscreen::shownObjects(rt_.stage()))
        if (onscreen::nameMatches(s.object->name, c.word)) return true;
      return false;
    };
    const Ms limit = std::llround(n[0]);
    const Ms frame = std::max<Ms>(1, 1000 / std::max(1, rt_.options().fps));
    // Looks before time passes, so something already on screen passes even with a limit of 0. With
    // a limit of 40 ms and 16 ms frames the steps are 16, 16 and 8, with a last look at 40 before
    // it fails.
    for (Ms waited = 0; !arrived();) {
      if (waited >= limit)
        return fail(c.line, "\"" + c.word + "\" did not show within " + std::to_string(limit) + " ms; " +
                                onScreenList(onscreen::shownObjects(rt_.stage()), !byName));
      const Ms step = std::min(frame, limit - waited);
      rt_.advance(step);
      waited += step;
      // An exit ends the wait without failing it; run sees the exit next and decides the result.
      if (rt_.exitRequested()) break;
    }
  }
  return true;
}

bool ScriptRunner::run() {
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const ScriptCommand& c = commands_[i];
    std::string ended;
    // Reached when the game had already exited before the first command; after that, the check
    // below execute catches an exit first. At least one command is then unrun, so the result is
    // false.
    if (rt_.exitRequested()) {
      ended = "script: the game exited before line " + std::to_string(c.line);
    } else {
      if (!execute(c)) return false;
      if (!rt_.exitRequested()) continue;
      ended = "script: the game exited at line " + std::to_string(c.line);
      // Steps past the command that ended the game, so it does not count as unrun: an exit during
      // the third of five commands leaves 2, one during the last leaves 0 and the run succeeds.
      ++i;
    }
    const std::size_t left = commands_.size() - i;
    if (left == 0) {
      console::print(ended);
      return true;
    }
    error_ = ended + "; " + std::to_string(left) + (left == 1 ? " command" : " commands") + " not run";
    console::print(error_);
    return false;
  }
  return true;
}

}  // namespace platform::window
