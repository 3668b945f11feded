#include "platform/window/script.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace platform::window {
namespace {

struct Syntax {
  const char* op;
  int numbers;
  bool word;
};
constexpr Syntax kCommands[] = {{"wait", 1, false},        {"tap", 2, false},  {"drag", 5, false},
                                {"key", 0, true},          {"shot", 0, true},  {"expect-scene", 0, true}};

bool validShotName(const std::string& n) {
  if (n.empty() || n == "." || n == "..") return false;
  for (char c : n)
    if (c == '/' || c == '\\') return false;
  return true;
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& rt, render::Renderer& renderer, std::string outDir)
    : rt_(rt), renderer_(renderer), outDir_(std::move(outDir)) {}

bool ScriptRunner::fail(int line, const std::string& why) {
  error_ = "script: line " + std::to_string(line) + ": " + why;
  console::print(error_);
  return false;
}

bool ScriptRunner::load(std::string_view text) {
  commands_.clear();
  error_.clear();
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;
    const Syntax* syn = nullptr;
    for (auto& s : kCommands)
      if (parts[0] == s.op) syn = &s;
    if (!syn) return fail(lineNo, "unknown command \"" + parts[0] + "\"");
    size_t want = 1 + size_t(syn->numbers) + (syn->word ? 1 : 0);
    if (parts.size() != want) return fail(lineNo, "\"" + parts[0] + "\" takes " + std::to_string(want - 1) + " argument(s)");
    ScriptCommand c;
    c.line = lineNo;
    c.op = parts[0];
    for (int i = 0; i < syn->numbers; ++i) {
      const std::string& p = parts[size_t(i) + 1];
      size_t used = 0;
      double v = 0;
      try {
        v = std::stod(p, &used);
      } catch (...) {
        used = 0;
      }
      if (used != p.size() || !std::isfinite(v)) return fail(lineNo, "\"" + p + "\" is not a number");
      c.numbers.push_back(v);
    }
    if (syn->word) c.word = parts.back();
    if ((c.op == "wait" && c.numbers[0] < 0) || (c.op == "drag" && c.numbers[4] < 0))
      return fail(lineNo, "a time cannot be negative");
    if (c.op == "key" && c.word != "back") return fail(lineNo, "unknown key \"" + c.word + "\" (only back)");
    if (c.op == "shot" && !validShotName(c.word)) return fail(lineNo, "a shot name is a bare file name");
    commands_.push_back(std::move(c));
  }
  return true;
}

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

bool ScriptRunner::execute(const ScriptCommand& c) {
  auto& input = rt_.input();
  const auto& n = c.numbers;
  if (c.op == "wait") {
    rt_.advance(Ms(std::llround(n[0])));
  } else if (c.op == "tap") {
    rt_.markBusy();
    input.tapAt(n[0], n[1]);
  } else if (c.op == "drag") {
    rt_.markBusy();
    const Ms total = Ms(std::llround(n[4]));
    const Ms frame = 1000 / std::max(1, rt_.options().fps);
    const int steps = int(std::max<Ms>(1, total / std::max<Ms>(1, frame)));
    input.touch("began", n[0], n[1]);
    Ms done = 0;
    for (int i = 1; i <= steps; ++i) {
      Ms next = total * i / steps;
      rt_.advance(next - done);
      done = next;
      double t = double(i) / steps;
      input.touch("moved", n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t);
    }
    input.touch("ended", n[2], n[3]);
  } else if (c.op == "key") {
    input.pressBack();
  } else if (c.op == "shot") {
    renderer_.render();
    std::error_code ec;
    std::filesystem::create_directories(outDir_.empty() ? "." : outDir_, ec);
    std::string path = (outDir_.empty() ? std::string(".") : outDir_) + "/" + c.word + ".png";
    if (!renderer_.writePng(path)) return fail(c.line, "cannot write " + path);
    shots_.push_back(path);
  } else if (c.op == "expect-scene") {
    std::string cur = rt_.scenes().currentSceneName();
    if (cur != c.word) return fail(c.line, "expected scene \"" + c.word + "\", the scene is \"" + cur + "\"");
  }
  return true;
}

bool ScriptRunner::run() {
  for (auto& c : commands_) {
    if (rt_.exitRequested()) {
      console::print("script: the game exited at line " + std::to_string(c.line));
      return true;
    }
    if (!execute(c)) return false;
  }
  return true;
}

}  // namespace platform::window
