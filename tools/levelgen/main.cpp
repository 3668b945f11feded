// levelgen: makes the game's level data from the reviewed word pools, the plan and the
// override file, and writes it under the repository's assets/ folder.
//
//   levelgen --words assets/words --plan assets/levels --out assets          write the files
//   levelgen --words assets/words --plan assets/levels --out assets --check  compare only
//
// With --check nothing is written: the run fails (and names the files) when a regenerated file
// differs from the one in the folder, so the shipped ids and grids cannot drift.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include <unistd.h>

#include "core.hpp"
#include "generate.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check") check = true;
    else if (i + 1 < argc) opt[a] = argv[++i];
  }
  if (!opt.count("--words") || !opt.count("--plan") || !opt.count("--out")) {
    std::cerr << "usage: levelgen --words DIR --plan DIR --out DIR [--check]\n";
    return 2;
  }
  // The puzzle model keeps its stores in a data folder: a scratch one, left empty.
  fs::path scratch = fs::temp_directory_path() / ("levelgen-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  platform::files::setDataRoot(scratch.string());
  platform::files::setResourceRoot(opt["--out"]);
  platform::console::setEcho(false);
  auto runtime = platform::Runtime::create();
  int status = 0;
  try {
    levels::Files files = levels::generateAll({opt["--words"], opt["--plan"]});
    const fs::path out = opt["--out"];
    int differ = 0;
    for (const auto& [rel, text] : files) {
      if (check) {
        std::string old;
        try {
          old = levels::readText(out / rel);
        } catch (const std::exception&) {
        }
        if (old != text) {
          std::cerr << "levelgen: " << rel << " differs from what the generator makes\n";
          ++differ;
        }
      } else {
        levels::writeText(out / rel, text);
      }
    }
    // Generated descriptors that are no longer made.
    for (const char* dir : {"x/fill/amthal", "x/wc", "x/ram"}) {
      if (!fs::exists(out / dir)) continue;
      for (const auto& e : fs::directory_iterator(out / dir)) {
        std::string rel = std::string(dir) + "/" + e.path().filename().string();
        if (e.path().extension() == ".json" && !files.count(rel)) {
          if (check) {
            std::cerr << "levelgen: " << rel << " is no longer generated\n";
            ++differ;
          } else {
            fs::remove(e.path());
          }
        }
      }
    }
    if (check && differ) status = 1;
    if (!check) std::cout << "levelgen: wrote " << files.size() << " files\n";
  } catch (const std::exception& ex) {
    std::cerr << ex.what() << "\n";
    status = 1;
  }
  runtime.reset();
  fs::remove_all(scratch);
  return status;
}
