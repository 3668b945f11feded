// mapcheck: validates the world map data (assets/map) against the layout rules of its README
// and against the level catalogue, and the event maps (event_maps.json) against the same rules
// and their level lists.
//
//   mapcheck --map <assets/map> [--catalogue <assets/x/levels.json>] [--event-lists <assets/x>]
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

// Count of the lines problem() has printed; main turns a nonzero count into exit status 1, so a
// check only has to report and need not pass a result back.
int gProblems = 0;

// Takes any mix of streamable values and folds them into one string before printing, so callers
// can pass numbers and text together. Each call adds one line and one count. A check that goes on
// after calling it must cope with the bad value itself, because nothing is thrown here.
template <class... T>
void problem(const T&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  std::cerr << "mapcheck: " << out.str() << "\n";
  ++gProblems;
}

// Returns the parsed document, or nothing after reporting why. Callers therefore need no message
// of their own: a failed read has already raised the exit status.
std::optional<json> readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) {
    problem(path.filename().string(), ": cannot be read");
    return std::nullopt;
  }
  // The false argument turns off parse exceptions: bad text comes back as a discarded value, which
  // must be tested before the value is used.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    problem(path.filename().string(), ": not JSON");
    return std::nullopt;
  }
  return j;
}

// The code relies on this count when it indexes islands by band number, so main stops early when
// islands.json gives any other number of usable entries.
constexpr int kIslands = 52;
// Bands are numbered from 1 at the bottom. Odd bands are sea and even ones are islands, so island
// i (from 1) is band 2i, and the extra band, 105, is the closing sea above the last island.
constexpr int kParts = 2 * kIslands + 1;

// What a button shows at most: an ordinary button's 70 x 63 art at the current level's scale
// 0.95, an award button's token (112.2 x 100.65) at scale 0.83.
constexpr double kButtonW = 67, kButtonH = 60;
constexpr double kAwardW = 94, kAwardH = 84;
// Flag pole and cloth around the pole's foot.
constexpr double kFlagLeft = 30, kFlagRight = 100, kFlagUp = 125, kFlagDown = 15;
// How far a spot's centre may lie beyond the top or bottom edge of its band.
constexpr double kEdgeSlack = 40;

// A centre in the frame of its own band: x runs from 0 to 800 across the map, y grows downward
// from the band's top edge. Spots of different bands can be compared only after one of them is
// shifted.
struct Spot {
  double x = 0, y = 0;
};

// Axis-aligned rectangle with x0, y0 as its top left corner. The comparisons are strict, so boxes
// that merely touch along an edge do not overlap.
struct Box {
  double x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Plain rectangle around a button, used against flags. Button against button goes through
// buttonsOverlap, which forgives near corners.
Box buttonBox(const Spot& s, bool award) {
  const double w = award ? kAwardW : kButtonW, h = award ? kAwardH : kButtonH;
  return {s.x - w / 2, s.y - h / 2, s.x + w / 2, s.y + h / 2};
}

// Buttons are rounded badges: two of them overlap when their centres are closer than the
// rounded box (|dx / w|^4 + |dy / h|^4 < 1, w and h the mean sizes of the two) allows.
bool buttonsOverlap(const Spot& a, bool awardA, const Spot& b, bool awardB) {
  // Half of each width added together is the centre distance at which the two just touch side by
  // side. An ordinary button next to an award button gives (67 + 94) / 2 = 80.5, and 72 for the
  // height.
  const double w = ((awardA ? kAwardW : kButtonW) + (awardB ? kAwardW : kButtonW)) / 2;
  const double h = ((awardA ? kAwardH : kButtonH) + (awardB ? kAwardH : kButtonH)) / 2;
  // The fourth power makes the limit a rectangle with rounded corners. For two ordinary buttons,
  // centres 60 apart across and level give (60 / 67)^4 = 0.64, an overlap. Centres 60 across and
  // 55 down give 0.64 + 0.71 = 1.35, which passes although the plain boxes would intersect.
  return std::pow(std::abs(a.x - b.x) / w, 4) + std::pow(std::abs(a.y - b.y) / h, 4) < 1;
}

bool number(const json& v) { return v.is_number(); }

// A spot [x, y] or [x, y, flag]; nothing (with a problem line) for anything else.
std::optional<Spot> readSpot(const json& v, const std::string& where) {
  // The size tests come before the element reads, so v[0], v[1] and v[2] are touched only when
  // they exist. The optional flag is checked for its type and then dropped, as Spot does not hold
  // it.
  if (!v.is_array() || v.size() < 2 || v.size() > 3 || !number(v[0]) || !number(v[1]) ||
      (v.size() == 3 && !v[2].is_boolean())) {
    problem(where, ": not a spot: ", v.dump());
    return std::nullopt;
  }
  return Spot{v[0].get<double>(), v[1].get<double>()};
}

// Malformed spots are reported and left out, so the result can be shorter than the list. Level
// numbers are counted from the result, which means the numbers in later messages do not include a
// dropped spot.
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

// One entry of islands.json. An empty flag means the entry's flag was malformed and already
// reported; the flag test in main then skips that island.
struct Island {
  std::string key;
  double width = 0, height = 0;
  std::optional<Spot> flag;
};

// One band of the world map or one part of an event map. levels and heads are meant to pair up by
// index, and the last level of the band is firstLevel + levels.size() - 1, which is below
// firstLevel when the band has no levels.
struct Part {
  int number = 0;
  std::string island;
  double height = 0;
  std::vector<Spot> levels, heads;
  int firstLevel = 0;  // level number of the first spot
};

std::vector<Island> readIslands(const json& j) {
  std::vector<Island> out;
  // Any other length returns an empty list, which main takes as a reason to stop, since bands and
  // cards are matched to islands by position.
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
      // Skipping the entry leaves the list short of kIslands, so main stops after this function
      // instead of working with islands shifted by one place. A repeated key or a bad flag is
      // reported too, but keeps the entry.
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

// Height of the sea band directly under the named island. An entry for that island in tallBelow
// wins over the common height, and 565 applies when neither is given.
double seaHeight(const json& seas, const std::string& islandAbove) {
  if (seas.contains("tallBelow") && seas["tallBelow"].contains(islandAbove)) return seas["tallBelow"][islandAbove];
  return seas.value("height", 565.0);
}

// Compares each pair within one band once. Level numbers are firstA plus the index, and the same
// numbers are looked up in awards to choose the larger button size, so firstA must be the band's
// true first level.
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
  // Both parts have to be direct neighbours, with below the lower one. Their y values start at
  // different edges: a spot at y = 10 under a band 740 high becomes y = 750 there, so it can meet
  // a button placed near that band's bottom at y = 720.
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

// Horizontally the whole half width must fit in the 800-wide map, while vertically only the centre
// counts, with kEdgeSlack allowed on both sides. Callers pass 41 for level buttons and 0 for
// heads. The number in the message is the position in the list, not the level number.
void checkInside(const std::vector<Spot>& spots, double height, double halfWidth, const std::string& where) {
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const Spot& s = spots[i];
    if (s.x - halfWidth < 0 || s.x + halfWidth > 800 || s.y < -kEdgeSlack || s.y > height + kEdgeSlack)
      problem(where, " ", i + 1, " (", s.x, ", ", s.y, ") lies outside its band");
  }
}

// Kinds accepted as the first element of a scenery entry, on the world map and in event maps
// alike. They are compared letter by letter, so an entry here has to be spelled as it is in the
// data.
const std::set<std::string> kNatureKinds = {
    "ship", "fish", "cloud", "birds", "balloon", "dino", "volcano", "windmill", "lighthouse", "pisa",
    "coloumn", "waterfall", "fence", "wheel", "trees", "image", "item", "snow", "smoke", "car", "plane",
    "snake", "bike", "cable_car", "cannon"};

// Requires a list, possibly empty, for each band from 1 to 104 and none for the closing sea. The
// type of an entry's first element is settled before it is compared with "fish", and a fish must
// carry an object as its second element.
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

// Checks the six pictures independently of the world map: each is a band 920 high whose levels
// count from 1, with no award buttons, so its ten spots use the ordinary size.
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
    // A value that is not a list is replaced by an empty one here, because the line before has
    // already reported it and there is nothing to walk through.
    for (const json& s : ships.is_array() ? ships : json::array())
      if (!s.is_array() || s.size() != 3 || !(s[0] == 0 || s[0] == 800)) problem(where, ": a ship spot is [0 or 800, x, y]");
  }
}

// The event maps: per map its island list, its cards and its parts from the bottom up (a sea part
// 740 high below each island part), each part with its level and head spots, the island part's
// flag and the scenery lists. The award level sits near the event's last row, so spots may reach
// a little further past their band's edges than on the world map.
constexpr double kEventSeaHeight = 740;
// These replace kEdgeSlack for event maps, with the wider allowance for heads. A level centre at y
// = -50 passes here but would be reported on the world map.
constexpr double kEventLevelSlack = 60, kEventHeadSlack = 120;

// where: how the problem lines name the map; name: the map, whose level list is
// <name>_levels.json in lists.
void checkEventMap(const std::string& where, const std::string& name, const json& m, const fs::path& lists) {
  const json& islands = m.value("islands", json());
  const json& cards = m.value("cards", json());
  const json& parts = m.value("parts", json());
  // The exact two-to-one ratio is needed before the loop: part p, when even, looks up islands[p /
  // 2 - 1], so 4 islands with 8 parts reach index 3 at most.
  if (!islands.is_array() || islands.empty() || !parts.is_array() || parts.size() != 2 * islands.size()) {
    problem(where, ": needs its islands and a sea part and an island part for each");
    return;
  }
  // Gathered before any part is looked at, because button sizes in the overlap and flag tests
  // depend on which level numbers are award levels.
  std::set<int> awards;
  for (const json& c : cards.is_array() ? cards : json::array()) {
    if (!c.is_object() || !c.contains("awardFor") || !c["awardFor"].is_number_integer() || !c.contains("island") ||
        !c["island"].is_string() || !c.contains("island_ar") || !c["island_ar"].is_string()) {
      problem(where, ": a card needs awardFor, island and island_ar");
      continue;
    }
    awards.insert(c["awardFor"].get<int>());
  }
  if (!m.contains("name") || !m["name"].is_string()) problem(where, ": needs the map's name");
  std::vector<Part> done;
  // Level number the next part starts with. Parts of 0, 12 and 3 levels get first levels 1, 1 and
  // 13.
  int next = 1;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const json& r = parts[i];
    const int p = static_cast<int>(i) + 1;
    const std::string at = where + " part " + std::to_string(p);
    const bool island = p % 2 == 0;
    const json& isl = island ? islands[p / 2 - 1] : json();
    const std::string expect = island ? isl.value("key", "") : "sea";
    // Position in the list decides what a part must be: odd ones are "sea", even ones carry the
    // key of their island. A part that fails is skipped without numbering its levels, so later
    // parts count as if it had none and the totals are not used.
    if (!r.is_object() || r.value("part", 0) != p || r.value("island", "") != expect) {
      problem(at, ": expected part ", p, " with island \"", expect, "\"");
      continue;
    }
    Part part;
    part.number = p;
    part.island = expect;
    part.height = r.value("height", 0.0);
    const double want = island ? isl.value("height", 0.0) : kEventSeaHeight;
    // The heights were read as floating point, so they are compared with a small tolerance. The
    // height must be right because the edge checks and the shift between neighbouring parts build
    // on it.
    if (std::abs(part.height - want) > 1e-6) problem(at, ": height ", part.height, " but the part is ", want, " high");
    part.levels = readSpots(r.value("levels", json()), at + " levels");
    part.heads = readSpots(r.value("heads", json()), at + " heads");
    if (part.levels.size() != part.heads.size())
      problem(at, ": ", part.levels.size(), " level spots but ", part.heads.size(), " head spots");
    part.firstLevel = next;
    next += static_cast<int>(part.levels.size());
    // Same idea as checkInside, written out because levels and heads have their own slack here; x
    // must lie between 41 and 759.
    for (std::size_t k = 0; k < part.levels.size(); ++k) {
      const Spot& s = part.levels[k];
      if (s.x - 41 < 0 || s.x + 41 > 800 || s.y < -kEventLevelSlack || s.y > part.height + kEventLevelSlack)
        problem(at, " level ", k + 1, " (", s.x, ", ", s.y, ") lies outside its band");
    }
    for (std::size_t k = 0; k < part.heads.size(); ++k) {
      const Spot& s = part.heads[k];
      if (s.x < 0 || s.x > 800 || s.y < -kEventHeadSlack || s.y > part.height + kEventHeadSlack)
        problem(at, " head ", k + 1, " (", s.x, ", ", s.y, ") lies outside its band");
    }
    checkOverlaps(part.levels, part.firstLevel, awards, at);
    const json& f = r.value("flag", json());
    if (island) {
      if (!f.is_array() || f.size() < 2 || f.size() > 4 || !number(f[0]) || !number(f[1]) ||
          (f.size() > 2 && !f[2].is_string()) || (f.size() > 3 && !number(f[3]))) {
        problem(at, ": flag is not [x, y, stick, rotation]");
      } else {
        // The pole's foot is the reference point, and the box reaches mostly upward and to the
        // right of it. A foot at (300, 400) gives a box from (270, 275) to (400, 415).
        const Spot foot{f[0].get<double>(), f[1].get<double>()};
        const Box flag{foot.x - kFlagLeft, foot.y - kFlagUp, foot.x + kFlagRight, foot.y + kFlagDown};
        for (std::size_t k = 0; k < part.levels.size(); ++k)
          if (buttonBox(part.levels[k], awards.count(part.firstLevel + static_cast<int>(k))).overlaps(flag))
            problem(at, ": the button of level ", part.firstLevel + static_cast<int>(k), " covers the flag");
      }
    } else if (!f.is_null()) {
      problem(at, ": a sea part has no flag");
    }
    if (island && expect == "worldcup") {
      // The 32 team flags stand on the island in two slanted rows of 16 (scale 0.54 on their
      // 120-unit pole, the cloth 42 wide): the first row's cloths to the right of their poles,
      // the second row mirrored.
      for (int t = 0; t < 32; ++t) {
        // Team flags 0 to 15 form the first row and 16 to 31 the second; n is the place within the
        // row.
        const bool first = t < 16;
        const int n = t % 16;
        // Foot of the pole. The first row starts at (710, 374) and steps left and down to (414.5,
        // 794) at n = 15; the second starts at (415, 296).
        const double fx = first ? 710 - 19.7 * n : 415 - 21.5 * n, fy = first ? 374 + 28 * n : 296 + 26 * n;
        // The wide side of the box follows the cloth. At n = 0 the first row's box spans x 705 to
        // 755 and y 306 to 379, and the second row's spans x 370 to 420 and y 228 to 301.
        const Box flag{first ? fx - 5 : fx - 45, fy - 68, first ? fx + 45 : fx + 5, fy + 5};
        for (std::size_t k = 0; k < part.levels.size(); ++k)
          if (buttonBox(part.levels[k], awards.count(part.firstLevel + static_cast<int>(k))).overlaps(flag))
            problem(at, ": the button of level ", part.firstLevel + static_cast<int>(k), " covers team flag ", t + 1);
      }
    }
    for (const json& e : r.value("nature", json::array()))
      if (!e.is_array() || e.empty() || !e[0].is_string() || !kNatureKinds.count(e[0].get<std::string>()))
        problem(at, ": unknown scenery entry ", e.dump().substr(0, 60));
    // Parts come from the bottom up, so the one stored last is the lower neighbour. This runs
    // before part is moved into the list, after which its contents must not be read.
    if (!done.empty()) checkAcrossEdge(done.back(), part, awards);
    done.push_back(std::move(part));
  }
  // A skipped part makes the level numbers and the total meaningless, so the award ranges and the
  // level list are compared only when each part was accepted.
  if (done.size() != parts.size()) return;
  // Second pass over the cards: the range of an island's levels is known only now that its part
  // has been numbered. Cards without a usable awardFor were reported in the first pass and are
  // passed over.
  for (const json& c : cards.is_array() ? cards : json::array()) {
    if (!c.is_object() || !c.contains("awardFor") || !c["awardFor"].is_number_integer()) continue;
    const std::string key = c.value("island", "");
    const int award = c["awardFor"].get<int>();
    bool found = false;
    for (const Part& part : done)
      if (part.island == key) {
        found = true;
        const int last = part.firstLevel + static_cast<int>(part.levels.size()) - 1;
        if (award < part.firstLevel || award > last)
          problem(where, ": award level ", award, " lies outside the part of ", key, " (levels ", part.firstLevel,
                  " to ", last, ")");
      }
    if (!found) problem(where, ": a card names the island \"", key, "\" that no part has");
  }
  const int total = next - 1;
  // An empty folder path switches this comparison off; that is the case for the monthly fixture
  // and when --event-lists is not given.
  if (!lists.empty()) {
    const fs::path list = lists / (name + "_levels.json");
    if (auto j = readJson(list)) {
      const json& levels = j->value("levels", json());
      if (!levels.is_array() || static_cast<int>(levels.size()) != total)
        problem(where, ": ", total, " level spots but ", list.filename().string(), " holds ",
                levels.is_array() ? levels.size() : 0, " levels");
    }
  }
  std::cout << "mapcheck: " << name << ": " << done.size() << " parts, " << total << " level spots\n";
}

// Days from the first to the last date of a monthly entry ("1 Mar 2027 00:00:00"), both
// counted; nothing when a date does not read.
std::optional<int> entryDays(const json& from, const json& to) {
  auto dayNumber = [](const json& v) -> std::optional<long> {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!v.is_string()) return std::nullopt;
    std::istringstream in(v.get<std::string>());
    int d = 0, y = 0;
    std::string mon;
    // Reads only day, month name and year; the time that follows stays in the stream and has no
    // effect on the result.
    if (!(in >> d >> mon >> y)) return std::nullopt;
    int m = 0;
    // m stays 0 for a name that is not in the table, and the next test turns that into no date.
    // The match is exact, so "mar" or "March" is refused.
    for (int i = 0; i < 12; ++i)
      if (mon == months[i]) m = i + 1;
    if (!m || d < 1 || d > 31) return std::nullopt;
    // Days since the civil epoch (the proleptic Gregorian calendar).
    const int yy = y - (m <= 2), era = (yy >= 0 ? yy : yy - 399) / 400, yoe = yy - era * 400;
    // Years run from March, with January and February counted to the year before, which puts the
    // leap day last. 1 Mar has doy 0 and 31 Mar has 30, while 1 Jan has 306. doe is then the day
    // within a 400-year cycle of 146097 days.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1, doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long>(era) * 146097 + doe;
  };
  auto a = dayNumber(from), b = dayNumber(to);
  if (!a || !b || *b < *a) return std::nullopt;
  // Only the difference matters, so the starting point of the count cancels out. 1 Mar 2027 to 31
  // Mar 2027 differ by 30 and give 31 days.
  return static_cast<int>(*b - *a + 1);
}

// The monthly island fixture (monthly_fixture.json): the configuration members that switch a
// monthly island on, an entry of monthlyIslands and the island info it names. The info is held
// to the event maps' rules, read as the monthly map reads it (a sea part 740 high before each
// island of `parts`, the spots of `levelsLoc` and `headLoc` and the scenery of `nature` by part
// number, the flags of `flagLoc` by island number), and its spots number the entry's days.
void checkMonthlyFixture(const json& f) {
  const json& entries = f.value("monthlyIslands", json());
  if (f.value("monthlyEnabled", false) != true) problem("monthly_fixture.json: monthlyEnabled is not on");
  if (!entries.is_array() || entries.empty()) {
    problem("monthly_fixture.json: no monthlyIslands entry");
    return;
  }
  for (const json& e : entries) {
    if (!e.is_array() || e.size() != 3 || !e[2].is_string()) {
      problem("monthly_fixture.json: an entry is not [start, end, info key]");
      continue;
    }
    const std::string key = e[2];
    const json& info = f.value(key, json());
    if (!info.is_object()) {
      problem("monthly_fixture.json: the entry names the info \"", key, "\" that it does not hold");
      continue;
    }
    const json& parts = info.value("parts", json());
    if (!parts.is_array() || parts.empty()) {
      problem("monthly_fixture.json ", key, ": no parts");
      continue;
    }
    // Collects the converted map. islands and parts are filled in step below, two parts per
    // island, which gives the ratio checkEventMap asks for.
    json m = {{"islands", json::array()}, {"parts", json::array()}, {"cards", info.value("cards", json::array())}};
    // Event maps must have a name, so it is taken from the first card, with the info key as the
    // fallback.
    m["name"] = m["cards"].empty() ? key : m["cards"][0].value("island_ar", key);
    // Element p, counted from 0, of one of the info's lists. A missing list or one that is too
    // short yields an empty array, so a part without data counts as having no spots or scenery
    // instead of failing here.
    auto byPart = [&](const char* field, std::size_t p) {
      const json& l = info.value(field, json());
      return l.is_array() && p < l.size() ? l[p] : json::array();
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const json& isl = parts[i];
      if (!isl.is_array() || isl.size() < 4 || !isl[0].is_string() || !number(isl[1]) || !number(isl[2]) ||
          !isl[3].is_array() || isl[3].empty() || isl[3].size() > 3) {
        problem("monthly_fixture.json ", key, ": island ", i + 1, " is not [key, width, height, [addresses]]");
        return;
      }
      // rfind with start position 0 can match only at the beginning, so this is a prefix test that
      // does not search the rest of the address.
      for (const json& a : isl[3])
        if (!a.is_string() || a.get<std::string>().rfind("http://127.0.0.1:", 0) != 0)
          problem("monthly_fixture.json ", key, ": a picture address is not on this machine: ", a.dump());
      m["islands"].push_back({{"key", isl[0]}, {"width", isl[1]}, {"height", isl[2]}});
      // Index 1 of the islands gives p = 2 and 3, which become part 3, the sea, and part 4, the
      // island. p counts from 0 here, so the odd values are the islands, the reverse of the part
      // numbers.
      for (std::size_t p : {2 * i, 2 * i + 1}) {
        json part = {{"part", p + 1}, {"island", p % 2 ? isl[0] : json("sea")}, {"height", p % 2 ? isl[2] : json(740)},
                     {"levels", byPart("levelsLoc", p)}, {"heads", byPart("headLoc", p)}, {"nature", byPart("nature", p)}};
        // flagLoc is indexed by island, unlike the other lists. Sea parts get no flag member at
        // all, because checkEventMap reports one that is not null.
        if (p % 2) part["flag"] = byPart("flagLoc", i);
        m["parts"].push_back(part);
      }
    }
    // The empty path leaves out the level list; the number of days below is what the spots are
    // measured against instead.
    checkEventMap("monthly_fixture.json " + key, key, m, {});
    int spots = 0;
    // Counts the entries of the lists as given, including any that readSpot refused, so a
    // malformed spot does not also cause a mismatch with the days.
    for (const json& p : m["parts"]) spots += static_cast<int>(p["levels"].size());
    const auto days = entryDays(e[0], e[1]);
    if (!days) problem("monthly_fixture.json ", key, ": the entry's dates do not read");
    else if (*days != spots) problem("monthly_fixture.json ", key, ": ", spots, " level spots for ", *days, " days");
  }
}

// Status 2 sets a wrong command line apart from status 1, which stands for problems in the data.
int usage() {
  std::cerr << "usage: mapcheck --map <map data folder> [--catalogue <levels.json>] [--event-lists <folder>]\n";
  return 2;
}

}  // namespace

// Reads the files, lays out the bands from the bottom up while numbering their levels, then checks
// whatever needs the finished numbering or the total. Structural faults that would make the
// indexing unsound end the run at once; other problems are gathered so that one run shows as many
// as possible.
int main(int argc, char** argv) {
  fs::path mapDir, catalogue, eventLists;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--map" && i + 1 < argc) mapDir = argv[++i];
    else if (a == "--catalogue" && i + 1 < argc) catalogue = argv[++i];
    else if (a == "--event-lists" && i + 1 < argc) eventLists = argv[++i];
    else return usage();
  }
  if (mapDir.empty()) return usage();

  auto islandsJ = readJson(mapDir / "islands.json");
  auto seasJ = readJson(mapDir / "seas.json");
  auto cardsJ = readJson(mapDir / "cards.json");
  auto spotsJ = readJson(mapDir / "spots.json");
  auto natureJ = readJson(mapDir / "nature.json");
  auto onlineJ = readJson(mapDir / "online_islands.json");
  // The band layout needs these four. Scenery and online islands are checked on their own later,
  // so when one of them cannot be read the rest still runs, with the failure already counted.
  if (!islandsJ || !seasJ || !cardsJ || !spotsJ) return 1;

  const std::vector<Island> islands = readIslands(*islandsJ);
  if (islands.size() != kIslands) return 1;

  // Award levels, card i belonging to island i.
  std::vector<int> awardFor;
  if (!cardsJ->is_array() || cardsJ->size() != kIslands) problem("cards.json: expected ", kIslands, " cards");
  // The conditions guard the case where the list was just reported as wrong: a value that is not a
  // list is not entered, and extra cards beyond the islands are ignored.
  for (std::size_t i = 0; cardsJ->is_array() && i < cardsJ->size() && i < islands.size(); ++i) {
    const json& c = (*cardsJ)[i];
    if (!c.is_object() || c.value("island", "") != islands[i].key || !c.contains("awardFor") ||
        !c["awardFor"].is_number_integer() || !c.contains("island_ar") || !c["island_ar"].is_string()) {
      problem("cards.json card ", i + 1, ": needs island \"", islands[i].key, "\", awardFor and island_ar");
      // The placeholder keeps card i aligned with island i. Levels start at 1, so 0 matches no
      // button and later shows up as lying outside the island's band.
      awardFor.push_back(0);
      continue;
    }
    awardFor.push_back(c["awardFor"].get<int>());
    if (i > 0 && awardFor[i] <= awardFor[i - 1]) problem("cards.json card ", i + 1, ": award levels must rise");
  }
  // The same values as a set, for the lookups by level number that choose a button's size.
  const std::set<int> awards(awardFor.begin(), awardFor.end());

  // Bands with their spots.
  std::vector<Part> parts;
  if (!spotsJ->is_array() || spotsJ->size() != kParts) {
    problem("spots.json: expected ", kParts, " bands");
    // The loop below indexes the list by band number up to kParts, so it cannot run on a list of
    // another length.
    return 1;
  }
  // Numbering runs through all bands without a break; a band's levels follow on from those of the
  // band below.
  int next = 1;
  for (int p = 1; p <= kParts; ++p) {
    const json& r = (*spotsJ)[p - 1];
    const std::string where = "band " + std::to_string(p);
    Part part;
    part.number = p;
    const bool island = p % 2 == 0;
    const std::string expect = island ? islands[p / 2 - 1].key : "sea";
    // A mismatch is reported but the band is still processed, since its kind, island and height
    // are derived from its position and not from these members.
    if (!r.is_object() || r.value("part", 0) != p || r.value("island", "") != expect)
      problem("spots.json ", where, ": expected part ", p, " with island \"", expect, "\"");
    part.island = expect;
    // Heights come from the island and sea data, not from spots.json. The closing band has to be
    // singled out before seaHeight is called: (105 + 1) / 2 - 1 = 52 would be past the last
    // island, while band 3 correctly finds islands[1] above it.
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
      // In the sea band above, the island's top edge lies at y = part.height. With a foot at y =
      // 50 and a sea 565 high, the box runs from 490 to 630, so the lowest 75 units of the sea can
      // be covered.
      const double dy = island ? 0 : part.height;
      const Box flag{f.x - kFlagLeft, f.y - kFlagUp + dy, f.x + kFlagRight, f.y + kFlagDown + dy};
      for (std::size_t i = 0; i < part.levels.size(); ++i)
        if (buttonBox(part.levels[i], awards.count(part.firstLevel + static_cast<int>(i))).overlaps(flag))
          problem(where, ": the button of level ", part.firstLevel + static_cast<int>(i), " covers the flag of ",
                  islands[flagIsland - 1].key);
    }
    // Must come before the move below, and relies on parts.back() being the band directly beneath
    // this one.
    if (!parts.empty()) checkAcrossEdge(parts.back(), part, awards);
    parts.push_back(std::move(part));
  }
  const int total = next - 1;

  for (std::size_t i = 0; i < awardFor.size(); ++i) {
    // Index of the island's band: card 0 belongs to band 2, stored at index 1. The vector is full
    // here because the loop above adds a band on each pass.
    const Part& part = parts[2 * (i + 1) - 1];
    const int last = part.firstLevel + static_cast<int>(part.levels.size()) - 1;
    if (awardFor[i] < part.firstLevel || awardFor[i] > last)
      problem("island ", islands[i].key, ": award level ", awardFor[i], " lies outside its band ", part.number,
              " (levels ", part.firstLevel, " to ", last, ")");
  }

  if (natureJ) checkNature(*natureJ);
  // The fixture is optional and is looked for first, whereas a missing event_maps.json is reported
  // by readJson.
  if (fs::exists(mapDir / "monthly_fixture.json"))
    if (auto monthly = readJson(mapDir / "monthly_fixture.json")) checkMonthlyFixture(*monthly);
  if (auto events = readJson(mapDir / "event_maps.json")) {
    if (!events->is_object() || events->empty()) problem("event_maps.json: not an object of event maps");
    else
      for (auto& [name, m] : events->items())
        if (!m.is_object()) problem("event_maps.json ", name, ": not an event map");
        else checkEventMap("event_maps.json " + name, name, m, eventLists);
  }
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
  // Returning the count itself could wrap around to 0, as exit statuses keep only the low eight
  // bits on POSIX systems, so it is reduced to 0 or 1.
  return gProblems ? 1 : 0;
}
