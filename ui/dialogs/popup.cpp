/*
 * Holds the common groundwork of the dialogs: choosing how one is shown, filling in its options,
 * and placing and styling its buttons and titles. show() sends the options to one of two
 * implementations, and showAlert() translates a native alert request into those same options. The
 * title helpers work on finished text and frame objects, since they depend on measured sizes. No
 * state is kept here between calls.
 */
#include "ui/dialogs/popup.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/on_screen.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/popup2.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace popup {

// Null is the normal result when the dialog opens as a scene, so a caller cannot take it as a
// failure.
std::shared_ptr<popup2> show(const PopupOptions& options) {
  if (options.newMethod) return popup2::create(options);
  popup_scene::open(options);
  return nullptr;
}

double scaleRatioFor(double contentWidth) {
  const double f = contentWidth / 800;
  // Narrow screens shrink dialogs less than in proportion: a width of 400 gives f = 0.5 and a
  // ratio of 0.625. From 720 upwards the ratio is 1; just below that it is about 0.925, so there
  // is a small step.
  return f < 0.9 ? 0.25 + 0.75 * f : 1;
}

double columnX(double buttonWidth, int index, int count, double dialogWidth) {
  const double inner = dialogWidth - 42;
  const double b = buttonWidth;
  // `index` counts from 1, and the space left over is shared equally between the edges and the
  // buttons. For two buttons of 220 in a dialog of 550, the inner width is 508 and each gap 22.67,
  // which puts the centres at -121.33 and 121.33. A single button lands on 0.
  return b * (index - 0.5) + (inner - b * count) / (count + 1) * index - 0.5 * inner;
}

int buttonCount(const PopupOptions& o) {
  int n = 0;
  // A button exists when it has either a text or a group, and having both still counts once.
  if (!o.positiveText.empty() || o.positiveGroup) ++n;
  if (!o.negativeText.empty() || o.negativeGroup) ++n;
  return n;
}

std::string soundOf(const PopupOptions& o) {
  // Lets options that have not been through normalized() give the same default sound.
  if (!o.sound) return std::string(Sounds::dialogAppear);
  return *o.sound;
}

// Works on its own copy and fills only what the caller left unset. Call it once per dialog:
// scaleRatio stays set in the result, so a second pass would scale the width and text size again.
PopupOptions normalized(PopupOptions o, bool buttonsInsideDefault) {
  const auto& area = platform::Runtime::current().stage().content();
  if (!o.buttonsInside) o.buttonsInside = buttonsInsideDefault;
  if (!o.scaleRatio) o.scaleRatio = scaleRatioFor(area.width);
  const double r = *o.scaleRatio;
  // The ratio applies to the caller's width as well as to the default: at 0.625 an unset width
  // becomes 343.75. The title and button sizes below are not scaled here.
  o.width = o.width.value_or(550) * r;
  o.textFontSize = o.textFontSize.value_or(50) * r;
  if (!o.titleSize) o.titleSize = 60;
  if (!o.buttonWidth) o.buttonWidth = 220;
  if (!o.buttonTxtSize) o.buttonTxtSize = 60;
  if (!o.posButtonDelay) o.posButtonDelay = 100;
  if (!o.negButtonDelay) o.negButtonDelay = 200;
  if (!o.popupY) o.popupY = 0.4 * area.height;
  if (!o.sound) o.sound = std::string(Sounds::dialogAppear);
  // A caller's own onComplete takes precedence, and onPositive and onNegative are then not wired
  // in. The lambda holds copies of both callbacks because `o` is returned and does not outlive
  // this function.
  if (!o.onComplete && (o.onPositive || o.onNegative)) {
    o.onComplete = [pos = o.onPositive, neg = o.onNegative](const std::string& id, const platform::TapEvent&) {
      if (id == "positive" && pos) pos();
      if (id == "negative" && neg) neg();
    };
  }
  return o;
}

PopupButtonOptions buttonLook(const platform::Ref<platform::Group>& parent, const std::string& label,
                              const platform::Ref<platform::Group>& group, const PopupOptions& options,
                              const std::string& defaultColor, double labelY) {
  // A group given by the caller replaces the label entirely; `label` and `labelY` matter only
  // without one.
  platform::Ref<platform::Group> inner = group;
  if (!inner) {
    inner = platform::display::newGroup(nullptr);
    boldText(inner, label, options.buttonTxtSize.value_or(60), 0, colors::white)->y = labelY;
  }
  PopupButtonOptions bo;
  bo.parent = parent;
  bo.width = options.buttonWidth.value_or(220);
  bo.color = defaultColor;
  bo.iconGroup = inner;
  // The cast gives null for a missing group and for one of another type, so both keep the default
  // colour and the plain edges.
  if (auto styled = std::dynamic_pointer_cast<PopupButtonGroup>(group)) {
    if (!styled->color.empty()) bo.color = styled->color;
    bo.isCut = styled->isCut;
  }
  return bo;
}

std::string buttonName(const std::string& label, const platform::Ref<platform::Group>& group, const std::string& id) {
  // A button with its own group ignores the label, and a label with nothing left after squeezing
  // counts as missing. Both fall back to the id, so the name is never empty.
  std::string name = group ? std::string() : platform::onscreen::squeezeSpaces(label);
  return name.empty() ? id : name;
}

platform::Ref<platform::Image> headerTitle(const platform::Ref<comm::utils::DialogFrame>& frame,
                                           const std::string& file, double ratio, double titleDy,
                                           const std::string& who) {
  if (!frame) return nullptr;
  const double frameH = frame->height();  // measured before the title joins it
  auto img = platform::display::newImage(frame, file, platform::files::Dir::Resource);
  if (!img) {
    platform::console::print(who + ": title picture \"" + file + "\" is missing");
    return nullptr;
  }
  img->xScale = img->yScale = ratio;
  const double headH = frame->head ? frame->head->height() * frame->head->yScale : 0;
  // Sets the picture's bottom edge on the frame's top edge, then lowers it by 18% of the head's
  // height. With a frame of 400, a picture of 100 at ratio 1 and a head of 100, y is -200 - 50 +
  // 18 = -232.
  img->y = -0.5 * frameH - 0.5 * img->height() * ratio + 0.18 * headH + titleDy;
  return img;
}

void showAlert(const platform::native::AlertRequest& alert, platform::native::AlertReply reply) {
  PopupOptions o;
  o.title = alert.title;
  o.text = alert.message;
  while (!o.text.empty() && (o.text.front() == '\n' || o.text.front() == ' ')) o.text.erase(o.text.begin());
  // An alert without buttons still gets one, so that the user can answer it. Buttons after the
  // second are not shown.
  o.positiveText = alert.buttons.empty() ? std::string("حسناً") : alert.buttons[0];
  if (alert.buttons.size() > 1) o.negativeText = alert.buttons[1];
  // Completion and cancelling both lead to the reply, and their callbacks may be copied. Sharing
  // one holder lets all copies see that the answer has been given.
  auto once = std::make_shared<platform::native::AlertReply>(std::move(reply));
  auto answer = [once](int index) {
    if (!*once) return;
    // The reply is taken out and the holder cleared before the call, so a reply that leads back
    // here finds nothing to call twice.
    auto r = std::move(*once);
    *once = nullptr;
    r(platform::native::AlertAnswer{index});
  };
  o.onComplete = [answer](const std::string& id, const platform::TapEvent&) {
    // Answers use the button's position counted from 1, with 0 for no button, the same value that
    // cancelling gives.
    answer(id == "positive" ? 1 : id == "negative" ? 2 : 0);
  };
  o.onCancel = [answer] { answer(0); };
  show(o);
}

void onHeaderBand(const platform::Ref<platform::Text>& title, const platform::Ref<comm::utils::DialogFrame>& frame,
                  double maxSize) {
  if (!title || !frame || !frame->head) return;
  // The usable band as shares of the head picture: for a head 176 high it runs from 4 to 72 below
  // the top edge. 7% is kept free on each side.
  constexpr double kTop = 4.0 / 176, kBottom = 72.0 / 176, kSide = 0.07;
  const auto& head = *frame->head;
  // A mirrored picture has a negative scale, and the sizes here must stay positive.
  const double h = head.height() * std::abs(head.yScale), w = head.width() * std::abs(head.xScale);
  const double top = head.y - head.anchorY * h + kTop * h, bottom = head.y - head.anchorY * h + kBottom * h;
  const double room = (1 - 2 * kSide) * w;
  for (int i = 0; i < 4; ++i) {
    const auto ink = title->inkBounds();
    // Text with no visible ink would cause a division by zero below. Written as a negation, the
    // test also catches NaN.
    if (!(ink.width() > 0) || !(ink.height() > 0)) break;
    // The 1.0 means a title is only ever made smaller. In a band of 68, ink 88 high gets a scale
    // of 66 / 88 = 0.75. The loop measures again because ink does not follow the font size
    // exactly.
    const double scale = std::min({1.0, (bottom - top - 2) / ink.height(), (room - 2) / ink.width()});
    if (scale >= 0.999 || title->fontSize() * scale > maxSize) break;
    title->setFontSize(title->fontSize() * scale);
  }
  // Measured afresh, since the last pass may have changed the font size.
  const auto ink = title->inkBounds();
  // Centres the visible ink and not the text box: ink from -40 to 60 has its middle at 10, so the
  // title moves 10 to the left of the head's x.
  title->x = head.x - (ink.xMin + ink.xMax) / 2;
  title->y = (top + bottom) / 2 - (ink.yMin + ink.yMax) / 2;
}

void fitTitle(const platform::Ref<platform::Text>& title, const platform::Ref<comm::utils::DialogFrame>& frame,
              double frameWidth) {
  if (!title || frameWidth <= 0) return;
  constexpr double kEdge = 30, kGap = 6;
  // Half the room counted from the middle, less the edge: a frame of 550 gives 245.
  double half = 0.5 * frameWidth - kEdge;
  if (frame && frame->closeIcon && frame->closeIcon->isVisible) {
    const auto& c = *frame->closeIcon;
    const double markLeft = c.x - c.anchorX * c.width() * std::abs(c.xScale);
    // The title is centred, so the nearer obstacle limits both sides. With the close mark's left
    // edge at 200 and the title at x = 0, half becomes 194 and the room 388.
    half = std::min(half, markLeft - kGap - title->x);
  }
  // If the close mark leaves no space the room is 0; the loop then does not run and the title
  // keeps its size instead of shrinking to nothing.
  const double room = 2 * std::max(half, 0.0);
  // The width follows the size closely but not exactly (the shaping rounds): a few steps.
  for (int i = 0; i < 4 && title->measuredWidth() > room && room > 0; ++i)
    title->setFontSize(title->fontSize() * room / title->measuredWidth() * 0.99);
}

platform::Ref<platform::Text> boldText(const platform::Ref<platform::Group>& parent, const std::string& text,
                                       double size, double width, std::string_view color) {
  return centredText(parent, text, app_consts::bold, size, color, width);
}

platform::Ref<platform::Text> centredText(const platform::Ref<platform::Group>& parent, const std::string& text,
                                          const char* font, double size, std::string_view color, double width) {
  platform::display::TextOptions o;
  o.text = text;
  o.parent = parent;
  o.font = font;
  o.fontSize = size;
  o.width = width;
  o.align = platform::TextAlign::Center;
  auto t = platform::display::newText(o);
  // A colour that toRGB() cannot turn into a value leaves the text's fill as newText() made it.
  if (auto c = colors::toRGB(color)) t->setFillColor(c->r, c->g, c->b);
  return t;
}

}  // namespace popup
