/*
 * Builds the Ramadan map model from a JSON resource and passes the map's drawing and look-up calls
 * on to it. readSpots turns the JSON into spots per part, build scales them and adds a sea part
 * followed by an island part, and model() runs this on first use and keeps the result in one
 * static pointer. Functions that ask for parts, levels or cards go through model(), so the first
 * of them triggers the build; the last rows, table view and countdown go to static functions of
 * ramadan_map_part. blurredBg stacks a backdrop of water, blurred island, birds and overlay.
 */
#include "events/ramadan_map.hpp"

#include "events/event_calendar.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/image_util.hpp"
#include "map/ambient_decor.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

namespace ramadan_map {

namespace {

using map_spots::FlagSpot;
using map_spots::HeadSpot;
using map_spots::LevelSpot;
using platform::Json;

std::unique_ptr<EventMapModel>& built() {
  static std::unique_ptr<EventMapModel> m;
  return m;
}
PV_TEST_RESET([] { built().reset(); })

}  // namespace

// Reads leniently: a malformed level or head spot is dropped rather than failing the part, and
// later spots move up one place in the list. Level, head and flag y values are returned as stored;
// W serves only the cannon entries in nature.
std::vector<Spots> readSpots(const std::string& mapKey, double W) {
  std::vector<Spots> out;
  const auto text = platform::files::readText(kMapFile, platform::files::Dir::Resource);
  // With exceptions off, broken text parses to a discarded value. Like a missing file it is not an
  // object, so both end in the console line and an empty list below.
  const Json all = text ? Json::parse(*text, nullptr, false) : Json();
  const Json map = all.is_object() ? all.value(mapKey, Json()) : Json();
  if (!map.is_object() || !map.contains("parts") || !map["parts"].is_array()) {
    platform::console::print(std::string("ramadan_map: ") + kMapFile + " has no map \"" + mapKey + "\"; no level spots");
    return out;
  }
  auto point = [](const Json& v, double& x, double& y) {
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
    x = v[0].get<double>();
    y = v[1].get<double>();
    return true;
  };
  for (const auto& part : map["parts"]) {
    Spots s;
    if (!part.is_object()) {
      // An empty entry keeps the list in step with part numbers: build takes spots[p - 1] for part
      // p.
      out.push_back(std::move(s));
      continue;
    }
    for (const auto& v : part.value("levels", Json::array())) {
      LevelSpot l;
      if (point(v, l.x, l.y)) {
        l.bobs = v.size() >= 3 && v[2] == Json(true);
        s.levels.push_back(l);
      }
    }
    for (const auto& v : part.value("heads", Json::array())) {
      HeadSpot h;
      if (point(v, h.x, h.y)) s.heads.push_back(h);
    }
    if (part.contains("flag")) {
      const Json& f = part["flag"];
      FlagSpot spot;
      if (point(f, spot.x, spot.y)) {
        if (f.size() >= 3 && f[2].is_string()) spot.stick = f[2].get<std::string>();
        if (f.size() >= 4 && f[3].is_number()) spot.rotation = f[3].get<double>();
        s.flag = spot;
      }
    }
    for (Json e : part.value("nature", Json::array())) {
      if (!e.is_array() || e.empty()) continue;
      // Converted to the real content width here: at W 1000, a stored 40 becomes 50.
      if (e[0] == "cannon" && e.size() >= 2 && e[1].is_number()) e[1] = e[1].get<double>() * W / 800;
      for (auto& v : e)
        if (v == "contentWidth") v = 800;  // a design x: the width of the content once drawn
      s.nature.push_back(std::move(e));
    }
    out.push_back(std::move(s));
  }
  return out;
}

namespace {

void build(EventMapModel& m) {
  const double W = platform::Runtime::current().stage().content().width;
  // Factor for the stored y values: at W 1000, k is 0.8 and a y of 500 is kept as 400. x stays as
  // read.
  const double k = 800 / W;
  // Must come before the parts are added, because add looks in m.cards for the part's award.
  m.cards.push_back({31, kIsland, getMapName(), "", 0});
  std::vector<Spots> spots = readSpots(kIsland, W);
  for (auto& s : spots) {
    for (auto& l : s.levels) l.y *= k;
    for (auto& h : s.heads) h.y *= k;
    if (s.flag) s.flag->y *= k;
  }
  struct Entry {
    std::string key, image;
    double width, height;
  };
  const Entry islands[] = {{kIsland, kIslandImage, kIslandDesignW, kIslandDesignH}};
  auto add = [&](const std::string& key, const std::string& image, double width, double h) {
    const int p = m.count() + 1;
    // Parts are numbered from 1. A part past the end of the JSON list gets empty spots, and
    // surplus JSON parts are not used.
    const Spots mine = p <= int(spots.size()) ? spots[std::size_t(p) - 1] : Spots{};
    auto& part = m.addPart(key, image, width, h, mine.levels, mine.heads);
    for (const auto& card : m.cards)
      if (card.island == key) {
        part.awardFor = card.awardFor;
        part.awardToken = card.island;
        break;
      }
    // Even parts are the islands, since the loop below adds a sea before each; a flag given under
    // a sea part is ignored.
    if (p % 2 == 0 && mine.flag) part.setFlag(mine.flag);
    part.nature = mine.nature;
  };
  for (const auto& e : islands) {
    add("sea", "sea", W, kSeaDesignH * W / 800);
    add(e.key, e.image, e.width * W / 800, e.height * W / 800);
  }
}

}  // namespace

EventMapModel& model() {
  // The content width is read during this first build, so part sizes and spots keep it until
  // built() is reset.
  if (!built()) {
    built() = std::make_unique<EventMapModel>();
    build(*built());
  }
  return *built();
}

std::string getMapName() { return "رمضان"; }

ramadan_map_part* part(int i) { return model().part(i); }
int count() { return model().count(); }
const std::vector<game_map::IslandCard>& cards() { return model().cards; }
std::string levelToIsland(int level) { return model().levelToIsland(level); }
ramadan_map_part* getPart(const std::string& island) { return model().getPart(island); }
int getCurrentPart(int level) { return model().getCurrentPart(level); }
std::optional<LevelSpot> getLevelPosInPart(int p, int level) { return model().getLevelPosInPart(p, level); }
int getPartMaxLevel(int p) { return model().getPartMaxLevel(p); }
int getMaxLevel() { return model().getMaxLevel(); }
void setListener(std::optional<Listener> listener) { model().listener = std::move(listener); }

platform::Ref<PartDrawing> renderPart(int p, const platform::Ref<platform::Group>& group, bool skipContent,
                                      bool isRamadan, const EventCalendar& calendar) {
  return model().renderPart(p, group, skipContent, isRamadan, calendar);
}

platform::Ref<end_rows::LastPart> renderLastPart(const platform::Ref<platform::Group>& group, bool skipContent,
                                                 bool isRamadan) {
  return ramadan_map_part::renderLastPart(group, skipContent, isRamadan);
}

platform::Ref<end_rows::ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& group, bool isRamadan,
                                                 std::function<void()> onElapsed) {
  return ramadan_map_part::renderToBeCont(group, isRamadan, std::move(onElapsed));
}

void refreshHeads(int p, const platform::Ref<PartDrawing>& drawing, const EventCalendar& calendar) {
  model().refreshHeads(p, drawing, calendar);
}

void setTableView(const platform::Ref<platform::ScrollView>& list) { ramadan_map_part::setTableView(list); }

void canelCountDown() { ramadan_map_part::canelCountDown(); }

// Insertion order sets the stacking: water, island, birds, overlay. An island or overlay picture
// that cannot be had is skipped, and its pointer on the backdrop is then not set here.
platform::Ref<game_map::Backdrop> blurredBg(const platform::Ref<platform::Group>& parent, double width, double height,
                                            bool fit, bool lightBlur, std::optional<double> overlayAlpha) {
  namespace display = platform::display;
  auto bg = std::make_shared<game_map::Backdrop>();
  display::place(bg, parent);
  bg->name = "ramadanBackdrop";

  game_map::addStillWater(bg, width, height);

  if (const auto part = getPart(kIsland)) {
    const auto sized = fit ? imageUtil::scaleFit(kIslandImage, part->partW, part->partH / 1.01, width, 0.8 * height)
                           : imageUtil::scaleFill(kIslandImage, part->partW, part->partH, width, 0.8 * height);
    if (sized.image) {
      bg->insert(sized.image);
      sized.image->name = "ramadanIsland";
      auto& blur = sized.image->setEffect("filter.blurGaussian").params;
      blur["horizontalBlurSize"] = lightBlur ? kLightBlur : kBlur;
      blur["verticalBlurSize"] = lightBlur ? kLightBlur : kBlur;
      bg->island = sized.image;
    }
  }

  auto overlay = imageUtil::scaleFill(kOverlay, kOverlayW, kOverlayH, width, height).image;
  // Only an explicit false turns the birds off; a null or a value of another kind leaves them on.
  if (app_configuration::get(app_configuration::mainNature) != false) {
    birds::Options flock;
    flock.parent = bg;
    flock.y = 0;
    flock.lines = 2;
    birds::newCluster(flock);
  }
  if (overlay) {
    bg->insert(overlay);
    overlay->name = "overlay";
    overlay->alpha = overlayAlpha.value_or(kOverlayAlpha);
    bg->overlay = overlay;
  }
  return bg;
}

}  // namespace ramadan_map
