/*
 * Checks how picture sheets get from a named JSON descriptor to images on screen. Descriptors are
 * loaded by registered module name and validated, then combined with image data into a sheet whose
 * numbered frames become display images. Puzzle records refer to such a sheet by name or carry one
 * inline, and their word entries decide which frame goes where. The fixture points the
 * process-wide file roots and module registry at test data before a test body runs, and its
 * teardown resets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/display/display.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/sheets/hollin_sheets.hpp"
#include "puzzle/sheets/level_assets.hpp"
#include "support/runtime_fixture.hpp"

using Json = nlohmann::json;
using levelAssets::Kind;

// Each test gets a scratch data root plus three registered descriptor modules, whose files are
// read from the fixtures directory set as the resource root.
class Sheets : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The process id keeps test processes running at the same time apart. Tests within one process
    // reuse the same path, so TearDown has to delete the directory.
    root_ = std::filesystem::temp_directory_path() / ("pv_sheets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    platform::files::setDataRoot(root_.string());
    platform::files::setResourceRoot(std::string(PV_TEST_DIR) + "/fixtures");
    comm_datasaver::forgetAll();
    levelAssets::testing::reset();
    // Registration comes after reset() so that the three names are in place when the test body
    // starts. A test that needs another module registers it itself, and TearDown's reset follows
    // it.
    levelAssets::testing::registerModule("x.hollin.animals", Kind::Descriptor);
    levelAssets::testing::registerModule("x.hollin.broken", Kind::Descriptor);
    levelAssets::testing::registerModule("x.fill.amthal.row3", Kind::Descriptor);
  }
  void TearDown() override {
    levelAssets::testing::reset();
    comm_datasaver::forgetAll();
    // The resource root outlives the fixture object, so it is pointed back at the real assets for
    // whatever runs next in this process.
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    std::filesystem::remove_all(root_);
    RuntimeTest::TearDown();
  }
  // Sets dimensions and no pixel contents, which is enough for tests that check geometry and never
  // look at drawn output.
  static std::shared_ptr<platform::ImageData> pixels(int w, int h) {
    auto d = std::make_shared<platform::ImageData>();
    d->pixelWidth = w;
    d->pixelHeight = h;
    return d;
  }
  // The three words cover the three ways to state a picture: pos alone, ext with just a frame, and
  // ext with frame, x and y. In pos the first two numbers are the place and the fourth is the
  // frame. The second word's pos names frame 1 while its ext names 2, so a test can tell which one
  // wins.
  static Json hollinRecord() {
    return Json::parse(R"({"id": "40", "type": 4, "img": "animals", "rows": 1, "cols": 3, "letters": "قطة",
      "sheetFile": "x.hollin.animals",
      "words": [{"r": 1, "c": 1, "d": "E", "w": "قط", "pos": [100, -50, 1, 1]},
                {"r": 1, "c": 3, "d": "W", "w": "ةط", "pos": [-200, 80, 0.5, 1], "ext": [2]},
                {"r": 1, "c": 1, "d": "E", "w": "ق", "pos": [10, 20, 1, 3], "ext": [3, -300, 40]}]})");
  }
  std::filesystem::path root_;
};

TEST_F(Sheets, DescriptorsLoadByRegisteredNameAsOneSharedTable) {
  auto a = levelAssets::loadDescriptor("x.hollin.animals");
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)["frames"].size(), 3u);
  // Comparing the shared pointers checks identity: a second load must hand back the same table,
  // not an equal copy.
  EXPECT_EQ(levelAssets::loadDescriptor("x.hollin.animals"), a);
  auto proverb = levelAssets::loadDescriptor(levelAssets::moduleNameForPath("x/fill/amthal/row3"));
  ASSERT_TRUE(proverb);
  EXPECT_TRUE(proverb->contains("posInfo"));  // members beside the frames stay
}

TEST_F(Sheets, UnknownAndPathLikeNamesAreMissingAssets) {
  for (const char* name : {"x.hollin.zebra", "x.hollin.../animals", "x/hollin/animals", "x.hollin.a/b",
                           "x.hollin.animals.json", "animals", "x.res.animals", "", "x.hollin."}) {
    SCOPED_TRACE(name);
    // Clearing inside the loop matters: otherwise the message logged for an earlier name would
    // satisfy the check for this one.
    platform::console::clear();
    EXPECT_EQ(levelAssets::loadDescriptor(name), nullptr);
    EXPECT_TRUE(platform::console::contains("levelAssets: missing asset"));
  }
  // Dots become directory separators and .json is appended, while underscores, hyphens and digits
  // pass through. A name whose last part is made of dots yields no path at all, so it cannot climb
  // out of its directory.
  EXPECT_EQ(levelAssets::dataFileFor("x.fill.amthal.join_em2"), "x/fill/amthal/join_em2.json");
  EXPECT_EQ(levelAssets::dataFileFor("x.hollin.ab-cd_1"), "x/hollin/ab-cd_1.json");
  EXPECT_EQ(levelAssets::dataFileFor("x.hollin..."), std::nullopt);
  // a registered module must be a descriptor to load as one
  levelAssets::testing::registerModule("x.hollin.other", Kind::WordMap);
  EXPECT_EQ(levelAssets::loadDescriptor("x.hollin.other"), nullptr);
  // a malformed data file is refused
  platform::console::clear();
  EXPECT_EQ(levelAssets::loadDescriptor("x.hollin.broken"), nullptr);
  EXPECT_TRUE(platform::console::contains("incomplete source box"));
}

TEST_F(Sheets, DescriptorChecks) {
  // A frame needs numeric x, y, width and height, with a width above zero. The source box may be
  // absent, but giving sourceX, sourceY and sourceWidth without sourceHeight is refused. An empty
  // frames array is valid, and the sheet content sizes are optional but must be numbers when
  // present.
  struct Case {
    const char* json;
    bool ok;
  } cases[] = {
      {R"({"frames": []})", true},
      {R"({"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]})", true},
      {R"({"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}], "sheetContentWidth": 10, "sheetContentHeight": 10})", true},
      {R"({"frames": [{"x": 0, "y": 0, "width": 5}]})", false},
      {R"({"frames": [{"x": "0", "y": 0, "width": 5, "height": 5}]})", false},
      {R"({"frames": [{"x": 0, "y": 0, "width": 0, "height": 5}]})", false},
      {R"({"frames": [{"x": 0, "y": 0, "width": 5, "height": 5, "sourceX": 0, "sourceY": 0, "sourceWidth": 9}]})", false},
      {R"({"frames": [5]})", false},
      {R"({"frames": {}})", false},
      {R"({"frames": [], "sheetContentWidth": "wide"})", false},
      {R"([])", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // checkDescriptor reports a problem through a result that tests true, so a valid descriptor is
    // the one whose result negates to true.
    EXPECT_EQ(!levelAssets::checkDescriptor(Json::parse(c.json)), c.ok);
  }
}

TEST_F(Sheets, SheetsFromDescriptorsGiveTrimmedAndRepeatedFrames) {
  auto descriptor = levelAssets::loadDescriptor("x.hollin.animals");
  auto sheet = platform::ImageSheet::create(pixels(200, 100), *descriptor);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->pixelScaleX(), 2);  // file pixels per content unit
  auto group = platform::display::newGroup();
  auto trimmed = platform::display::newImage(group, sheet, 2);
  ASSERT_TRUE(trimmed);
  EXPECT_EQ(trimmed->width(), 60);  // the source box, not the trimmed rectangle
  EXPECT_EQ(trimmed->height(), 40);
  trimmed->x = 100;
  trimmed->y = 50;
  auto box = trimmed->contentBounds();
  // The image is centred on its position: 100 - 60 / 2 = 70 and 50 - 40 / 2 = 30. Centring the
  // trimmed rectangle instead would shift the picture by its uneven margins.
  EXPECT_EQ(box.xMin, 70);  // centred as its whole source box
  EXPECT_EQ(box.yMin, 30);
  // the same rectangle at two indices: two independent images
  auto one = platform::display::newImage(group, sheet, 1);
  auto three = platform::display::newImage(group, sheet, 3);
  ASSERT_TRUE(one && three);
  EXPECT_NE(one, three);
  three->alpha = 0.2;
  EXPECT_EQ(one->alpha, 1);
  // without the sheet sizes the rectangles are the file's own pixels
  auto bare = platform::ImageSheet::create(pixels(200, 100), Json::parse(R"({"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]})"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->pixelScaleX(), 1);
}

TEST_F(Sheets, WordSearchRecordsNameTheirSheetOrCarryItInline) {
  auto p = HollinPuzzle::create(hollinRecord());
  ASSERT_TRUE(p && p->sheetInfo);
  EXPECT_EQ(p->sheetInfo, levelAssets::loadDescriptor("x.hollin.animals"));
  // a downloaded record carries the descriptor inline; sheetFile wins when both are given
  auto inline_ = hollinRecord();
  // With the name removed, the inline table is the sole source left, so the frame read below must
  // come from it.
  inline_.erase("sheetFile");
  inline_["sheetInfo"] = Json::parse(R"({"frames": [{"x": 1, "y": 1, "width": 5, "height": 5}]})");
  auto downloaded = HollinPuzzle::create(inline_);
  ASSERT_TRUE(downloaded && downloaded->sheetInfo);
  EXPECT_EQ((*downloaded->sheetInfo)["frames"][0]["x"], 1);
  auto both = hollinRecord();
  both["sheetInfo"] = inline_["sheetInfo"];
  // Pointer equality proves that the named, shared table was used and the inline one ignored.
  EXPECT_EQ(HollinPuzzle::create(both)->sheetInfo, p->sheetInfo);
  // an unknown sheet name: no sheet, with a console line
  auto unknown = hollinRecord();
  unknown["sheetFile"] = "x.hollin.zebra";
  auto none = HollinPuzzle::create(unknown);
  // A missing sheet does not make the record invalid: the puzzle is still created, with a null
  // sheetInfo that callers must check for.
  ASSERT_TRUE(none);
  EXPECT_EQ(none->sheetInfo, nullptr);
}

TEST_F(Sheets, WordPicturesArePlacedFromTheirFramesAndShrinkOnNarrowScreens) {
  auto p = HollinPuzzle::create(hollinRecord());
  ASSERT_TRUE(p);
  using hollinSheets::placementOf;
  // pos only: frame and place from pos
  auto a = placementOf(*p->entries[0], 800);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->frame, 1);
  EXPECT_EQ(a->x, 100);
  EXPECT_EQ(a->y, -50);
  EXPECT_EQ(a->scale, 1);
  // ext with a frame only: that frame at pos's place
  auto b = placementOf(*p->entries[1], 800);
  EXPECT_EQ(b->frame, 2);
  EXPECT_EQ(b->x, -200);
  EXPECT_EQ(b->y, 80);
  // ext with a place: the picture at ext's place, while the check mark stays at pos
  auto c = placementOf(*p->entries[2], 800);
  EXPECT_EQ(c->frame, 3);
  EXPECT_EQ(c->x, -300);
  EXPECT_EQ(c->y, 40);
  EXPECT_EQ(p->itemToPos("ق"), (std::vector<double>{10, 20, 1, 3}));
  // narrower than 800: everything shrinks by the same factor; wider: nothing grows
  auto narrow = placementOf(*p->entries[2], 600);
  // The factor is the width over 800, capped at 1: 600 / 800 = 0.75. Places shrink with it, so
  // -300 becomes -225 and 40 becomes 30.
  EXPECT_EQ(narrow->scale, 0.75);
  EXPECT_EQ(narrow->x, -225);
  EXPECT_EQ(narrow->y, 30);
  EXPECT_EQ(placementOf(*p->entries[0], 1000)->scale, 1);
  EXPECT_EQ(placementOf(*p->entries[0], 1000)->x, 100);

  auto sheet = platform::ImageSheet::create(pixels(200, 100), *p->sheetInfo);
  auto area = platform::display::newGroup();
  auto images = hollinSheets::placePictures(area, sheet, *p, 600);
  ASSERT_EQ(images.size(), 3u);
  // The returned images follow the order of the entries, so index 1 is the second word, moved from
  // -200 to -200 * 0.75 = -150. Its scale is 0.75 although the third number of its pos is 0.5, so
  // that number plays no part in the picture's size.
  EXPECT_EQ(images[1]->frame, 2);
  EXPECT_EQ(images[1]->x, -150);
  EXPECT_EQ(images[1]->xScale, 0.75);
  // The entry keeps the very image that was placed, under the key "picture", so later code can
  // reach a word's picture through its entry.
  EXPECT_EQ(p->entries[1]->objects.at("picture"), images[1]);
  // the trimmed frame is centred on its place as its whole source box
  EXPECT_EQ(images[1]->contentBounds().width(), 45);
}

TEST_F(Sheets, SheetPictureFiles) {
  auto p = HollinPuzzle::create(hollinRecord());
  auto pic = hollinSheets::sheetPictureOf(*p);
  // A bare image name is looked up in the puzzle kind's own directory, whereas a name that already
  // holds a path gets just the .png extension.
  EXPECT_EQ(pic.file, "x/hollin/animals.png");
  EXPECT_EQ(pic.dir, platform::files::Dir::Resource);
  p->image = "x/ram/sheet";
  EXPECT_EQ(hollinSheets::sheetPictureOf(*p).file, "x/ram/sheet.png");
  p->image = "dp_im3";
  // A daily puzzle's image name is used exactly as given, without directory or extension, and is
  // read from the documents folder.
  p->isDaily = true;
  EXPECT_EQ(hollinSheets::sheetPictureOf(*p).file, "dp_im3");
  EXPECT_EQ(hollinSheets::sheetPictureOf(*p).dir, platform::files::Dir::Documents);
  p->image = "x/ram/sheet.png";
  // isDaily is still true here, so this flag has to take precedence over it for the folder. The
  // name is again left untouched, so .png is not added twice.
  p->isLocalDaily = true;
  EXPECT_EQ(hollinSheets::sheetPictureOf(*p).file, "x/ram/sheet.png");
  EXPECT_EQ(hollinSheets::sheetPictureOf(*p).dir, platform::files::Dir::Resource);
}

TEST_F(Sheets, ScatteredWordSheetsLoadByName) {
  // a scattered-word record may name any registered sheet; frame i belongs to word i
  auto r = Json::parse(R"({"id": "7", "type": 1, "img": "animals", "rows": 1, "cols": 3,
    "letters": ["ق", "ط", "ة"], "words": [[1, 2], [3]], "pos": [[5, 5]], "sheetFile": "x.hollin.animals"})");
  auto p = FillPuzzle::create(r);
  ASSERT_TRUE(p && p->sheetInfo);
  // Entries count from 0 and frames from 1, so the second word gets frame 2.
  EXPECT_EQ(p->pictureEntries[1]->ext, 2);
  // The record gives one pos pair for two words. The second word has none, and its mark falls back
  // to 0 rather than reusing the first word's 5.
  EXPECT_EQ(p->pictureEntries[1]->marks[0].x, 0);
}
