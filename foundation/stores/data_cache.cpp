/*
 * Keeps expiring entries inside a single JSON record of a document store. Changes are made on a
 * copy of that record, which is handed back whole through the store's set(), and that schedules
 * the write. The cache object holds no entries itself, so each call sees what other users of the
 * store have changed. Expiry is judged when an entry is read and when the cache is loaded; no
 * timer runs.
 */
#include "foundation/stores/data_cache.hpp"

#include <cmath>
#include <vector>

#include "foundation/stores/io_utils.hpp"

namespace {

constexpr const char* kInfo = "info";

// The entry's expiry; an entry without a usable one counts as long expired.
double expiryOf(const platform::Json& entry) {
  if (!entry.is_object()) return -INFINITY;
  auto t = entry.find("expTime");
  // An expTime stored as text, such as "100", also gives minus infinity, which is below every
  // clock value.
  return t != entry.end() && t->is_number() ? t->get<double>() : -INFINITY;
}

double now() { return static_cast<double>(ioUtils::deviceClockSeconds()); }

}  // namespace

DataCache::DataCache(Options options)
    : options_(std::move(options)), store_(comm_datasaver::create(options_.name)) {}

std::shared_ptr<DataCache> DataCache::create(Options options) {
  std::shared_ptr<DataCache> cache(new DataCache(std::move(options)));
  cache->reload();
  return cache;
}

platform::Json DataCache::info() const {
  const Json* v = store_->peek(kInfo);
  // A missing or non-object record becomes an empty object, so callers can look up and insert
  // without checking.
  return v && v->is_object() ? *v : Json::object();
}

void DataCache::reload() {
  if (!options_.cleanExpired) return;
  Json record = info();
  double t = now();
  std::vector<std::string> expired;
  for (auto it = record.begin(); it != record.end(); ++it) {
    // Keys are gathered first because erasing during the loop would invalidate the iterator. An
    // entry with expTime 1000 survives here at time 1000, yet get() already treats it as expired.
    if (expiryOf(it.value()) < t) expired.push_back(it.key());
  }
  if (expired.empty()) return;
  for (const auto& key : expired) record.erase(key);
  store_->set(kInfo, std::move(record));
}

std::optional<platform::Json> DataCache::get(std::string_view key, bool ignoreExpiry) {
  const Json* record = store_->peek(kInfo);
  if (!record || !record->is_object()) return std::nullopt;
  auto it = record->find(key);
  if (it == record->end()) return std::nullopt;
  if (ignoreExpiry || now() < expiryOf(*it)) {
    if (it->is_object()) {
      auto data = it->find("data");
      if (data != it->end()) return *data;
    }
    // An entry without data gives a JSON null, distinct from the empty optional that means a miss.
    return Json(nullptr);
  }
  if (options_.cleanExpired) {
    // record points into the store's own document, so the edit needs a copy; record and it must
    // not be used after the set().
    Json copy = *record;
    copy.erase(std::string(key));
    store_->set(kInfo, std::move(copy));
  }
  return std::nullopt;
}

bool DataCache::add(std::string_view key, Json data, std::optional<double> hours) {
  double h = hours.value_or(options_.expTime);
  // 1.5 hours adds 5400 seconds. Under one second rounds down to 0, and such an entry is expired
  // at once for get().
  auto expTime = ioUtils::deviceClockSeconds() + static_cast<std::int64_t>(std::floor(h * 3600));
  Json record = info();
  record[std::string(key)] = Json{{"expTime", expTime}, {"data", std::move(data)}};
  return store_->set(kInfo, std::move(record));
}

bool DataCache::remove(std::string_view key) {
  Json record = info();
  auto it = record.find(key);
  // An absent key counts as success and causes no write.
  if (it == record.end()) return true;
  record.erase(it);
  return store_->set(kInfo, std::move(record));
}
