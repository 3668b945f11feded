// The game's entry point. `pelorvansk --help` lists the options.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/time/network_clock.hpp"
#include "startup/main.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"
#include "platform/services/zone.hpp"
#include "platform/window/desktop_window.hpp"
#include "platform/window/script.hpp"

namespace {

// The --scale error message and the help text repeat these limits as words, so they have to change
// together.
constexpr double kMinScale = 0.1, kMaxScale = 4;

// The value text is both the help text and the argument count: readOptions takes two arguments
// when it contains a space, as in "EVENT DAY", and one otherwise.
struct Option {
  const char* name;
  const char* value;  // nullptr: a switch without a value
  const char* help;
};
constexpr Option kOptions[] = {
    {"--headless", nullptr, "run without a window, in virtual time"},
    {"--script", "FILE", "play the commands of FILE (with --headless; see the README)"},
    {"--out", "DIR", "where a script's shots and dumps go (default: the working folder)"},
    {"--now", "YYYY-MM-DDTHH:MM:SS", "start the clock at this local time (it counts as the network time)"},
    {"--device", "NAME", "the device profile (default: desktop; the names are below)"},
    {"--data-dir", "DIR", "the data folder (default: PELORVANSK_DATA_DIR, else the XDG data folder)"},
    {"--scale", "S", "pixels per content unit, 0.1 to 4 (default 1)"},
    {"--placeholders", nullptr, "draw missing pictures as marked boxes"},
    {"--notification", "JSON", "start as if the player opened this notification"},
    {"--app-link", "URL", "start as if the player opened this link"},
    {"--open-level", "N", "open the board on map level N"},
    {"--open-event", "EVENT DAY", "open the board on a day of the ramadan or worldcup list"},
    {"--open-friends", "WHAT", "open the friends popup (popup) or the older friends list (list) over the home screen"},
    {"--help", nullptr, "print this and exit"},
};

std::string deviceNames() {
  std::string s;
  for (const auto& p : platform::device::profiles()) s += (s.empty() ? "" : ", ") + p.id;
  return s;
}

void printHelp() {
  std::printf("pelorvansk: the word-puzzle game\n\nusage: pelorvansk [OPTION]...\n\n");
  for (const auto& o : kOptions) {
    std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
    std::printf("  %-32s %s\n", left.c_str(), o.help);
  }
  std::printf("\ndevice profiles: %s\n", deviceNames().c_str());
}

// The options given, by name; a switch maps to "". Nullopt after one "main: ..." line when
// the command line is malformed.
std::optional<std::map<std::string, std::string>> readOptions(int argc, char** argv) {
  // A repeated option keeps its last value.
  std::map<std::string, std::string> got;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg, value;
    const bool inline_ = arg.rfind("--", 0) == 0 && arg.find('=') != std::string_view::npos;
    if (inline_) {
      // Only the first "=" splits, so a value may contain more of them: "--app-link=page?id=7"
      // gives "page?id=7".
      name = arg.substr(0, arg.find('='));
      value = arg.substr(arg.find('=') + 1);
    }
    if (name == "-h") name = "--help";
    const Option* opt = nullptr;
    for (const auto& o : kOptions)
      if (name == o.name) opt = &o;
    auto refuse = [&](const std::string& why) {
      std::fprintf(stderr, "main: %s (pelorvansk --help lists the options)\n", why.c_str());
      return std::nullopt;
    };
    if (!opt) {
      if (arg.rfind("-", 0) != 0) return refuse("unexpected argument \"" + std::string(arg) + "\"");
      return refuse("unknown option \"" + std::string(name) + "\"");
    }
    if (!opt->value) {
      if (inline_) return refuse(std::string(opt->name) + " takes no value");
      got[opt->name] = "";
      continue;
    }
    std::string joined;
    if (!inline_) {
      // "--now --headless" misses the value rather than dating the game "--headless".
      const int parts = std::string_view(opt->value).find(' ') != std::string_view::npos ? 2 : 1;
      // Checks the parts before taking them. A value that starts with "--" can only be given in
      // the "=" form; one dash, as in "-1", passes here.
      for (int k = 1; k <= parts; ++k) {
        if (i + k >= argc || std::string_view(argv[i + k]).rfind("--", 0) == 0)
          return refuse(std::string(opt->name) + " needs a value " + opt->value);
      }
      joined = argv[i + 1];
      for (int k = 2; k <= parts; ++k) joined += std::string(" ") + argv[i + k];
      // For "--open-event ramadan 3" parts is 2, joined becomes "ramadan 3" and i skips both
      // words. The "=" form needs the same text as one argument.
      i += parts;
      // value only views joined, which ends with this block's loop turn; the map gets its own copy
      // below.
      value = joined;
    }
    // Catches "--out=" as well as an empty argument, so an option that takes a value is never
    // stored empty and checkedArgs can take an empty script as not given.
    if (value.empty()) return refuse(std::string(opt->name) + " needs a value " + opt->value);
    got[opt->name] = std::string(value);
  }
  return got;
}

// "YYYY-MM-DDTHH:MM:SS" local time -> Unix ms.
std::optional<std::int64_t> parseNow(const std::string& s) {
  platform::zone::Fields f;
  // Receives a character left after the seconds. sscanf then counts 7 fields instead of 6, so a
  // time ending in "08:00:00Z" is refused rather than read without its Z.
  char tail = 0;
  if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d%c", &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second,
                  &tail) != 6)
    return std::nullopt;
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 60)
    return std::nullopt;
  auto inst = platform::zone::localToInstant(f);
  if (!inst) return std::nullopt;
  return inst->unixSeconds * 1000;
}

std::optional<double> parseScale(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The finite test matters for "nan": strtod accepts it, and both range comparisons would be
  // false for it. "2x" fails because end stops at the x.
  if (end == s.c_str() || *end != 0 || !std::isfinite(v) || v < kMinScale || v > kMaxScale) return std::nullopt;
  return v;
}

// What the game runs with, checked before anything starts.
struct Args {
  bool headless = false, placeholders = false;
  std::string script, out = ".";
  std::optional<std::int64_t> nowMs;
  double scale = 1;
  std::optional<int> openLevel;
  std::optional<std::pair<std::string, int>> openEvent;
  std::optional<std::string> openFriends;
};

// A whole number of at least 1, written with digits only.
std::optional<int> parseCount(const std::string& s) {
  // Six digits at most keep std::stoi from overflowing: 999999 is the largest input. "007" gives
  // 7, and "0" is refused by the test below.
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int n = std::stoi(s);
  return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

// Exit code 2 (after one line) for a value that is not valid.
std::optional<Args> checkedArgs(const std::map<std::string, std::string>& o) {
  Args a;
  auto has = [&](const char* n) { return o.count(n) > 0; };
  auto bad = [](const std::string& why) {
    std::fprintf(stderr, "main: %s\n", why.c_str());
    return std::nullopt;
  };
  a.headless = has("--headless");
  a.placeholders = has("--placeholders");
  if (has("--script")) a.script = o.at("--script");
  if (has("--out")) a.out = o.at("--out");
  if (!a.script.empty() && !a.headless) return bad("--script needs --headless");
  if (has("--now") && !(a.nowMs = parseNow(o.at("--now"))))
    return bad("--now wants YYYY-MM-DDTHH:MM:SS, not \"" + o.at("--now") + "\"");
  if (has("--scale")) {
    auto s = parseScale(o.at("--scale"));
    if (!s) return bad("--scale wants a number from 0.1 to 4, not \"" + o.at("--scale") + "\"");
    a.scale = *s;
  }
  // Only checked here, since Args has no device field; app_main::prepare gets the command line
  // itself.
  if (has("--device") && !platform::device::profileNamed(o.at("--device")))
    return bad("unknown device \"" + o.at("--device") + "\"; the devices are " + deviceNames());
  if (has("--open-level") && !(a.openLevel = parseCount(o.at("--open-level"))))
    return bad("--open-level wants a level number, not \"" + o.at("--open-level") + "\"");
  if (has("--open-event")) {
    const std::string v = o.at("--open-event");
    const auto space = v.find(' ');
    const std::string event = v.substr(0, space);
    // "ramadan 3" gives the event "ramadan" and day 3. Without a space day stays empty, and two
    // spaces leave " 3", which parseCount refuses.
    const auto day = space == std::string::npos ? std::nullopt : parseCount(v.substr(space + 1));
    if ((event != "ramadan" && event != "worldcup") || !day)
      return bad("--open-event wants ramadan or worldcup and a day number, not \"" + v + "\"");
    a.openEvent = std::make_pair(event, *day);
  }
  if (has("--open-friends")) {
    a.openFriends = o.at("--open-friends");
    if (*a.openFriends != "popup" && *a.openFriends != "list")
      return bad("--open-friends wants popup or list, not \"" + *a.openFriends + "\"");
  }
  if (has("--notification") && !platform::json::parse(o.at("--notification")))
    return bad("--notification wants a JSON value, not \"" + o.at("--notification") + "\"");
  return a;
}

}  // namespace

// Checks the command line and the data folder first, then builds the runtime, attaches a renderer
// or a window, starts the game and applies the --open options, in that order. It returns 2 for a
// bad option, or for a level or event day that cannot be opened, 1 for an unusable data folder, a
// window that does not open or a failed script, and 0 otherwise.
int main(int argc, char** argv) {
  auto options = readOptions(argc, argv);
  if (!options) return 2;
  // Comes before checkedArgs, so "--help --scale 9" still prints the help.
  if (options->count("--help")) {
    printHelp();
    return 0;
  }
  auto checked = checkedArgs(*options);
  if (!checked) return 2;
  const Args& a = *checked;
  // A data folder that cannot hold the game's files stops the game before it starts: nothing
  // the player did would be kept.
  const std::string dataRoot = platform::files::chooseDataRoot(argc, argv);
  if (auto why = platform::files::checkDataRoot(dataRoot)) {
    std::fprintf(stderr, "main: the data folder %s cannot be used (%s); choose another with --data-dir\n",
                 dataRoot.c_str(), why->c_str());
    return 1;
  }

  // Data folder, device profile, launch notification and app link; the content area.
  platform::RuntimeOptions opts = app_main::prepare(argc, argv);
  // Read after prepare, which sets the device profile.
  const auto& profile = platform::device::current();
  opts.clock = a.headless ? platform::Clock::Mode::Virtual : platform::Clock::Mode::Real;
  auto rt = platform::Runtime::create(opts);
  // A profile 1080 pixels wide over a content width of 360 gives 3; a profile without a width
  // gives 1.
  rt->stage().content().pixelsPerUnit = profile.pixelWidth > 0 ? profile.pixelWidth / opts.contentWidth : 1;
  if (a.nowMs) {
    // A time given here stands for a synced network clock: the dated features open without
    // a time server.
    rt->clock().setWallUnixMs(*a.nowMs);
    // Follows the setting of the clock, so the time that becomes trusted is the given one.
    NetworkClock::trustWallClock();
  }

  // Both are declared after rt, so they are destroyed before it; each is built on a reference to
  // the runtime. The headless run fills renderer, the other one window.
  std::shared_ptr<platform::render::Renderer> renderer;
  std::unique_ptr<platform::window::DesktopWindow> window;
  if (a.headless) {
    renderer = platform::render::install(*rt, {a.scale});
    rt->setFrameHook({});  // no screen to show: a picture is drawn only when a script takes a shot
  } else {
    platform::window::WindowOptions wo;
    wo.title = "بيلور فانسك";
    wo.pixelScale = a.scale;
    std::string why;
    window = platform::window::DesktopWindow::open(*rt, wo, &why);
    if (!window) {
      std::fprintf(stderr, "main: no window can be opened (%s); run with --headless to play without one\n",
                   why.c_str());
      return 1;
    }
  }
  // Set before app_main::start, so it applies to the first screen too; an image provider of
  // another type is left alone.
  if (a.placeholders)
    if (auto* p = dynamic_cast<platform::render::FileImageProvider*>(rt->stage().imageProvider()))
      p->setPlaceholdersForMissing(true);

  app_main::start();
  rt->dispatchSystemEvent("start");
  if (a.openLevel && !app_main::openLevel(*a.openLevel)) return 2;
  if (a.openEvent && !app_main::openEventDay(a.openEvent->first, a.openEvent->second)) return 2;
  if (a.openFriends) app_main::openFriends(*a.openFriends);

  if (a.headless) {
    int rc = 0;
    if (!a.script.empty()) {
      platform::window::ScriptRunner runner(*rt, *renderer, a.out);
      // run is reached only when the file loads; either failure gives exit code 1, but the exit
      // event below still goes out.
      if (!runner.loadFile(a.script) || !runner.run()) rc = 1;
    } else {
      // The scene name is read after this advance, so it shows where start-up and the --open
      // options have led by then.
      rt->advance(1000);
      platform::console::print("main: headless run opened " + rt->scenes().currentSceneName());
    }
    rt->dispatchSystemEvent("exit");
    return rc;
  }
  // The headless path has returned by now, so window is set; the exit event waits until run ends.
  window->run();
  rt->dispatchSystemEvent("exit");
  return 0;
}
