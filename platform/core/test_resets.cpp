/*
 * Keeps reset callbacks in one process-wide list and runs a copy of it, sorted by descending
 * layer.
 */
#include "platform/core/test_resets.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::test_resets {

namespace {
struct Entry {
  int layer;
  std::function<void()> reset;
};
std::vector<Entry>& entries() {
  // Built on first use, so a static initialiser in another source file can register before this
  // file's own statics exist.
  static std::vector<Entry> e;
  return e;
}
}  // namespace

bool add(int layer, std::function<void()> reset) {
  entries().push_back({layer, std::move(reset)});
  return true;
}

void runAll() {
  std::vector<Entry> order = entries();
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.layer > b.layer; });
  for (const auto& e : order) e.reset();
}

}  // namespace platform::test_resets
