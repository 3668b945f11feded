// Feeds arbitrary JSON text, as a download or a stored level could hold it, to the puzzle
// record validator and the puzzle factory: a record is refused or becomes a puzzle whose
// grid and questions answer without failing.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"
#include "puzzle/model/puzzle.hpp"
#include "fuzz_support.hpp"

namespace {

// A runtime that never runs a frame, so the stores the puzzles open never write, in a data
// folder of its own.
platform::Runtime& runtime() {
  static std::unique_ptr<platform::Runtime> rt = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "pv-fuzz-puzzle-XXXXXX").string();
    platform::files::setDataRoot(::mkdtemp(templ.data()));
    return platform::Runtime::create();
  }();
  return *rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runtime();
  fuzz::quietConsole();
  auto record = platform::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!record) return 0;
  auto puzzle = Puzzle::create(*record);
  if (!puzzle) return 0;
  fuzz::check(puzzle->rows >= 0 && puzzle->cols >= 0);
  puzzle->finished();
  Puzzle::getTitle(*puzzle);
  Puzzle::imgRes(*puzzle);
  if (puzzle->cols > 0) {
    for (int index = 1; index <= puzzle->rows * puzzle->cols && index <= 4096; ++index) {
      fuzz::check(puzzle->cellToIndex(puzzle->indexToCell(index)) == index);
    }
  }
  return 0;
}
