/*
 * Turns JSON records into puzzle objects and checks what comes out: the class, its fields, title
 * and picture folder, or null with a console line when the record does not fit. Puzzle::create
 * picks the class from the type member, and that class then checks its own record, which is why a
 * refusal carries the class name. The tests start from a valid record and change a few members, so
 * a failure points at those members. The console text is shared between rounds and is cleared
 * before each expected refusal.
 */
#include <gtest/gtest.h>

#include <functional>

#include "puzzle/model/cross_puzzle.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/model/puzzle.hpp"
#include "puzzle/model/syll_puzzle.hpp"
#include "puzzle_fixture.hpp"
#include "records.hpp"

using namespace puzzle_tests;

class PuzzleRecord : public PuzzleTest {};

TEST_F(PuzzleRecord, MakesTheObjectOfEachKind) {
  auto fill = Puzzle::create(fillRecord());
  auto syll = Puzzle::create(syllRecord());
  auto cross = Puzzle::create(crossRecord());
  auto cook = Puzzle::create(cookRecord());
  auto hollin = Puzzle::create(hollinRecord());
  ASSERT_TRUE(fill && syll && cross && cook && hollin);
  EXPECT_NE(dynamic_cast<FillPuzzle*>(fill.get()), nullptr);
  EXPECT_NE(dynamic_cast<SyllPuzzle*>(syll.get()), nullptr);
  EXPECT_NE(dynamic_cast<CrossPuzzle*>(cross.get()), nullptr);
  // Letter mixes share the class of crosswords; only type tells them apart, as the last line
  // checks.
  EXPECT_NE(dynamic_cast<CrossPuzzle*>(cook.get()), nullptr);
  EXPECT_NE(dynamic_cast<HollinPuzzle*>(hollin.get()), nullptr);
  EXPECT_EQ(fill->puzzleId, "12");
  EXPECT_EQ(fill->type, Puzzle::Type::FillWord);
  EXPECT_EQ(fill->rows, 2);
  EXPECT_EQ(fill->cols, 3);
  EXPECT_EQ(fill->image, "cat.png");
  EXPECT_TRUE(fill->timers.is_null());
  EXPECT_FALSE(fill->alreadyHasStars);
  EXPECT_EQ(cook->type, Puzzle::Type::CookWords);
}

TEST_F(PuzzleRecord, OtherKindsAreNotSupported) {
  // The entries are JSON text, so the quoted 1 is a text and not a number. It is refused although
  // the number 1 is accepted, and so are a fraction and whole numbers that name no kind.
  for (const char* type : {"0", "6", "\"1\"", "null", "2.5"}) {
    SCOPED_TRACE(type);
    // Without this, the line printed in an earlier round would satisfy the check below.
    platform::console::clear();
    auto r = fillRecord();
    r["type"] = Json::parse(type);
    EXPECT_EQ(Puzzle::create(r), nullptr);
    EXPECT_TRUE(platform::console::contains("not supported"));
  }
  platform::console::clear();
  // A record that is no object must end in null and a console line too, not in an exception from
  // the type lookup.
  EXPECT_EQ(Puzzle::create(Json::array({1, 2})), nullptr);
  EXPECT_TRUE(platform::console::contains("Puzzle: "));
}

TEST_F(PuzzleRecord, MalformedRecordsAreRefusedWithALine) {
  using Edit = std::function<void(Json&)>;
  // One edit to a valid record per row, and a changed number often sits just past a limit. Cell 7
  // is beyond a 2 x 3 grid of 6 cells. Thirteen syllables are one too many for 3 x 4 cells, while
  // cell 11 fits that grid but not its list of 10. An across answer runs leftwards, so three
  // letters from column 2 would need column 0.
  struct Case {
    const char* what;
    // A function and not a finished record, so that every round edits a copy of its own.
    Json (*base)();
    Edit edit;
    // The class whose name must start the console line. Letter-mix rows expect CrossPuzzle, since
    // that class reads both kinds.
    const char* module;
  } cases[] = {
      {"no id", fillRecord, [](Json& r) { r.erase("id"); }, "FillPuzzle"},
      {"fractional id", fillRecord, [](Json& r) { r["id"] = 1.5; }, "FillPuzzle"},
      {"empty id", fillRecord, [](Json& r) { r["id"] = ""; }, "FillPuzzle"},
      {"rows as text", fillRecord, [](Json& r) { r["rows"] = "2"; }, "FillPuzzle"},
      {"no rows", fillRecord, [](Json& r) { r.erase("rows"); }, "FillPuzzle"},
      {"zero cols", fillRecord, [](Json& r) { r["cols"] = 0; }, "FillPuzzle"},
      {"huge grid", fillRecord, [](Json& r) { r["rows"] = 100000; }, "FillPuzzle"},
      {"no img", fillRecord, [](Json& r) { r.erase("img"); }, "FillPuzzle"},
      {"img as number", fillRecord, [](Json& r) { r["img"] = 3; }, "FillPuzzle"},
      {"timers as text", fillRecord, [](Json& r) { r["timers"] = "x"; }, "FillPuzzle"},
      {"no letters", fillRecord, [](Json& r) { r.erase("letters"); }, "FillPuzzle"},
      {"too few letters", fillRecord, [](Json& r) { r["letters"].erase(5); }, "FillPuzzle"},
      {"letter as number", fillRecord, [](Json& r) { r["letters"][0] = 7; }, "FillPuzzle"},
      {"no words", fillRecord, [](Json& r) { r["words"] = Json::array(); }, "FillPuzzle"},
      {"empty word", fillRecord, [](Json& r) { r["words"][1] = Json::array(); }, "FillPuzzle"},
      {"cell beyond the grid", fillRecord, [](Json& r) { r["words"][0][2] = 7; }, "FillPuzzle"},
      {"cell zero", fillRecord, [](Json& r) { r["words"][0][0] = 0; }, "FillPuzzle"},
      {"cell as text", fillRecord, [](Json& r) { r["words"][0][0] = "1"; }, "FillPuzzle"},
      {"visible word out of range", fillRecord,
       [](Json& r) { r["visibleWords"] = Json::parse(R"([["قط", 4]])"); }, "FillPuzzle"},
      {"malformed pos", fillRecord, [](Json& r) { r["pos"] = Json::parse(R"([["a", 1]])"); }, "FillPuzzle"},
      {"sheetInfo without frames", fillRecord, [](Json& r) { r["sheetInfo"] = Json::object(); }, "FillPuzzle"},
      {"header as number", fillRecord, [](Json& r) { r["header"] = 5; }, "FillPuzzle"},
      {"too many syllables", syllRecord, [](Json& r) { r["syllables"].push_back("a"), r["syllables"].push_back("b"), r["syllables"].push_back("c"); }, "SyllPuzzle"},
      {"syllable cell past the list", syllRecord, [](Json& r) { r["words"][0][0] = 11; }, "SyllPuzzle"},
      {"no syllables", syllRecord, [](Json& r) { r.erase("syllables"); }, "SyllPuzzle"},
      {"no clues", crossRecord, [](Json& r) { r["clues"] = Json::array(); }, "CrossPuzzle"},
      {"across answer past the left edge", crossRecord, [](Json& r) { r["clues"][0]["c"] = 2; }, "CrossPuzzle"},
      {"down answer past the bottom", crossRecord, [](Json& r) { r["clues"][1]["r"] = 2; }, "CrossPuzzle"},
      {"empty answer", crossRecord, [](Json& r) { r["clues"][0]["a"] = " "; }, "CrossPuzzle"},
      {"unknown direction", crossRecord, [](Json& r) { r["clues"][0]["d"] = 3; }, "CrossPuzzle"},
      {"clue without start", crossRecord, [](Json& r) { r["clues"][0].erase("r"); }, "CrossPuzzle"},
      {"letter mix without letters", cookRecord, [](Json& r) { r.erase("letters"); }, "CrossPuzzle"},
      {"bonus word as number", cookRecord, [](Json& r) { r["extraWords"][0] = 1; }, "CrossPuzzle"},
      {"countdown beyond its answer", crossRecord,
       [](Json& r) { r["hasTimers"] = true, r["clues"][0]["timers"] = Json::parse("[[4, 30]]"); }, "CrossPuzzle"},
      {"word-search letters short", hollinRecord, [](Json& r) { r["letters"] = "قطةباب"; }, "HollinPuzzle"},
      {"unknown direction", hollinRecord, [](Json& r) { r["words"][0]["d"] = "X"; }, "HollinPuzzle"},
      {"word leaves the grid", hollinRecord, [](Json& r) { r["words"][0]["d"] = "W"; }, "HollinPuzzle"},
      {"empty word text", hollinRecord, [](Json& r) { r["words"][0]["w"] = " - "; }, "HollinPuzzle"},
      {"no words", hollinRecord, [](Json& r) { r["words"] = Json::array(); }, "HollinPuzzle"},
      {"ext picture with a path", hollinRecord,
       [](Json& r) { r["words"][0]["ext"] = Json::parse(R"(["../../secret.png", 1, 2])"); }, "HollinPuzzle"},
      {"joint outside the grid", hollinRecord, [](Json& r) { r["joints"] = Json::parse(R"({"10": ["ة"]})"); }, "HollinPuzzle"},
      {"start row outside the grid", hollinRecord, [](Json& r) { r["words"][1]["r"] = 4; }, "HollinPuzzle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::console::clear();
    Json r = c.base();
    c.edit(r);
    EXPECT_EQ(Puzzle::create(r), nullptr);
    EXPECT_TRUE(platform::console::contains(std::string(c.module) + ": record"));
  }
}

TEST_F(PuzzleRecord, NumericAndTextIdsShareProgress) {
  auto r = fillRecord();
  // The id is turned into text before it serves as a storage key. Were the number 12 and the text
  // 12 kept apart, the word found here would be lost to the second puzzle.
  r["id"] = 12;
  auto asNumber = FillPuzzle::create(r);
  ASSERT_TRUE(asNumber);
  EXPECT_EQ(asNumber->puzzleId, "12");
  asNumber->addFoundWord(asNumber->words[0]);
  // Forces the second puzzle to read the file, so the match of ids is tested on stored data and
  // not on an open store.
  reopenStores();
  auto asText = FillPuzzle::create(fillRecord());
  ASSERT_TRUE(asText);
  EXPECT_EQ(asText->foundWords.size(), 1u);
}

TEST_F(PuzzleRecord, PictureFolders) {
  auto fill = Puzzle::create(fillRecord());
  auto proverbRecord = fillRecord();
  // The mthl flag changes the folder and, in the next test, the title and header; the type stays
  // 1.
  proverbRecord["mthl"] = true;
  auto proverb = Puzzle::create(proverbRecord);
  auto hollin = Puzzle::create(hollinRecord());
  auto cross = Puzzle::create(crossRecord());
  auto cook = Puzzle::create(cookRecord());
  auto syll = Puzzle::create(syllRecord());
  EXPECT_EQ(Puzzle::imgRes(*fill), "x/fill/");
  EXPECT_EQ(Puzzle::imgRes(*proverb), "x/fill/amthal/");
  EXPECT_EQ(Puzzle::imgRes(*hollin), "x/hollin/");
  EXPECT_EQ(Puzzle::imgRes(*cross), "x/cross/");
  EXPECT_EQ(Puzzle::imgRes(*syll), "x/syll/");
  // An empty optional: letter mixes have no picture folder. That is not the same answer as the
  // empty text below.
  EXPECT_EQ(Puzzle::imgRes(*cook), std::nullopt);
  fill->isDaily = true;
  EXPECT_EQ(Puzzle::imgRes(*fill), "");
  hollin->isOnline = true;
  EXPECT_EQ(Puzzle::imgRes(*hollin), "");
  // A daily puzzle answers the empty text even for a kind without a folder, so the flag takes
  // precedence over the kind.
  cook->isDaily = true;
  EXPECT_EQ(Puzzle::imgRes(*cook), "");
  // An image that already carries this path gets the empty folder in place of x/syll/.
  syll->image = "x/ram/pic.png";
  EXPECT_EQ(Puzzle::imgRes(*syll), "");
}

TEST_F(PuzzleRecord, KindTitlesAndTheProverbHeader) {
  auto proverbRecord = fillRecord();
  proverbRecord["mthl"] = true;
  auto proverb = Puzzle::create(proverbRecord);
  auto untitled = hollinRecord();
  untitled.erase("title");
  EXPECT_EQ(Puzzle::getTitle(*proverb), "إكشف المثل");
  // The record has no header member; the proverb flag alone fills it. The reference cast throws
  // std::bad_cast if the object is of another kind, which fails the test.
  EXPECT_EQ(dynamic_cast<FillPuzzle&>(*proverb).header, "إكشف المثل");
  EXPECT_EQ(Puzzle::getTitle(*Puzzle::create(fillRecord())), "كلمات مبعثرة");
  EXPECT_EQ(Puzzle::getTitle(*Puzzle::create(syllRecord())), "مقاطع الكلمات");
  EXPECT_EQ(Puzzle::getTitle(*Puzzle::create(crossRecord())), "كلمات متقاطعة");
  EXPECT_EQ(Puzzle::getTitle(*Puzzle::create(cookRecord())), "خلطة الحروف");
  EXPECT_EQ(Puzzle::getTitle(*Puzzle::create(hollinRecord())), "هولين: حيوانات");
  EXPECT_EQ(Puzzle::getTitle(*Puzzle::create(untitled)), "هولين: ");
}

TEST_F(PuzzleRecord, FlagsAndDisplayFields) {
  auto r = fillRecord();
  r["hideHeader"] = false;
  // doScale and noScale are opposites here: true gives noScale false, while a record without the
  // member keeps the default true, as the plain puzzle shows.
  r["doScale"] = true;
  r["scaleBy"] = -1;
  r["dx"] = 12;
  r["bgColor"] = "#112233";
  r["alreadyHasStars"] = true;
  auto p = FillPuzzle::create(r);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->hideHeader);
  EXPECT_FALSE(p->noScale);
  EXPECT_EQ(p->scaleBy, -1);
  EXPECT_EQ(p->titleDx, 12);
  EXPECT_EQ(p->bgColor, "#112233");
  EXPECT_TRUE(p->alreadyHasStars);
  auto plain = FillPuzzle::create(fillRecord());
  EXPECT_TRUE(plain->hideHeader);
  EXPECT_TRUE(plain->noScale);
  EXPECT_EQ(plain->header, "");
  // hideHeader: only false keeps the band
  r["hideHeader"] = 0;
  EXPECT_TRUE(FillPuzzle::create(r)->hideHeader);
  // hideScale defaults to true on syllable puzzles only
  EXPECT_TRUE(SyllPuzzle::create(syllRecord())->hideScale);
  EXPECT_FALSE(plain->hideScale);
  // noScale defaults to true on word search
  auto h = hollinRecord();
  EXPECT_TRUE(HollinPuzzle::create(h)->noScale);
  // An explicit false wins over the default.
  h["noScale"] = false;
  h["fv"] = true;
  h["maxFv"] = 0.2;
  auto hp = HollinPuzzle::create(h);
  EXPECT_FALSE(hp->noScale);
  EXPECT_TRUE(hp->fillVertically);
  EXPECT_EQ(hp->maxFv, 0.2);
}
