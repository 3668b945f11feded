// The shipped proverb rows: their descriptors load through the level-asset registry, name
// pictures and scripts the game has, and every proverb level of the catalogue finds its row.
// One frame mid-reveal can be written out for a look (PV_SCRIPTS_SHOT=<file.png>).
#include <cstdlib>
#include <filesystem>

#include "platform/render/renderer.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/draw/mthl_row.hpp"
#include "puzzle/draw/reveal_scripts.hpp"
#include "puzzle/model/puzzle.hpp"
#include "scripts_fixture.hpp"

namespace {

using platform::Json;

// Registry names use dots where picture paths use slashes. A row missing from this list still gets
// the catalogue test's load check, but not the checks on its symbols, positions and script.
const char* const kShippedRows[] = {"x.fill.amthal.ilm_noor", "x.fill.amthal.waqt_sayf"};

class ProverbAssetsTest : public ScriptsTest {};

// A failed ASSERT returns from the whole test, so rows after a broken one go unchecked in that
// run.
TEST_F(ProverbAssetsTest, ShippedRowsAreWellFormed) {
  for (const char* name : kShippedRows) {
    SCOPED_TRACE(name);
    auto d = levelAssets::loadDescriptor(name);
    ASSERT_TRUE(d);
    const auto& frames = (*d)["frames"];
    ASSERT_FALSE(frames.empty());
    if (d->contains("symbols")) {
      ASSERT_EQ((*d)["symbols"].size(), frames.size());
      for (const auto& s : (*d)["symbols"])
        EXPECT_TRUE(platform::files::exists("x/pictures/" + s.get<std::string>() + ".png",
                                            platform::files::Dir::Resource))
            << s;
    }
    if (d->contains("posInfo")) {
      // Surplus entries are allowed because a row ignores those beyond its frame count; too few
      // would leave a frame without a position.
      EXPECT_GE((*d)["posInfo"].size(), frames.size());
    }
    if (d->contains("showUp")) {
      // A row whose script name is unknown still plays, with the default entrance, so a misspelt
      // name would otherwise show only as a console message.
      EXPECT_TRUE(revealScripts::find((*d)["showUp"].get<std::string>()));
    }
  }
}

// The records of the two rows as catalogue levels make puzzle objects.
TEST_F(ProverbAssetsTest, RowRecordsArePlayable) {
  // Words list 1-based indexes into letters, in spelling order: [1, 2, 3, 6, 5] picks ا ل ع ل م.
  // There are rows x cols letters, 9 and 25, and the last cell, "x", belongs to no word.
  const Json records = Json::parse(R"([
    {"id": "2001", "type": 1, "mthl": true, "img": "ilm_noor", "rows": 3, "cols": 3,
     "letters": ["ا", "ل", "ع", "ن", "م", "ل", "و", "ر", "x"], "words": [[1, 2, 3, 6, 5], [4, 7, 8]]},
    {"id": "2002", "type": 1, "mthl": true, "img": "waqt_sayf", "rows": 5, "cols": 5,
     "letters": ["ا", "ل", "و", "ق", "ت", "ي", "س", "ل", "ا", "ك", "ف", "إ", "ن", "ل", "م", "ه", "ع", "ط", "ق",
                 "ت", "ق", "ط", "ع", "ك", "x"],
     "words": [[1, 2, 3, 4, 5], [10, 9, 8, 7, 6, 11], [12, 13], [14, 15], [20, 19, 18, 17, 16], [21, 22, 23, 24]]}
  ])");
  for (const auto& r : records) {
    SCOPED_TRACE(r["img"].get<std::string>());
    auto p = Puzzle::create(r);
    ASSERT_TRUE(p);
    EXPECT_EQ(Puzzle::imgRes(*p).value_or(""), "x/fill/amthal/");
    EXPECT_TRUE(levelAssets::loadDescriptor(levelAssets::moduleNameForPath("x/fill/amthal/" + p->image)));
  }
}

TEST_F(ProverbAssetsTest, EveryCatalogueProverbLevelHasItsRow) {
  puzzles::testing::reset();
  for (const auto& r : puzzles::list()) {
    if (r.value("mthl", false) != true || !r.contains("img")) continue;
    std::string img = r["img"].get<std::string>();
    // An image already starting with "x/" is taken as a full path; a bare name such as "ilm_noor"
    // becomes "x/fill/amthal/ilm_noor".
    std::string path = img.rfind("x/", 0) == 0 ? img : "x/fill/amthal/" + img;
    EXPECT_TRUE(levelAssets::loadDescriptor(levelAssets::moduleNameForPath(path))) << img;
  }
  puzzles::testing::reset();
}

TEST_F(ProverbAssetsTest, WipeRowMidReveal) {
  withPictures();
  mthlRow::LevelOptions lo;
  lo.folder = "x/fill/amthal/";
  lo.name = "waqt_sayf";
  lo.areaCenterY = 260;
  auto row = mthlRow::showMthImages(lo);
  ASSERT_EQ(row->count(), 5);
  ASSERT_TRUE(row->hasScript());
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(row->sprite(i)->kind(), platform::Kind::Image) << i;
  // The script's opening base is 1000 ms, so this is 800 ms into the reveal.
  at(1000 + 800);  // the clock half wiped off the sword beneath it
  double progress = 0;
  ASSERT_TRUE(row->sprite(2)->tweenGet("effect.progress", progress));
  // The wide bounds prove the wipe is under way without fixing its exact progress.
  EXPECT_GT(progress, 0.2);
  EXPECT_LT(progress, 0.8);

  platform::render::Renderer renderer(rt->stage(), {1, {0.95, 0.93, 0.85, 1}});
  renderer.render();
  ASSERT_TRUE(renderer.frame());
  if (const char* shot = std::getenv("PV_SCRIPTS_SHOT")) {
    EXPECT_TRUE(renderer.writePng(shot));
  }
  // Unlocking comes from the script's own end, so the remaining steps must play out before the
  // lock is checked.
  rt->runUntilIdle();
  EXPECT_FALSE(row->locked());
}

}  // namespace
