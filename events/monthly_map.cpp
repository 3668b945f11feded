/*
 * Builds the monthly event map from an info record and the pictures it points to. setup checks and
 * copies the record, then buildIsland and fetchNext take turns: a sea part, the island's pictures
 * one at a time, the island part, then the next island. The work happens in a Build held by the
 * shared State, and finish moves its model and file names into the State only on success, then
 * answers the waiting callers. The other functions read that State, so before a build succeeds
 * they find an empty model and no files.
 */
#include "events/monthly_map.hpp"

#include <cstdio>
#include <map>
#include <memory>
#include <regex>

#include "events/monthly_cards.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/http.hpp"
#include "puzzle/online/content_fetcher.hpp"

namespace monthly_map {

namespace {

using map_spots::FlagSpot;
using map_spots::HeadSpot;
using map_spots::LevelSpot;
using platform::Json;
namespace files = platform::files;

constexpr double kSeaDesignH = 740;

// What an island's downloads gave, by kind.
struct Results {
  // Names of files in the documents folder; nothing where the picture could not be had.
  std::optional<std::string> island, flag, token;
};

struct Island {
  std::string key;
  double width = 0, height = 0;
  // The place gives the kind: island picture, flag, token. An empty text keeps a place that has no
  // address.
  std::vector<std::string> addresses;
};

// One build in progress: its own copy of the info and model, committed only when complete.
struct Build {
  Json info;
  std::vector<Island> islands;
  std::size_t next = 0;  // the island being built
  std::unique_ptr<EventMapModel> model = std::make_unique<EventMapModel>();
  // Keyed by island key, so two entries with the same key share one Results.
  std::map<std::string, Results> downloads;
  std::vector<Callback> waiting;
  // Requests are bound to this, so the Build must outlive the response handler it is called from.
  platform::Lifetime lifetime_;
  const platform::Lifetime& lifetime() const { return lifetime_; }
};

struct State {
  std::unique_ptr<EventMapModel> model;  // the built map
  std::map<std::string, Results> downloads;
  // Doubles as the sign that a build succeeded: setup and isBuilt only test whether it is empty.
  std::string builtMarker;  // the first island key of the built map
  std::shared_ptr<Build> build;
};

State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

void print(const std::string& line) { platform::console::print("monthly_map: " + line); }

// Gives a shared null for a place that does not exist or a value that is not a list, so nested
// look-ups need no checks. The result refers into list: when list is a temporary, use or copy it
// within the same statement.
const Json& at(const Json& list, std::size_t i) {
  static const Json none;
  return list.is_array() && i < list.size() ? list[i] : none;
}

std::optional<double> num(const Json& v) { return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt; }

// Multiplies the y of every spot of a list of spot lists by k.
void scaleY(Json& lists, double k) {
  if (!lists.is_array()) return;
  for (auto& list : lists) {
    if (!list.is_array()) continue;
    // A number in first place tells a spot [x, y, ...] from a list of spots [[x, y], ...], so one
    // function serves both forms.
    if (!list.empty() && list[0].is_number()) {  // a single spot (flagLoc's form)
      if (list.size() >= 2 && list[1].is_number()) list[1] = list[1].get<double>() * k;
      continue;
    }
    for (auto& spot : list)
      if (spot.is_array() && spot.size() >= 2 && spot[1].is_number()) spot[1] = spot[1].get<double>() * k;
  }
}

std::vector<LevelSpot> levelSpots(const Json& list) {
  std::vector<LevelSpot> out;
  if (!list.is_array()) return out;
  for (const auto& s : list) {
    const auto x = num(at(s, 0)), y = num(at(s, 1));
    // A spot without two numbers is dropped and the later ones move up. The third field counts
    // only as a JSON true; a 1 there gives false.
    if (x && y) out.push_back({*x, *y, at(s, 2) == Json(true)});
  }
  return out;
}

std::vector<HeadSpot> headSpots(const Json& list) {
  std::vector<HeadSpot> out;
  if (!list.is_array()) return out;
  for (const auto& s : list) {
    const auto x = num(at(s, 0)), y = num(at(s, 1));
    if (x && y) out.push_back({*x, *y});
  }
  return out;
}

std::optional<FlagSpot> flagSpot(const Json& s) {
  const auto x = num(at(s, 0)), y = num(at(s, 1));
  if (!x || !y) return std::nullopt;
  // Only x and y are required; the text falls back to empty and the last number to 0.
  FlagSpot f{*x, *y, at(s, 2).is_string() ? at(s, 2).get<std::string>() : "", num(at(s, 3)).value_or(0)};
  return f;
}

// The islands of the info, or nothing (with a line) when any is malformed.
std::optional<std::vector<Island>> readIslands(const Json& parts) {
  if (!parts.is_array() || parts.empty()) {
    print("the island info has no parts");
    return std::nullopt;
  }
  std::vector<Island> out;
  for (const auto& p : parts) {
    Island i;
    const Json& key = at(p, 0);
    i.key = key.is_string() ? key.get<std::string>() : "";
    // The key becomes part of file names, so it is checked before anything else is read. One bad
    // island refuses the whole record, because the parts are matched to the spot lists by
    // position.
    if (!isValidKey(i.key)) {
      print("an island key that is not [a-z0-9_]{1,40} is refused");
      return std::nullopt;
    }
    i.width = num(at(p, 1)).value_or(0);
    i.height = num(at(p, 2)).value_or(0);
    const Json& links = at(p, 3);
    if (links.is_array())
      for (const auto& l : links) i.addresses.push_back(l.is_string() ? l.get<std::string>() : "");
    if (i.width <= 0 || i.height <= 0 || i.addresses.empty() || i.addresses[0].empty()) {
      print("island " + i.key + " needs a size and its picture's address");
      return std::nullopt;
    }
    out.push_back(std::move(i));
  }
  return out;
}

bool loads(const std::string& name, files::Dir dir) {
  auto* rt = platform::Runtime::currentOrNull();
  auto* images = rt ? rt->stage().imageProvider() : nullptr;
  // Existing is not enough, the picture has to load as well. Without a runtime or an image
  // provider the answer is false.
  return images && files::exists(name, dir) && images->load(name, dir) != nullptr;
}

void finish(const std::string& answer) {
  auto& s = state();
  if (!s.build) return;
  // Taken out of the State before any callback runs, so a callback that calls setup again does not
  // queue on a build that has ended: after an error it starts a new one, after a success it is
  // answered at once.
  std::shared_ptr<Build> b = std::move(s.build);
  if (answer.empty()) {
    // An empty answer means success. The old model is destroyed here, so references from model()
    // taken earlier end with it. On an error the State keeps its empty marker and setup can be
    // tried again.
    s.model = std::move(b->model);
    s.downloads = std::move(b->downloads);
    s.builtMarker = b->islands.front().key;
    monthlyCards::setMonthlyCards(b->info.value("cards", Json()));
  }
  auto waiting = std::move(b->waiting);
  // The build (and every request bound to it) ends after the answer that called this.
  platform::Runtime::current().after(0, [b] {});
  // Runs after the new model is in place, so callers can use the map from inside their callback.
  for (auto& cb : waiting)
    if (cb) cb(answer);
}

void buildIsland();

// Adds part p with what the info gives it.
void addPart(Build& b, const std::string& key, const std::string& image, double width, double height,
             const Results* results) {
  EventMapModel& m = *b.model;
  // Counts from 1. Each island follows its sea, so seas are the odd parts and islands the even
  // ones.
  const std::size_t p = std::size_t(m.count()) + 1;
  // The spot lists have an entry for each part, seas included: part 4, the second island, reads
  // index 3.
  auto& part = m.addPart(key, image, width, height, levelSpots(at(b.info.value("levelsLoc", Json()), p - 1)),
                         headSpots(at(b.info.value("headLoc", Json()), p - 1)));
  if (results) {
    // Relies on setup having filled the model's cards before the first part is added. The first
    // card naming this island wins, and without a token file the part gets no award.
    for (const auto& card : m.cards)
      if (card.island == key && results->token) {
        part.awardFor = card.awardFor;
        part.awardToken = *results->token;
        part.documentsToken = *results->token;
        break;
      }
    // flagLoc has entries for islands only: part 4 reads index 4 / 2 - 1 = 1.
    if (p % 2 == 0 && results->flag)
      if (auto f = flagSpot(at(b.info.value("flagLoc", Json()), p / 2 - 1))) {
        part.setFlag(*f);
        part.setFlagRes(*results->flag);
      }
  }
  // Copied, not held by reference, since value() returns a temporary that is gone after this
  // statement.
  const Json nature = at(b.info.value("nature", Json()), p - 1);
  part.nature = nature.is_array() ? nature : Json::array();
}

// Fetches the pictures of the island being built one after another, from kind index i.
void fetchNext(std::size_t i) {
  Build& b = *state().build;
  const Island& island = b.islands[b.next];
  static const char kinds[] = {'i', 'f', 't'};
  // The island is complete once its addresses or the three kinds run out; further addresses are
  // ignored.
  if (i >= island.addresses.size() || i >= 3) {
    const Results& r = b.downloads[island.key];
    const double W = platform::Runtime::current().stage().content().width;
    // r.island has a value here: readIslands demands a first address, and a failed first picture
    // ends the build. Sizes are given for a width of 800, so with W = 1000 a width of 400 becomes
    // 500.
    addPart(b, island.key, *r.island, island.width * W / 800, island.height * W / 800, &r);
    ++b.next;
    return buildIsland();
  }
  const std::string address = island.addresses[i];
  auto done = [i](std::optional<std::string> file) {
    // Looked up anew, as this may run long after fetchNext has returned. b.next still names the
    // same island because it moves on only when all its pictures are done.
    Build& b = *state().build;
    Results& r = b.downloads[b.islands[b.next].key];
    (i == 0 ? r.island : i == 1 ? r.flag : r.token) = file;
    // Only the island's own picture is essential; a missing flag or token is recorded as nothing
    // and the build goes on.
    if (i == 0 && !file) {
      print("the picture of island " + b.islands[b.next].key + " cannot be had");
      return finish("error");
    }
    fetchNext(i + 1);
  };
  if (address.empty()) return done(std::nullopt);  // a token without a flag leaves the flag out
  const std::string file = pictureFile(island.key, kinds[i], address);
  // A picture kept from an earlier run saves the download; a file that is there but does not load
  // is fetched again.
  if (loads(file, files::Dir::Documents)) return done(file);
  if (!contentFetcher::safePictureAddress(address)) {
    print("picture address refused (https only): " + address);
    return done(std::nullopt);
  }
  const std::string temp = file + ".download";
  // A leftover from an interrupted download must not be taken for this one's result.
  files::remove(temp, files::Dir::Temporary);
  platform::http::Options o;
  o.response = platform::http::FileRef{temp, files::Dir::Temporary};
  o.maxBodyBytes = contentFetcher::kMaxPictureBytes;
  o.timeout = contentFetcher::kRequestTimeoutMs / 1000.0;
  platform::http::request(
      b, address, "GET",
      [done, file, temp](const platform::http::Event& e) {
        const auto type = e.responseHeaders.get("Content-Type");
        bool good = !e.isError && e.status >= 200 && e.status <= 299 && type && type->find("image") != std::string::npos;
        // The final name is given only to a picture that has loaded, so a broken or partial body
        // does not end up under it.
        good = good && loads(temp, files::Dir::Temporary) &&
               files::copy(temp, files::Dir::Temporary, file, files::Dir::Documents);
        // Removed before done, which may go straight on to the next picture or end the build.
        files::remove(temp, files::Dir::Temporary);
        done(good ? std::optional<std::string>(file) : std::nullopt);
      },
      o);
}

void buildIsland() {
  Build& b = *state().build;
  if (b.next >= b.islands.size()) return finish("");
  // The sea spans the content width and keeps its 800 to 740 shape: W = 1000 gives a height of
  // 925.
  const double W = platform::Runtime::current().stage().content().width;
  addPart(b, "sea", "sea", W, kSeaDesignH * W / 800, nullptr);  // before any download
  fetchNext(0);
}

const Results* resultsOf(const std::string& island) {
  std::string key = island;
  // No name means the island of the first card; without cards there is nothing to look up.
  if (key.empty()) {
    const auto& m = model();
    if (m.cards.empty()) return nullptr;
    key = m.cards.front().island;
  }
  auto it = state().downloads.find(key);
  return it == state().downloads.end() ? nullptr : &it->second;
}

}  // namespace

bool isValidKey(const std::string& key) {
  // regex_match tests the whole key: "may_01" passes, while "May-01" and an empty key do not.
  static const std::regex form("[a-z0-9_]{1,40}");
  return std::regex_match(key, form);
}

std::string pictureFile(const std::string& key, char kind, const std::string& address) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  // Bytes are taken as unsigned so that values above 127 are not sign-extended into the hash; the
  // multiplication is meant to wrap at 64 bits.
  for (unsigned char c : address) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // 16 digits and the closing zero. Key "may", kind 'f' gives "mp_mayf_" and the digits, so a
  // changed address leads to a new file name and a new download.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return "mp_" + key + kind + "_" + hex;
}

void setup(const Json& info, Callback callback) {
  auto& s = state();
  // Once built, the map stays for the run: a different info passed later is not looked at. The
  // same holds for one passed while a build is under way.
  if (!s.builtMarker.empty()) {
    if (callback) callback("");
    return;
  }
  if (s.build) {  // a build is under way: this caller hears its end too
    s.build->waiting.push_back(std::move(callback));
    return;
  }
  auto islands = info.is_object() ? readIslands(info.value("parts", Json())) : std::nullopt;
  if (!islands) {
    if (!info.is_object()) print("the island info is not a record");
    if (callback) callback("error");
    return;
  }
  s.build = std::make_shared<Build>();
  Build& b = *s.build;
  b.info = info;  // a copy of its own: scaled once, dropped on failure
  b.islands = std::move(*islands);
  b.waiting.push_back(std::move(callback));
  // Turns y from content units into design units: with W = 1000, k is 0.8 and y 500 becomes 400. x
  // is left alone.
  const double k = 800 / platform::Runtime::current().stage().content().width;
  for (const char* list : {"levelsLoc", "headLoc", "flagLoc"})
    if (b.info.contains(list)) scaleY(b.info[list], k);
  // The cards in the model's own form.
  const Json cards = b.info.value("cards", Json());
  if (cards.is_array())
    for (const auto& c : cards) {
      // Tested with contains first, because [] on a const record needs the field to exist.
      if (!c.is_object() || !c.contains("awardFor") || !c["awardFor"].is_number_integer()) continue;
      game_map::IslandCard card;
      card.awardFor = c["awardFor"].get<int>();
      card.island = c.value("island", "");
      card.island_ar = c.contains("island_ar") && c["island_ar"].is_string() ? c["island_ar"].get<std::string>() : "";
      b.model->cards.push_back(std::move(card));
    }
  // If all pictures are already in the documents folder, the whole build runs inside this call and
  // the callback is heard before setup returns.
  buildIsland();
}

bool isBuilt() { return !state().builtMarker.empty(); }

std::string getMapName() {
  const auto& m = model();
  if (!m.cards.empty() && !m.cards.front().island_ar.empty()) return m.cards.front().island_ar;
  const std::string& key = state().builtMarker;
  // Falls back to the last two characters of the first island's key: "may_07" gives "07", and a
  // key of one character is used whole.
  return "الشهر " + (key.size() >= 2 ? key.substr(key.size() - 2) : key);
}

std::optional<std::string> getIslandRes(const std::string& island) {
  const Results* r = resultsOf(island);
  return r ? r->island : std::nullopt;
}

std::optional<std::string> getFlagRes(const std::string& island) {
  const Results* r = resultsOf(island);
  return r ? r->flag : std::nullopt;
}

std::optional<std::string> getTokenRes(const std::string& island) {
  const Results* r = resultsOf(island);
  return r ? r->token : std::nullopt;
}

files::Dir getResFolder() { return files::Dir::Documents; }

EventMapModel& model() {
  auto& s = state();
  // An empty model stands in until a build succeeds, so callers need no null check. finish
  // replaces it, so do not keep the reference across a build.
  if (!s.model) s.model = std::make_unique<EventMapModel>();
  return *s.model;
}

ramadan_map_part* getPart(const std::string& island) { return model().getPart(island); }

platform::Ref<end_rows::LastPart> renderLastPart(const platform::Ref<platform::Group>& group, bool skipContent,
                                                 bool isRamadan) {
  ramadan_map_part::MonthEnd files;
  // Both files are those of the first card's island; a missing one is passed on as an empty name.
  files.flagFile = getFlagRes().value_or("");
  files.tokenFile = getTokenRes().value_or("");
  return ramadan_map_part::renderLastPart(group, skipContent, isRamadan, files);
}

platform::Ref<end_rows::ToBeCont> renderToBeCont(const platform::Ref<platform::Group>& group, bool isRamadan,
                                                 std::function<void()> onElapsed) {
  return ramadan_map_part::renderToBeCont(group, isRamadan, std::move(onElapsed));
}

}  // namespace monthly_map
