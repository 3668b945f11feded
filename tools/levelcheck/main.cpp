// levelcheck: the validator of the shipped level data. Every record of the catalogue, its
// regional variants and the two event lists is judged by the game's own puzzle model, and
// every picture, sheet and descriptor it names must be in the built asset folder.
//
//   levelcheck --assets <built assets folder> [--data <folder of levels.json>]
//
// Prints one line per fault and exits non-zero when there is any.

#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include <unistd.h>

#include "../levelgen/check.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  if (!opt.count("--assets")) {
    std::cerr << "usage: levelcheck --assets DIR [--data DIR]\n";
    return 2;
  }
  const fs::path assets = opt["--assets"];
  const fs::path data = opt.count("--data") ? fs::path(opt["--data"]) : assets / "x";
  fs::path scratch = fs::temp_directory_path() / ("levelcheck-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  platform::files::setDataRoot(scratch.string());
  platform::files::setResourceRoot(assets.string());
  platform::console::setEcho(false);
  auto runtime = platform::Runtime::create();
  int status = 0;
  try {
    auto faults = levels::checkAll(data, levels::CheckOptions{assets, true});
    for (const auto& f : faults) std::cerr << "levelcheck: " << f << "\n";
    if (!faults.empty()) status = 1;
    else std::cout << "levelcheck: the level data is sound\n";
  } catch (const std::exception& ex) {
    std::cerr << "levelcheck: " << ex.what() << "\n";
    status = 1;
  }
  runtime.reset();
  fs::remove_all(scratch);
  return status;
}
