/*
 * Generates an online band in one pass and dresses it in later ones: create fixes the kind of
 * band, the island places and the level and head spots, and getNature and draw read that stored
 * layout. Island poses are in content units while spots are on a base 800 wide, so factors of W /
 * 800 or its inverse appear wherever the two meet. The results of create depend on the order of
 * its random draws, so adding or moving a draw changes existing layouts. gWalk links successive
 * create calls, so bands must be created in order after resetWalk.
 */
#include "map/dynamic_island.hpp"

#include <algorithm>
#include <cmath>

#include "map/map_data.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

namespace {

using platform::Json;

// The x of the last generated level spot.
double gWalk = 400;

double contentWidth() { return platform::Runtime::current().stage().content().width; }

// Rounds inwards, so 0.9 to 3.2 draws from 1 to 3. The range has to contain a whole number: 0.2 to
// 0.8 would ask for 1 to 0.
std::int64_t wholeBetween(platform::Random& rng, double lo, double hi) {
  return rng.uniformInt(static_cast<std::int64_t>(std::ceil(lo)), static_cast<std::int64_t>(std::floor(hi)));
}

// k of n indices, drawn without repetition.
std::vector<std::size_t> pick(platform::Random& rng, std::size_t n, std::size_t k) {
  std::vector<std::size_t> idx(n);
  for (std::size_t i = 0; i < n; ++i) idx[i] = i;
  // Step i swaps one of the n - i indices not yet chosen into place i, so the first k places
  // become the sample. When k exceeds n the loop ends at n and the result is all indices in random
  // order.
  for (std::size_t i = 0; i < n && i < k; ++i) std::swap(idx[i], idx[i + rng.below(n - i)]);
  idx.resize(std::min(k, n));
  return idx;
}

const map_data::OnlinePicture* picture(int n) {
  const auto& pics = map_data::get().online;
  // Picture numbers start at 1, the list at 0.
  if (n < 1 || n > static_cast<int>(pics.size())) return nullptr;
  return &pics[n - 1];
}

void addFish(Json& list, Json options) { list.push_back(Json::array({"fish", std::move(options)})); }

Json seaFish(platform::Random& rng) {
  std::int64_t jump = rng.uniformInt(50, 100);
  if (rng.real01() < 0.5) jump = -jump;
  return {{"jump", jump}, {"y", 100 * rng.uniformInt(1, 8)}, {"steps", 6}, {"startDelay", 50 * rng.uniformInt(8, 20)}};
}

void addCloud(Json& list, platform::Random& rng) {
  list.push_back(Json::array({"cloud", 100 * rng.uniformInt(1, 6), 100 * rng.uniformInt(1, 8)}));
}

void addBirds(Json& list, platform::Random& rng) {
  const auto y = 100 * rng.uniformInt(1, 5);
  list.push_back(Json::array({"birds", nullptr, y, rng.uniformInt(1, 3)}));
}

}  // namespace

// Within 50 of an edge the step is 40 to 80 away from it; elsewhere it is up to 80 either way. In
// the narrow range 350 to 450 the two edge zones meet at 400, so the path swings from side to
// side: from 400 it goes to 440 to 480, clamped to 450. The clamp also brings in a p left outside
// the range by a wider band, such as 550.
double DynamicIsland::walk(double p, double lo, double hi, platform::Random& rng) {
  double x;
  if (p <= lo + 50) x = p + 4 * static_cast<double>(rng.uniformInt(10, 20));
  else if (p >= hi - 50) x = p + 4 * static_cast<double>(rng.uniformInt(-20, -10));
  else x = p + 4 * static_cast<double>(rng.uniformInt(-20, 20));
  return std::clamp(x, lo, hi);
}

void DynamicIsland::resetWalk() { gWalk = 400; }

std::shared_ptr<DynamicIsland> DynamicIsland::create(const Options& options) {
  auto d = std::make_shared<DynamicIsland>();
  d->dynamicIndex = options.dynamicIndex;
  // A negative count becomes 0, and the generated path below is skipped for 0, which keeps H /
  // levels from dividing by zero.
  d->levels = std::max(0, options.levels);
  d->partH = options.partH;
  const double W = contentWidth();
  const double H = options.partH;
  // The layout's own generator: the same chunk number gives the same layout on every run.
  platform::Random rng(static_cast<std::uint64_t>(options.dynamicIndex));
  Layout& L = d->layout;

  if (options.isSea) {
    L.type = SEA;
  } else if (rng.real01() < 0.7) {
    L.type = SINGLE;
    const int n = static_cast<int>(rng.uniformInt(1, 6));
    L.id = "i" + std::to_string(n);
    L.islands = {L.id};
    L.pictures = {n};
    L.poses = {{W / 2, H / 2}};
    L.scales = {{1, 1}};
  } else {
    L.type = MANY;
    const double r = rng.real01();
    // One draw decides: 10% three islands, 10% one, 80% two. As this branch is taken 30% of the
    // time, two islands make up 24% of the small-island bands.
    const int count = r < 0.1 ? 3 : r < 0.2 ? 1 : 2;
    L.id = "many_" + std::to_string(count);
    if (count == 1) {
      L.scales = {{0.9, 0.9}};
      // Around the middle of the band, to either side.
      double dx = static_cast<double>(wholeBetween(rng, 0, 0.25 * W));
      if (rng.real01() < 0.5) dx = -dx;
      L.poses = {{W / 2 + dx, static_cast<double>(wholeBetween(rng, 0.25 * H, 0.75 * H))}};
    } else if (count == 2) {
      L.scales = {{0.75, 0.75}, {0.75, 0.75}};
      L.poses = {{0.1 * W, H / 2}, {0.9 * W, H / 2}};
    } else {
      L.scales = {{0.7, 0.7}, {0.6, 0.6}, {0.7, 0.7}};
      L.poses = {{0, H / 2}, {W / 2, H / 2}, {W, H / 2}};
    }
    for (int i = 0; i < count; ++i) {
      // Each island draws its own picture, so the same one may appear twice in a band.
      const int n = static_cast<int>(rng.uniformInt(1, 6));
      L.pictures.push_back(n);
      L.islands.push_back("i" + std::to_string(n));
    }
  }

  if (L.type == SINGLE) {
    // A single island uses the spots that belong to its picture, limited both by the requested
    // count and by the spots the picture has. gWalk stays untouched, so the next generated path
    // carries on from the last generated spot.
    if (const auto* pic = picture(L.pictures[0])) {
      for (int i = 0; i < d->levels && i < static_cast<int>(pic->levels.size()); ++i)
        L.levels.push_back({pic->levels[i].x, pic->levels[i].y, false});
      for (int i = 0; i < d->levels && i < static_cast<int>(pic->heads.size()); ++i)
        L.heads.push_back({pic->heads[i].x, pic->heads[i].y});
    }
  } else if (d->levels > 0) {
    // Two islands stand at 0.1 and 0.9 of the width, so the path keeps to a tighter strip between
    // them.
    const bool narrow = L.type == MANY && L.islands.size() == 2;
    const double lo = narrow ? 350 : 250, hi = narrow ? 450 : 550;
    const double step = H / d->levels;
    for (int i = 1; i <= d->levels; ++i) {
      gWalk = walk(gWalk, lo, hi, rng);
      // Each level sits in the middle of its own slice, counted from the bottom up. With H 1000, W
      // 800 and 10 levels, i = 1 gives 950 and i = 10 gives 50.
      const double y = (H - step * i + step / 2) * 800 / W;
      L.levels.push_back({gWalk, y, false});
      L.heads.push_back({i % 3 == 0 ? gWalk - 46 : gWalk + 46, y + 1});
    }
  }
  return d;
}

Json DynamicIsland::getNature() const {
  platform::Random& rng = platform::random();
  const double W = contentWidth();
  const double k = W / 800;
  Json list = Json::array();
  const Layout& L = layout;

  if (L.type == SEA) {
    if (rng.real01() < 0.9) addFish(list, seaFish(rng));
    if (rng.real01() < 0.5) addFish(list, seaFish(rng));
    // No ships on the first online sea.
    if (dynamicIndex > 1 && rng.real01() < 0.9) {
      const auto y = 100 * rng.uniformInt(1, 7);
      list.push_back(Json::array({"ship", nullptr, y}));
      // The second ship keeps at least 200 away from the first: y 300 gives 500, and y 400 gives
      // 50.
      if (rng.real01() < 0.2) list.push_back(Json::array({"ship", nullptr, y > 300 ? 50 : 800 - y}));
    }
    if (rng.real01() < 0.5) addCloud(list, rng);
    if (rng.real01() < 0.7) addBirds(list, rng);
    return list;
  }

  // Ships.
  if (L.islands.size() == 1) {
    const auto* pic = picture(L.pictures[0]);
    // The emptiness test has to come before the draw of an index, which needs at least one ship to
    // choose from.
    if (rng.real01() >= 0.3 && pic && !pic->ships.empty()) {
      const auto& s = pic->ships[rng.below(pic->ships.size())];
      list.push_back(Json::array({"ship", s.x, s.y * k, s.side == 800 ? 1 : -1}));
    }
  } else {
    const double r = rng.real01();
    if (r < 0.6) list.push_back(Json::array({"ship", nullptr, 30}));
    else if (r < 0.7) list.push_back(Json::array({"ship", nullptr, partH - 30}));
  }

  // Rocks with fish, then trees, around each small island.
  for (std::size_t i = 0; i < L.islands.size(); ++i) {
    const auto* pic = picture(L.pictures[i]);
    if (!pic) continue;
    const double s = L.scales[i].x;
    const double cx = L.poses[i].x, cy = L.poses[i].y;
    // Rocks shrink less than their island: scale 0.6 gives 0.7, and scale 1 stays 1.
    const double q = 0.25 + 0.75 * s;
    const double r = rng.real01();
    const std::size_t rocks = r < 0.1 ? 0 : r < 0.4 ? 2 : 1;
    for (std::size_t idx : pick(rng, pic->rocks.size(), rocks)) {
      const auto& p = pic->rocks[idx];
      // Takes the spot relative to the picture's centre, scales it, moves it to the island and
      // returns x to the 800 base; y below stays in content units. With W 800, s 0.75 and cx 80, x
      // 200 becomes -70, and the next line pulls it 25 towards the island's centre, to -45.
      double x = ((p.x * k - W / 2) * s + cx) * 800 / W;
      x += (p.x * k > W / 2 ? -1 : 1) * 100 * (1 - s) * k;
      double y = (p.y * k - partH / 2) * s + cy;
      y += (p.y > partH / 2 ? -1 : 1) * 50 * (1 - s) * k;
      list.push_back(Json::array({"item", "res/map2/small_islands/l4.png", x, y, q}));
      addFish(list, {{"jump", 20}, {"x", x - 15}, {"y", y + 30 * q}, {"steps", 1}, {"scale", 1.5 * q},
                     {"startDelay", 100 * rng.uniformInt(1, 15)}, {"color", "#64d6bf"}});
    }
    const double N = static_cast<double>(pic->trees.size());
    // Both ends are already whole, so the range is valid even without trees. Ten trees at scale
    // 0.75 give 3 to 7.
    const auto n = static_cast<std::size_t>(wholeBetween(rng, std::floor(0.4 * N * s), std::floor(N * s)));
    std::vector<map_data::Point> chosen;
    for (std::size_t idx : pick(rng, pic->trees.size(), n)) chosen.push_back(pic->trees[idx]);
    // pick returns a random order, so the trees are put back in order of rising y.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    Json trees = Json::array();
    for (const auto& t : chosen)
      trees.push_back(Json::array({1, ((t.x * k - W / 2) * s + cx) * 800 / W, (t.y * k - partH / 2) * s + cy}));
    if (!trees.empty()) list.push_back(Json::array({"trees", trees}));
  }

  if (rng.real01() < 0.3) addCloud(list, rng);
  if (rng.real01() < 0.8) addBirds(list, rng);
  if (rng.real01() < 0.1) {
    const auto x = rng.uniformInt(0, 100);
    list.push_back(Json::array({"balloon", x, 100 * rng.uniformInt(1, 5)}));
  }
  return list;
}

void DynamicIsland::draw(const platform::Ref<platform::Group>& group) const {
  // Islands grow with a stage wider than 800 but do not shrink on a narrower one.
  const double m = std::max(1.0, contentWidth() / 800);
  for (std::size_t i = 0; i < layout.islands.size(); ++i) {
    auto g = platform::display::newGroup(group);
    auto img = platform::display::newImage(g, pictureFile(layout.islands[i]), platform::files::Dir::Resource);
    if (!img) continue;
    img->x = layout.poses[i].x;
    img->y = layout.poses[i].y;
    img->xScale = layout.scales[i].x * m;
    img->yScale = layout.scales[i].y * m;
  }
}
