// Contact sheet of the map art: every file of the map manifests in a gallery (sheets cut into
// their frames, trimmed frames in their source boxes), the pieces assembled the way the map
// assembles them, and every island with level buttons and its flag on the spots of its part.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "contact_sheet.hpp"
#include "map_art.hpp"

namespace artgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the file on every call and keeps nothing, unlike Assets in contact_sheet.cpp. A missing
// picture throws with its relative path.
Image load(const fs::path& root, const std::string& rel) {
  Image img = Image::readPng((root / rel).string());
  if (!img.valid()) throw std::runtime_error("missing " + rel);
  return img;
}

// A picture without a frame table gives an empty list here instead of an error. Callers that loop
// then draw nothing, and callers that use at() throw.
std::vector<Frame> framesOf(const fs::path& root, const std::string& rel) {
  fs::path d = root / rel;
  d.replace_extension(".json");
  std::ifstream in(d);
  if (!in) return {};
  return sheetFromDescriptor(json::parse(in)).frames;
}

// A frame in its source box (trimmed frames land where the sheet's user puts them).
Image frameOf(const Image& sheet, const Frame& f) {
  // Does the same as frameImage() in contact_sheet.cpp, on a bare picture and frame.
  Image cut = sheet.cut(f.x, f.y, f.width, f.height);
  if (!f.trimmed) return cut;
  Image box(f.sourceWidth, f.sourceHeight);
  box.blit(cut, f.sourceX, f.sourceY);
  return box;
}

// Draws a picture at one scale for both directions, centred on (cx, cy) and turned clockwise.
// Uneven stretching needs stretch() or a scale set around the call.
void put(cairo_t* cr, const Image& img, double cx, double cy, double scale, double deg = 0, bool mirror = false,
         double alpha = 1) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, deg * M_PI / 180);
  cairo_scale(cr, (mirror ? -1 : 1) * scale, scale);
  // The source must be set after the transforms, because cairo ties it to the coordinates in force
  // at that moment. Outside the picture the source is transparent, so painting the whole clip area
  // changes only the pixels under the picture.
  cairo_set_source_surface(cr, img.surface(), -img.width() / 2.0, -img.height() / 2.0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Cells laid out left to right, top to bottom.
class Gallery {
 public:
  // Keeps a reference to the canvas, which has to outlive the gallery. x0_ remembers the left edge
  // for new rows, while x_ and y_ are the corner of the next cell.
  Gallery(Image& canvas, double x, double y, double w, double cell) : canvas_(canvas), x0_(x), x_(x), y_(y), w_(w), cell_(cell) {}
  void add(const Image& img, const std::string& label, double maxScale = 1) {
    // The row is changed just before a cell that would not fit. With a width of 1960 and cells of
    // 120, sixteen cells fit and the seventeenth starts a new row.
    if (x_ + cell_ > x0_ + w_) newRow();
    Pen p(canvas_);
    cairo_t* cr = *p;
    roundedRect(cr, x_ + 3, y_ + 3, cell_ - 6, cell_ - 6, 8);
    kit::fill(cr, {1, 1, 1}, 0.12);
    // Pictures are shrunk to fit and not enlarged past maxScale; the larger margin in height
    // leaves room for the label. In a cell of 120, a picture of 240 x 120 gets min(1, 106 / 240,
    // 90 / 120), about 0.44.
    const double s = std::min({maxScale, (cell_ - 14) / img.width(), (cell_ - 30) / img.height()});
    put(cr, img, x_ + cell_ / 2, y_ + (cell_ - 16) / 2 + 2, s);
    kit::text(cr, label, "Noto Sans", 11, x_ + cell_ / 2, y_ + cell_ - 11, {1, 1, 1}, cell_ - 8);
    x_ += cell_;
  }
  void newRow() {
    x_ = x0_;
    y_ += cell_;
  }
  // The lower edge of the current row. A row that is exactly full adds no empty one below it, and
  // a gallery without cells still counts as one row high.
  double bottom() const { return y_ + cell_; }

 private:
  Image& canvas_;
  double x0_, x_, y_, w_, cell_;
};

void heading(Image& canvas, const std::string& text, double x, double y) {
  Pen p(canvas);
  kit::text(*p, text, "Noto Sans Bold", 26, x, y, {1, 1, 1}, 1e9, 2, palette::ultraDarkBlue);
}

std::string baseName(const std::string& rel) { return fs::path(rel).stem().string(); }

// Throws when the file can't be opened, is not valid JSON or has no "files" entry.
json manifestFiles(const fs::path& manifestDir, const std::string& file) {
  std::ifstream in(manifestDir / file);
  if (!in) throw std::runtime_error("missing manifest " + file);
  return json::parse(in).at("files");
}

// A sheet's frames drawn at one point, each in its source box: a word of the logo.
void word(cairo_t* cr, const fs::path& root, const std::string& rel, double cx, double cy, double s) {
  Image sheet = load(root, rel);
  // All the frames share one centre, so the offsets inside their source boxes put the parts in
  // place against each other.
  for (const Frame& f : framesOf(root, rel)) put(cr, frameOf(sheet, f), cx, cy, s);
}

// The pieces as the screens put them together.
double assembled(Image& canvas, const fs::path& root, double y) {
  // Starts at y and returns the y at which the next section can begin. The pieces lie at fixed
  // distances from y, so moving or enlarging one means checking its neighbours and the returned
  // value.
  heading(canvas, "assembled", 1000, y);
  Pen p(canvas);
  cairo_t* cr = *p;
  y += 30;
  // Home: logo over its shadows, start button, wheel button, settings button.
  put(cr, load(root, "res/ui2/home/logo_shadow_top.png"), 330, y + 110, 0.8);
  word(cr, root, "res/ui2/home/logo_words.png", 330, y + 110, 0.8);
  put(cr, load(root, "res/ui2/home/logo_shadow_down.png"), 330, y + 262, 0.8);
  word(cr, root, "res/ui2/home/vansk.png", 330, y + 262, 0.8);
  put(cr, load(root, "res/ui2/home/bttn_play.png"), 330, y + 450, 1);
  kit::text(cr, "إبــدأ", "Noto Kufi Arabic Bold", 64, 330, y + 440, {1, 1, 1}, 300, 3, palette::ultraDarkBlue);
  put(cr, load(root, "res/ui2/home/home_wheel_fill.png"), 720, y + 120, 1);
  put(cr, load(root, "res/ui2/home/home_wheel_frame.png"), 720, y + 120, 1);
  put(cr, load(root, "res/ui2/map/home_wheel_counter_v2.png"), 720, y + 380, 1);
  // The fill is turned by 20 degrees while the frame stays upright, to show that the two fit at an
  // angle. Both sit 30 above the middle of the counter plate.
  put(cr, load(root, "res/ui2/home/home_wheel_fill.png"), 720, y + 380 - 30, 0.85, 20);
  put(cr, load(root, "res/ui2/home/home_wheel_frame.png"), 720, y + 380 - 30, 0.85);
  kit::text(cr, "0:12:45", "Lemonada Bold", 30, 720, y + 380 + 119, {1, 1, 1});
  const char* shapes[] = {"map", "fb", "ramadan", "worldcup", "green", "gray"};
  const char* icons[] = {"res/ui2/home/icon_settings.png", "res/ui2/map/icon_friends.png",
                         "res/ui2/map/icon_addfriend.png"};
  for (int i = 0; i < 6; ++i) {
    const double x = 900 + i * 120;
    put(cr, load(root, std::string("res/ui2/bttn_") + shapes[i] + ".png"), x, y + 60, 1);
    // The icon stands 4 above the middle of a raised button and 1 below the middle of a pressed
    // one, so it sinks by 5 with the press. The three icons repeat over the six shapes.
    put(cr, load(root, icons[i % 3]), x, y + 56, 1);
    put(cr, load(root, std::string("res/ui2/bttn_") + shapes[i] + "_press.png"), x, y + 180, 1);
    put(cr, load(root, icons[i % 3]), x, y + 181, 1);
  }
  put(cr, load(root, "res/ui2/map/gift_glow.png"), 1012, y + 38, 0.6);
  put(cr, load(root, "res/ui2/map/gift.png"), 1012, y + 38, 0.8);
  // Fortune wheel: face, prizes on it, frame, pointer.
  const double wx = 1250, wy = y + 470, k = 0.5, R = 381 * k - 4;
  put(cr, load(root, "res/wheel/wheel_fill.png"), wx, wy, k, 36);
  const char* prizes[] = {"coins1", "spins", "coins2", "coins3", "coins2"};
  for (int i = 0; i < 5; ++i) {
    // With y pointing down, 90 degrees is the bottom of the wheel. Prize 0 sits at 126 degrees, to
    // the lower left, and its picture is turned by 36, so the bottom of each prize points
    // outwards. The distance from the hub is 0.527 * 186.5, about 98.
    const double a = (90 + i * 72 + 36) * M_PI / 180;
    put(cr, load(root, std::string("res/wheel/prize_") + prizes[i] + ".png"), wx + 0.527 * R * std::cos(a),
        wy + 0.527 * R * std::sin(a), k, i * 72 + 36);
  }
  // The frame goes over the face and the prizes, and the pointer over the frame.
  put(cr, load(root, "res/wheel/wheel_frame_circle.png"), wx, wy, k);
  Image ptr = load(root, "res/wheel/wheel_pointer.png");
  // This puts the pointer's lower edge 8 * 0.5 = 4 below the circle of radius R.
  put(cr, ptr, wx, wy + R - ptr.height() * k / 2 + 8 * k, k);
  put(cr, load(root, "res/wheel/fortune_wheel_arabic.png"), wx, wy - 220, 0.7, -5);
  // Head pins: the player's (gold) and a friend's, with depth copies.
  for (int who = 0; who < 2; ++who) {
    Image pin = load(root, "res/ui2/map/pointer_simple_m.png");
    const double tx = 1700 + who * 150, ty = y + 420;
    // Fills the pin's outline with one colour at the given alpha, since masking uses the pin's
    // alpha and not its colours.
    auto tinted = [&](Rgb c, double alpha) {
      Image t(pin.width(), pin.height());
      Pen q(t);
      cairo_set_source_rgba(*q, c.r, c.g, c.b, alpha);
      cairo_mask_surface(*q, pin.surface(), 0, 0);
      return t;
    };
    const Rgb side = hex(who ? "#a6c8d0" : "#d29d1f");
    // The copies are drawn from the lowest up, so each nearer one covers the one before. Copies 9
    // to 6 are a black shadow growing from alpha 0.18 to 0.27, and copies 5 to 1 are the solid
    // side of the pin. Copy c lies c - 1 units below the pin itself.
    for (int c = 9; c >= 1; --c) {
      Image t = c <= 5 ? tinted(side, 1) : tinted({0, 0, 0}, 0.3 - 0.03 * (c - 5));
      // The point 88.28 % across and 91.43 % down a pin of 64 x 70 has to land on (tx, ty). The
      // centre therefore lies about 24.5 to the left and 29 above it.
      put(cr, t, tx - (0.8828 - 0.5) * 64, ty - (0.9143 - 0.5) * 70 + (c - 1), 0.5);
    }
    put(cr, who ? pin : tinted(hex("#ffe240"), 1), tx - (0.8828 - 0.5) * 64, ty - (0.9143 - 0.5) * 70, 0.5);
    // Starts a new subpath, so that no line is drawn from an earlier point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, tx - 27, ty - 33 + 3, 21, 0, 2 * M_PI);
    kit::fill(cr, hex(who ? "#8fd1f2" : "#f5b82e"));
  }
  // Award buttons: the cup before the award level is solved, the token in its frame after.
  for (int i = 0; i < 4; ++i) {
    const double bx = 1620 + i * 95, by = y + 600;
    if (i == 0) {
      put(cr, load(root, "res/ui2/levels/spec_cup.png"), bx, by, 0.83, -10);
      continue;
    }
    static const char* keys[] = {"", "egypt", "france", "mountain"};
    Image token = load(root, std::string("res/items/") + keys[i] + ".png");
    Image mask = load(root, "res/ui2/levels/token_mask2.png");
    // The margin of 40 gives the turned token and the shifted mask room, so they are not cut at
    // the picture's edge.
    Image clipped(token.width() + 40, token.height() + 40);
    {
      Pen q(clipped);
      // Dividing by the token's width draws tokens of different picture sizes at the same width of
      // 112.2.
      put(*q, token, clipped.width() / 2.0, clipped.height() / 2.0 - 5, 112.2 / token.width(), 29);
      // The mask is first placed in a picture of the same size as clipped, so that the two can be
      // combined pixel by pixel.
      Image alpha(clipped.width(), clipped.height());
      {
        Pen a(alpha);
        put(*a, mask, clipped.width() / 2.0 + 3, clipped.height() / 2.0 + 3, 1.01);
      }
      // DEST_IN keeps what is already drawn according to the alpha of the new source: the token
      // stays under the mask and is erased elsewhere. The operator is set on this Pen's own
      // context and does not reach the sheet.
      cairo_set_operator(*q, CAIRO_OPERATOR_DEST_IN);
      cairo_set_source_surface(*q, alpha.surface(), 0, 0);
      cairo_paint(*q);
    }
    put(cr, clipped, bx, by, 0.83);
    // The frame is drawn last and at the same scale, over the cut edge of the token.
    put(cr, load(root, "res/ui2/levels/spec_frame.png"), bx, by, 0.83);
  }
  // Cloud curtain over a strip of map.
  const double cy0 = y + 700, cw = 800, ch = 560, cx0 = 40;
  // The clip holds until the matching restore, so clouds that reach beyond the strip don't run
  // into the neighbouring pieces.
  cairo_save(cr);
  cairo_rectangle(cr, cx0, cy0, cw, ch);
  cairo_clip(cr);
  // cairo_clip() uses up the path, so the rectangle has to be set again before it can be filled.
  cairo_rectangle(cr, cx0, cy0, cw, ch);
  kit::fill(cr, palette::darkOcean);
  Image left = load(root, "res/ui2/map/cloud_left.png"), right = load(root, "res/ui2/map/cloud_right.png");
  Image top = load(root, "res/ui2/map/cloud_top.png"), bottom = load(root, "res/ui2/map/cloud_bottom.png");
  // The bottom cloud's lower edge is lined up with the lower edge of the left cloud. It is drawn
  // first, and the side clouds and then the top one lie over it.
  put(cr, bottom, cx0 + cw / 2, cy0 + left.height() - bottom.height() / 2.0, 1);
  put(cr, left, cx0 + left.width() / 2.0, cy0 + left.height() / 2.0, 1);
  put(cr, right, cx0 + cw - right.width() / 2.0, cy0 + right.height() / 2.0, 1);
  put(cr, top, cx0 + cw / 2 + 10, cy0 + top.height() / 2.0, 1);
  cairo_restore(cr);
  // A sea part: the repeated wave picture over the ocean, a ship on its waves, fish, clouds with
  // their shadows, birds and a balloon.
  const double sx = 900, sy = cy0, sw = 800, sh = 600;
  cairo_save(cr);
  cairo_rectangle(cr, sx, sy, sw, sh);
  cairo_clip(cr);
  cairo_rectangle(cr, sx, sy, sw, sh);
  kit::fill(cr, palette::ocean);
  {
    Image tile = load(root, "res/map2/waves_pure.png");
    // A second save inside the sea part's own, so the scale and the clip of the waves end here
    // while the sea part's clip stays in force.
    cairo_save(cr);
    cairo_translate(cr, sx, sy);
    cairo_scale(cr, 0.85, 0.85);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile.surface());
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, pat);
    // The sizes are divided by 0.85 because the scale is already set: 800 / 0.85, about 941 units,
    // covers 800 on the sheet.
    cairo_rectangle(cr, 0, 0, sw / 0.85, sh / 0.85);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, 0.75 * 0.5);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
  }
  // Here (x, y) lies on the waterline: the ship stands with its lower edge on y, and waves in the
  // colour of the sea are drawn after it, over the foot of the hull.
  auto ship = [&](const std::string& kind, double x, double y, bool right) {
    Image pic = load(root, "res/ui2/map/ship" + kind + ".png");
    Image waves = load(root, "res/ui2/map/waves3.png");
    Image tinted(waves.width(), waves.height());
    {
      Pen t(tinted);
      cairo_set_source_rgb(*t, palette::ocean.r, palette::ocean.g, palette::ocean.b);
      cairo_mask_surface(*t, waves.surface(), 0, 0);
    }
    put(cr, pic, x, y - pic.height() / 2.0, 1, 0, right);
    put(cr, tinted, x - 64 + 0.15 * pic.width(), y + 0.3 * waves.height(), 1);
  };
  ship("1", sx + 200, sy + 160, false);
  ship("pirate", sx + 560, sy + 330, true);
  ship("war", sx + 250, sy + 520, false);
  // Takes the pictures fish3, fish8, fish13 and fish18, turned from -40 to 35 degrees.
  for (int i = 0; i < 4; ++i) {
    Image fish = load(root, "res/ui2/map/fish" + std::to_string(3 + i * 5) + ".png");
    put(cr, fish, sx + 480 + i * 70, sy + 470 - i * 12, 1.5, -40 + i * 25);
  }
  Image ring = load(root, "res/ui2/map/water_circle.png");
  put(cr, ring, sx + 470, sy + 500, 1, 0, false, 0.8);
  Image cloud = load(root, "res/ui2/map/cloud_small1.png"), shade = load(root, "res/ui2/map/cloud_small1_shadow.png");
  // The shadow comes before its cloud, so the cloud covers it where they overlap.
  put(cr, shade, sx + 612, sy + 120 + cloud.height() - 20, 1);
  put(cr, cloud, sx + 600, sy + 120, 1);
  Image birds = load(root, "bird.png");
  std::vector<Frame> bf = framesOf(root, "bird.png");
  // Uses frames 0, 3, 6 and 9 and then starts again. The index is not checked, so the sheet needs
  // at least ten frames.
  for (int i = 0; i < 6; ++i) put(cr, frameOf(birds, bf[(i * 3) % 12]), sx + 120 + i * 60, sy + 300 + (i % 3) * 30, 0.9);
  put(cr, load(root, "res/ui2/map/balloon2.png"), sx + 720, sy + 250, 1);
  cairo_restore(cr);
  // The curtain is 560 high and the sea part beside it 600, so this leaves 20 below the taller
  // one. Together with the 30 added at the top, the section takes 1350.
  return cy0 + ch + 60;
}

// An image stretched to w x h about its centre, turned by deg (the asked size is that of the
// turned piece, as the screens ask it).
void stretch(cairo_t* cr, const Image& img, double cx, double cy, double w, double h, double deg = 0, double alpha = 1) {
  // Edges and centres without room come in at zero or less and are skipped, which also keeps a
  // scale of zero away from cairo.
  if (w <= 0 || h <= 0) return;
  // drawImage() in contact_sheet.cpp takes the size before the turn, but here it is the size after
  // it, so the two sides are swapped inside. An edge asked for as 45 x 22 at 90 degrees is scaled
  // to 22 x 45 and then turned. Turns other than multiples of 90 use w and h as given.
  const bool across = std::fmod(std::abs(deg), 180.0) == 90;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, deg * M_PI / 180);
  cairo_scale(cr, (across ? h : w) / img.width(), (across ? w : h) / img.height());
  cairo_set_source_surface(cr, img.surface(), -img.width() / 2.0, -img.height() / 2.0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Keeps the picture's alpha as its shape and gives it a single colour; an alpha below 1 makes the
// whole shape translucent.
Image tinted(const Image& img, Rgb c, double alpha) {
  Image t(img.width(), img.height());
  Pen q(t);
  cairo_set_source_rgba(*q, c.r, c.g, c.b, alpha);
  cairo_mask_surface(*q, img.surface(), 0, 0);
  return t;
}

// The calendar's and the event islands' pieces put together as their screens lay them out: a
// calendar page over its month picture, the grand total's badge, the daily buttons with the lock
// and the countdown plate, the Ramadan tiles with moons and star badges, the stars bar at 62 of
// 90 stars with its milestones, the prize box of the milestone popups with a medal on its rays,
// the day badges, and the two finales.
double eventsAssembled(Image& canvas, const fs::path& root, double y) {
  // Works like assembled(): blocks at fixed distances below y, and the next free y as the result.
  // Each block has its own scope and centre, so a block can be moved by changing its first line.
  heading(canvas, "events assembled", 1000, y);
  Pen p(canvas);
  cairo_t* cr = *p;
  y += 40;
  auto img = [&](const std::string& rel) { return load(root, rel); };
  const Rgb darkText = hex("#2c4b5e");
  // The calendar: frame, page, month picture behind a grid of 7 x 5 days, the title line.
  {
    const double cx = 360, cy = y + 450;
    put(cr, img("res/daily/calendar_bg.png"), cx, cy, 1);
    put(cr, img("res/daily/calendaer_bg_white.png"), cx, cy, 1);
    // top is the middle of the first row of days, not its upper edge. The third of the five rows
    // is therefore at top + 2 * cell, which is where the month picture is centred.
    const double cell = 80, top = cy - 190;
    stretch(cr, img("res/daily/bgs/4.png"), cx, top + 2 * cell, 7 * cell, 5 * cell);
    kit::text(cr, "أبريل", "Lemonada SemiBold", 46, cx, cy - 330, darkText);
    put(cr, img("res/daily/calendar_arrow.png"), cx + 150, cy - 330, 1);
    // The left arrow is the same picture turned by half.
    put(cr, img("res/daily/calendar_arrow.png"), cx - 150, cy - 330, 1, 180);
    put(cr, img("res/daily/calendar_leaderboards_icon.png"), cx - 270, cy - 330, 1);
    put(cr, img("res/daily/calendar_stars_total.png"), cx + 290, cy - 330, 1);
    kit::text(cr, "37", "Lemonada SemiBold", 34, cx + 250, cy - 330, darkText);
    const char* days[] = {"أحد", "اثنين", "ثلاثاء", "أربعاء", "خميس", "جمعة", "سبت"};
    // The week runs from right to left: day 0 is at cx + 240 and day 6 at cx - 240. The numbers
    // below use the same columns.
    for (int i = 0; i < 7; ++i) kit::text(cr, days[i], "Lemonada SemiBold", 22, cx + (3 - i) * cell, top - 70, darkText);
    for (int d = 0; d < 35; ++d) {
      const double x = cx + (3 - d % 7) * cell, yy = top + (d / 7) * cell;
      const int n = d - 2;  // the month starts on a Tuesday
      // The grid has 35 cells but the month has 30 days. n runs from -2 to 32, so the cells d = 3
      // to d = 32 are drawn and the others stay empty.
      if (n < 1 || n > 30) continue;
      // Days before the 14th are green, except 4, 8 and 12, which are gray; the 14th is blue and
      // later days have no circle. The absence of a circle also decides the dark number below.
      const std::string circle = n < 14 ? (n % 4 ? "green" : "gray") : n == 14 ? "blue" : "";
      if (!circle.empty()) put(cr, img("res/daily/calendar_circle_" + circle + ".png"), x, yy, 1.05);
      kit::text(cr, std::to_string(n), "Noto Kufi Arabic Bold", 30, x, yy, circle.empty() ? darkText : Rgb{1, 1, 1});
      if (!circle.empty() && circle == "green") put(cr, img("res/daily/stars_" + std::to_string(1 + n % 3) + ".png"), x, yy + 38, 1);
    }
    // The grand total's badge over the calendar.
    const Image side = img("res/daily/calendar_stars_total_bg_side.png"), mid = img("res/daily/calendar_stars_total_bg_center.png");
    const double bw = 300, by = cy - 490;
    // The three pieces meet edge to edge. As they are translucent, any overlap would show as a
    // darker stripe.
    stretch(cr, mid, cx, by, bw - 2 * side.width(), mid.height(), 0, 0.6);
    put(cr, side, cx - bw / 2 + side.width() / 2.0, by, 1, 0, false, 0.6);
    put(cr, side, cx + bw / 2 - side.width() / 2.0, by, 1, 180, false, 0.6);
    kit::text(cr, "المجموع الكلي", "Noto Kufi Arabic Bold", 24, cx + 40, by, {1, 1, 1});
    kit::text(cr, "128", "Lemonada Bold", 26, cx - 85, by, {1, 1, 1});
    put(cr, img("res/daily/calendar_stars_total.png"), cx - 130, by, 1);
  }
  // Daily buttons: locked, with a countdown caption on its plate, Ramadan and World Cup.
  {
    const double bx = 820, byy = y + 90;
    put(cr, img("res/ui2/bttn_gray.png"), bx, byy, 1);
    put(cr, img("res/daily/icon_calendar.png"), bx, byy - 4, 1);
    put(cr, img("res/daily/bttn_lock.png"), bx + 30, byy + 28, 1);
    // The rays are drawn first, so they show around the button and not over it.
    put(cr, img("res/daily/bttn_rays.png"), bx + 170, byy, 0.3);
    put(cr, img("res/ui2/bttn_ramadan.png"), bx + 170, byy, 1);
    put(cr, img("res/ui2/ramadan/moons/5.png"), bx + 170, byy - 4, 1);
    kit::text(cr, "جزيرة", "Noto Kufi Arabic Bold", 22, bx + 170, byy + 70, {1, 1, 1}, 1e9, 2, palette::ultraDarkBlue);
    kit::text(cr, "رمضان", "Noto Kufi Arabic Bold", 22, bx + 170, byy + 98, {1, 1, 1}, 1e9, 2, palette::ultraDarkBlue);
    put(cr, img("res/daily/bttn_timer.png"), bx + 170, byy + 150, 0.8);
    kit::text(cr, "05:42:17", "Lemonada Bold", 30, bx + 170, byy + 150, {1, 1, 1});
    put(cr, img("res/ui2/bttn_worldcup.png"), bx + 340, byy, 1);
    put(cr, img("res/ui2/worldcup/icon_worldcup.png"), bx + 340, byy - 4, 1);
  }
  // Ramadan level tiles: released days with their star badges, the next day's countdown badge
  // on its moon tile, later days on moon tiles.
  {
    const double tx = 820, ty = y + 330;
    const Image sheet = img("res/ui2/levels/levels.png");
    std::vector<Frame> frames = framesOf(root, "res/ui2/levels/levels.png");
    for (int i = 0; i < 6; ++i) {
      const double x = tx + i * 95;
      if (i < 3) {
        // Frame 10 is the first open button of the level sheet, the same one that contactSheet()
        // uses for kind 1.
        put(cr, frameOf(sheet, frames.at(10)), x, ty, 0.95);
        put(cr, img("res/ui2/ramadan/map_ui/ramadan_" + std::to_string(i + 1) + "stars.png"), x, ty + 0.4 * 73, 0.95);
      } else {
        put(cr, img("res/ui2/ramadan/map_ui/tile_ramadan.png"), x, ty, 1);
        Image moon = img("res/ui2/ramadan/moons/" + std::to_string(2 + i) + ".png");
        // put() has one scale for both directions, so the uneven 0.72 x 0.54 is set on the context
        // and the moon is drawn at the origin. The restore keeps it from reaching the next tile.
        cairo_save(cr);
        cairo_translate(cr, x, ty - 8);
        cairo_scale(cr, 0.72, 0.54);
        put(cr, moon, 0, 0, 1);
        cairo_restore(cr);
        // Only the first unreleased tile carries a countdown.
        if (i == 3) {
          put(cr, img("res/daily/bttn_timer.png"), x, ty + 35, 0.5);
          kit::text(cr, "12:05", "Noto Kufi Arabic Bold", 21, x, ty + 35, {1, 1, 1});
        }
      }
    }
    // Day badges: the moon on its dark disc, and the calendar icon with the day's number.
    const Image disc = tinted(img("res/ui2/ramadan/map_ui/moon_bg.png"), {0, 0, 0}, 0.3);
    put(cr, disc, tx + 30, ty + 140, 1);
    put(cr, img("res/ui2/ramadan/moons/6.png"), tx + 30, ty + 140, 1.2);
    put(cr, disc, tx + 170, ty + 140, 1);
    put(cr, img("res/daily/calendar_icon.png"), tx + 170, ty + 140, 1);
    kit::text(cr, "12", "Noto Kufi Arabic Bold", 40, tx + 168, ty + 148, {0.32, 0.32, 0.32});
    put(cr, tinted(img("res/ui2/ramadan/map_ui/moon_bg.png"), palette::darkBlue, 0.4), tx + 310, ty + 140, 1);
    put(cr, img("res/daily/calendar_leaderboards_icon.png"), tx + 310, ty + 140, 1);
  }
  // The stars bar at 62 of 90 stars, 94 % of an 800-unit screen wide, over the sea.
  {
    const double W = 800 * 0.94, bx = 40, by = y + 1060;
    cairo_rectangle(cr, bx - 24, by - 70, W + 48, 150);
    kit::fill(cr, palette::ocean);
    const std::string ui = "res/ui2/ramadan/map_ui/";
    // The order is background, fill, frame. The fill is drawn at the end of the "bg" pass, so that
    // the frame of the second pass covers its edges.
    for (const char* layer : {"bg", "frame"}) {
      const Image l = img(ui + "bar_stars_" + layer + "_L.png"), m = img(ui + "bar_stars_" + layer + "_M.png"),
                  r = img(ui + "bar_stars_" + layer + "_R.png");
      put(cr, l, bx + l.width() / 2.0, by, 1);
      // The middle takes what the two ends leave of the 752 units, whatever the widths of the end
      // pictures are.
      stretch(cr, m, bx + W / 2, by, W - l.width() - r.width(), m.height());
      put(cr, r, bx + W - r.width() / 2.0, by, 1);
      if (std::string(layer) == "bg") {
        // The fill, 62 / 90 of the fill width from its left end.
        const double fillW = W - 2 * r.width() + 2, start = bx + r.width() - 1, len = 62.0 / 90 * fillW;
        const Image fl = img(ui + "bar_stars_fill_L.png"), fm = img(ui + "bar_stars_fill_M.png"),
                    fr = img(ui + "bar_stars_fill_R.png");
        put(cr, fl, start + fl.width() / 2.0, by, 1);
        // The fill is also made of three pieces, and its middle takes len less both ends. If len
        // were shorter than the two ends, stretch() would skip the middle and the ends would
        // overlap.
        stretch(cr, fm, start + fl.width() + (len - fl.width() - fr.width()) / 2, by, len - fl.width() - fr.width(), fm.height());
        put(cr, fr, start + len - fr.width() / 2.0, by, 1);
      }
    }
    const Image r = img(ui + "bar_stars_bg_R.png");
    // The same formula as for the fill above, and the two have to stay alike: the milestones are
    // measured on this width. The fill area reaches one unit under the bar's end piece on both
    // sides.
    const double fillW = W - 2 * r.width() + 2, start = bx + r.width() - 1;
    const int need[] = {30, 60, 87};
    for (int i = 0; i < 3; ++i) {
      // With 62 stars the milestones at 30 and 60 are reached and the one at 87 is not, so the
      // first two are filled. This is fixed by i and does not follow from the number of stars.
      const Image star = img(ui + "milestone_" + std::to_string(i + 1) + (i < 2 ? "_fill" : "_empty") + ".png");
      // Dividing by 90.0 keeps the fraction; with whole numbers each mark would fall to 0. The
      // picture is moved right by a fifth of its width from the exact mark.
      const double x = start + need[i] / 90.0 * fillW + 0.2 * star.width();
      put(cr, star, x, by, 1);
      kit::text(cr, std::to_string(need[i]), "Noto Kufi Arabic Bold", 20, x, by + 42, hex("#004831"));
    }
    kit::text(cr, "62", "Lemonada Bold", 26, bx + 50, by - 2, {1, 1, 1}, 1e9, 2, {0, 0, 0});
    kit::text(cr, "/ 90", "Lemonada Bold", 22, bx + 100, by, {1, 1, 1}, 1e9, 2, {0, 0, 0});
  }
  // A milestone popup: the frame, the medal on its rays, the prize box of 530 x 140.
  {
    const double px = 1560, py = y + 420;
    put(cr, img("res/ui2/ramadan/popups/popup_ramadan_big.png"), px, py, 0.8);
    put(cr, img("res/daily/bttn_rays.png"), px, py - 140, 240 * 0.85 * 0.8 / 520);
    put(cr, img("res/ui2/ramadan/popups/milestone_2_big.png"), px, py - 140, 0.85 * 0.8);
    kit::text(cr, "إجمع 60 نجمة", "Noto Kufi Arabic Bold", 28, px, py - 10, {1, 1, 1});
    kit::text(cr, "في مراحل رمضان لتربح", "Noto Kufi Arabic Bold", 28, px, py + 25, {1, 1, 1});
    kit::text(cr, "الجائزة الفضية", "Noto Kufi Arabic Bold", 28, px, py + 60, {1, 1, 1});
    // The box is drawn at 0.8 like its popup: 424 x 112 with corners of 44.8, which leaves an
    // inner area of 334.4 x 22.4. The corners are centred 189.6 to the side of the middle and 33.6
    // above or below it.
    const double bw = 530 * 0.8, bh = 140 * 0.8, c = 56 * 0.8, bx = px, by = py + 150;
    const double iw = std::max(0.0, bw - 2 * c), ih = std::max(0.0, bh - 2 * c);
    const Image corner = img("res/ui2/ramadan/popups/prize_bg_corner.png"), side = img("res/ui2/ramadan/popups/prize_bg_side.png"),
                centre = img("res/ui2/ramadan/popups/prize_bg_center.png");
    const double ox = (iw + c) / 2, oy = (ih + c) / 2;
    stretch(cr, corner, bx - ox, by - oy, c, c, 0, 0.5);
    stretch(cr, corner, bx + ox, by - oy, c, c, 90, 0.5);
    stretch(cr, corner, bx + ox, by + oy, c, c, 180, 0.5);
    stretch(cr, corner, bx - ox, by + oy, c, c, 270, 0.5);
    stretch(cr, side, bx, by - oy, iw, c, 0, 0.5);
    // The upright edges are asked for as c x ih, their size on the sheet. stretch() swaps the two
    // for the turns of 90 and 270.
    stretch(cr, side, bx + ox, by, c, ih, 90, 0.5);
    stretch(cr, side, bx, by + oy, iw, c, 180, 0.5);
    stretch(cr, side, bx - ox, by, c, ih, 270, 0.5);
    stretch(cr, centre, bx, by, iw, ih, 0, 0.5);
    put(cr, img("res/wheel/prize_coins3.png"), bx + bw / 2 - 60, by, 0.7);
    kit::text(cr, "50 ذهبة", "Noto Kufi Arabic Bold", 32, bx - 20, by, palette::yellow);
  }
  // The finales: the Eid flag, word and token; the big cup with a pair of winner's flags and the
  // congratulation word.
  {
    const double fx = 1000, fy = y + 1620, W = 500;
    cairo_rectangle(cr, fx - W / 2, fy - 420, W, 520);
    kit::fill(cr, palette::ocean);
    put(cr, img("res/ui2/flags/ramadan.png"), fx + 100, fy - 330, 1);
    put(cr, img("res/ui2/ramadan/eid-word.png"), fx, fy - 250, 0.8);
    put(cr, img("res/ui2/ramadan/eid.png"), fx, fy - 40, 0.8);
    const double gx = 1560, W2 = 560;
    cairo_rectangle(cr, gx - W2 / 2, fy - 420, W2, 520);
    kit::fill(cr, palette::ocean);
    const Image cup = img("res/ui2/worldcup/bigcup.png");
    const double cupY = fy - 140;
    put(cr, cup, gx, cupY, 1);
    // The flag on the left is mirrored, so the pair is symmetrical about the cup.
    put(cr, img("res/ui2/flags/brazil.png"), gx - cup.width() / 1.2, cupY - cup.height() / 4.0, 1, 0, true);
    put(cr, img("res/ui2/flags/brazil.png"), gx + cup.width() / 1.2, cupY - cup.height() / 4.0, 1);
    put(cr, img("res/daily/cong.png"), gx, fy + 40, 0.8);
  }
  // The sea behind the finales ends at y + 1720, so 40 remain free before the next section.
  return y + 1760;
}

// One island band as the map draws it (at scale s, top-left at x0, y0): sea, the picture, the
// scenery pieces that stand on fixed places, the flag and every level button on its spot.
void islandBand(cairo_t* cr, const fs::path& root, const json& isl, const json& band, const json& nature, int number,
                double x0, double y0, double s) {
  // The fields read with at() are required, and a missing one throws. The nature list may be
  // empty.
  const std::string key = isl.at("key");
  const double h = isl.at("height");
  cairo_save(cr);
  cairo_translate(cr, x0, y0);
  // From here to the restore everything is in map units, 800 wide and h high, so spots from the
  // map data are used unchanged.
  cairo_scale(cr, s, s);
  cairo_rectangle(cr, 0, 0, 800, h);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 800, h);
  kit::fill(cr, palette::ocean);
  Image pic = load(root, "res/map2/" + key + ".png");
  put(cr, pic, 400, h / 2, 1);
  auto img = [&](const std::string& rel, double x, double y, double sc = 1) { put(cr, load(root, rel), x, y, sc); };
  // A kind that is not named here is passed over without an error. The cannon is one of these;
  // islandsPage() draws it itself.
  for (const json& e : nature) {
    const std::string kind = e.at(0);
    // Reads a coordinate and gives 0 for an entry that is not a number. An index past the end of
    // the entry still throws.
    auto X = [&](int i) { return e.at(i).is_number() ? e.at(i).get<double>() : 0.0; };
    if (kind == "windmill") {
      img("res/map2/windmil.png", X(1), X(2));
      Image t = load(root, "res/map2/windmil.png");
      img("res/map2/windmil3.png", X(1) + 0.25 * t.width() / 2, X(2) - t.height() * 11 / 152.0);
    } else if (kind == "lighthouse") img("res/map2/lighthouse.png", X(1), X(2));
    else if (kind == "pisa") put(cr, load(root, "res/map2/italy_pisa.png"), X(1), X(2), 1, -3);
    else if (kind == "coloumn") put(cr, load(root, "res/map2/high_thing.png"), X(1), X(2), 1.2);
    else if (kind == "wheel") {
      // The fourth value is optional, so the length is tested first. It selects the second pair of
      // pictures and the offsets that belong to them.
      const bool london = e.size() > 3 && e.at(3) == true;
      Image wheel = load(root, london ? "res/map2/wheel_rotate2.png" : "res/map2/wheel_rotate.png");
      Image base = load(root, london ? "res/map2/wheel_base2.png" : "res/map2/wheel_base.png");
      // The base is drawn before the wheel, so the wheel turns in front of it. The offsets are
      // multiplied by 1.2 because both pictures are drawn at that scale.
      put(cr, base, X(1) + (london ? -3 : -1) * 1.2, X(2) + (london ? 0.32 : 0.29) * wheel.height() * 1.2, 1.2);
      put(cr, wheel, X(1), X(2), 1.2);
    } else if (kind == "image") img("res/map2/" + e.at(1).get<std::string>(), X(2), X(3));
    else if (kind == "fence") img("res/map2/wire_fence.png", X(1), X(2));
    else if (kind == "trees")
      for (const json& t : e.at(1))
        img("res/map2/small_islands/t" + std::to_string(t.at(0).get<int>()) + ".png", t.at(1), t.at(2));
    else if (kind == "waterfall") {
      Image sheet = load(root, "res/map2/small_waterfall.png");
      // The sheet holds an animation; its first frame stands in for it here.
      put(cr, frameOf(sheet, framesOf(root, "res/map2/small_waterfall.png").at(0)), X(1), X(2), 1);
    }
  }
  if (key == "waterfall") {
    Image sheet = load(root, "res/map2/waterfall_frames.png");
    put(cr, frameOf(sheet, framesOf(root, "res/map2/waterfall_frames.png").at(0)), 400 - 22, h / 2 - 96, 1);
    Image rocks = load(root, "res/map2/waterfall_rocks.png");
    put(cr, rocks, 400, h / 2 - 80, 1);
  }
  const json& flag = isl.at("flag");
  // flag holds x, y and an optional third value. Any third value selects the castle pole, and
  // "none" leaves the pole undrawn; its picture is loaded even then, because its height places the
  // cloth.
  Image pole = load(root, flag.size() > 2 ? "res/ui2/flags/castle_pole.png" : "res/ui2/flags/flag_pole.png");
  Image cloth = load(root, "res/ui2/flags/" + key + ".png");
  const double fx = flag.at(0), fy = flag.at(1);
  if (!(flag.size() > 2 && flag.at(2) == "none")) put(cr, pole, fx, fy - pole.height() / 2.0, 1);
  // (fx, fy) is the foot of the pole. The cloth begins one unit to the right of it and 5 below the
  // pole's top, or lower by another half of its own height when there is a third value.
  put(cr, cloth, fx + 1 + cloth.width() / 2.0, fy - pole.height() + cloth.height() / 2.0 + 5 +
                     (flag.size() > 2 ? cloth.height() / 2.0 : 0), 1);
  Image sheet = load(root, "res/ui2/levels/levels.png");
  std::vector<Frame> frames = framesOf(root, "res/ui2/levels/levels.png");
  int n = 0;
  for (const json& l : band.at("levels")) {
    const double lx = l.at(0), ly = l.at(1);
    put(cr, frameOf(sheet, frames.at(20)), lx, ly + 8, 0.96 * 0.88);
    // The colours go round in fives through the open buttons, frames 10, 12, 14, 16 and 18. The
    // shadow, frame 20, is drawn first, 8 lower and slightly smaller.
    put(cr, frameOf(sheet, frames.at(10 + 2 * (n % 5))), lx, ly, 0.88);
    ++n;
  }
  cairo_restore(cr);
  // The caption comes after the restore, in the page's own units, so the map's scale doesn't
  // shrink it and the band's clip doesn't cut it.
  kit::text(cr, std::to_string(number) + " " + key, "Noto Sans Bold", 16, x0 + 400 * s, y0 + 12, {1, 1, 1}, 1e9, 2,
            palette::ultraDarkBlue);
}

void islandsPage(const fs::path& root, const std::string& outPng, const std::string& crop, double scale) {
  const json& islands = mapData("islands.json");
  const json& spots = mapData("spots.json");
  const json& nature = mapData("nature.json");
  // Islands and spots are required. Nature, online islands and event maps may be absent, and their
  // pieces are then left out.
  if (!islands.is_array() || !spots.is_array()) throw std::runtime_error("the islands page needs the map data");
  const double s = 0.3, cellW = 800 * s + 10, cellH = 1320 * s + 10;
  // The number of rows is rounded up by whole-number division: 20 islands give (20 + 7) / 8 = 3
  // rows. The canvas adds room below them for the online islands and for the row of layers and
  // event islands.
  const int cols = 8;
  Image canvas(static_cast<int>(cols * cellW + 20),
               static_cast<int>((islands.size() + cols - 1) / cols * cellH + 940 * s + 1100 * s + 60));
  Pen p(canvas);
  p.color(palette::darkOcean);
  cairo_paint(*p);
  for (size_t i = 0; i < islands.size(); ++i) {
    // Islands stand on the even parts: island 0 on part 2, island 1 on part 4.
    const int part = static_cast<int>(2 * (i + 1));
    // Stays null when no spots have this part number; islandBand() then throws on the missing
    // levels.
    json band;
    for (const json& b : spots)
      if (b.at("part") == part) band = b;
    const std::string k = std::to_string(part);
    // Cells are 250 x 406 at this scale, so island index 9 starts at x = 260 and y = 416. The
    // nature data is looked up by the part number written as text.
    islandBand(*p, root, islands[i], band, nature.contains(k) ? nature.at(k) : json::array(), static_cast<int>(i + 1),
               10 + (i % cols) * cellW, 10 + (i / cols) * cellH, s);
  }
  // The small islands of the online bands with their paths, trees and rocks; the special
  // islands' layers (fog, green, war) each shown whole over the sea.
  double y = 10 + (islands.size() + cols - 1) / cols * cellH;
  const json& online = mapData("online_islands.json");
  if (online.is_object()) {
    Image sheet = load(root, "res/ui2/levels/levels.png");
    std::vector<Frame> frames = framesOf(root, "res/ui2/levels/levels.png");
    for (const json& pic : online.at("pictures")) {
      const int n = pic.at("picture");
      // The place comes from the picture's own number, which counts from 1, and not from its
      // position in the list.
      const double x0 = 10 + (n - 1) * cellW;
      cairo_save(*p);
      cairo_translate(*p, x0, y);
      cairo_scale(*p, s, s);
      cairo_rectangle(*p, 0, 0, 800, 920);
      kit::fill(*p, palette::ocean);
      put(*p, load(root, "res/map2/small_islands/i" + std::to_string(n) + ".png"), 400, 460, 1);
      for (const json& r : pic.at("rocks")) put(*p, load(root, "res/map2/small_islands/l4.png"), r.at(0), r.at(1), 1);
      // Takes every second tree of the list.
      for (size_t t = 0; t < pic.at("trees").size(); t += 2)
        put(*p, load(root, "res/map2/small_islands/t1.png"), pic["trees"][t].at(0), pic["trees"][t].at(1), 1);
      for (const json& l : pic.at("levels")) put(*p, frameOf(sheet, frames.at(10)), l.at(0), l.at(1), 0.88);
      cairo_restore(*p);
      kit::text(*p, "i" + std::to_string(n), "Noto Sans Bold", 16, x0 + 120, y + 12, {1, 1, 1});
    }
    // Moves past the online band; without online islands the layers take its place directly under
    // the grid.
    y += 940 * s + 20;
  }
  const std::pair<const char*, const char*> layers[] = {{"mystery", "res/map2/fog/mystery.png"},
                                                        {"mystery", "res/map2/fog/island_green.png"},
                                                        {"war", "res/map2/war_dark.png"}};
  double x = 10;
  for (auto& [key, rel] : layers) {
    // The island is looked up by its key for its height alone. If the key is not in the data, isl
    // stays null and reading the height throws.
    json isl;
    for (const json& i : islands)
      if (i.at("key") == key) isl = i;
    const double h = isl.at("height");
    cairo_save(*p);
    cairo_translate(*p, x, y);
    cairo_scale(*p, s, s);
    cairo_rectangle(*p, 0, 0, 800, h);
    kit::fill(*p, palette::darkOcean);
    put(*p, load(root, rel), 400, h / 2, 1);
    cairo_restore(*p);
    kit::text(*p, fs::path(rel).filename().string(), "Noto Sans Bold", 16, x + 120, y + 12, {1, 1, 1});
    // x is not reset after the layers, so the event islands continue in the same row.
    x += cellW;
  }
  // The event islands on their parts' spots: the Ramadan island with its cannon, the World Cup
  // island with its two rows of team flags.
  static const json none = json::object();
  // Without event maps the loop below runs over an empty object and draws nothing.
  const json& events = mapData("event_maps.json").is_object() ? mapData("event_maps.json") : none;
  for (auto& [name, m] : events.items()) {
    for (size_t i = 0; i < m.at("islands").size(); ++i) {
      // The list counts from 0, so island 0 takes index 1, which is the second part. This is the
      // same pairing as 2 * (i + 1) above.
      const json& part = m.at("parts").at(2 * i + 1);
      // A copy, because the flag is added to it: event islands have their flag on the part, while
      // islandBand() looks for it on the island.
      json isl = m["islands"][i];
      isl["flag"] = part.at("flag");
      islandBand(*p, root, isl, part, part.value("nature", json::array()), 0, x, y, s);
      // islandBand() has restored its own transform, so the map units are set up again for the
      // extra pieces. No clip is set this time.
      cairo_save(*p);
      cairo_translate(*p, x, y);
      cairo_scale(*p, s, s);
      for (const json& e : part.value("nature", json::array()))
        if (e.at(0) == "cannon") put(*p, load(root, "res/map2/cannon.png"), e.at(1), e.at(2), 1);
      if (isl.at("key") == "worldcup") {
        Image pole = load(root, "res/ui2/flags/flag_pole.png");
        for (int t = 0; t < 32; ++t) {
          static const char* teams[] = {"qatar", "ecuador", "senegal", "netherlands", "england", "iran", "usa", "wales",
                                        "argentina", "sa", "mexico", "poland", "france", "australia", "denmark",
                                        "tunisia", "spain", "costa_rica", "germany", "japan", "belgium", "canada",
                                        "morocco", "croatia", "brazil", "serbia", "switzerland", "cameroon",
                                        "portugal", "ghana", "uruguay", "south_korea"};
          const bool first = t < 16;
          // The first sixteen teams make the right-hand row, from (710, 374) to (414.5, 794), and
          // the rest the left-hand row, from (415, 296) to (92.5, 686). Each step goes down the
          // picture, so a nearer flag covers the one behind it.
          const int n = t % 16;
          const double fx = first ? 710 - 19.7 * n : 415 - 21.5 * n, fy = first ? 374 + 28 * n : 296 + 26 * n;
          const double k = 0.54, side = first ? 1 : -1;
          Image cloth = load(root, std::string("res/ui2/flags/") + teams[t] + ".png");
          put(*p, pole, fx, fy - k * pole.height() / 2.0, k);
          // As on the other islands the cloth hangs 5 below the pole's top, here with all
          // distances scaled by k. In the second row it flies to the left of its pole and is
          // mirrored to match.
          put(*p, cloth, fx + side * k * (1 + cloth.width() / 2.0), fy - k * (pole.height() - cloth.height() / 2.0 - 5), k,
              0, !first);
        }
      }
      cairo_restore(*p);
      // Islands wider than 800 take 1.2 cells, so the next one doesn't cover them.
      x += cellW * (isl.at("width").get<double>() > 800 ? 1.2 : 1);
    }
  }
  Image out = crop.empty() ? canvas : cropped(canvas, crop, scale);
  if (!out.writePng(outPng)) throw std::runtime_error("cannot write " + outPng);
}

}  // namespace

// Writes up to two files: the sheet itself at outPng and the islands page beside it. It returns 0
// on success and throws on any failure.
int mapContactSheet(const std::string& assetsDir, const std::string& outPng, const std::string& manifest,
                    const std::string& crop, double scale) {
  const fs::path root = assetsDir;
  // The included manifests are named relative to the folder of the main one.
  const fs::path manifests = fs::path(manifest).parent_path();
  // Drawn on a tall canvas and cut to what the galleries and the assembled pieces took.
  Image canvas(2000, 10000);
  {
    Pen p(canvas);
    p.color(palette::ocean);
    cairo_paint(*p);
  }
  double y = 30;
  std::ifstream min(manifest);
  if (!min) throw std::runtime_error("missing manifest " + manifest);
  // A manifest without an include list gives no galleries; the assembled sections are drawn all
  // the same.
  for (const json& inc : json::parse(min).value("include", json::array())) {
    const std::string file = inc;
    heading(canvas, file, 1000, y);
    Gallery g(canvas, 20, y + 24, 1960, 120);
    for (const json& e : manifestFiles(manifests, file)) {
      if (e.contains("each") || e.contains("island") || e.contains("needs")) continue;  // on the islands page
      const std::string rel = e.at("path");
      Image img = load(root, rel);
      if (e.contains("sheet")) {
        // Frames are labelled from 1, as in the names files, and not by their index. A sheet
        // without a frame table adds no cells.
        std::vector<Frame> frames = framesOf(root, rel);
        for (size_t i = 0; i < frames.size(); ++i)
          g.add(frameOf(img, frames[i]), baseName(rel) + " " + std::to_string(i + 1));
      } else {
        g.add(img, baseName(rel));
      }
    }
    // y passes from section to section: each gallery starts below the one before, and the
    // assembled pieces start below the last gallery.
    y = g.bottom() + 40;
  }
  y = assembled(canvas, root, y);
  y = eventsAssembled(canvas, root, y);
  // Cut to the used height plus 30, but not beyond the canvas: anything drawn below 10000 is lost.
  // The top left corner stays where it is, so crop coordinates hold for the shortened sheet as
  // well.
  canvas = canvas.cut(0, 0, canvas.width(), std::min(canvas.height(), static_cast<int>(std::ceil(y)) + 30));
  // The islands on a page of their own beside the sheet; a crop given applies to it too.
  fs::path islandsOut = outPng;
  // An output of out/map.png puts the islands in out/map-islands.png.
  islandsOut.replace_filename(islandsOut.stem().string() + "-islands.png");
  // Without the islands data this page is left out and the main sheet is still written.
  if (mapData("islands.json").is_array()) islandsPage(root, islandsOut.string(), crop, scale);
  if (!crop.empty()) canvas = cropped(canvas, crop, scale);
  if (!canvas.writePng(outPng)) throw std::runtime_error("cannot write " + outPng);
  return 0;
}

}  // namespace artgen
