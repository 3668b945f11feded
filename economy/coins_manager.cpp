#include "economy/coins_manager.hpp"

#include <cmath>

#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

namespace coinsManager {

using platform::Json;

namespace {
std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create(kPlainStore); }

int read(const char* key) {
  const Json v = store()->get(key, 0);
  return v.is_number() ? static_cast<int>(v.get<double>()) : 0;
}

void write(const char* key, int value) { store()->set(key, value); }

// The whole-number delta of a change field; nothing when absent or not a number.
std::optional<int> delta(const Json& change, const char* field) {
  if (!change.is_object() || !change.contains(field)) return std::nullopt;
  const Json& v = change[field];
  if (!v.is_number()) {
    platform::console::print(std::string("coinsManager: ") + field + " is not a number; ignored");
    return std::nullopt;
  }
  return static_cast<int>(std::lround(v.get<double>()));
}
}  // namespace

int coins() { return read(kCoinsKey); }
int spins() { return read(kSpinsKey); }
int dailySpins() { return read(kDailySpinsKey); }

void update(const Json& change, std::optional<std::string> src, bool quiet) {
  const auto dc = delta(change, "coins");
  if (dc) write(kCoinsKey, coins() + *dc);
  if (auto ds = delta(change, "spins")) write(kSpinsKey, spins() + *ds);
  if (auto dd = delta(change, "dailySpins")) {
    write(kDailySpinsKey, dailySpins() + *dd);
    write(kSpinsKey, spins() + *dd);
  }
  if (store()->changed()) store()->save();  // a balance is never left to the end of the frame
  if (quiet) return;
  if (auto* rt = platform::Runtime::currentOrNull()) {
    Json ev{{"change", change.is_null() ? Json::object() : change}, {"coins", coins()}, {"spins", spins()}};
    if (src) ev["src"] = *src;
    rt->bus().dispatch(kChangedEvent, std::move(ev));
  }
  if (dc && *dc > 0 && src.value_or("") != "coinTile") Sounds::play(Sounds::coinCollect);
}

}  // namespace coinsManager
