// Reads every #include of the game's sources and tests and fails on one that goes against
// the library order: a library may include its own headers and those of the libraries below
// it, never those above.
//
//   include_check ROOT FOLDER...
//
// The folders are the library folders from the bottom up, as cmake/Libraries.cmake lists
// them. A file belongs to the library of the longest folder its path starts with; app/ stands
// above every library; a test belongs to the library of the folder it mirrors
// (tests/foundation/time -> foundation), and a test folder that mirrors none (tests/assets,
// tests/support) to the top library. Includes without a folder (same folder) or outside the
// library folders (system headers, tests/support) are not checked.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Library {
  std::string folder;
  std::string name;
};

std::vector<Library> libraries;

// Index in the order of the library of the longest folder `path` lies in.
std::optional<size_t> libraryOf(const std::string& path) {
  std::optional<size_t> best;
  for (size_t i = 0; i < libraries.size(); ++i) {
    const std::string& f = libraries[i].folder;
    if (path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/' &&
        (!best || f.size() > libraries[*best].folder.size()))
      best = i;
  }
  return best;
}

std::string mayUse(size_t rank) {
  std::string out;
  for (size_t i = 0; i <= rank && i < libraries.size(); ++i) out += (i ? ", " : "") + libraries[i].name;
  return out;
}

bool isSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".hpp"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: include_check ROOT FOLDER...\n");
    return 2;
  }
  const fs::path root = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string folder = argv[i];
    libraries.push_back({folder, fs::path(folder).filename().string()});
  }
  const size_t top = libraries.size() - 1;
  const size_t app = libraries.size();

  // Every file to read, with the place in the order it stands at.
  std::vector<std::pair<std::string, size_t>> files;
  auto collect = [&](const std::string& dir, auto rankOf) {
    if (!fs::is_directory(root / dir)) return;
    for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
      if (!e.is_regular_file() || !isSource(e.path())) continue;
      const std::string rel = fs::relative(e.path(), root).generic_string();
      if (auto rank = rankOf(rel)) files.emplace_back(rel, *rank);
    }
  };
  for (const auto& lib : libraries)
    collect(lib.folder, [&](const std::string& rel) -> std::optional<size_t> {
      auto owner = libraryOf(rel);
      // A nested library's files are read once, with their own library.
      if (!owner || libraries[*owner].folder != lib.folder) return std::nullopt;
      return owner;
    });
  collect("app", [&](const std::string&) -> std::optional<size_t> { return app; });
  collect("tests", [&](const std::string& rel) -> std::optional<size_t> {
    return libraryOf(rel.substr(std::string("tests/").size())).value_or(top);
  });
  std::sort(files.begin(), files.end());

  const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  int faults = 0;
  for (const auto& [rel, rank] : files) {
    std::ifstream in(root / rel);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      const std::string who = rank == app ? "app" : libraries[rank].name;
      if (target.rfind("../", 0) == 0 || target.find("/../") != std::string::npos) {
        std::printf("%s:%d: includes \"%s\": includes name their folder from the repository root\n", rel.c_str(), n,
                    target.c_str());
        ++faults;
        continue;
      }
      auto used = libraryOf(target);
      if (!used || *used <= rank) continue;
      std::printf("%s:%d: includes \"%s\" of %s, above %s; %s may use %s\n", rel.c_str(), n, target.c_str(),
                  libraries[*used].name.c_str(), who.c_str(), who.c_str(), mayUse(rank).c_str());
      ++faults;
    }
  }
  if (faults) {
    std::printf("%d include(s) against the library order\n", faults);
    return 1;
  }
  std::printf("%zu files: every include follows the library order\n", files.size());
  return 0;
}
