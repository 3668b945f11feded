// mapcheck: validates the world map data (assets/map) against the layout rules of its README
// and against the level catalogue.
//
//   mapcheck --map <assets/map> [--catalogue <assets/x/levels.json>]
//
// Every problem is one line on the standard error, prefixed "mapcheck: "; the exit status is 1
// when there was any. A short summary goes to the standard output.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

int gProblems = 0;

template <class... T>
void problem(const T&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  std::cerr << "mapcheck: " << out.str() << "\n";
  ++gProblems;
}

std::optional<json> readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) {
    problem(path.filename().string(), ": cannot be read");
    return std::nullopt;
  }
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    problem(path.filename().string(), ": not JSON");
    return std::nullopt;
  }
  return j;
}

constexpr int kIslands = 52;
constexpr int kParts = 2 * kIslands + 1;

// What a button shows at most: an ordinary button's 70 x 63 art at the current level's scale
// 0.95, an award button's token (112.2 x 100.65) at scale 0.83.
constexpr double kButtonW = 67, kButtonH = 60;
constexpr double kAwardW = 94, kAwardH = 84;
// Flag pole and cloth around the pole's foot.
constexpr double kFlagLeft = 30, kFlagRight = 100, kFlagUp = 125, kFlagDown = 15;
// How far a spot's centre may lie beyond the top or bottom edge of its band.
constexpr double kEdgeSlack = 40;

struct Spot {
  double x = 0, y = 0;
};

struct Box {
  double x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box buttonBox(const Spot& s, bool award) {
  const double w = award ? kAwardW : kButtonW, h = award ? kAwardH : kButtonH;
  return {s.x - w / 2, s.y - h / 2, s.x + w / 2, s.y + h / 2};
}

// Buttons are rounded badges: two of them overlap when their centres are closer than the
// rounded box (|dx / w|^4 + |dy / h|^4 < 1, w and h the mean sizes of the two) allows.
bool buttonsOverlap(const Spot& a, bool awardA, const Spot& b, bool awardB) {
  const double w = ((awardA ? kAwardW : kButtonW) + (awardB ? kAwardW : kButtonW)) / 2;
  const double h = ((awardA ? kAwardH : kButtonH) + (awardB ? kAwardH : kButtonH)) / 2;
  return std::pow(std::abs(a.x - b.x) / w, 4) + std::pow(std::abs(a.y - b.y) / h, 4) < 1;
}

bool number(const json& v) { return v.is_number(); }

// A spot [x, y] or [x, y, flag]; nothing (with a problem line) for anything else.
std::optional<Spot> readSpot(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3 || !number(v[0]) || !number(v[1]) ||
      (v.size() == 3 && !v[2].is_boolean())) {
    problem(where, ": not a spot: ", v.dump());
    return std::nullopt;
  }
  return Spot{v[0].get<double>(), v[1].get<double>()};
}

std::vector<Spot> readSpots(const json& list, const std::string& where) {
  std::vector<Spot> out;
  if (!list.is_array()) {
    problem(where, ": not a list of spots");
    return out;
  }
  for (std::size_t i = 0; i < list.size(); ++i)
    if (auto s = readSpot(list[i], where + " spot " + std::to_string(i + 1))) out.push_back(*s);
  return out;
}

struct Island {
  std::string key;
  double width = 0, height = 0;
  std::optional<Spot> flag;
};

struct Part {
  int number = 0;
  std::string island;
  double height = 0;
  std::vector<Spot> levels, heads;
  int firstLevel = 0;  // level number of the first spot
};

std::vector<Island> readIslands(const json& j) {
  std::vector<Island> out;
  if (!j.is_array() || j.size() != kIslands) {
    problem("islands.json: expected ", kIslands, " islands");
    return out;
  }
  std::set<std::string> keys;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& r = j[i];
    const std::string where = "islands.json island " + std::to_string(i + 1);
    if (!r.is_object() || !r.contains("key") || !r["key"].is_string() || !r.contains("width") ||
        !number(r["width"]) || !r.contains("height") || !number(r["height"])) {
      problem(where, ": needs key, width and height");
      continue;
    }
    Island is{r["key"].get<std::string>(), r["width"].get<double>(), r["height"].get<double>(), std::nullopt};
    if (!keys.insert(is.key).second) problem(where, ": key \"", is.key, "\" repeats");
    const json& f = r.value("flag", json());
    if (!f.is_array() || f.size() < 2 || f.size() > 4 || !number(f[0]) || !number(f[1]) ||
        (f.size() > 2 && !f[2].is_string()) || (f.size() > 3 && !number(f[3])))
      problem(where, ": flag is not [x, y, stick, rotation]");
    else
      is.flag = Spot{f[0].get<double>(), f[1].get<double>()};
    out.push_back(is);
  }
  return out;
}

double seaHeight(const json& seas, const std::string& islandAbove) {
  if (seas.contains("tallBelow") && seas["tallBelow"].contains(islandAbove)) return seas["tallBelow"][islandAbove];
  return seas.value("height", 565.0);
}

void checkOverlaps(const std::vector<Spot>& a, int firstA, const std::set<int>& awards, const std::string& where) {
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t k = i + 1; k < a.size(); ++k) {
      const int li = firstA + static_cast<int>(i), lk = firstA + static_cast<int>(k);
      if (buttonsOverlap(a[i], awards.count(li), a[k], awards.count(lk)))
        problem(where, ": the buttons of levels ", li, " and ", lk, " overlap");
    }
}

// The top buttons of one band against the bottom buttons of the band above it.
void checkAcrossEdge(const Part& below, const Part& above, const std::set<int>& awards) {
  for (std::size_t i = 0; i < below.levels.size(); ++i)
    for (std::size_t k = 0; k < above.levels.size(); ++k) {
      Spot s = below.levels[i];
      s.y += above.height;  // in the frame of the band above
      const int li = below.firstLevel + static_cast<int>(i), lk = above.firstLevel + static_cast<int>(k);
      if (buttonsOverlap(s, awards.count(li), above.levels[k], awards.count(lk)))
        problem("bands ", below.number, " and ", above.number, ": the buttons of levels ", li, " and ", lk,
                " overlap across the edge");
    }
}

void checkInside(const std::vector<Spot>& spots, double height, double halfWidth, const std::string& where) {
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const Spot& s = spots[i];
    if (s.x - halfWidth < 0 || s.x + halfWidth > 800 || s.y < -kEdgeSlack || s.y > height + kEdgeSlack)
      problem(where, " ", i + 1, " (", s.x, ", ", s.y, ") lies outside its band");
  }
}

const std::set<std::string> kNatureKinds = {
    "ship", "fish", "cloud", "birds", "balloon", "dino", "volcano", "windmill", "lighthouse", "pisa",
    "coloumn", "waterfall", "fence", "wheel", "trees", "image", "item", "snow", "smoke", "car", "plane",
    "snake", "bike", "cable_car"};

void checkNature(const json& nature) {
  if (!nature.is_object()) {
    problem("nature.json: not an object keyed by band number");
    return;
  }
  for (int p = 1; p < kParts; ++p) {
    const std::string key = std::to_string(p);
    if (!nature.contains(key) || !nature[key].is_array()) {
      problem("nature.json: no list for band ", p);
      continue;
    }
    for (const json& e : nature[key])
      if (!e.is_array() || e.empty() || !e[0].is_string() || !kNatureKinds.count(e[0].get<std::string>()))
        problem("nature.json band ", p, ": unknown entry ", e.dump().substr(0, 60));
      else if (e[0] == "fish" && (e.size() < 2 || !e[1].is_object()))
        problem("nature.json band ", p, ": a fish entry needs its options record");
  }
  if (nature.contains(std::to_string(kParts))) problem("nature.json: band ", kParts, " has no scenery list");
}

void checkOnline(const json& online) {
  const json& pics = online.value("pictures", json());
  if (!pics.is_array() || pics.size() != 6) {
    problem("online_islands.json: expected 6 pictures");
    return;
  }
  for (std::size_t n = 0; n < pics.size(); ++n) {
    const std::string where = "online_islands.json picture " + std::to_string(n + 1);
    const json& p = pics[n];
    auto levels = readSpots(p.value("levels", json()), where + " levels");
    auto heads = readSpots(p.value("heads", json()), where + " heads");
    auto trees = readSpots(p.value("trees", json()), where + " trees");
    if (levels.size() != 10 || heads.size() != 10) problem(where, ": needs 10 level and 10 head spots");
    if (trees.size() < 11 || trees.size() > 21) problem(where, ": needs 11 to 21 tree spots");
    checkInside(levels, 920, 41, where + " level");
    checkOverlaps(levels, 1, {}, where);
    const json& rocks = p.value("rocks", json());
    if (!rocks.is_array() || rocks.size() < 2 || rocks.size() > 3) problem(where, ": needs 2 or 3 rock spots");
    const json& ships = p.value("ships", json());
    if (!ships.is_array() || ships.size() != 2) problem(where, ": needs 2 ship spots");
    for (const json& s : ships.is_array() ? ships : json::array())
      if (!s.is_array() || s.size() != 3 || !(s[0] == 0 || s[0] == 800)) problem(where, ": a ship spot is [0 or 800, x, y]");
  }
}

int usage() {
  std::cerr << "usage: mapcheck --map <map data folder> [--catalogue <levels.json>]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path mapDir, catalogue;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--map" && i + 1 < argc) mapDir = argv[++i];
    else if (a == "--catalogue" && i + 1 < argc) catalogue = argv[++i];
    else return usage();
  }
  if (mapDir.empty()) return usage();

  auto islandsJ = readJson(mapDir / "islands.json");
  auto seasJ = readJson(mapDir / "seas.json");
  auto cardsJ = readJson(mapDir / "cards.json");
  auto spotsJ = readJson(mapDir / "spots.json");
  auto natureJ = readJson(mapDir / "nature.json");
  auto onlineJ = readJson(mapDir / "online_islands.json");
  if (!islandsJ || !seasJ || !cardsJ || !spotsJ) return 1;

  const std::vector<Island> islands = readIslands(*islandsJ);
  if (islands.size() != kIslands) return 1;

  // Award levels, card i belonging to island i.
  std::vector<int> awardFor;
  if (!cardsJ->is_array() || cardsJ->size() != kIslands) problem("cards.json: expected ", kIslands, " cards");
  for (std::size_t i = 0; cardsJ->is_array() && i < cardsJ->size() && i < islands.size(); ++i) {
    const json& c = (*cardsJ)[i];
    if (!c.is_object() || c.value("island", "") != islands[i].key || !c.contains("awardFor") ||
        !c["awardFor"].is_number_integer() || !c.contains("island_ar") || !c["island_ar"].is_string()) {
      problem("cards.json card ", i + 1, ": needs island \"", islands[i].key, "\", awardFor and island_ar");
      awardFor.push_back(0);
      continue;
    }
    awardFor.push_back(c["awardFor"].get<int>());
    if (i > 0 && awardFor[i] <= awardFor[i - 1]) problem("cards.json card ", i + 1, ": award levels must rise");
  }
  const std::set<int> awards(awardFor.begin(), awardFor.end());

  // Bands with their spots.
  std::vector<Part> parts;
  if (!spotsJ->is_array() || spotsJ->size() != kParts) {
    problem("spots.json: expected ", kParts, " bands");
    return 1;
  }
  int next = 1;
  for (int p = 1; p <= kParts; ++p) {
    const json& r = (*spotsJ)[p - 1];
    const std::string where = "band " + std::to_string(p);
    Part part;
    part.number = p;
    const bool island = p % 2 == 0;
    const std::string expect = island ? islands[p / 2 - 1].key : "sea";
    if (!r.is_object() || r.value("part", 0) != p || r.value("island", "") != expect)
      problem("spots.json ", where, ": expected part ", p, " with island \"", expect, "\"");
    part.island = expect;
    if (island) part.height = islands[p / 2 - 1].height;
    else if (p == kParts) part.height = seasJ->value("closing", 600.0);
    else part.height = seaHeight(*seasJ, islands[(p + 1) / 2 - 1].key);
    part.levels = readSpots(r.value("levels", json()), where + " levels");
    part.heads = readSpots(r.value("heads", json()), where + " heads");
    if (part.levels.size() != part.heads.size())
      problem(where, ": ", part.levels.size(), " level spots but ", part.heads.size(), " head spots");
    part.firstLevel = next;
    next += static_cast<int>(part.levels.size());
    checkInside(part.levels, part.height, 41, where + " level");
    checkInside(part.heads, part.height, 0, where + " head");
    checkOverlaps(part.levels, part.firstLevel, awards, where);
    // The island's flag, and the flag of the island below where it reaches up into this band.
    const int flagIsland = island ? p / 2 : p > 1 ? (p - 1) / 2 : 0;
    if (flagIsland > 0 && islands[flagIsland - 1].flag) {
      const Spot f = *islands[flagIsland - 1].flag;
      const double dy = island ? 0 : part.height;
      const Box flag{f.x - kFlagLeft, f.y - kFlagUp + dy, f.x + kFlagRight, f.y + kFlagDown + dy};
      for (std::size_t i = 0; i < part.levels.size(); ++i)
        if (buttonBox(part.levels[i], awards.count(part.firstLevel + static_cast<int>(i))).overlaps(flag))
          problem(where, ": the button of level ", part.firstLevel + static_cast<int>(i), " covers the flag of ",
                  islands[flagIsland - 1].key);
    }
    if (!parts.empty()) checkAcrossEdge(parts.back(), part, awards);
    parts.push_back(std::move(part));
  }
  const int total = next - 1;

  for (std::size_t i = 0; i < awardFor.size(); ++i) {
    const Part& part = parts[2 * (i + 1) - 1];
    const int last = part.firstLevel + static_cast<int>(part.levels.size()) - 1;
    if (awardFor[i] < part.firstLevel || awardFor[i] > last)
      problem("island ", islands[i].key, ": award level ", awardFor[i], " lies outside its band ", part.number,
              " (levels ", part.firstLevel, " to ", last, ")");
  }

  if (natureJ) checkNature(*natureJ);
  if (onlineJ) checkOnline(*onlineJ);

  if (!catalogue.empty()) {
    if (auto cat = readJson(catalogue)) {
      const json& levels = cat->value("levels", json());
      if (!levels.is_array()) {
        problem(catalogue.filename().string(), ": no level list");
      } else if (static_cast<int>(levels.size()) > total) {
        problem("the catalogue has ", levels.size(), " levels but the map only ", total,
                " level spots: the levels beyond are not shown");
      } else if (static_cast<int>(levels.size()) < total) {
        std::cout << "mapcheck: note: the catalogue has " << levels.size() << " of the map's " << total
                  << " levels\n";
      }
    }
  }

  std::cout << "mapcheck: " << parts.size() << " bands, " << total << " level spots, " << gProblems
            << " problem(s)\n";
  return gProblems ? 1 : 0;
}
