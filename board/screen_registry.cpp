/*
 * Keeps one process-wide map from puzzle kind to creation function; has and create treat a kind
 * stored with an empty function like a kind that was not stored.
 */
#include "board/screen_registry.hpp"

#include <map>

#include "platform/core/test_resets.hpp"

namespace boardScreens {
namespace {
// A function-local static is built on the first call, so a registration made during static
// initialisation already finds the map.
std::map<Puzzle::Type, CreateFn>& table() {
  static std::map<Puzzle::Type, CreateFn> t;
  return t;
}
}  // namespace

void registerKind(Puzzle::Type type, CreateFn create) { table()[type] = std::move(create); }

bool has(Puzzle::Type type) {
  auto it = table().find(type);
  return it != table().end() && it->second;
}

platform::Ref<PuzzleScreen> create(Puzzle::Type type, const PuzzleScreenOptions& options) {
  auto it = table().find(type);
  if (it == table().end() || !it->second) return nullptr;
  return it->second(options);
}

void clear() { table().clear(); }

PV_TEST_RESET(clear)

}  // namespace boardScreens
