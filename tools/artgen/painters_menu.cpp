// The side menu's row icons (white, so that a row may tint them), the sound switch, and the
// big player head: the default avatars, their frames and the level and flag badges.
#include "painters_menu.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace artgen {
namespace {

namespace pal = palette;
using json = nlohmann::json;

const Rgb kWhite = pal::white;

void softShadow(Image& img, const std::function<void(cairo_t*)>& shape, double dy = 2, int radius = 3) {
  img.blit(shadowOf(img.width(), img.height(), shape, 0, dy, radius, {0, 0, 0}, 0.35), 0, 0);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
    if (i == 0) {
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    } else {
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

// A head and shoulders, centred on (cx, cy), s high.
void person(cairo_t* cr, double cx, double cy, double s) {
  circle(cr, cx, cy - s * 0.22, s * 0.22);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy + s * 0.5, s * 0.42, M_PI, 2 * M_PI);
  cairo_close_path(cr);
}

void poly4(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_line_to(cr, x3, y3);
  cairo_close_path(cr);
}

// The white shapes of the row icons, in an S x S square.
std::function<void(cairo_t*)> iconShape(const std::string& what, double S) {
  const double c = S / 2;
  if (what == "sharegame") {  // three linked dots
    return [=](cairo_t* cr) {
      const double r = S * 0.13;
      const double ax = S * 0.28, ay = c, bx = S * 0.72, by = S * 0.26, dx = S * 0.72, dy = S * 0.74;
      circle(cr, ax, ay, r);
      circle(cr, bx, by, r);
      circle(cr, dx, dy, r);
      for (auto [x, y] : {std::pair{bx, by}, std::pair{dx, dy}}) {
        const double a = std::atan2(y - ay, x - ax), w = S * 0.045;
        cairo_move_to(cr, ax + w * std::sin(a), ay - w * std::cos(a));
        cairo_line_to(cr, x + w * std::sin(a), y - w * std::cos(a));
        cairo_line_to(cr, x - w * std::sin(a), y + w * std::cos(a));
        cairo_line_to(cr, ax - w * std::sin(a), ay + w * std::cos(a));
        cairo_close_path(cr);
      }
    };
  }
  if (what == "follow") {  // a thumb up
    return [=](cairo_t* cr) {
      roundedRect(cr, S * 0.14, S * 0.44, S * 0.16, S * 0.42, S * 0.04);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, S * 0.36, S * 0.46);
      cairo_line_to(cr, S * 0.5, S * 0.14);
      cairo_curve_to(cr, S * 0.6, S * 0.12, S * 0.64, S * 0.22, S * 0.6, S * 0.38);
      cairo_line_to(cr, S * 0.8, S * 0.38);
      cairo_curve_to(cr, S * 0.9, S * 0.38, S * 0.9, S * 0.5, S * 0.84, S * 0.52);
      cairo_curve_to(cr, S * 0.9, S * 0.58, S * 0.86, S * 0.66, S * 0.8, S * 0.66);
      cairo_curve_to(cr, S * 0.84, S * 0.74, S * 0.78, S * 0.8, S * 0.74, S * 0.8);
      cairo_curve_to(cr, S * 0.76, S * 0.86, S * 0.7, S * 0.88, S * 0.64, S * 0.88);
      cairo_line_to(cr, S * 0.36, S * 0.88);
      cairo_close_path(cr);
    };
  }
  if (what == "rateus") {  // a star
    return [=](cairo_t* cr) { starPath(cr, c, c + S * 0.03, S * 0.44, S * 0.19); };
  }
  if (what == "refresh") {  // a circular arrow
    return [=](cairo_t* cr) {
      const double r = S * 0.32, w = S * 0.1;
      cairo_new_sub_path(cr);
      cairo_arc(cr, c, c, r + w / 2, -M_PI * 0.35, M_PI * 1.45);
      cairo_arc_negative(cr, c, c, r - w / 2, M_PI * 1.45, -M_PI * 0.35);
      cairo_close_path(cr);
      const double a = -M_PI * 0.35, tx = c + r * std::cos(a), ty = c + r * std::sin(a);
      cairo_move_to(cr, tx - S * 0.16, ty - S * 0.12);
      cairo_line_to(cr, tx + S * 0.14, ty - S * 0.14);
      cairo_line_to(cr, tx + S * 0.04, ty + S * 0.16);
      cairo_close_path(cr);
    };
  }
  if (what == "leaderboard") {  // a podium of three
    return [=](cairo_t* cr) {
      roundedRect(cr, S * 0.36, S * 0.3, S * 0.28, S * 0.58, S * 0.03);
      roundedRect(cr, S * 0.1, S * 0.5, S * 0.26, S * 0.38, S * 0.03);
      roundedRect(cr, S * 0.64, S * 0.6, S * 0.26, S * 0.28, S * 0.03);
      starPath(cr, c, S * 0.16, S * 0.11, S * 0.05);
    };
  }
  if (what == "medal") {  // a medal on its ribbon
    return [=](cairo_t* cr) {
      poly4(cr, S * 0.3, S * 0.08, S * 0.44, S * 0.08, S * 0.56, S * 0.42, S * 0.42, S * 0.42);
      poly4(cr, S * 0.56, S * 0.08, S * 0.7, S * 0.08, S * 0.58, S * 0.42, S * 0.44, S * 0.42);
      circle(cr, c, S * 0.64, S * 0.27);
    };
  }
  if (what == "home") {  // a house
    return [=](cairo_t* cr) {
      cairo_move_to(cr, c, S * 0.1);
      cairo_line_to(cr, S * 0.92, S * 0.5);
      cairo_line_to(cr, S * 0.8, S * 0.5);
      cairo_line_to(cr, S * 0.8, S * 0.88);
      cairo_line_to(cr, S * 0.6, S * 0.88);
      cairo_line_to(cr, S * 0.6, S * 0.62);
      cairo_line_to(cr, S * 0.4, S * 0.62);
      cairo_line_to(cr, S * 0.4, S * 0.88);
      cairo_line_to(cr, S * 0.2, S * 0.88);
      cairo_line_to(cr, S * 0.2, S * 0.5);
      cairo_line_to(cr, S * 0.08, S * 0.5);
      cairo_close_path(cr);
    };
  }
  throw std::runtime_error("unknown menu icon " + what);
}

void paintIcon(Image& img, const std::string& what) {
  const double S = std::min(img.width(), img.height());
  auto shape = iconShape(what, S);
  softShadow(img, shape);
  Pen p(img);
  cairo_set_fill_rule(*p, CAIRO_FILL_RULE_WINDING);
  shape(*p);
  p.color(kWhite);
  cairo_fill(*p);
}

// The sound switch: a white speaker with its waves (on) or crossed out (off).
void paintSound(Image& img, bool on) {
  const double S = std::min(img.width(), img.height()), c = S / 2;
  auto speaker = [=](cairo_t* cr) {
    roundedRect(cr, S * 0.14, S * 0.38, S * 0.16, S * 0.24, S * 0.03);
    cairo_move_to(cr, S * 0.3, S * 0.38);
    cairo_line_to(cr, S * 0.5, S * 0.2);
    cairo_line_to(cr, S * 0.5, S * 0.8);
    cairo_line_to(cr, S * 0.3, S * 0.62);
    cairo_close_path(cr);
  };
  auto marks = [=](cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, S * 0.065);
    if (on) {
      for (double r : {S * 0.14, S * 0.26}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, S * 0.5, c, r, -M_PI / 4, M_PI / 4);
      }
    } else {
      cairo_move_to(cr, S * 0.6, S * 0.38);
      cairo_line_to(cr, S * 0.84, S * 0.62);
      cairo_move_to(cr, S * 0.84, S * 0.38);
      cairo_line_to(cr, S * 0.6, S * 0.62);
    }
  };
  softShadow(img, [&](cairo_t* cr) {
    speaker(cr);
    cairo_fill(cr);
    marks(cr);
    cairo_stroke(cr);
  });
  Pen p(img);
  cairo_t* cr = *p;
  // A round plate so the switch reads as a control, darker when off.
  circle(cr, c, c, S * 0.47);
  p.color(on ? hex("#2f8fc0") : hex("#7d8d96"));
  cairo_fill_preserve(cr);
  p.color(kWhite, 0.85);
  cairo_set_line_width(cr, S * 0.04);
  cairo_stroke(cr);
  speaker(cr);
  p.color(kWhite);
  cairo_fill(cr);
  marks(cr);
  cairo_stroke(cr);
}

// A default avatar: a person on a round-cornered backdrop, blue for the player, grey-green for
// others. It fills the window of the frame.
void paintAvatar(Image& img, bool me) {
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  roundedRect(cr, 0, 0, W, H, W * 0.2);
  fillVertical(cr, 0, H, me ? hex("#8fd3ef") : hex("#b9d6c4"), me ? hex("#3f9fcf") : hex("#6d9b80"));
  cairo_save(cr);
  roundedRect(cr, 0, 0, W, H, W * 0.2);
  cairo_clip(cr);
  person(cr, W / 2, H * 0.52, H * 0.82);
  p.color(kWhite, 0.92);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The frame of the big head: a thick rounded ring (gold for the player, silver for others)
// around a window of 216 x 208 in the middle of the picture.
void paintFrame(Image& img, bool me) {
  const double W = img.width(), H = img.height();
  const double ww = 216, wh = 208, x0 = (W - ww) / 2, y0 = (H - wh) / 2;
  auto ring = [=](cairo_t* cr) {
    roundedRect(cr, 3, 3, W - 6, H - 6, W * 0.22);
    cairo_new_sub_path(cr);
    roundedRect(cr, x0, y0, ww, wh, ww * 0.2);
  };
  softShadow(img, [&](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ring(cr);
  });
  Pen p(img);
  cairo_t* cr = *p;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  ring(cr);
  const Rgb face = me ? pal::gold : hex("#c9d3da");
  fillVertical(cr, 0, H, lighter(face, 0.35), darker(face, 0.12));
  roundedRect(cr, 3, 3, W - 6, H - 6, W * 0.22);
  p.color(darker(face, 0.35));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  roundedRect(cr, x0, y0, ww, wh, ww * 0.2);
  p.color(darker(face, 0.3));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// A round badge under the head: blue with a white rim for the level, white for the flag.
void paintBadge(Image& img, bool level) {
  const double W = img.width(), H = img.height(), r = std::min(W, H) / 2 - 4;
  auto disc = [=](cairo_t* cr) { circle(cr, W / 2, H / 2, r); };
  softShadow(img, disc, 2, 3);
  Pen p(img);
  cairo_t* cr = *p;
  disc(cr);
  p.color(kWhite);
  cairo_fill(cr);
  circle(cr, W / 2, H / 2, r - 6);
  if (level) {
    fillVertical(cr, H / 2 - r, H / 2 + r, hex("#4fb6e3"), hex("#1f7fb0"));
  } else {
    p.color(hex("#e6eef2"));
    cairo_fill(cr);
  }
}

// The waiting wheel of the progress restore: twelve dots round a ring, fading along it, in
// the dialogs' blue (it is shown half transparent on a light frame).
void paintSpinner(Image& img) {
  const double S = std::min(img.width(), img.height()), c = S / 2;
  Pen p(img);
  for (int i = 0; i < 12; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 6;
    circle(*p, c + S * 0.38 * std::cos(a), c + S * 0.38 * std::sin(a), S * (0.05 + 0.004 * i));
    p.color(hex("#2f6fb0"), 0.25 + 0.75 * i / 11.0);
    cairo_fill(*p);
  }
}

// The maker's news tag: an orange rounded square with a white megaphone, its left side meant
// to hide beyond the screen edge.
void paintNewsTag(Image& img) {
  const double S = std::min(img.width(), img.height());
  auto body = [=](cairo_t* cr) { roundedRect(cr, S * 0.06, S * 0.08, S * 0.88, S * 0.84, S * 0.2); };
  softShadow(img, body, 3, 4);
  Pen p(img);
  body(*p);
  fillVertical(*p, S * 0.08, S * 0.92, hex("#ffb23f"), hex("#f0752a"));
  cairo_new_path(*p);
  roundedRect(*p, S * 0.06, S * 0.08, S * 0.88, S * 0.84, S * 0.2);
  cairo_set_line_width(*p, S * 0.03);
  p.color(kWhite, 0.85);
  cairo_stroke(*p);
  // The megaphone, its mouth to the right.
  poly4(*p, S * 0.34, S * 0.42, S * 0.66, S * 0.27, S * 0.66, S * 0.73, S * 0.34, S * 0.58);
  roundedRect(*p, S * 0.24, S * 0.41, S * 0.13, S * 0.18, S * 0.03);
  roundedRect(*p, S * 0.36, S * 0.56, S * 0.08, S * 0.2, S * 0.03);
  p.color(kWhite);
  cairo_fill(*p);
  cairo_set_line_cap(*p, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(*p, S * 0.04);
  for (double r : {S * 0.1, S * 0.17}) {
    cairo_new_sub_path(*p);
    cairo_arc(*p, S * 0.68, S * 0.5, r, -M_PI / 5, M_PI / 5);
  }
  cairo_stroke(*p);
}

// The news strip's card: white, rounded, with a soft shadow.
void paintWhiteCard(Image& img) {
  const double W = img.width(), H = img.height();
  auto card = [=](cairo_t* cr) { roundedRect(cr, 6, 4, W - 12, H - 12, H * 0.2); };
  softShadow(img, card, 3, 4);
  Pen p(img);
  card(*p);
  p.color(kWhite);
  cairo_fill(*p);
}

}  // namespace

Painted paintMenuArt(const json& e) {
  Image img = blank(e);
  const std::string what = param(e, "what");
  if (what == "soundOn" || what == "soundOff") {
    paintSound(img, what == "soundOn");
  } else if (what == "avatarMe" || what == "avatarOther") {
    paintAvatar(img, what == "avatarMe");
  } else if (what == "frameMe" || what == "frameOther") {
    paintFrame(img, what == "frameMe");
  } else if (what == "levelBadge" || what == "flagBadge") {
    paintBadge(img, what == "levelBadge");
  } else if (what == "spinner") {
    paintSpinner(img);
  } else if (what == "newsTag") {
    paintNewsTag(img);
  } else if (what == "whiteCard") {
    paintWhiteCard(img);
  } else {
    paintIcon(img, what);
  }
  return {img, {}};
}

}  // namespace artgen
