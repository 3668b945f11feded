/*
 * Builds the event islands' popups from pictures and texts and passes them to the popup presenter.
 * Each popup starts from a scaled content group, gets its pieces from the shared builders, and
 * ends in present(), which copies the group and the close icon into the presenter's options; the
 * close icon therefore has to be set before that call. Positions are in full-size units around the
 * group's origin, with y growing downwards. Pieces made later lie over earlier ones, so the order
 * of creation matters as much as the coordinates.
 */
#include "events/event_popup_parts.hpp"

#include <algorithm>
#include <cmath>

#include "events/event_calendar.hpp"
#include "events/monthly_utils.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/widgets/rotated_text.hpp"
#include "ui/widgets/sprite_anims.hpp"

namespace eventPopups {

using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;
namespace easing = platform::easing;
namespace display = platform::display;
constexpr auto kRes = platform::files::Dir::Resource;

namespace {

const platform::ContentArea& content() { return platform::Runtime::current().stage().content(); }

// A picture of the popups; a missing one is left out (the image provider names it).
Ref<platform::Image> picture(const Ref<platform::Group>& parent, const std::string& file) {
  return display::newImage(parent, file, kRes);
}

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size,
                         std::string_view color, double width = 0) {
  return popup::centredText(parent, s, font, size, color, width);
}

// A missing object, or a colour that toRGB gives no value for, leaves everything as it was.
void tint(const Ref<platform::DisplayObject>& o, std::string_view color) {
  if (!o) return;
  if (auto c = colors::toRGB(color)) o->setFillColor(c->r, c->g, c->b);
}

// The popup's own content group: the frame picture (or nothing) and the close icon at its top
// right, both at full size; the whole group scaled by the content scale.
struct Content {
  Ref<platform::Group> group;
  // Stays empty when the icon's picture is missing; present() then passes on an empty close
  // button.
  Ref<platform::DisplayObject> close;
  double s = 1;
};

Content newContent(const std::string& name, bool framePicture, double height = kHeight) {
  Content c;
  c.group = display::newGroup(nullptr);
  c.group->name = name;
  c.s = contentScale();
  // The scale sits on the group, so the builders can place children in full-size units. On a
  // content area 640 wide it is 0.8, and the 626 frame shows about 501 wide.
  c.group->xScale = c.group->yScale = c.s;
  if (framePicture) {
    if (auto frame = display::newImage(c.group, kFrame, kRes, kWidth, height)) frame->name = "frame";
  }
  return c;
}

// Under the yellow header's ribbon ends when the popup has one.
void addClose(Content& c, double height = kHeight, bool underHeader = false) {
  auto icon = picture(c.group, kClose);
  if (!icon) return;
  icon->name = "close";
  // Measured from the right and top edges: at full height the icon stands at (262, -264.5), or at
  // (269, -237.5) under the header.
  icon->x = kWidth / 2 - (underHeader ? 44 : 51);
  icon->y = -height / 2 + (underHeader ? 72 : 45);
  c.close = icon;
}

double screenMiddleY() { return content().height / 2; }

constexpr double kArchGap = 3;

struct Present {
  std::optional<std::string> sound{};  // none: the presenter's default
  std::string button{};
  bool centred = false;
  double height = kHeight;
  std::function<void()> onCancel{};
};

void present(const Content& c, Present p) {
  PopupOptions o;
  o.width = kWidth;
  o.height = p.height;
  o.contentGroup = c.group;
  o.buttonWidth = kButtonWidth;
  o.skipBg = true;
  o.closeable = true;
  o.closeButton = c.close;
  o.sound = p.sound;
  // A popup without a button text sets neither the text nor the completion handler.
  if (!p.button.empty()) {
    o.positiveText = p.button;
    o.onComplete = [](const std::string&, const platform::TapEvent&) {};  // the button only closes
  }
  // Left unset otherwise, so the presenter picks the height on the screen.
  if (p.centred) o.popupY = screenMiddleY();
  o.onCancel = std::move(p.onCancel);
  popup::show(o);
}

// The World Cup island counts as monthly here: it gets the tinted decorations and the shared
// dialog frame.
bool isMonthlyLook(Island island) { return island != Island::Ramadan; }

}  // namespace

// --- Wordings and values ------------------------------------------------------------------

double contentScale(double contentWidth) {
  const double r = contentWidth / 800;
  // The scale jumps at the limit instead of easing into 1: a width of 719 gives 0.89875, while 720
  // already gives 1.
  return r < 0.9 ? r : 1;
}

double contentScale() { return contentScale(content().width); }

std::string unlockHourWording(std::optional<int> hour) {
  const int h = hour.value_or(18);
  // Midnight and noon must be settled first, since the last line would word them as -12 and 0.
  // Hours from 17 on reach that line, so the default 18 reads as 6 in the evening.
  if (h == 0) return "منتصف الليل";
  if (h == 12) return "منتصف النهار";
  if (h >= 1 && h <= 3) return " الساعة " + std::to_string(h) + " منتصف الليل";
  if (h >= 4 && h <= 11) return " الساعة " + std::to_string(h) + " صباحاً";
  if (h >= 13 && h <= 16) return " الساعة " + std::to_string(h - 12) + " نهاراً";
  return " الساعة " + std::to_string(h - 12) + " مساءً";
}

// The monthly calendar is recognised by its address, so pass the object eventCalendars::monthly()
// returns; a copy would skip the lookup. GetMonthlyInfo is called for its effect alone, and it has
// to come before dayToDate.
std::optional<int> unlockHour(const EventCalendar& calendar) {
  // The monthly island is known only once it was looked up.
  if (&calendar == &eventCalendars::monthly()) MonthlyUtils::GetMonthlyInfo();
  const auto first = calendar.dayToDate(1);
  if (!first) return std::nullopt;
  return first->gethours();
}

std::string remainingDaysWording(std::optional<int> remain) {
  if (!remain) return "";
  // Zero and negative counts also read as the last day. Two has its own wording because Arabic
  // uses a dual form, and the number is written out from 3 on.
  if (*remain <= 1) return "اليوم للمرة الأخيرة";
  if (*remain <= 2) return "ليومين إضافيين";
  return "ل " + std::to_string(*remain) + " أيام إضافية";
}

namespace {
// Numbers below 1 become 1 as well. The medal and the icon put the result into a file name, so
// they ask only for pictures numbered 1 to 3.
int clampMilestone(int n) { return std::clamp(n, 1, 3); }
}  // namespace

std::string milestoneName(int milestone) {
  switch (clampMilestone(milestone)) {
    case 1: return "البرونزية";
    case 2: return "الفضية";
    default: return "الذهبية";
  }
}

Picture milestoneCoins(int milestone) {
  switch (clampMilestone(milestone)) {
    case 1: return {"res/wheel/prize_coins2.png", 1};
    case 2: return {"res/wheel/prize_coins3.png", 1};
    default: return {std::string(kFolder) + "prize_coins_big.png", 0.95};
  }
}

std::string milestoneMedal(int milestone) {
  return std::string(kFolder) + "milestone_" + std::to_string(clampMilestone(milestone)) + "_big.png";
}

std::string milestoneIcon(int milestone) {
  return "res/ui2/ramadan/map_ui/milestone_" + std::to_string(clampMilestone(milestone)) + "_fill.png";
}

std::optional<int> closingCount(int required, std::optional<int> nextRequired) {
  if (!nextRequired) return std::nullopt;
  // With thresholds 75 and 100 the result is 15, not 25.
  if (*nextRequired == 100) return 90 - required;
  return *nextRequired - required;
}

// Returns the shared calendar itself, not a copy, which the address comparison in unlockHour
// depends on.
const EventCalendar& calendarOf(Island island) {
  switch (island) {
    case Island::Ramadan: return eventCalendars::ramadan();
    case Island::Worldcup: return eventCalendars::worldcup();
    default: return eventCalendars::monthly();
  }
}

// --- Parts ----------------------------------------------------------------------------------

Ref<platform::Image> header(const Ref<platform::Group>& parent, double height) {
  auto h = picture(parent, kHeader);
  if (h) {
    h->name = "yellowHeader";
    // One factor for both directions keeps the picture's proportions; a picture reporting no width
    // stays at scale 1 instead of dividing by zero.
    const double k = h->width() > 0 ? kHeaderWidth / h->width() : 1;
    h->xScale = h->yScale = k;
    // y is the picture's centre, so half the scaled height is added to the wanted top. For a popup
    // 619 high and a picture of, say, 920 x 200, k is 0.5, the top lies at -351.5 and the centre
    // at -301.5.
    h->y = -height / 2 - kHeaderRise + h->height() * k / 2;
  }
  return h;
}

// Undoes the placing in header() from the object's present y and scale, so titles follow the
// header if its size changes. It takes y as the vertical centre.
double headerTop(const platform::DisplayObject& h) { return h.y - h.height() * std::abs(h.yScale) / 2; }


Ref<platform::Group> prizeBox(const Ref<platform::Group>& parent, double width, double height, int coins,
                              int milestone) {
  constexpr double kCorner = 56;
  auto box = display::newGroup(parent);
  box->name = "prizeBox";
  auto frame = display::newGroup(box);
  frame->name = "prizeFrame";
  frame->alpha = 0.5;
  // What is left between the corners, never negative: a box under 112 in either direction gets no
  // sides along it and no centre. For 530 x 140 this is 418 x 28, and cx = 237, so the corners end
  // at 237 + 28 = 265, half the width.
  const double iw = std::max(0.0, width - 2 * kCorner), ih = std::max(0.0, height - 2 * kCorner);
  const double cx = (iw + kCorner) / 2, cy = (ih + kCorner) / 2;
  // A piece of the frame turned clockwise by `turn`, stretched to w x h as it shows.
  auto piece = [&](const char* what, double turn, double x, double y, double w, double h) {
    // A quarter turn swaps width and height, so the picture is made with the two exchanged. The
    // right side of a 530 x 140 box should show as 56 x 28; it is made 28 x 56 and turned by 90.
    const bool sideways = turn == 90 || turn == 270;
    auto img = display::newImage(frame, std::string(kFolder) + "prize_bg_" + what + ".png", kRes, sideways ? h : w,
                                 sideways ? w : h);
    if (!img) return;
    img->rotation = turn;
    img->x = x;
    img->y = y;
  };
  piece("corner", 0, -cx, -cy, kCorner, kCorner);
  piece("corner", 90, cx, -cy, kCorner, kCorner);
  piece("corner", 180, cx, cy, kCorner, kCorner);
  piece("corner", 270, -cx, cy, kCorner, kCorner);
  if (iw > 0) {
    piece("side", 0, 0, -cy, iw, kCorner);
    piece("side", 180, 0, cy, iw, kCorner);
  }
  if (ih > 0) {
    piece("side", 90, cx, 0, kCorner, ih);
    piece("side", 270, -cx, 0, kCorner, ih);
  }
  if (iw > 0 && ih > 0) piece("center", 0, 0, 0, iw, ih);
  // The box swallows every touch and tap on it, whatever lies beneath; a tap does nothing.
  auto catcher = display::newRect(box, 0, 0, width, height);
  catcher->name = "prizeTouch";
  catcher->isVisible = false;
  // An invisible object would otherwise get no touches; this keeps the catcher working without
  // being drawn.
  catcher->isHitTestable = true;
  catcher->addTouchListener([](const platform::TouchEvent&) { return true; });
  catcher->addTapListener([](const platform::TapEvent&) { return true; });

  // The coin picture at the right end, the amount to its left.
  const Picture coinsPic = milestoneCoins(milestone);
  // Starts at the right margin, so without a coin picture the amount moves into its place. In a
  // box 530 wide this is 245; a picture showing 100 wide is centred at 195, its left edge becomes
  // 145, and the amount ends at 129.
  double picLeft = width / 2 - 20;
  if (auto pic = picture(box, coinsPic.file)) {
    pic->name = "prizeCoins";
    pic->xScale = pic->yScale = coinsPic.scale;
    const double w = pic->width() * coinsPic.scale;
    pic->x = width / 2 - 20 - w / 2;
    picLeft = pic->x - w / 2;
  }
  auto amount = text(box, std::to_string(coins) + " ذهبة", app_consts::bold, 56, colors::yellow);
  amount->name = "prizeAmount";
  // Anchored at its right end, so a longer amount grows to the left, away from the picture.
  amount->anchorX = 1;
  amount->x = picLeft - 16;
  return box;
}

// The scale m goes into the rays' size and the picture's scale, not into the group, so callers
// only need to position the result.
Ref<platform::Group> medal(const Ref<platform::Group>& parent, int milestone, double m) {
  auto g = display::newGroup(parent);
  g->name = "medal";
  if (auto rays = display::newImage(g, kRays, kRes, 240 * m, 240 * m)) {
    rays->name = "rays";
    // Linear easing keeps the speed even across the restart, and 360 degrees looks the same as 0,
    // so the repeat shows no seam.
    tweenTo(rays, {prop::rotation(360)}, 5000).ease(easing::linear).repeat(-1);
    comm::utils::smoothBeating(rays, 0, 1.1);
  }
  if (auto pic = picture(g, milestoneMedal(milestone))) {
    pic->name = "medalPicture";
    pic->xScale = pic->yScale = m;
  }
  comm::utils::smoothBeating(g, 0, 1.07);
  return g;
}

Ref<platform::Group> decorationRow(const Ref<platform::Group>& parent, double height, bool tinted) {
  auto holder = display::newGroup(parent);
  // Moves the origin to the popup's left edge, from which the row counts x. The first item, at
  // 0.17 of 626, thus hangs about 207 left of the popup's centre.
  holder->x = -kWidth / 2;
  holder->y = -height / 2 + 6;
  auto row = RamadanDecor::hangRow(holder, kPopupRow, kWidth, 500);
  if (tinted) {
    // Walks two levels down: each decoration is a group, and its pictures are tinted one by one.
    // Those with deco_line in their file name keep their own colour.
    for (const auto& deco : row->children()) {
      auto g = std::dynamic_pointer_cast<platform::Group>(deco);
      if (!g) continue;
      for (const auto& part : g->children())
        if (auto img = std::dynamic_pointer_cast<platform::Image>(part); img && img->file.find("deco_line") == std::string::npos)
          tint(img, colors::oceanColor);
    }
  }
  return row;
}

// --- The popups -----------------------------------------------------------------------------

void showRewardInfo(Island island, int required, int milestone, int coins) {
  Content c = newContent("rewardInfo", true);
  auto m = medal(c.group, milestone, 0.85);
  // Centres the medal 20 below the top edge, so its upper part rises out of the frame.
  m->y = -kHeight / 2 + 20;
  addClose(c);
  const std::string lines[] = {
      "إجمع " + std::to_string(required) + " نجمة",
      island == Island::Ramadan ? "في مراحل رمضان لتربح" : "في مراحل الشهر لتربح",
      "الجائزة " + milestoneName(milestone),
  };
  double y = -75, step = 0;
  for (int i = 0; i < 3; ++i) {
    auto t = text(c.group, lines[i], app_consts::bold, 46, colors::white, 606);
    t->name = "line" + std::to_string(i + 1);
    // The line height is known only once a text exists, so the first line sets the step for the
    // others. If it measures 60, the step is 43.2 and the lines stand at -75, -31.8 and 11.4.
    if (i == 0) step = 0.72 * t->height();
    t->y = y + i * step;
  }
  auto box = prizeBox(c.group, 530, 140, coins, milestone);
  // y is the box's centre: half its height and a margin of 60 up from the bottom edge, which gives
  // 179.5.
  box->y = kHeight / 2 - 140 / 2 - 60;
  // The defaults mean no button, the presenter's own sound and position, and nothing to run on
  // closing.
  present(c, {});
}

void showRewardGranted(Island island, int required, int milestone, int coins, std::optional<int> nextRequired,
                       std::function<void()> onClose) {
  Content c = newContent("rewardGranted", true);
  const auto count = closingCount(required, nextRequired);
  // A factor rather than an offset: without a count it lifts the won line from 15 to -5 and the
  // prize box from 115 to 85.
  const double up = count ? 0 : 1;  // the all-prizes lines need room

  auto m = medal(c.group, milestone, 1);
  m->y = -130;
  auto title = text(c.group, "مبـــروك", app_consts::tileFont, 62, colors::white);
  title->name = "congrats";
  title->y = -kHeight / 2 + 52;
  addClose(c);
  auto won = text(c.group, "ربـحـت:", app_consts::bold, 38, colors::white);
  won->name = "won";
  won->y = 15 - 20 * up;
  auto box = prizeBox(c.group, 530, 150, coins, milestone);
  box->y = 115 - 30 * up;

  // This row depends on the milestone, the closing lines below on the count. Callers should pass
  // nextRequired for milestones 1 and 2; without it this row, at 212, would stand between the
  // all-prizes lines at 182 and 234.
  if (milestone == 1 || milestone == 2) {
    auto next = display::newGroup(c.group);
    next->name = "nextPrize";
    next->y = 212;
    auto label = text(next, "الجائزة التالية:", app_consts::bold, 36, colors::white);
    if (auto icon = picture(next, milestoneIcon(milestone + 1))) {
      icon->name = "nextIcon";
      const double h = std::max(1.0, icon->height());
      // Only shrinks: an icon 80 high gets 0.7, one of 56 or less keeps its size. The lower bound
      // of 1 on h avoids a division by zero.
      icon->xScale = icon->yScale = std::min(1.0, 56 / h);
      const double w = icon->width() * icon->xScale;
      // The label and the icon to its left, centred together.
      const double total = label->width() + 12 + w;
      // The label stands on the right because the text reads from right to left. With a label of
      // 200 and an icon of 50 the total is 262, the label is centred at 31 and the icon at -106.
      // Without the icon the label stays where it was made.
      label->x = total / 2 - label->width() / 2;
      icon->x = -total / 2 + w / 2;
    }
  }
  if (count) {
    auto closing = text(c.group, "إجمع " + std::to_string(*count) + " نجمة أخرى", app_consts::bold, 36, colors::white);
    closing->name = "closing";
    closing->y = 262;
  } else {
    auto closing = text(c.group, "رائـع قمت بحصد جميع الجوائز وجمعت ", app_consts::bold, 30, colors::white, 606);
    closing->name = "closing";
    closing->y = 182;
    const int total = calendarOf(island).monthStars();
    auto stars = text(c.group, std::to_string(total) + " نجمة!!", app_consts::bold, 48, colors::yellow);
    stars->name = "allStars";
    stars->y = 234;
  }
  // This popup has no button, so onClose is handed over as the cancel handler.
  present(c, {.sound = std::string(Sounds::tada), .onCancel = std::move(onClose)});
}

namespace {

std::string introText(Island island, bool afterEvent, std::optional<int> remain) {
  const std::string days = remainingDaysWording(remain);
  // Worked out for the farewell too, although only the introduction uses it, so for the monthly
  // island the lookup in unlockHour runs either way.
  const std::string hour = unlockHourWording(unlockHour(calendarOf(island)));
  const std::string collect = "إجمع النجوم واربح مساعدات مجانية";
  switch (island) {
    case Island::Ramadan:
      return afterEvent ? "سيتم إظهار جزيرة رمضان " + days + " ثم تختفي! :("
                        : "كل يوم من أيام رمضان المبارك سيتم كشف مرحلة جديدة عند " + hour + " " + collect;
    case Island::Worldcup:
      return afterEvent ? "سيتم إظهار جزيرة كأس العالم " + days + " ثم تختفي! :("
                        : "سيتم كشف مرحلة جديدة كل يوم عند " + hour + "\n" + collect;
    default:
      return afterEvent ? "سيتم إظهار جزيرة الشهر السابق " + days + " ثم تختفي! :("
                        : "في بداية كل شهر جزيرة جديدة ومرحلة جديدة يتم كشفها يومياً عند " + hour + "\n" + collect;
  }
}

}  // namespace

void showIntro(Island island, bool afterEvent, std::optional<int> remain) {
  const bool monthly = isMonthlyLook(island);
  // The frame, header, close icon and presenter all take this one height; they must agree, since
  // each measures from the popup's edges.
  const double height = monthly ? kMonthlyIntroHeight : kHeight;
  Content c = newContent("eventIntro", !monthly, height);
  // On a shrunken popup the text moves down by 40 of the group's units, which show as less after
  // scaling.
  const double lower = c.s < 1 ? 40 : 0;
  const std::string body = introText(island, afterEvent, remain);

  if (!monthly) {
    decorationRow(c.group, height, false);
    if (auto h = header(c.group, height)) {
      if (auto title = picture(c.group, kRamadanTitle)) {
        title->name = "ramadanTitle";
        // Places the title by its bottom edge, 30 below the header's top, so a taller picture
        // grows upwards and not into the popup. Without a header there is no title either.
        title->y = headerTop(*h) - title->height() / 2 + 30;
      }
    }
    addClose(c, height, true);
    platform::display::TextOptions t;
    t.parent = c.group;
    t.text = body;
    t.width = 596;
    t.fontSize = 40;
    t.align = platform::TextAlign::Center;
    auto shown = display::newText(t);
    shown->name = "introText";
    shown->y = 40 + lower;
  } else {
    // The shared dialog frame; its close icon is the popup's own.
    auto frame = comm::utils::buildDialogBg(c.group, kWidth, height, true);
    if (frame) {
      frame->name = "frame";
      if (frame->closeIconTouchArea) {
        // The icon is handed to the presenter as the close button, so the dialog frame's own touch
        // area is taken away. Clearing the pointer keeps the frame from holding on to a removed
        // object.
        frame->closeIconTouchArea->removeSelf();
        frame->closeIconTouchArea = nullptr;
      }
      c.close = frame->closeIcon;
    }
    const bool cup = island == Island::Worldcup;
    if (auto h = header(c.group, height)) {
      RotatedTextOptions r;
      r.parent = c.group;
      r.texts = cup ? std::vector<std::string>{"جز", "ير", "ة", " ", "كأ", "س", " ", "العا", "لم"}
                    : std::vector<std::string>{"جز", "ير", "ة", " ", "جد", "يد", "ة", " ", "كل", " ", "شهر", " ", "!!!"};
      r.font = app_consts::tileFont;
      r.fontSize = cup ? 50 : 44;
      // The pieces of a word follow each other as in the word; a hair between them keeps the
      // turned letters of neighbours from touching.
      r.delta = kArchGap;
      r.color = std::string(colors::white);
      auto arch = RotatedText::create(r);
      if (arch) {
        arch->name = "archedTitle";
        arch->y = headerTop(*h) + 36;
        // Within the ribbon between its ends.
        const double w = arch->width();
        // Only shrinks: an arch 400 wide is scaled to 0.825, while one of 330 or less stays as it
        // is.
        if (w > 330) arch->xScale = arch->yScale = 330 / w;
      }
    }
    if (c.close) c.close->y = -height / 2 + 72;  // under the ribbon's end
    // Covers both a missing frame and a frame without a close icon. The fallback puts its icon at
    // the same height as the line above does.
    if (!c.close) addClose(c, height, true);
    if (cup) {
      if (auto ball = ballAnim::showSprite(c.group, 0, -130)) {
        ball->name = "ball";
        ball->xScale = ball->yScale = 1.2;
        ballAnim::playSeq(ball, "allWay");
        // The resting place is read before the ball is lifted by one content height, so that the
        // fall ends there. With a content height of 1280 it drops from -1410 to -130, after a wait
        // of 500 ms, gathering speed on the way.
        const double to = ball->y;
        ball->y = to - content().height;
        tweenTo(ball, {prop::y(to)}, 1000).delay(500).ease(easing::inSine);
      }
    } else if (auto icon = picture(c.group, kCalendarIcon)) {
      icon->name = "calendarIcon";
      icon->y = -130;
    }
    auto shown = text(c.group, body, app_consts::tileFont, 31, colors::textBlue, 566);
    shown->name = "introText";
    shown->y = 22 + lower;
  }
  // The actual height is passed on because the monthly look is lower than the presenter options'
  // default of kHeight.
  present(c, {.sound = std::string(Sounds::tada), .button = "رائــع", .centred = true, .height = height});
}

void showGeneric(Island island, const std::string& title, const std::string& body, bool decorations) {
  Content c = newContent("eventNews", true);
  const double lower = c.s < 1 ? 40 : 0;
  // Made before the header, so that the header covers the ropes where they meet.
  if (decorations) decorationRow(c.group, kHeight, isMonthlyLook(island));
  header(c.group, kHeight);
  // On the ribbon, its bottom on the top edge, over a dark copy that keeps it legible.
  auto shadow = text(c.group, title, app_consts::questionText, 50, "#5a3a0a");
  shadow->name = "newsTitleShadow";
  auto heading = text(c.group, title, app_consts::questionText, 50, colors::white);
  heading->name = "newsTitle";
  // Measured from the popup's edge and not from the header, so the title keeps its place when the
  // header picture is missing. A heading 60 high is centred at -315.5, its bottom 24 below the
  // edge.
  heading->y = -kHeight / 2 - heading->height() / 2 + 24;
  // The shadow is made first to lie underneath, but placed last, since its position comes from the
  // heading's.
  shadow->x = heading->x + 2;
  shadow->y = heading->y + 3;
  shadow->alpha = 0.7;
  addClose(c, kHeight, true);
  auto t = text(c.group, body, app_consts::questionText, decorations ? 38 : 44, colors::white, 596);
  t->name = "newsText";
  // With the decorations hanging from the top the text starts lower and in a smaller size, leaving
  // room for them.
  t->y = (decorations ? 75 : -30) + lower;
  present(c, {.sound = std::string(Sounds::tada), .button = "حسنــا", .centred = true});
}

}  // namespace eventPopups
