/*
 * Reads each event's level list from its resource file on first use and keeps it in a
 * function-local optional. count, at and dateId all reach the list through levels(), so whichever
 * runs first triggers the read, and a failed read is kept as an empty list. at hands out pointers
 * into the kept vector, so what a caller writes into a record stays there. isLocalDay works apart
 * from the lists and asks the configuration on each call.
 */
#include "puzzle/catalogue/event_puzzles.hpp"

#include <optional>
#include <vector>

#include "foundation/config/app_configuration.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"
#include "puzzle/sheets/level_assets.hpp"

namespace eventPuzzles {

namespace {

struct EventInfo {
  const char* dataFile;
  const char* folder;
  std::string_view localKey;
  std::string_view skipKey;
};

EventInfo info(Event event) {
  if (event == Event::Ramadan)
    return {"x/ramadan_levels.json", "x/ram/", app_configuration::ramadanLocal, app_configuration::ramadanSkipLocal};
  return {"x/worldcup_levels.json", "x/wc/", app_configuration::worldcupLocal, app_configuration::worldcupSkipLocal};
}

// A record that names a sheet module the level assets do not hold cannot be built.
bool sheetShipped(const Json& record) {
  // Records without sheetFile pass, even ones that are no objects; a sheetFile that is not text
  // counts as not shipped.
  if (!record.is_object() || !record.contains("sheetFile")) return true;
  const Json& name = record["sheetFile"];
  return name.is_string() && levelAssets::isRegistered(name.get<std::string>(), levelAssets::Kind::Descriptor);
}

std::vector<Json> load(Event event) {
  const EventInfo e = info(event);
  auto text = platform::files::readText(e.dataFile, platform::files::Dir::Resource);
  auto data = text ? platform::json::parse(*text) : std::nullopt;
  if (!data || !data->is_object() || !data->contains("levels") || !(*data)["levels"].is_array()) {
    platform::console::print(std::string("eventPuzzles: no level list ") + e.dataFile);
    return {};
  }
  std::vector<Json> levels;
  for (const auto& record : (*data)["levels"]) {
    if (!sheetShipped(record)) {
      // levels.size() is the number of days kept so far: when the fourth record is refused, the
      // line says 3.
      const Json id = record.value("id", Json());
      platform::console::print("eventPuzzles: " + std::string(e.dataFile) + " offers " + std::to_string(levels.size()) +
                               " days: \"" + (id.is_string() ? id.get<std::string>() : std::string("?")) +
                               "\" names a picture sheet that is not shipped");
      // Stopping here keeps entry n on day n; leaving out one record would move the later ones a
      // day earlier.
      break;
    }
    levels.push_back(record);
  }
  return levels;
}

std::optional<std::vector<Json>>& slot(Event event) {
  static std::optional<std::vector<Json>> ramadan, worldcup;
  return event == Event::Ramadan ? ramadan : worldcup;
}

std::vector<Json>& levels(Event event) {
  auto& s = slot(event);
  if (!s) s = load(event);
  return *s;
}

}  // namespace

std::string pictureFolder(Event event) { return info(event).folder; }

std::size_t count(Event event) { return levels(event).size(); }

Json* at(Event event, std::size_t day) {
  auto& l = levels(event);
  if (day < 1 || day > l.size()) return nullptr;
  return &l[day - 1];
}

bool isLocalDay(Event event, std::size_t day) {
  const EventInfo e = info(event);
  const Json local = app_configuration::get(e.localKey);
  // Any value but null and false switches the event on, even 0 or an empty text.
  const bool on = !(local.is_null() || (local.is_boolean() && !local.get<bool>()));
  if (!on) return false;
  const Json skip = app_configuration::get(e.skipKey);
  if (skip.is_array()) {
    for (const auto& entry : skip) {
      // Text entries are parsed, so both 3 and "3" take out day 3; an entry that gives no number
      // is passed over.
      std::optional<double> n;
      if (entry.is_number()) n = entry.get<double>();
      if (entry.is_string()) {
        if (auto v = platform::json::parse(entry.get<std::string>()); v && v->is_number()) n = v->get<double>();
      }
      if (n && *n == static_cast<double>(day)) return false;
    }
  }
  return true;
}

Json* dateId(Event event, std::size_t day, const ::date& dayDate) {
  if (!isLocalDay(event, day)) return nullptr;
  // The id goes into the kept record itself, so a later call with another date overwrites it.
  Json* entry = at(event, day);
  if (!entry) return nullptr;
  (*entry)["id"] = dayDate.fmt("%Y-%m-%d");
  return entry;
}

namespace testing {
// Pointers handed out by at() dangle after this.
void reset() {
  slot(Event::Ramadan).reset();
  slot(Event::Worldcup).reset();
}
}  // namespace testing

}  // namespace eventPuzzles
