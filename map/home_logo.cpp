/*
 * Builds the two-word logo from two letter sheets and, on game entry, plays its intro. The frame
 * tables become sheet descriptors; show creates a group per word with the shadow behind the
 * letters, and notes two screen points beside upper letters. Without game entry the finished logo
 * is returned with its shadows showing. Otherwise introUpper and introLower start delayed tweens
 * that bring the letters in from outside to the places show gave them, so they have to run after
 * the layout is complete.
 */
#include "map/home_logo.hpp"

#include <array>

#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/console.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"

namespace {

using platform::Json;

// A letter cut out of its word's canvas: its rectangle in the sheet, then the offset of that
// rectangle in the canvas. The letters of a word share one canvas size, so drawing them all at the
// same origin puts the word together.
struct Frame {
  int x, y, width, height, sourceX, sourceY;
};

Json table(const Frame* frames, int n, int sheetW, int sheetH, int sourceW, int sourceH) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) {
    const Frame& f = frames[i];
    list.push_back({{"x", f.x}, {"y", f.y}, {"width", f.width}, {"height", f.height}, {"sourceX", f.sourceX},
                    {"sourceY", f.sourceY}, {"sourceWidth", sourceW}, {"sourceHeight", sourceH}});
  }
  return {{"frames", list}, {"sheetContentWidth", sheetW}, {"sheetContentHeight", sheetH}};
}

// Accepts the prefix followed by exactly one digit and gives a number from 1 to count, else 0:
// with "vansk_" and 4, "vansk_3" gives 3, while "vansk_5" and "vansk_12" give 0.
int indexOf(const std::string& name, const std::string& prefix, int count) {
  if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const int n = name.back() - '0';
  return n >= 1 && n <= count ? n : 0;
}

constexpr std::array<Frame, 5> kUpper{{
    {575, 1, 144, 139, 480, 10},
    {283, 1, 150, 159, 362, 0},
    {1, 1, 142, 163, 0, 6},
    {145, 1, 136, 163, 122, 0},
    {435, 1, 138, 149, 247, 3},
}};
constexpr std::array<Frame, 4> kLower{{
    {226, 1, 209, 215, 404, 0},
    {1, 240, 193, 183, 302, 66},
    {226, 218, 191, 187, 154, 23},
    {1, 1, 223, 237, 0, 34},
}};

}  // namespace

namespace logo_words {
const Json& getSheet() {
  static const Json sheet = table(kUpper.data(), int(kUpper.size()), 720, 165, 624, 169);
  return sheet;
}
int getFrameIndex(const std::string& name) { return indexOf(name, "logo_words_f", 5); }
}  // namespace logo_words

namespace vansk {
const Json& getSheet() {
  static const Json sheet = table(kLower.data(), int(kLower.size()), 436, 424, 613, 271);
  return sheet;
}
int getFrameIndex(const std::string& name) { return indexOf(name, "vansk_", 4); }
}  // namespace vansk

namespace home_logo {

namespace {

using namespace platform;

constexpr Ms kUpperTime = 800;
constexpr Ms kLowerTime = 450;
constexpr double kSlide = 500;

std::shared_ptr<ImageSheet> loadSheet(const char* file, const Json& descriptor) {
  // A sheet that does not load is reported and returned as null; show then leaves that word's
  // letter list empty and the intro has nothing to move.
  auto sheet = ImageSheet::create(file, files::Dir::Resource, descriptor);
  if (!sheet) console::print(std::string("home_logo: the logo sheet ") + file + " does not load");
  return sheet;
}

// The letter's own box (not its canvas) in the word's group, the letter drawn at the origin.
struct Box {
  double cx, top, bottom, width;
};
// The canvas is centred on the origin, hence the half sizes. Upper frame 2 has offset 362 and
// width 150 in a canvas 624 wide: left is -312 + 362 = 50 and the centre 125.
Box boxOf(const SheetFrame& f) {
  const double left = -f.sourceWidth / 2 + f.sourceX;
  const double top = -f.sourceHeight / 2 + f.sourceY;
  return {left + f.width / 2, top, top + f.height, f.width};
}

// The middle letter starts first and the outer ones last: places 3, 2, 4, 1 and 5 begin growing
// 105, 140, 210, 280 and 350 ms after delay. Places 1 and 2 slide in from the right, 4 and 5 from
// the left and slightly later than they grow; place 3 only grows.
void introUpper(const Ref<Image>& letter, int place, Ms delay) {
  const double k = upperStep(place);
  const Ms start = delay + Ms(70 * k);
  tweenFrom(letter, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, kUpperTime)
      .ease(comm::utils::inOutCubicOvershoot)
      .delay(start);
  if (place == 1 || place == 2) {
    tweenFrom(letter, {prop::x(letter->x + kSlide)}, kUpperTime).ease(comm::utils::inOutCubicOvershoot).delay(start);
  } else if (place == 4 || place == 5) {
    tweenFrom(letter, {prop::x(letter->x - kSlide)}, kUpperTime)
        .ease(comm::utils::inOutCubicOvershoot)
        .delay(delay + Ms(80 * k));
  }
}

// Hidden until its scale tween starts.
void hideUntilStart(const Ref<Image>& letter, TweenCall&& call) {
  letter->isVisible = false;
  // The weak reference keeps the waiting tween's callback from holding the letter alive.
  WeakRef<Image> weak = letter;
  std::move(call).onStart([weak] {
    if (auto l = weak.lock()) l->isVisible = true;
  });
}

// Letters 1 to 3 start 900, 1100 and 1300 ms after delay, shrinking from 5.1 times their size. The
// last one starts at 1450 and, when its scale tween ends at 1950, fades the shadows in; its slide
// from the left runs on until 2150.
void introLower(Logo& logo, Ms delay) {
  const Ms base = delay + 700;
  for (int n = 1; n <= 3 && n <= int(logo.lowerLetters.size()); ++n) {
    const auto& letter = logo.lowerLetters[std::size_t(n - 1)];
    if (!letter) continue;
    const Ms start = base + 200 * n;
    hideUntilStart(letter,
                   tweenFrom(letter, {prop::xScale(5.1), prop::yScale(5.1)}, kLowerTime).ease(easing::inBack).delay(start));
    if (n < 3) {
      tweenFrom(letter, {prop::x(letter->x + kSlide)}, kLowerTime).ease(comm::utils::inOutCubicOvershoot).delay(start);
    }
  }
  if (logo.lowerLetters.size() < 4 || !logo.lowerLetters[3]) return;
  const auto& last = logo.lowerLetters[3];
  WeakRef<Image> top = logo.shadowTop, down = logo.shadowDown;
  hideUntilStart(last, tweenFrom(last, {prop::xScale(1.5), prop::yScale(1.5)}, 500)
                           .ease(easing::outBack)
                           .delay(base + 750)
                           .then([top, down] {
                             for (const auto& w : {top, down})
                               if (auto s = w.lock()) tweenTo(s, {prop::alpha(0.9)}, 300);
                           }));
  tweenFrom(last, {prop::x(last->x - 400)}, 650).ease(comm::utils::inOutCubicOvershoot).delay(base + 800);
}

}  // namespace

// Frames are not stored in reading order. Places count from the right by the letters' canvas
// offsets: frame 5, with offset 247, is place 3, and frame 3, with offset 0, is place 5.
int upperPlace(int frame) {
  static constexpr int places[] = {1, 2, 5, 4, 3};
  return frame >= 1 && frame <= 5 ? places[frame - 1] : 0;
}

double upperStep(int place) {
  switch (place) {
    case 1: return 4;
    case 2: return 2;
    case 3: return 1.5;
    case 4: return 3;
    case 5: return 5;
    default: return 0;
  }
}

Logo show(const Options& o) {
  Logo logo;
  logo.group = display::newGroup(o.parent);
  logo.group->name = "logo";
  logo.group->x = o.x;
  logo.group->y = o.y;
  if (o.tall) {
    logo.group->xScale = logo.group->yScale = 0.85;
    logo.group->y += 35;
  }
  if (o.ramadan) {
    // Multiplies and adds, so it combines with the tall layout: both together give a scale of
    // 0.765 and a shift of 195.
    logo.group->xScale *= 0.9;
    logo.group->yScale *= 0.9;
    logo.group->y += 160;
  }

  logo.upper = display::newGroup(logo.group);
  logo.shadowTop = display::newImage(logo.upper, kShadowTop, files::Dir::Resource);
  if (logo.shadowTop) logo.shadowTop->alpha = 0;
  if (auto sheet = loadSheet(logo_words::sheetFile, logo_words::getSheet())) {
    for (int f = 1; f <= sheet->frameCount(); ++f) {
      auto letter = display::newImage(logo.upper, sheet, f);
      // A letter that did not load is kept as null, so index i still means frame i + 1 for the
      // intro.
      logo.upperLetters.push_back(letter);
      if (f == 2) {
        const Box b = boxOf(*sheet->frame(f));
        // Converted with the group's position and scale already set; a later move of the logo does
        // not update the stored point. With frame 2's numbers the inner x is 125 + 0.38 * 150 =
        // 182.
        const Point p = logo.upper->localToContent(b.cx + 0.38 * b.width, b.top);
        logo.LletterX = p.x;
        logo.LletterY = p.y;
      } else if (f == 4) {
        const Box b = boxOf(*sheet->frame(f));
        const Point p = logo.upper->localToContent(b.cx - 1.5 * b.width, b.bottom - 8);
        logo.AletterX = p.x;
        logo.AletterY = p.y;
      }
    }
  }

  logo.lower = display::newGroup(logo.group);
  logo.lower->y = kLowerWordY;
  logo.shadowDown = display::newImage(logo.lower, kShadowDown, files::Dir::Resource);
  if (logo.shadowDown) logo.shadowDown->alpha = 0;
  if (auto sheet = loadSheet(vansk::sheetFile, vansk::getSheet())) {
    for (int f = 1; f <= sheet->frameCount(); ++f) logo.lowerLetters.push_back(display::newImage(logo.lower, sheet, f));
  }

  if (!o.gameEntry) {
    for (const auto& s : {logo.shadowTop, logo.shadowDown})
      if (s) s->alpha = 1;
    return logo;
  }
  for (std::size_t i = 0; i < logo.upperLetters.size(); ++i)
    if (logo.upperLetters[i]) introUpper(logo.upperLetters[i], upperPlace(int(i) + 1), o.delay);
  introLower(logo, o.delay);
  return logo;
}

}  // namespace home_logo
