/*
 * Builds a two-state switch out of stacked layers and animates it when touched. From back to front
 * these are the background, the sliding front tab, the dark labels and the masked group of light
 * labels. firstSelected is the state, and selectedX turns it into the position shared by the front
 * tab and the mask. create sets both to the initial state; toggle flips the state, slides both to
 * the new x and reports the change.
 */
#include "ui/widgets/tabs_toggle_switch.hpp"

#include <algorithm>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"

using platform::Ref;
using platform::Text;

namespace {

constexpr const char* kMale = "ذكر";
constexpr const char* kFemale = "أنثى";

Ref<Text> label(const Ref<platform::Group>& parent, const char* text, double x, double y) {
  platform::display::TextOptions t;
  t.text = text;
  t.parent = parent;
  t.x = x;
  t.y = y;
  auto font = app_consts::get(app_consts::bold);
  // The configured value is used only if it is a string; otherwise the options keep their default
  // font.
  if (font.is_string()) t.font = font.get<std::string>();
  t.fontSize = TabsToggleSwitch::fontSize;
  return platform::display::newText(t);
}

}  // namespace

double TabsToggleSwitch::selectedX(bool first) const {
  // A width of 300 gives 75 + 10 = 85, so the tab rests at 85 for the first state and at -85 for
  // the second.
  const double x = switchWidth / 4 + tabOffset;
  return first ? x : -x;
}

Ref<TabsToggleSwitch> TabsToggleSwitch::create(const TabsToggleSwitchOptions& o) {
  auto s = std::make_shared<TabsToggleSwitch>();
  s->name = "tabs";
  platform::display::place(s, nullptr);
  s->switchWidth = o.width;
  s->switchHeight = o.height;
  // Any value other than 2 counts as the first state.
  s->firstSelected = o.initialState != 2;
  s->onToggle = o.onToggle;

  Bg3PartsOptions bg;
  bg.parent = s;
  bg.left = bg.right = "res2/popup/daily_tab_bg_side.png";
  bg.center = "res2/popup/daily_tab_bg_center.png";
  bg.mirrorRight = true;
  bg.width = o.width - 20;
  bg.pureWidth = true;
  s->bg = Bg3Parts::create(bg);

  Bg3PartsOptions front;
  front.parent = s;
  front.left = front.right = "res2/popup/daily_tab_side.png";
  front.center = "res2/popup/daily_tab_center.png";
  front.mirrorRight = true;
  front.width = o.width / 2 - 40;
  front.pureWidth = true;
  front.x = s->selectedX(s->firstSelected);
  s->front = Bg3Parts::create(front);

  // Label distance from the middle, about 95 for a width of 300. The dark and light copies of a
  // word share this x so that they overlap.
  const double lx = o.width / 3.15;
  auto dark = colors::toRGB(colors::toggleBgText);
  s->maleGroup = platform::display::newGroup(s);
  s->maleTextDark = label(s->maleGroup, kMale, lx, 0);
  s->maleGroup->name = std::string("tab:") + kMale;
  s->femaleGroup = platform::display::newGroup(s);
  s->femaleGroup->name = std::string("tab:") + kFemale;
  s->femaleTextDark = label(s->femaleGroup, kFemale, -lx, 0);
  if (dark)
    for (auto* t : {&s->maleTextDark, &s->femaleTextDark}) (*t)->setFillColor(dark->r, dark->g, dark->b);

  // Created last, so the light labels are drawn over the dark ones. They get a group of their own
  // because the mask must cut them and leave the dark labels whole.
  s->fg = platform::display::newGroup(s);
  s->maleTextLight = label(s->fg, kMale, lx, 1);
  s->femaleTextLight = label(s->fg, kFemale, -lx, 1);
  // Each label fits inside its half (the sliding tab's width less a margin, the switch's
  // height), all four at the size of the one that needs the smallest.
  double size = fontSize;
  // Measuring the dark pair is enough, since the light pair has the same strings and font. At a
  // width of 300 each label has 130 to fit into.
  for (const auto& t : {s->maleTextDark, s->femaleTextDark}) {
    comm::utils::fixTextSize(t, fontSize, o.width / 2 - 20, o.height);
    size = std::min(size, t->fontSize());
  }
  for (const auto& t : {s->maleTextDark, s->femaleTextDark, s->maleTextLight, s->femaleTextLight})
    t->setFontSize(size);
  if (s->fg->setMask(maskFile, platform::files::Dir::Resource)) {
    s->fg->mask->scaleX = 0.75;
    s->fg->mask->scaleY = o.height;
    // The mask starts at the front tab's x, and toggle moves both with the same time and easing,
    // so they stay aligned.
    s->fg->mask->x = s->selectedX(s->firstSelected);
  } else {
    platform::console::print(std::string("TabsToggleSwitch: mask \"") + maskFile + "\" does not load");
  }

  // Captures a raw pointer because the switch holds this listener itself; a shared reference would
  // keep the switch alive through its own listener. A touch ending on either half flips the state,
  // whichever side it was on.
  s->addTouchListener([self = s.get()](const platform::TouchEvent& e) {
    if (e.phase == platform::TouchPhase::Ended) self->toggle();
    return true;
  });
  return s;
}

void TabsToggleSwitch::toggle() {
  if (isRemoved()) return;
  firstSelected = !firstSelected;
  const double x = selectedX(firstSelected);
  auto& tw = platform::Runtime::current().tweens();
  // Ends slides still running from a quick earlier toggle, so the new ones start from wherever the
  // tab is and nothing pulls it back.
  frontSlide_.cancel();
  maskSlide_.cancel();
  auto slide = [&](platform::TweenProp prop) {
    platform::TweenParams p;
    p.set(prop, x);
    p.time = slideTime;
    p.transition = platform::easing::inOutQuad;
    return p;
  };
  if (front) frontSlide_ = tw.to(front, slide(platform::prop::x));
  // fg->mask is missing when the mask file did not load; the front tab then slides alone.
  if (fg && fg->mask) maskSlide_ = tw.to(fg, slide(platform::prop::maskX));
  // Called as the slides begin, so the listener sees the new state before the tab has arrived.
  if (onToggle) onToggle(firstSelected);
}
