/*
 * Builds the row of three buttons at the bottom of the board and works out where the area for the
 * puzzle must end. create() sizes the buttons from the puzzle's row count, draws their faces with
 * the helpers below, then places the whole group above the safe area and the banner ad. Button
 * positions are relative to the group, whose origin is the middle of the row. The stored button
 * references may be null, so the later methods test them before use.
 */
#include "board/board_footer.hpp"

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "ui/buttons/action_button.hpp"

using platform::Ref;
using platform::files::Dir;

namespace {

void tint(const Ref<platform::DisplayObject>& obj, std::string_view hex) {
  // A missing object or a colour that does not parse changes nothing, so the result of a failed
  // creation can be passed straight in.
  if (!obj) return;
  if (auto c = colors::toRGB(hex)) obj->setFillColor(c->r, c->g, c->b, c->a);
}

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size) {
  platform::display::TextOptions o;
  o.parent = parent;
  o.text = s;
  o.font = font;
  o.fontSize = size;
  auto t = platform::display::newText(o);
  tint(t, colors::midBlue);
  return t;
}

// The hint button's face, 280 wide: "(10 coin )" on the left, "تلميح" centred in the rest.
Ref<platform::Group> hintFace() {
  auto g = platform::display::newGroup();
  const double w = 280;
  auto open = text(g, "(", app_consts::numFont, 45);
  auto price = text(g, "10", app_consts::numFont, 45);
  auto coin = platform::display::newImage(g, "res/ui2/coin_small.png", Dir::Resource);
  auto close = text(g, ")", app_consts::numFont, 45);
  // Left to right as drawn: "(10", the coin, ")".
  double x = -w / 2;
  // x is the left edge of the next piece. A piece 20 wide placed at x = -140 gets its centre at
  // -130, and the next one starts at -117, after a gap of 3.
  auto place = [&x](const Ref<platform::DisplayObject>& o) {
    if (!o) return;
    o->x = x + o->width() / 2;
    x += o->width() + 3;
  };
  for (const Ref<platform::DisplayObject>& o : {Ref<platform::DisplayObject>(open), Ref<platform::DisplayObject>(price),
                                               Ref<platform::DisplayObject>(coin), Ref<platform::DisplayObject>(close)})
    place(o);
  const double priceRight = x;
  auto word = text(g, "تلميح", app_consts::questionText, 50);
  // Halfway between the end of the price and the face's right edge: with priceRight = -20 the word
  // is centred at 60.
  word->x = (priceRight + w / 2) / 2;
  word->y = -5;
  return g;
}

Ref<platform::Group> iconFace(const std::string& file) {
  auto g = platform::display::newGroup();
  if (!platform::display::newImage(g, file, Dir::Resource)) {
    // Without its picture the button still shows what it is for.
    auto t = text(g, file.find("share") != std::string::npos ? "صديق" : "فيديو", app_consts::bold, 36);
    tint(t, colors::white);
  }
  return g;
}

}  // namespace

double BoardFooter::buttonHeightFor(int rows, bool tall) {
  // Row counts other than 9 and 10, including the 0 passed for a missing puzzle, get the full 122.
  // Ten rows on a tall screen give 110 * 0.9 = 99.
  double h = rows == 10 ? 110 : rows == 9 ? 115 : 122;
  return tall ? h * 0.9 : h;
}

Ref<BoardFooter> BoardFooter::create(const Options& o) {
  auto f = std::make_shared<BoardFooter>();
  f->name = "footer";
  if (o.parent) o.parent->insert(f);
  const auto& ca = platform::Runtime::current().stage().content();
  const double W = ca.width;
  const double H = buttonHeightFor(o.puzzle ? o.puzzle->rows : 0, comm_device::isTall());
  f->buttonHeight = H;

  auto make = [&](double width, Ref<platform::Group> face, std::function<void()> cb, const char* name,
                  bool noSound) {
    ActionButtonOptions b;
    b.parent = f;
    b.width = width;
    b.height = H;
    b.iconGroup = std::move(face);
    b.noSound = noSound;
    // The callback is captured by copy because make's own parameter is gone by the time of a tap.
    b.onTap = [cb](const platform::TapEvent&) {
      if (cb) cb();
      return true;
    };
    auto btn = ActionButton::create(b);
    if (btn) btn->name = name;
    return btn;
  };
  auto hint = make(340, hintFace(), o.onHint, "hint", true);
  auto share = make(146, iconFace("res/ui2/icon_share.png"), o.onShare, "share", false);
  auto video = make(146, iconFace("res/ui2/icon_video.png"), o.onVideo, "videoHint", false);
  const double hintW = hint ? hint->getWidth() : 340;
  const double s = hint ? hint->xScale : 1;
  // The middle of the space between the hint's edge and the screen's edge, moved 6 towards the
  // hint. With W = 640 and a hint 340 wide that is -170 - 75 + 6 = -239, and the video button
  // mirrors it at 239.
  const double side = -(hintW / 2) - (W / 2 - hintW / 2) / 2 + 6 * s;
  if (share) share->x = side;
  if (video) video->x = -side;
  f->hintButton = hint;
  f->shareButton = share;
  f->videoHintButton = video;

  f->bannerHeight = H;
  const double margin = comm_device::isIphone4Size() ? 4 : 7;
  f->x = W / 2;
  // The group's y is the centre of the buttons, hence the H / 2. On a screen 960 high with no
  // inset or banner and H = 122, y is 896.5 and top is 896.5 - 61 - 7 = 828.5.
  f->y = ca.height - comm_device::safeAreaBottom() - o.bannerAdHeight - H / 2 - 2.5;
  f->top = f->y - H / 2 - margin;
  return f;
}

void BoardFooter::setButtonsVisible(bool visible) {
  for (auto* b : {hintButton.get(), shareButton.get(), videoHintButton.get()}) {
    if (!b) continue;
    b->alpha = visible ? 1 : 0;
    b->isVisible = visible;
  }
}

// The hint button answers for all three, since setButtonsVisible() switches them together. Without
// a hint button the answer is false.
bool BoardFooter::buttonsVisible() const { return hintButton && hintButton->isVisible && hintButton->alpha > 0; }
