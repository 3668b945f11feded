// The level catalogue: its load-time adjustments and the shipped levels themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include "foundation/helpers/string_utils.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/console.hpp"
#include "platform/services/codecs.hpp"
#include "platform/services/json.hpp"
#include "puzzle/catalogue/catalogue_fixture.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/model/puzzle.hpp"
#include "puzzle/model/syll_puzzle.hpp"
#include "puzzle/sheets/level_assets.hpp"

using catalogue_tests::LevelDataTest;
using platform::Json;

namespace {

// The catalogue as it stands in the file, with no adjustment applied, to compare the built list
// against. A missing or unreadable file gives a null value, which callers test with is_object()
// where it matters.
Json shippedData() {
  auto text = platform::files::readText(puzzles::kDataFile, platform::files::Dir::Resource);
  return text ? platform::json::parse(*text).value_or(Json()) : Json();
}

// Looks through the built list, so the answer reflects removals. Positions start at 1, which
// leaves 0 to mean that no record has the id.
std::size_t positionOf(const std::string& id) {
  for (std::size_t n = 1; n <= puzzles::count(); ++n)
    if (puzzles::at(n)->value("id", "") == id) return n;
  return 0;
}

}  // namespace

// Runs a table of adjustments against the shipped file. Each row sets a country and remote texts,
// lets the list be built anew and compares it with the raw records, so the rows together fix the
// order: removals by position, then country variants, then overrides by id.
TEST_F(LevelDataTest, AdjustmentsFollowTheirOrderAndRules) {
  const Json data = shippedData();
  ASSERT_TRUE(data.is_object());
  const Json& shipped = data["levels"];
  const std::size_t N = shipped.size();
  const Json& sa1624 = data["variants"]["sa"][0];
  const Json& sa1074 = data["variants"]["sa"][1];
  const Json& iq1624 = data["variants"]["iq"][0];
  const Json& gulf1624 = data["variants"]["gulf"][0];
  // The variants are fetched by index, so their ids are checked before anything is concluded from
  // them.
  ASSERT_EQ(sa1624["id"], "1624");
  ASSERT_EQ(sa1074["id"], "1074");

  auto overrideOf = [&](const std::string& id, const std::string& marker) {
    // Starting from a real record keeps the override valid as a puzzle; otherwise it would be
    // refused and the row would test something else. The header serves as the mark to recognise it
    // by.
    Json r = shipped[1];  // a playable record of another level
    r["id"] = id;
    r["header"] = marker;
    return r;
  };
  // The id has to be in the list, since position 0 yields a null pointer here.
  const auto find = [&](const std::string& id) { return *puzzles::at(positionOf(id)); };

  struct Case {
    const char* what;
    std::string country;
    std::map<std::string, std::string> remote;
    // Called only after the row's settings are in place, as the first question to the list is what
    // builds it.
    std::function<void()> check;
  };
  const std::vector<Case> cases{
      {"no adjustments: the shipped order", "", {}, [&] {
         EXPECT_EQ(puzzles::count(), N);
         for (std::size_t n = 1; n <= N; ++n) EXPECT_EQ(*puzzles::at(n), shipped[n - 1]);
         EXPECT_EQ(puzzles::at(N + 1), nullptr);
         EXPECT_EQ(puzzles::at(0), nullptr);
       }},
      {"{5, 5} removes the records shipped at 5 and 6", "", {{"skippedLevels", "[5, 5]"}}, [&] {
         // The removals are carried out one after the other on the shrinking list. Taking out
         // position 5 moves the record from 6 to 5, and the second 5 removes that one, so "7"
         // follows "4".
         EXPECT_EQ(puzzles::count(), N - 2);
         EXPECT_EQ(puzzles::at(4)->value("id", ""), "4");
         EXPECT_EQ(puzzles::at(5)->value("id", ""), "7");
       }},
      {"positions out of range or not whole numbers remove nothing", "",
       {{"skippedLevels", "[0, -1, " + std::to_string(N + 1) + ", \"3\", 2.5]"}}, [&] {
         // Position 0, a negative one, one past the end, a number in quotes and a fraction are
         // each passed over without disturbing the list.
         EXPECT_EQ(puzzles::count(), N);
       }},
      {"the last position, then a position now beyond the end", "",
       {{"skippedLevels", "[" + std::to_string(N) + ", " + std::to_string(N) + "]"}}, [&] {
         // The first N removes the last record; the second finds only N - 1 left and is out of
         // range.
         EXPECT_EQ(puzzles::count(), N - 1);
       }},
      {"sa: both variants", "sa", {}, [&] {
         EXPECT_EQ(find("1624"), sa1624);
         EXPECT_EQ(find("1074"), sa1074);
         EXPECT_EQ(positionOf("1624"), 1624u);  // a variant takes the place of its record
       }},
      {"iq: only 1624", "iq", {}, [&] {
         // The set for this country has no row for 1074, so that level keeps its shipped record.
         EXPECT_EQ(find("1624"), iq1624);
         EXPECT_EQ(find("1074"), shipped[positionOf("1074") - 1]);
       }},
      {"kw: the Gulf variant", "kw", {}, [&] { EXPECT_EQ(find("1624"), gulf1624); }},
      {"a code of no row", "eg", {}, [&] {
         for (std::size_t n = 1; n <= N; ++n) EXPECT_EQ(*puzzles::at(n), shipped[n - 1]);
       }},
      {"a saved value that is no code", "SA", {}, [&] { EXPECT_NE(find("1624"), sa1624); }},
      {"an override whose id no record has adds nothing", "",
       {{"overwriteLevels", "[" + overrideOf("99999", "o").dump() + "]"}}, [&] {
         // An override can only replace; an unknown id does not lengthen the list.
         EXPECT_EQ(puzzles::count(), N);
         EXPECT_EQ(positionOf("99999"), 0u);
       }},
      {"an override wins over a country variant", "sa",
       {{"overwriteLevels", "[" + overrideOf("1624", "override").dump() + "]"}}, [&] {
         // The override replaces the variant of 1624 only, while 1074 keeps the variant it got
         // from the country.
         EXPECT_EQ(find("1624")["header"], "override");
         EXPECT_EQ(find("1074"), sa1074);
       }},
      {"a numeric id, an entry without id and one that is no record are ignored", "",
       {{"overwriteLevels", "[" + [&] { Json r = overrideOf("3", "n"); r["id"] = 3; return r.dump(); }() +
                                ", {\"type\": 1}, 7, \"3\"]"}},
       [&] {
         // The id has to be a string: the number 3 does not stand for "3", and entries that are no
         // objects are skipped without spoiling the rest.
         for (std::size_t n = 1; n <= N; ++n) EXPECT_EQ(*puzzles::at(n), shipped[n - 1]);
       }},
      {"of two overrides with one id the later counts", "",
       {{"overwriteLevels", "[" + overrideOf("3", "first").dump() + ", " + overrideOf("3", "second").dump() + "]"}},
       [&] { EXPECT_EQ(puzzles::at(3)->value("header", ""), "second"); }},
      {"an override that makes no puzzle keeps the built-in record", "",
       {{"overwriteLevels", "[" + [&] { Json r = overrideOf("3", "bad"); r["words"] = {{1, 2, 999}}; return r.dump(); }() + "]"}},
       [&] {
         // Cell 999 lies outside the grid, so no puzzle can be made of the record. The level keeps
         // its built-in record and the refusal is logged.
         EXPECT_EQ(*puzzles::at(3), shipped[2]);
         EXPECT_TRUE(platform::console::contains("puzzles: override \"3\" refused; built-in record kept"));
       }},
      {"removals count before the overrides replace by id", "",
       {{"skippedLevels", "[1]"}, {"overwriteLevels", "[" + overrideOf("3", "o").dump() + "]"}}, [&] {
         // With the first record gone the level with id "3" stands at position 2, and the override
         // still finds it, because it goes by id and not by position.
         EXPECT_EQ(puzzles::at(2)->value("header", ""), "o");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the list built for the row before; without it every row would see the first row's
    // levels.
    resetRun();
    // A new remote configuration as well, since the texts staged for one row would otherwise still
    // be there in the next.
    remote = &platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    // An empty country is stored as null, which also overwrites the code the previous row left.
    app_settings::set(app_settings::userCountryCode, c.country.empty() ? Json() : Json(c.country));
    setRemote(c.remote);
    c.check();
  }
}

TEST_F(LevelDataTest, BuiltOncePerRun) {
  app_settings::set(app_settings::userCountryCode, "iq");
  // The pointer is kept and compared later, to show that the list was not built a second time
  // behind the reader's back.
  const Json* first = puzzles::at(1624);
  ASSERT_EQ(first->value("id", ""), "1624");
  // A copy, because the pointer alone could not show a change made to the record in place.
  const Json before = *first;
  // A country code and a removal list that arrive during the run change nothing until the
  // next start; readers keep seeing the same shared records.
  app_settings::set(app_settings::userCountryCode, "sa");
  setRemote({{"skippedLevels", "[1]"}});
  EXPECT_EQ(puzzles::at(1624), first);
  EXPECT_EQ(*first, before);
  // Stands for the next start of the app. The country and the remote text set above are still
  // there and now take effect together.
  puzzles::testing::reset();
  EXPECT_EQ(puzzles::count(), shippedData()["levels"].size() - 1);
  // Removing the first level moves 1624 to position 1623, where the Saudi variant now stands in
  // for it.
  EXPECT_EQ(*puzzles::at(1623), shippedData()["variants"]["sa"][0]);  // one place down
}

TEST_F(LevelDataTest, MissingOrBrokenCatalogueGivesNoLevels) {
  // Points the resources at the test's empty folder, so there is no catalogue to find. TearDown()
  // sets the usual root again.
  platform::files::setResourceRoot(root_.string());
  EXPECT_EQ(puzzles::count(), 0u);
  EXPECT_EQ(puzzles::at(1), nullptr);
  EXPECT_TRUE(platform::console::contains("puzzles: no level catalogue (x/levels.json)"));
  std::filesystem::create_directories(root_ / "x");
  std::FILE* f = std::fopen((root_ / "x" / "levels.json").c_str(), "w");
  // Cut off in the middle of the list, so the file exists but does not parse; this has a message
  // of its own.
  std::fputs("{\"levels\": [", f);
  std::fclose(f);
  // The empty list from the missing file also counts as built and would be returned again without
  // this reset.
  puzzles::testing::reset();
  EXPECT_EQ(puzzles::count(), 0u);
  EXPECT_TRUE(platform::console::contains("puzzles: x/levels.json is not a level catalogue"));
}

TEST_F(LevelDataTest, IconTypeCountsProverbsAsLetterMix) {
  // Only type 1 with the flag set becomes 5. A flag that is false changes nothing, a type in
  // quotes counts as none and gives 0, and so does a value that is no object.
  EXPECT_EQ(puzzles::iconType(Json{{"type", 1}, {"mthl", true}}), 5);
  EXPECT_EQ(puzzles::iconType(Json{{"type", 1}, {"mthl", false}}), 1);
  EXPECT_EQ(puzzles::iconType(Json{{"type", 4}}), 4);
  EXPECT_EQ(puzzles::iconType(Json{{"type", "4"}}), 0);
  EXPECT_EQ(puzzles::iconType(Json::array()), 0);
}

// --- The shipped levels ---------------------------------------------------------------------

namespace {

// The pool's picture files: "x/pictures/" + the emoji's code points in hex (no FE0F) + ".png".
std::set<std::string> poolPictures() {
  // The file must be present and valid, as neither step is checked here; the test that compares
  // the pool's size relies on what comes out.
  auto text = platform::files::readText("words/pictures.json", platform::files::Dir::Resource);
  std::set<std::string> out;
  const Json pool = platform::json::parse(*text).value();
  for (const auto& p : pool["pictures"]) {
    std::string key;
    // An emoji may consist of several code points, which are joined with '-'. U+2764 followed by
    // U+FE0F gives just "2764", while a pair of two ordinary code points gives both numbers.
    for (char32_t cp : platform::utf8::codePoints(p["emoji"].get<std::string>())) {
      if (cp == 0xFE0F) continue;
      char buf[16];
      std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(cp));
      key += (key.empty() ? "" : "-") + std::string(buf);
    }
    out.insert("x/pictures/" + key + ".png");
  }
  return out;
}

// Paths are traced through the eight neighbours of a cell.
bool adjacent(Cell a, Cell b) { return a != b && std::abs(a.row - b.row) <= 1 && std::abs(a.col - b.col) <= 1; }

// Every answer of the level can be given on its grid.
// `poolPath` maps a picture name of the record to the pool file it must be.
void expectPlayable(const Json& record, const std::function<std::string(const std::string&)>& poolPath,
                    const std::set<std::string>& pool) {
  // Builds the puzzle from its record and then solves it on paper, with the checks that fit its
  // kind. The ASSERT lines leave only this function, so a caller's loop goes on with the next
  // level.
  const std::string id = record.value("id", "?");
  SCOPED_TRACE("level " + id);
  // A record that cannot be used gives no puzzle. The last console line is then printed as the
  // likely reason.
  auto puzzle = Puzzle::create(record);
  ASSERT_TRUE(puzzle) << platform::console::lines().back();
  auto picture = [&](const std::string& name) {
    EXPECT_TRUE(pool.count(poolPath(name))) << name << " is not a pool picture";
  };

  // The kind is taken from the class that was created and not from the record's type number, so a
  // kind without a branch here ends in the failure at the bottom.
  if (auto* fill = dynamic_cast<FillPuzzle*>(puzzle.get())) {
    // A proverb level shows its proverb's descriptor; the others a pool picture.
    if (record.value("mthl", false))
      EXPECT_TRUE(levelAssets::isRegistered("x.fill.amthal." + record["img"].get<std::string>(), levelAssets::Kind::Descriptor));
    else
      picture(record["img"]);
    std::set<int> used;
    for (const auto& w : fill->words) {
      for (std::size_t i = 0; i < w.size(); ++i) {
        // insert() reports false for an index it already holds, which is how a cell shared by two
        // words shows up.
        EXPECT_TRUE(used.insert(fill->cellToIndex(w[i])).second) << "a cell in two words";
        if (i) {
          EXPECT_TRUE(adjacent(w[i - 1], w[i])) << fill->cellsToWord(w) << " is not a path";
        }
      }
      EXPECT_TRUE(fill->isWord(w)) << fill->cellsToWord(w);
    }
    // Works in both directions: a cell in no word must hold "x", and a cell holding "x" may be in
    // no word. Cell indexes start at 1, the letters at 0, hence k - 1.
    for (int k = 1; k <= fill->rows * fill->cols; ++k)
      EXPECT_EQ(used.count(k) == 1, fill->letters[k - 1] != "x") << "cell " << k;
  } else if (auto* syll = dynamic_cast<SyllPuzzle*>(puzzle.get())) {
    // A level whose words hide in its picture shows its map's own scene, and every answer
    // has its marks there; the others show a pool picture.
    if (record.contains("draws")) {
      const std::string module = record["draws"];
      EXPECT_TRUE(levelAssets::isRegistered(module, levelAssets::Kind::WordMap)) << module;
      // Cuts off the 7 characters of "x.syll." in front and the 6 of "_words" behind:
      // "x.syll.farm_words" has 17, which leaves 4, "farm".
      const std::string scene = module.substr(7, module.size() - 7 - 6);  // x.syll.<scene>_words
      EXPECT_EQ(record["img"], "x/syll/" + scene + ".png");
      std::set<std::string> hidden;
      // Read from the source tree and not through the resource root, as this list is the source of
      // the marks.
      std::ifstream in(std::string(PV_SOURCE_DIR) + "/assets/levels/hidden_words.json");
      const Json maps = Json::parse(in);
      for (const auto& m : maps["maps"])
        if (m["name"] == scene)
          for (const auto& w : m["words"]) hidden.insert(w.get<std::string>());
      // If the scene has no entry in the list the set stays empty, and then every word fails here.
      for (const auto& w : syll->words) EXPECT_TRUE(hidden.count(w)) << w << " is not hidden in " << scene;
    } else {
      picture(record["img"]);
    }
    std::set<int> used;
    // Each syllable may belong to one word only. Together with the count below this means that the
    // answers use up all syllables and none is left on the board.
    for (const auto& cells : syll->wordsCells)
      for (int c : cells) EXPECT_TRUE(used.insert(c).second);
    EXPECT_EQ(used.size(), syll->syllables.size());
    EXPECT_EQ(std::set<std::string>(syll->words.begin(), syll->words.end()).size(), syll->words.size());
    // Nothing has been found yet on this new puzzle, so each answer must be accepted as new.
    for (const auto& w : syll->words) EXPECT_TRUE(syll->isNewWord(w));
  } else if (auto* hollin = dynamic_cast<HollinPuzzle*>(puzzle.get())) {
    // A level with a picture sheet shows the sheet drawn for it; the others a pool picture.
    if (!hollin->sheetInfo) picture(record["img"]);
    // Goes there and back: the cells found for a word are read as text again and must spell the
    // word, compared in its normalised form.
    for (const auto& w : hollin->words)
      EXPECT_EQ(hollin->cellsToWord(hollin->getWordCells(w)), HollinPuzzle::normalise(w)) << w;
  } else if (auto* cross = dynamic_cast<CrossPuzzle*>(puzzle.get())) {
    // Letter by cell index, gathered over all clues, so that answers which cross are compared with
    // each other.
    std::map<int, std::string> grid;
    for (const auto& clue : cross->clues) {
      const auto cells = clue->getPositions();
      const auto letters = stringUtils::strToArr(clue->getAnswer(true));
      // Each letter needs its own cell; the loop below uses one index for both lists.
      ASSERT_EQ(cells.size(), letters.size());
      for (std::size_t p = 0; p < cells.size(); ++p) {
        // emplace() leaves a letter that is already there. On a free cell the comparison is
        // trivially true; on a taken one it sets the earlier answer's letter against this one.
        auto [it, fresh] = grid.emplace(cross->cellToIndex(cells[p]), letters[p]);
        EXPECT_EQ(it->second, letters[p]) << clue->getAnswer(false) << " crosses another answer badly";
      }
      if (cross->type == Puzzle::Type::Crosswrod) {
        // The keyboard has ten keys for every clue, and in this kind the question is the name of a
        // picture.
        EXPECT_EQ(clue->getKeybordLetters(true).size(), 10u);
        picture(clue->question);
      } else {
        // A new copy of the wheel for each clue, as every answer may use all its letters again.
        auto wheel = stringUtils::strToArr(cross->letters);
        for (const auto& l : letters) {
          auto at = std::find(wheel.begin(), wheel.end(), l);
          ASSERT_NE(at, wheel.end()) << clue->getAnswer(false) << " needs a letter the wheel lacks";
          // A letter is used up once taken, so an answer with the same letter twice needs it twice
          // on the wheel.
          wheel.erase(at);
        }
      }
    }
  } else {
    ADD_FAILURE() << "unknown kind";
  }
}

}  // namespace

TEST_F(LevelDataTest, ShippedLevelsArePlayable) {
  const Json data = shippedData();
  const auto pool = poolPictures();
  // Guards against a pool that was read only in part.
  ASSERT_GT(pool.size(), 100u);
  const auto same = [](const std::string& name) { return name; };
  const Json& levels = data["levels"];
  EXPECT_GE(levels.size(), 12u);

  std::set<std::string> seen;
  std::set<int> kinds;
  for (std::size_t n = 0; n < levels.size(); ++n) {
    const Json& r = levels[n];
    // The id is read as a string right after, and the catalogue looks levels up by that string.
    ASSERT_TRUE(r["id"].is_string());
    EXPECT_TRUE(seen.insert(r["id"].get<std::string>()).second) << "id used twice: " << r["id"];
    kinds.insert(r["type"].get<int>());
    expectPlayable(r, same, pool);
  }
  // All five kinds have to occur, so that every branch of expectPlayable() for them is put to use.
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(levels[0]["id"], "1");  // the tutorial level opens the map
  EXPECT_EQ(levels[0]["type"], 1);
  EXPECT_TRUE(seen.count("1074") && seen.count("1624"));

  // The variants are checked for playability only. Their ids repeat those of shipped levels on
  // purpose and so are not entered in the set.
  for (const auto& [set, records] : data["variants"].items())
    for (const auto& r : records) expectPlayable(r, same, pool);
}

TEST_F(LevelDataTest, RegionalVariantsOf1624AreOneLevel) {
  const Json data = shippedData();
  Json base;
  for (const auto& r : data["levels"])
    if (r["id"] == "1624") base = r;
  std::vector<Json> all{base};
  for (const char* set : {"sa", "gulf", "levant", "iq"})
    for (const auto& r : data["variants"][set])
      if (r["id"] == "1624") all.push_back(r);
  // The shipped record and one variant from each of the four sets.
  ASSERT_EQ(all.size(), 5u);

  // word -> {x, y, scale, frame}; the frames of the base level
  auto placesOf = [](const Json& r) {
    // Keyed by the place and not by the word, since the place is what stays the same when a region
    // has another name for the picture.
    std::map<Json, std::string> byPlace;  // pos -> word
    for (const auto& w : r["words"]) byPlace[w["pos"]] = w["w"];
    return byPlace;
  };
  const auto basePlaces = placesOf(base);
  // The shipped record is in the list too and trivially agrees with itself.
  for (const auto& v : all) {
    SCOPED_TRACE(v["words"][0]["w"].get<std::string>());
    EXPECT_EQ(v["type"], 4);
    EXPECT_EQ(v["rows"], 8);
    EXPECT_EQ(v["cols"], 9);
    EXPECT_EQ(v["words"].size(), 8u);
    EXPECT_EQ(v["title"], base["title"]);
    EXPECT_EQ(v["img"], base["img"]);
    EXPECT_EQ(v["hideHeader"], true);
    EXPECT_EQ(v["noScale"], false);
    EXPECT_EQ(v["hideScale"], true);
    // Every picture place is kept; at most one word (the regional name) differs.
    const auto places = placesOf(v);
    ASSERT_EQ(places.size(), basePlaces.size());
    int differing = 0;
    for (const auto& [pos, word] : places) {
      // Has to hold before the next line, where at() would throw for a place the base does not
      // have.
      ASSERT_TRUE(basePlaces.count(pos));
      // Adds 1 for each place whose word differs from the base level.
      differing += basePlaces.at(pos) != word;
    }
    EXPECT_LE(differing, 1);
  }
  const Json& sa1074 = data["variants"]["sa"][1];
  EXPECT_EQ(sa1074["type"], 1);
  EXPECT_EQ(sa1074["rows"], 7);
  EXPECT_EQ(sa1074["cols"], 7);
  EXPECT_EQ(sa1074["words"].size(), 12u);
}

// --- Event level lists ----------------------------------------------------------------------

TEST_F(LevelDataTest, EventDaysOpenTheirEntryUnderTheDayDate) {
  using eventPuzzles::Event;
  // Days 1 to 3 are used below, so a shorter list would make the rest meaningless.
  ASSERT_GE(ramadanPuzzles::count(), 3u);
  EXPECT_EQ(ramadanPuzzles::at(1)->value("id", ""), "ram1");
  EXPECT_EQ(ramadanPuzzles::at(ramadanPuzzles::count() + 1), nullptr);

  // dateId() writes the day's date into the entry as its id and returns a pointer to that entry,
  // which the next lines confirm.
  Json* day1 = eventPuzzles::dateId(Event::Ramadan, 1, ::date(2026, 2, 18, 20));
  ASSERT_EQ(day1, ramadanPuzzles::at(1));  // the entry itself, not a copy
  EXPECT_EQ((*day1)["id"], "2026-02-18");
  (*day1)["date"] = "2026-02-18";  // what the board writes into it stays for the run
  Json* again = eventPuzzles::dateId(Event::Ramadan, 1, ::date(2026, 2, 18, 20));
  // Asking again must not rebuild the entry, or what was written into it in between would be lost.
  EXPECT_EQ(again, day1);
  EXPECT_EQ((*again)["date"], "2026-02-18");
  // A day past the end of the list has no entry, whatever its date.
  EXPECT_EQ(eventPuzzles::dateId(Event::Ramadan, ramadanPuzzles::count() + 1, ::date(2026, 3, 30)), nullptr);

  // Skip lists count an entry equal to the day when read as a number; the switch turns the
  // built-in list off altogether.
  setRemote({{"ramadanSkipLocal", R"(["2", 3.0, "x"])"}});
  EXPECT_TRUE(eventPuzzles::isLocalDay(Event::Ramadan, 1));
  EXPECT_FALSE(eventPuzzles::isLocalDay(Event::Ramadan, 2));
  EXPECT_FALSE(eventPuzzles::isLocalDay(Event::Ramadan, 3));
  EXPECT_EQ(eventPuzzles::dateId(Event::Ramadan, 2, ::date(2026, 2, 19)), nullptr);
  // The skipped day was refused without touching its entry, which still has its own id.
  EXPECT_EQ(ramadanPuzzles::at(2)->value("id", ""), "ram2");
  // Each event has its own skip list: day 2 is skipped for Ramadan only.
  EXPECT_TRUE(eventPuzzles::isLocalDay(Event::Worldcup, 2));
  setRemote({{"ramadanLocal", "false"}});
  // Day 1 is not on the skip list, so only the switch can have turned it off.
  EXPECT_FALSE(eventPuzzles::isLocalDay(Event::Ramadan, 1));
}

TEST_F(LevelDataTest, WorldCupOffersOnlyLevelsWhoseSheetsShip) {
  // Every shipped day names a sheet module that ships with it.
  EXPECT_EQ(worldcupPuzzles::count(), 30u);
  Json* day1 = eventPuzzles::dateId(eventPuzzles::Event::Worldcup, 1, ::date(2022, 11, 20));
  ASSERT_TRUE(day1);
  EXPECT_EQ((*day1)["sheetFile"], "x.wc.wc6");
  EXPECT_EQ((*day1)["id"], "2022-11-20");
  // Only the day that was asked for gets a date as its id; its neighbour keeps the one from the
  // file.
  EXPECT_EQ(worldcupPuzzles::at(2)->value("id", ""), "wc2");

  // With only the first day's module listed, the days up to the next one that names a sheet
  // module (day 5: days 2 to 4 are a letter mix, a crossword and a word search, which name none)
  // are offered rather than a level that cannot be built.
  const auto dir = std::filesystem::temp_directory_path() / ("pv_wc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "x");
  std::filesystem::copy_file(std::string(PV_SOURCE_DIR) + "/assets/x/worldcup_levels.json", dir / "x/worldcup_levels.json");
  // This is the list of modules the level lists consult; the level file itself is the unchanged
  // original.
  std::ofstream(dir / "x/modules.json") << R"({"descriptors": ["x.wc.wc6"]})";
  platform::files::setResourceRoot(dir.string());
  // Both the levels and the module list may have been read from the old root already, so they are
  // forgotten after the root has changed.
  resetRun();
  // Day 5 is the first whose sheet is not listed, and the list ends before it, not just without
  // it: later days would otherwise move to wrong dates.
  EXPECT_EQ(worldcupPuzzles::count(), 4u);
  EXPECT_TRUE(platform::console::contains("eventPuzzles: x/worldcup_levels.json offers 4 days: \"wc5\" names a picture sheet that is not shipped"));
  std::filesystem::remove_all(dir);
}

TEST_F(LevelDataTest, ShippedRamadanLevelsArePlayable) {
  const auto pool = poolPictures();
  // Records name their pictures without the folder (the board puts x/ram/ before img); clue
  // pictures carry it. The build copies these pool pictures into x/ram/.
  const auto toPool = [](const std::string& name) {
    // Three cases: "x/ram/a.png" and a bare "a.png" both become "x/pictures/a.png", while any
    // other name that starts with "x/" is left as it is.
    const std::string ram = "x/ram/";
    if (name.rfind(ram, 0) == 0) return "x/pictures/" + name.substr(ram.size());
    return name.rfind("x/", 0) == 0 ? name : "x/pictures/" + name;
  };
  for (std::size_t day = 1; day <= ramadanPuzzles::count(); ++day) {
    // A copy, so that the checks work on their own record and not on the shared entry.
    Json record = *ramadanPuzzles::at(day);
    // Every day needs timers, either listed in the record or announced by the flag.
    EXPECT_TRUE(record.contains("timers") || record.value("hasTimers", false)) << "day " << day;
    expectPlayable(record, toPool, pool);
  }
}
