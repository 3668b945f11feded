/*
 * Turns the six map data files into the one Data value that get() hands out. read() passes each
 * file through readFile, which checks only the outermost JSON shape, and then through a parser
 * that checks every record itself. Bad records are mostly left out and bad fields mostly keep the
 * struct defaults, so one wrong entry does not cost the rest of its file. The result stays in
 * cache() until testing::reset() clears it.
 */
#include "map/map_data.hpp"

#include <optional>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace map_data {

namespace {

void say(const std::string& what) { platform::console::print("game_map: " + what); }

// The shape test runs before a parser sees the document because seas and online call value() on
// it, which throws on anything but an object. A missing file and a malformed one both come back as
// nullopt, and read() then leaves that table at its default.
std::optional<Json> readFile(const std::string& name, bool (*shape)(const Json&)) {
  const std::string path = std::string(kFolder) + name;
  auto text = platform::files::readText(path, platform::files::Dir::Resource);
  if (!text) {
    say("no map data " + path);
    return std::nullopt;
  }
  auto j = platform::json::parse(*text);
  if (!j || !shape(*j)) {
    say("map data " + path + " is malformed; not used");
    return std::nullopt;
  }
  return j;
}

bool isArray(const Json& j) { return j.is_array(); }
bool isObject(const Json& j) { return j.is_object(); }

// Null is not a number, so value(name, Json()) together with num treats an absent field and one of
// the wrong type alike.
std::optional<double> num(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  return j.get<double>();
}

// [x, y] or [x, y, bobs]
std::optional<map_spots::LevelSpot> levelSpot(const Json& j) {
  if (!j.is_array() || j.size() < 2 || !num(j[0]) || !num(j[1])) return std::nullopt;
  // The third element counts only when it is JSON true; a 1 there compares unequal and gives
  // false.
  return map_spots::LevelSpot{j[0].get<double>(), j[1].get<double>(), j.size() > 2 && j[2] == true};
}

std::optional<Point> point(const Json& j) {
  if (!j.is_array() || j.size() < 2 || !num(j[0]) || !num(j[1])) return std::nullopt;
  return Point{j[0].get<double>(), j[1].get<double>()};
}

// Entries that are not points are skipped without a console line, and the later ones move up.
std::vector<Point> points(const Json& list) {
  std::vector<Point> out;
  if (!list.is_array()) return out;
  for (const auto& j : list)
    if (auto p = point(j)) out.push_back(*p);
  return out;
}

// [x, y], [x, y, stick] or [x, y, stick, rotation]
std::optional<map_spots::FlagSpot> flagSpot(const Json& j) {
  auto p = point(j);
  if (!p) return std::nullopt;
  // The position alone decides whether there is a flag. A stick or rotation of the wrong type
  // keeps "" or 0.
  map_spots::FlagSpot f{p->x, p->y, "", 0};
  if (j.size() > 2 && j[2].is_string()) f.stick = j[2].get<std::string>();
  if (j.size() > 3 && j[3].is_number()) f.rotation = j[3].get<double>();
  return f;
}

std::vector<Island> islands(const Json& j) {
  std::vector<Island> out;
  for (const auto& r : j) {
    // contains() comes before r["key"] because reading an absent key from a const object is not
    // allowed. The flag is not required: a row without a usable one still makes an island.
    if (!r.is_object() || !r.contains("key") || !r["key"].is_string() || !num(r.value("width", Json())) ||
        !num(r.value("height", Json()))) {
      say("an island row without key, width and height is left out");
      continue;
    }
    out.push_back({r["key"].get<std::string>(), r["width"].get<double>(), r["height"].get<double>(),
                   flagSpot(r.value("flag", Json()))});
  }
  return out;
}

Seas seas(const Json& j) {
  Seas s;
  // Each height is replaced only by a number, so a file with just "closing" leaves height at 565.
  if (auto v = num(j.value("height", Json()))) s.height = *v;
  if (auto v = num(j.value("closing", Json()))) s.closing = *v;
  if (auto v = num(j.value("onlineSea", Json()))) s.onlineSea = *v;
  if (auto v = num(j.value("onlineIsland", Json()))) s.onlineIsland = *v;
  const Json& tall = j.value("tallBelow", Json());
  if (tall.is_object())
    for (const auto& [k, v] : tall.items())
      if (v.is_number()) s.tallBelow[k] = v.get<double>();
  return s;
}

std::vector<Card> cards(const Json& j) {
  std::vector<Card> out;
  // awardFor must be written as an integer: 3 passes, while 3.0 is a floating-point number in JSON
  // terms and drops the card.
  for (const auto& r : j) {
    if (!r.is_object() || !r.contains("island") || !r["island"].is_string() || !r.contains("awardFor") ||
        !r["awardFor"].is_number_integer()) {
      say("a card without island and awardFor is left out");
      continue;
    }
    out.push_back({r["island"].get<std::string>(), r["awardFor"].get<int>(), r.value("island_ar", "")});
  }
  return out;
}

std::vector<BandSpots> bands(const Json& j) {
  std::vector<BandSpots> out;
  // Every row adds a BandSpots, even one that is not an object. An empty entry holds the place, so
  // band 3 stays at index 2 when row 2 is unusable.
  for (const auto& r : j) {
    BandSpots b;
    const Json& levels = r.is_object() ? r.value("levels", Json()) : Json();
    const Json& heads = r.is_object() ? r.value("heads", Json()) : Json();
    if (levels.is_array())
      for (const auto& s : levels)
        if (auto l = levelSpot(s)) b.levels.push_back(*l);
    for (const auto& p : points(heads)) b.heads.push_back({p.x, p.y});
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<OnlinePicture> online(const Json& j) {
  std::vector<OnlinePicture> out;
  const Json& pics = j.value("pictures", Json());
  if (!pics.is_array()) return out;
  for (const auto& p : pics) {
    if (!p.is_object()) continue;
    OnlinePicture o{points(p.value("levels", Json())), points(p.value("heads", Json())),
                    points(p.value("trees", Json())), points(p.value("rocks", Json())), {}};
    const Json& ships = p.value("ships", Json());
    if (ships.is_array())
      for (const auto& s : ships)
        if (s.is_array() && s.size() == 3 && num(s[0]) && num(s[1]) && num(s[2]))
          o.ships.push_back({s[0].get<double>(), s[1].get<double>(), s[2].get<double>()});
    out.push_back(std::move(o));
  }
  return out;
}

Data read() {
  Data d;
  if (auto j = readFile("islands.json", isArray)) d.islands = islands(*j);
  if (auto j = readFile("seas.json", isObject)) d.seas = seas(*j);
  if (auto j = readFile("cards.json", isArray)) d.cards = cards(*j);
  if (auto j = readFile("spots.json", isArray)) d.bands = bands(*j);
  if (auto j = readFile("nature.json", isObject)) d.nature = std::move(*j);
  if (auto j = readFile("online_islands.json", isObject)) d.online = online(*j);
  return d;
}

std::optional<Data>& cache() {
  static std::optional<Data> data;
  return data;
}

}  // namespace

double Seas::below(const std::string& islandAbove) const {
  auto it = tallBelow.find(islandAbove);
  return it == tallBelow.end() ? height : it->second;
}

const Data& get() {
  // The optional records that reading took place, not that it found anything: when all files are
  // missing, the empty tables are kept and the files are not tried again. The returned reference
  // is valid until testing::reset().
  if (!cache()) cache() = read();
  return *cache();
}

namespace testing {
void reset() { cache().reset(); }
}  // namespace testing

}  // namespace map_data
