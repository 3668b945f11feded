/*
 * Checks the two button kinds from the outside: the sheet table against the generated descriptor,
 * the sizes and pieces a button is built from, and its answer to touches, taps and sound settings.
 * Buttons are made with create() on the fixture's stage and driven through the runtime's input.
 * Virtual time moves only by rt->advance(), so a scale can be checked at an exact moment of its
 * animation, and sounds are read from the play log, which the fixture clears before each test.
 */
#include <fstream>

#include "platform/input/input.hpp"
#include "platform/services/json.hpp"
#include "support/ui_fixture.hpp"
#include "ui/buttons/action_button.hpp"
#include "ui/buttons/button_sheet.hpp"
#include "ui/buttons/popup_button.hpp"

using platform::Ref;

namespace {

class ButtonsTest : public UiTest {
 protected:
  // An empty group is enough as content; create() only refuses when no iconGroup is given.
  Ref<platform::Group> label() { return platform::display::newGroup(nullptr); }
  Ref<platform::Group> layer() { return rt->stage().topLayer(); }
  // The sheet frame an image of the button shows, by name.
  static std::string frameName(const Ref<platform::DisplayObject>& o) {
    auto img = std::dynamic_pointer_cast<platform::Image>(o);
    // Image frames count from 1 while the frames() list counts from 0, hence the subtraction
    // below. A frame under 1 gives "" instead of reading before the list.
    if (!img || img->frame < 1) return "";
    return buttonSheet::frames()[img->frame - 1].name;
  }
};

// Parsing without exceptions turns a missing or broken file into a discarded value, which is not
// an object, so the caller's is_object() assertion catches it.
platform::Json readJson(const std::string& path) {
  std::ifstream in(path);
  return platform::Json::parse(in, nullptr, false);
}

TEST_F(ButtonsTest, SheetMatchesTheGeneratedArt) {
  const auto& frames = buttonSheet::frames();
  // An assertion, not an expectation, because the loop below indexes the descriptor by this
  // table's positions.
  ASSERT_EQ(frames.size(), 42u);
  auto descriptor = readJson(std::string(PV_ASSETS_DIR) + "/buttonSheet.json");
  auto names = readJson(std::string(PV_ASSETS_DIR) + "/buttonSheet.names.json");
  ASSERT_TRUE(descriptor.is_object() && names.is_object());
  EXPECT_EQ(descriptor["sheetContentWidth"], 486);
  EXPECT_EQ(descriptor["sheetContentHeight"], 496);
  ASSERT_EQ(descriptor["frames"].size(), 42u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    const auto& d = descriptor["frames"][i];
    // The names file and frameIndex() both count from 1, so table entry 0 must be named as frame
    // 1, and the last of the 42 entries as frame 42.
    EXPECT_EQ(names[f.name], int(i) + 1) << f.name;
    EXPECT_EQ(buttonSheet::frameIndex(f.name), int(i) + 1);
    EXPECT_EQ(d["x"], f.x) << f.name;
    EXPECT_EQ(d["y"], f.y) << f.name;
    EXPECT_EQ(d["width"], f.w) << f.name;
    EXPECT_EQ(d["height"], f.h) << f.name;
  }
  auto sheet = buttonSheet::sheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet, buttonSheet::sheet());  // made once
  EXPECT_EQ(sheet->frameIndex("yellow_side_down"), 42);
  auto img = buttonSheet::image(layer(), "red_side");
  ASSERT_TRUE(img);
  // Without a size the image takes that of its frame. These 64 by 122 units are the side piece
  // that the expected widths and positions in the tests below are worked out from.
  EXPECT_DOUBLE_EQ(img->width(), 64);
  EXPECT_DOUBLE_EQ(img->height(), 122);
  auto stretched = buttonSheet::image(layer(), "red_center", 90, 122);
  EXPECT_DOUBLE_EQ(stretched->width(), 90);
  // An unknown frame name gives a null image and a console line, not a failure.
  EXPECT_FALSE(buttonSheet::image(layer(), "purple_cut_side_L"));
  EXPECT_TRUE(platform::console::contains("buttonSheet: no frame \"purple_cut_side_L\""));
}

TEST_F(ButtonsTest, Widths) {
  struct Case {
    // centre is the width of the middle piece before scaling; drawnW and drawnH are the size on
    // screen after it.
    double width, height, scale, centre, drawnW, drawnH;
  };
  // A height of 0 means the natural 122. The two sides take 128, so 220 leaves 92 for the centre,
  // while 100 leaves nothing and the button is drawn at 128, wider than asked. At height 110 the
  // scale is 110/122, so 220 on screen is 244 unscaled, which leaves 116.
  const Case cases[] = {
      {220, 0, 1, 92, 220, 122},
      {100, 0, 1, 0, 128, 122},
      {220, 110, 110.0 / 122, 116, 220, 110},
  };
  for (auto& k : cases) {
    auto b = PopupButton::create({.width = k.width, .height = k.height, .iconGroup = label()});
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->actScaleBy, k.scale, 1e-12) << k.width << "x" << k.height;
    EXPECT_NEAR(b->interW, k.centre, 1e-9) << k.width << "x" << k.height;
    EXPECT_NEAR(b->getWidth(), k.drawnW, 1e-9) << k.width << "x" << k.height;
    EXPECT_NEAR(b->getHeight(), k.drawnH, 1e-9) << k.width << "x" << k.height;
    // A centre of no width is not created at all, leaving just the two sides.
    EXPECT_EQ(b->btn->numChildren(), k.centre > 0 ? 3 : 2);
  }
  auto a = ActionButton::create({.width = 220, .iconGroup = label()});
  // This kind's sides take 116 together, so 220 leaves 104.
  EXPECT_DOUBLE_EQ(a->interW, 104);
  EXPECT_NEAR(a->getWidth(), 220, 1e-9);
  auto scaled = ActionButton::create({.width = 220, .height = 61, .iconGroup = label()});
  // Height 61 is half of 122, so the 220 asked for is 440 before scaling.
  EXPECT_DOUBLE_EQ(scaled->interW, 440 - 116);
  EXPECT_NEAR(scaled->getHeight(), 61, 1e-9);
}

TEST_F(ButtonsTest, PiecesByColourAndEdges) {
  auto plain = PopupButton::create({.width = 220, .color = "blue", .iconGroup = label()});
  ASSERT_EQ(plain->btn->numChildren(), 3);
  EXPECT_EQ(frameName(plain->btn->child(1)), "blue_side");
  EXPECT_EQ(frameName(plain->btn->child(2)), "blue_side");
  EXPECT_DOUBLE_EQ(plain->btn->child(2)->xScale, -1);  // mirrored on the right
  // Half the centre plus half a side: 46 + 32 = 78 on either side of the middle.
  EXPECT_DOUBLE_EQ(plain->btn->child(1)->x, -78);
  EXPECT_DOUBLE_EQ(plain->btn->child(2)->x, 78);
  EXPECT_EQ(frameName(plain->btn->child(3)), "blue_center");
  EXPECT_DOUBLE_EQ(plain->btn->child(3)->width(), 92);
  EXPECT_EQ(frameName(plain->btn_pressed->child(1)), "blue_side_down");
  EXPECT_EQ(frameName(plain->btn_pressed->child(3)), "blue_center_down");
  EXPECT_FALSE(plain->btn_pressed->isVisible);

  // A cut edge can be asked for by the colour's suffix or by isCut, and both must give the same
  // pieces.
  for (auto cut : {PopupButton::create({.width = 220, .color = "blue_cut", .iconGroup = label()}),
                   PopupButton::create({.width = 220, .color = "blue", .isCut = true, .iconGroup = label()})}) {
    EXPECT_EQ(frameName(cut->btn->child(1)), "blue_cut_side_L");
    EXPECT_EQ(frameName(cut->btn->child(2)), "blue_cut_side_R");
    // Cut edges have a right piece of their own, so it is not mirrored; the centre is the one the
    // plain button uses.
    EXPECT_DOUBLE_EQ(cut->btn->child(2)->xScale, 1);
    EXPECT_EQ(frameName(cut->btn->child(3)), "blue_center");
    EXPECT_EQ(frameName(cut->btn_pressed->child(2)), "blue_cut_side_R_down");
  }
  // The content sits on top, centred; the default colour is green.
  auto content = label();
  auto green = PopupButton::create({.parent = layer(), .iconGroup = content});
  EXPECT_EQ(green->parent(), layer().get());
  // Children count from 1 and later ones are drawn above earlier ones, so the last child is the
  // topmost.
  EXPECT_EQ(green->child(green->numChildren()), content);
  EXPECT_EQ(frameName(green->btn->child(1)), "green_side");

  auto action = ActionButton::create({.width = 220, .iconGroup = label()});
  // This kind is built from separate picture files instead of sheet frames, so the file is
  // checked, not a frame name.
  auto left = std::dynamic_pointer_cast<platform::Image>(action->btn->child(1));
  auto pressedRight = std::dynamic_pointer_cast<platform::Image>(action->btn_pressed->child(2));
  EXPECT_EQ(left->file, "res/ui2/bttn_sideL.png");
  // Half the centre plus half a side again: 52 + 29 = 81.
  EXPECT_DOUBLE_EQ(left->x, -81);
  EXPECT_EQ(pressedRight->file, "res/ui2/bttn_sideR_press.png");
}

TEST_F(ButtonsTest, PressedLookAndTap) {
  int taps = 0;
  auto content = label();
  auto b = PopupButton::create({.parent = layer(), .width = 220, .height = 110, .iconGroup = content,
                                .onTap = [&](const platform::TapEvent&) { return ++taps, true; }});
  b->x = 400;
  b->y = 400;
  // The press effect multiplies the button's own scale. Here that is 110/122, so a pressed button
  // must reach 0.97 of it, not 0.97 itself.
  const double s = b->actScaleBy;
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, 400, 400);
  EXPECT_TRUE(b->inFocus);
  EXPECT_EQ(in.focus(), b);
  EXPECT_FALSE(b->btn->isVisible);
  EXPECT_TRUE(b->btn_pressed->isVisible);
  EXPECT_DOUBLE_EQ(content->y, 3);
  EXPECT_TRUE(played().empty());  // the sound comes with the tap
  // The shrinking is animated, so the scale is read only after 50 ms have passed; the growing back
  // below gets 65 ms.
  rt->advance(50);
  EXPECT_NEAR(b->xScale, 0.97 * s, 1e-12);
  in.touch(platform::TouchPhase::Ended, 400, 400);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(played(), std::vector<std::string>{"tap6.mp3"});
  EXPECT_TRUE(b->btn->isVisible);
  EXPECT_FALSE(b->btn_pressed->isVisible);
  EXPECT_DOUBLE_EQ(content->y, 0);
  EXPECT_FALSE(in.focus());
  rt->advance(65);
  EXPECT_NEAR(b->xScale, s, 1e-12);

  // A cancelled touch lets the button up as well.
  in.touch(platform::TouchPhase::Began, 400, 400);
  // The cancel must undo the swap of pictures, the content's shift and the focus, just as a normal
  // end does.
  in.touch(platform::TouchPhase::Cancelled, 400, 400);
  EXPECT_TRUE(b->btn->isVisible);
  EXPECT_DOUBLE_EQ(content->y, 0);
  EXPECT_FALSE(b->inFocus);
}

TEST_F(ButtonsTest, DisabledButtonSoundsButDoesNothing) {
  int taps = 0, below = 0;
  // Added to the layer before the button, so it lies beneath it and sees just the touches the
  // button lets through.
  auto under = platform::display::newRect(layer(), 400, 400, 600, 600);
  under->addTouchListener([&](const platform::TouchEvent&) { return ++below, true; });
  auto b = PopupButton::create({.parent = layer(), .iconGroup = label(),
                                .onTap = [&](const platform::TapEvent&) { return ++taps, true; }});
  b->x = b->y = 400;
  b->setEnabled(false);
  rt->input().tapAt(400, 400);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(played(), std::vector<std::string>{"tap6.mp3"});
  EXPECT_FALSE(b->btn_pressed->isVisible);
  // The listener counts touch events of any phase, so the test asks for at least one and not for
  // an exact number.
  EXPECT_GE(below, 1);  // its touches went through
  b->setEnabled(true);
  // Enabling again must restore the tap on the same button; taps is still 0 up to here.
  rt->input().tapAt(400, 400);
  EXPECT_EQ(taps, 1);
}

TEST_F(ButtonsTest, SoundOptions) {
  auto onTouch = PopupButton::create({.parent = layer(), .iconGroup = label(), .soundOnTouch = true});
  onTouch->x = onTouch->y = 200;
  // Both options are set to show that noSound wins over soundOnTouch.
  auto silent = PopupButton::create({.parent = layer(), .iconGroup = label(), .noSound = true, .soundOnTouch = true});
  silent->x = silent->y = 600;
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, 200, 200);
  // The log is not cleared within this test, so the count staying at 1 from here on means that no
  // later step made a sound.
  EXPECT_EQ(played().size(), 1u);  // on the finger going down
  in.touch(platform::TouchPhase::Ended, 200, 200);
  EXPECT_EQ(played().size(), 1u);  // and the tap is silent
  in.tapAt(600, 600);
  EXPECT_EQ(played().size(), 1u);
  // The player's setting is read at the time of the touch: the button that sounded before is now
  // silent.
  soundOn(false);
  in.tapAt(200, 200);
  EXPECT_EQ(played().size(), 1u);
}

TEST_F(ButtonsTest, ActionButtonPressAndTap) {
  int taps = 0;
  auto content = label();
  auto b = ActionButton::create({.parent = layer(), .width = 300, .iconGroup = content,
                                 .onTap = [&](const platform::TapEvent&) { return ++taps, true; }});
  b->x = b->y = 400;
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, 400, 400);
  // Unlike PopupButton, this kind sounds on the finger going down without being asked to, and the
  // count after the release shows that the tap adds no second sound.
  EXPECT_EQ(played(), std::vector<std::string>{"tap6.mp3"});
  EXPECT_EQ(in.focus(), b);
  EXPECT_TRUE(b->btn_pressed->isVisible);
  EXPECT_DOUBLE_EQ(content->y, 5);
  rt->advance(50);
  EXPECT_NEAR(b->xScale, 0.99, 1e-12);
  in.touch(platform::TouchPhase::Ended, 400, 400);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(played().size(), 1u);
  EXPECT_DOUBLE_EQ(content->y, 0);
  EXPECT_FALSE(in.focus());
  rt->advance(65);
  // No height was given, so the scale to return to is 1.
  EXPECT_NEAR(b->xScale, 1, 1e-12);
}

TEST_F(ButtonsTest, NoContentNoButton) {
  // Without content create() returns null, so callers must check the result before using it.
  EXPECT_FALSE(PopupButton::create({}));
  EXPECT_FALSE(ActionButton::create({}));
  EXPECT_TRUE(platform::console::contains("PopupButton: no content given"));
}

}  // namespace
