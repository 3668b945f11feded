#include "economy/coins_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "account/player_cloud_data.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/stored_value.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/json.hpp"
#include "services/analytics.hpp"

namespace coinsManager {

using platform::Json;

namespace {

constexpr int kStartCoins = 50;
constexpr int kStartSpins = 1;
constexpr int kLowCoins = 10;

void log(const std::string& line) { platform::console::print("coinsManager: " + line); }

std::shared_ptr<comm_datasaver> plain() { return comm_datasaver::create(kPlainStore); }
std::shared_ptr<comm_datasaver> masked() { return comm_datasaver::create(kMaskedStore); }

bool isCoins(const Counter& c) { return std::string_view(c.key) == kCoins.key; }
bool isSpins(const Counter& c) { return std::string_view(c.key) == kSpins.key; }
const char* nameOf(const Counter& c) { return isCoins(c) ? "coins" : isSpins(c) ? "spins" : "daily spins"; }

bool on(std::string_view member) {
  const Json v = app_configuration::get(member);
  if (v.is_boolean()) return v.get<bool>();
  return v.is_number() && v.get<double>() != 0;
}

// A whole number kept inside the 32-bit range the masked copies can hold.
int clampInt(double v) {
  constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<int>(std::clamp(std::round(v), lo, hi));
}
int add(int value, double delta) { return std::clamp(clampInt(double(value) + delta), 0, kMaxBalance); }

// A stored counter kept inside 0 ... kMaxBalance.
int bounded(double v, const char* store, const char* key) {
  if (v >= 0 && v <= kMaxBalance) return clampInt(v);
  const int to = v < 0 ? 0 : kMaxBalance;
  storedValue::report(Json(v), key, "a counter from 0 to " + std::to_string(kMaxBalance), std::to_string(to),
                      {"coinsManager", store});
  return to;
}

// The whole-number delta of a change field; nothing when absent or not a number.
std::optional<int> delta(const Json& change, const char* field) {
  if (!change.is_object() || !change.contains(field)) return std::nullopt;
  const Json& v = change[field];
  if (!v.is_number()) {
    log(std::string(field) + " is not a number; ignored");
    return std::nullopt;
  }
  return clampInt(v.get<double>());
}

std::optional<int> plainCopy(const Counter& c) {
  const Json* v = plain()->peek(c.key);
  if (!v) return std::nullopt;
  if (v->is_number() && std::isfinite(v->get<double>())) return bounded(v->get<double>(), kPlainStore, c.key);
  log(std::string("the plain copy of ") + nameOf(c) + " is not a number; not used");
  return std::nullopt;
}

// A masked copy decoded; a missing copy reads as its own mask (0), one that is not a 32-bit
// whole number as nothing.
std::optional<int> maskedCopy(const char* key, std::uint32_t m) {
  const Json* v = masked()->peek(key);
  if (!v) return 0;
  if (!v->is_number()) return std::nullopt;
  const double d = v->get<double>();
  if (d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return bounded(unmask(static_cast<std::int32_t>(d), m), kMaskedStore, key);
}

// The credit whose counters are being written: its id goes into the same writes.
std::optional<std::string>& crediting() {
  static std::optional<std::string> id;
  return id;
}

bool ledgerHas(const comm_datasaver& s, const std::string& id) {
  const Json* l = s.peek(kLedgerKey);
  if (!l || !l->is_array()) return false;
  for (const auto& e : *l)
    if (e.is_string() && e.get_ref<const std::string&>() == id) return true;
  return false;
}

// The ledger with the id added (the oldest dropped past kMaxLedger), kept in the document
// without a write of its own.
void addToLedger(comm_datasaver& s, const std::string& id) {
  if (ledgerHas(s, id)) return;
  const Json* l = s.peek(kLedgerKey);
  Json list = l && l->is_array() ? *l : Json::array();
  list.push_back(id);
  while (list.size() > kMaxLedger) list.erase(list.begin());
  s.set(kLedgerKey, std::move(list), true);
}

// The counter into every copy, each file written at once (a balance is never left to the
// end of the frame): plain, both masks in one write of "coins", and the cloud. A credit's id
// goes into the same write of each file.
// While holding, write() leaves the files to the one write at the end of openSpins, and
// notes that there is one to make.
struct Hold {
  bool holding = false, wrote = false;
};
Hold& hold() {
  static Hold h;
  return h;
}

void write(const Counter& c, int value) {
  if (hold().holding) {
    hold().wrote = true;
    plain()->set(c.key, value, true);
    masked()->set(c.key, mask(value, kMaskA), true);
    masked()->set(c.keyB, mask(value, kMaskB), true);
    return;
  }
  auto p = plain();
  if (crediting()) addToLedger(*p, *crediting());
  p->set(c.key, value, true);
  p->save();
  auto m = masked();
  if (crediting()) addToLedger(*m, *crediting());
  m->set(c.key, mask(value, kMaskA), true);
  m->set(c.keyB, mask(value, kMaskB), true);
  m->save();
  if (isCoins(c) && on(app_configuration::pcdCoins)) PlayerCloudData::SetCoins(value);
}

std::optional<int> cloudCoins() {
  if (!on(app_configuration::pcdCoins)) return std::nullopt;
  if (auto v = PlayerCloudData::GetCoins()) return std::clamp(clampInt(*v), 0, kMaxBalance);
  return std::nullopt;
}

// Both masked copies read 0: a first start, a counter that is really 0, or the cloud's.
int fromZero(const Counter& c) {
  if (isCoins(c)) {
    if (auto cloud = cloudCoins()) {
      write(c, *cloud);
      return *cloud;
    }
    const Json level = app_settings::get(app_settings::lastPlayedLevel);
    if (level.is_number() && level.get<double>() != 0) return 0;
    write(c, kStartCoins);
    return kStartCoins;
  }
  if (!app_settings::get(app_settings::wheelSpinned).is_null()) return 0;
  const int start = isSpins(c) ? kStartSpins : 0;
  write(c, start);
  return start;
}

// The masked copies disagree (a damaged or hand-edited file): the plain copy, else the cloud
// copy, else the smaller of the copies that are there and readable decides, and every copy
// is written again.
int repair(const Counter& c, const std::optional<int>& readA, const std::optional<int>& readB) {
  // Numbers and flags rather than optionals: GCC takes an empty optional's unset number for
  // one that is read.
  bool hasA = readA.has_value(), hasB = readB.has_value();
  const int a = readA.value_or(0), b = readB.value_or(0);
  std::optional<int> value = plainCopy(c);
  std::string from = "the plain copy";
  if (!value && isCoins(c)) {
    value = cloudCoins();
    from = "the cloud copy";
  }
  if (!value) {
    if (!masked()->peek(c.key)) hasA = false;
    if (!masked()->peek(c.keyB)) hasB = false;
    value = std::max(0, hasA && hasB ? std::min(a, b) : hasA ? a : hasB ? b : 0);
    from = "the masked copies";
  }
  auto text = [](bool has, int v) { return has ? std::to_string(v) : std::string("unreadable"); };
  log(std::string("the masked copies of ") + nameOf(c) + " disagree (" + text(hasA, a) + ", " + text(hasB, b) + "); " +
      std::to_string(*value) + " from " + from + " written to every copy");
  write(c, *value);
  return *value;
}

int read(const Counter& c) {
  if (on(app_configuration::coinUsePlain)) {
    if (auto p = plainCopy(c)) return *p;
  }
  const auto a = maskedCopy(c.key, kMaskA), b = maskedCopy(c.keyB, kMaskB);
  if (a && b && *a == *b) return *a == 0 ? fromZero(c) : *a;
  return repair(c, a, b);
}

}  // namespace

std::int32_t mask(std::int32_t value, std::uint32_t m) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) ^ m);
}
std::int32_t unmask(std::int32_t stored, std::uint32_t m) { return mask(stored, m); }

int coins() { return read(kCoins); }
int spins() { return read(kSpins); }
int dailySpins() { return read(kDailySpins); }

void openSpins() {
  // Starting values only (no credit runs here): both counters in one write of each file.
  hold() = {true, false};
  spins();
  dailySpins();
  const bool wrote = hold().wrote;
  hold() = {};
  if (!wrote) return;
  plain()->save();
  masked()->save();
}

bool update(const Json& change, std::optional<std::string> src, bool silent) {
  const auto dc = delta(change, "coins");
  const auto ds = delta(change, "spins");
  const auto dd = delta(change, "dailySpins");

  // A spend never takes a counter below 0: the whole change is refused.
  auto refuse = [](const char* what, int have, int spend) {
    log(std::string("refused a spend of ") + std::to_string(-spend) + " " + what + " with " + std::to_string(have) +
        " left");
    return false;
  };
  if (dc && *dc < 0 && double(coins()) + *dc < 0) return refuse("coins", coins(), *dc);
  if (dd && *dd < 0 && double(dailySpins()) + *dd < 0) return refuse("daily spins", dailySpins(), *dd);
  const int spinSpend = std::min(0, ds.value_or(0)) + std::min(0, dd.value_or(0));
  if (spinSpend < 0 && double(spins()) + ds.value_or(0) + dd.value_or(0) < 0) return refuse("spins", spins(), spinSpend);

  if (dc) {
    const int now = add(coins(), *dc);
    write(kCoins, now);
    if (*dc < 0 && now < kLowCoins) comm_analytics::reportOnce("No-coins");
  }
  if (ds) write(kSpins, add(spins(), *ds));
  if (dd) {
    write(kDailySpins, add(dailySpins(), *dd));
    write(kSpins, add(spins(), *dd));
  }
  if (silent) return true;

  if (auto* rt = platform::Runtime::currentOrNull()) {
    Json ev{{"change", change.is_null() ? Json::object() : change}, {"coins", coins()}, {"spins", spins()}};
    if (src) ev["src"] = *src;
    rt->bus().dispatch(kChangedEvent, std::move(ev));
  }
  if (dc && *dc > 0 && src.value_or("") != "coinTile") Sounds::play(Sounds::coinCollect);
  return true;
}

void setValues(const Json& values) {
  if (!values.is_object()) {
    log("setValues needs a record; nothing set");
    return;
  }
  const std::pair<const char*, const Counter*> fields[] = {
      {"coins", &kCoins}, {"spins", &kSpins}, {"dailySpins", &kDailySpins}};
  for (const auto& [field, counter] : fields) {
    const Json* v = platform::json::member(values, field);
    if (!v || v->is_null()) continue;
    if (!v->is_number()) {
      log(std::string(field) + " is not a number; not set");
      continue;
    }
    write(*counter, std::clamp(clampInt(v->get<double>()), 0, kMaxBalance));
  }
}

// The store the counters are read from: the plain one while coinUsePlain is on and it holds
// a readable coin counter, else the masked one.
std::shared_ptr<comm_datasaver> authority() {
  if (on(app_configuration::coinUsePlain) && plainCopy(kCoins)) return plain();
  return masked();
}

bool wasCredited(const std::string& id) { return ledgerHas(*authority(), id); }

bool credit(const std::string& id, const Json& change, std::optional<std::string> src) {
  if (wasCredited(id)) {
    log("the credit " + id + " was made before; not made again");
    return false;
  }
  crediting() = id;
  const bool ok = update(change, std::move(src));
  crediting().reset();
  if (!ok) return false;
  // A change with no counter field still records the id.
  auto p = plain(), m = masked();
  if (!ledgerHas(*m, id)) {
    addToLedger(*p, id);
    p->save();
    addToLedger(*m, id);
    m->save();
  }
  return true;
}

void forgetCredit(const std::string& id) {
  for (const auto& s : {plain(), masked()}) {
    const Json* l = s->peek(kLedgerKey);
    if (!l || !l->is_array() || !ledgerHas(*s, id)) continue;
    Json list = Json::array();
    for (const auto& e : *l)
      if (!(e.is_string() && e.get_ref<const std::string&>() == id)) list.push_back(e);
    s->set(kLedgerKey, std::move(list));
  }
}

std::vector<std::string> ledger() {
  std::vector<std::string> out;
  const Json* l = authority()->peek(kLedgerKey);
  if (l && l->is_array())
    for (const auto& e : *l)
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

bool lastWriteOk() { return plain()->lastWriteOk() && masked()->lastWriteOk(); }

void clear() {
  auto m = masked();
  m->clear();
  m->save();
  auto p = plain();
  p->clear();
  p->save();
  PlayerCloudData::RemoveCoins();
}

}  // namespace coinsManager
