// The picture area on the real board as the player sees it, written as pictures for a look
// (to $PV_SHOT_DIR, else this run's shot folder): a scattered-words picture, a
// proverb row, a word search's sheet picture, a wide picture zoomed on its side and the lens
// held over a syllable picture.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "board_scene_fixture.hpp"

#include "board/picture_area.hpp"
#include "platform/input/input.hpp"

namespace boardtest {
namespace {

class PictureShots : public BoardTest {
 protected:
  PictureArea& area() { return *board()->pictureArea; }
};

TEST_F(PictureShots, PicturesOfEachKind) {
  openPastIntro({{"puzzleIndex", 2}});
  rt->advance(1500);
  ASSERT_TRUE(board()->questionImage());
  EXPECT_FALSE(area().placeholder);
  shoot("picture_fill.png");

  board()->moveBack();
  rt->advance(1000);
  openPastIntro({{"puzzleIndex", 15}});
  rt->advance(6000);
  ASSERT_TRUE(area().proverbRow);
  EXPECT_FALSE(area().zoomable);
  EXPECT_FALSE(area().scaleIcon);
  shoot("picture_proverb.png");

  board()->moveBack();
  rt->advance(1000);
  openPastIntro({{"puzzleIndex", 3}});
  rt->advance(1500);
  ASSERT_TRUE(area().image);
  EXPECT_EQ(area().image->name, "sheetImages");
  EXPECT_FALSE(area().placeholder);
  shoot("picture_sheet.png");
}

TEST_F(PictureShots, AWidePictureZoomedOnItsSideAndTheLens) {
  // A downloaded syllable level with a wide picture.
  ASSERT_TRUE(platform::files::copy("x/syll/hw_beach.png", platform::files::Dir::Resource, "beach.png",
                                    platform::files::Dir::Documents));
  Json record = *puzzles::at(7);
  record["id"] = "shot-wide";
  record["img"] = "beach.png";
  openPastIntro({{"puzzleIndex", 7}, {"puzzData", record}});
  rt->advance(1500);
  ASSERT_TRUE(area().zoomable);
  EXPECT_FALSE(area().placeholder);
  const auto home = area().scaleGroup->localToContent(0, 0);
  rt->input().tapAt(400, home.y);
  rt->advance(50);
  rt->input().tapAt(400, home.y);
  rt->advance(1200);
  EXPECT_NEAR(area().scaleGroup->rotation, 90, 1e-9);
  shoot("picture_zoomed_wide.png");
  rt->advance(500);
  rt->input().tapAt(400, 711);
  rt->advance(1200);
  EXPECT_FALSE(area().extended);

  rt->input().touch(platform::TouchPhase::Began, 500, home.y + 60);
  rt->advance(120);
  rt->input().touch(platform::TouchPhase::Moved, 520, home.y + 80);
  rt->advance(400);
  ASSERT_TRUE(area().magnifier);
  shoot("picture_lens.png");
  // Leaving the board takes the lens with it.
  auto lens = area().magnifier;
  board()->moveBack();
  rt->advance(1000);
  EXPECT_TRUE(lens->isRemoved());
}

}  // namespace
}  // namespace boardtest
