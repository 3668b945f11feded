/*
 * Turns manifest entries into pictures: painters() maps a painter's name to a function that takes
 * the entry and returns the image, with a sheet description when the picture holds several frames.
 * Sheet painters get their frame rectangles from layoutSheet or work them out, draw each frame or
 * a larger shape, and copy the result into its rectangle. Frames, buttons and tabs are drawn whole
 * and then cut, so neighbouring pieces share the same edges. The painters share only constant
 * tables and the repeatable hash01, so jobs on several threads do not disturb each other and a run
 * can be repeated with the same result.
 */
#include "painters.hpp"

#include "painters_board.hpp"
#include "painters_cook.hpp"
#include "painters_menu.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

using nlohmann::json;
namespace pal = palette;

// The value must be a JSON string, as any other type throws. Switches are therefore written "true"
// and compared as text, and a count such as "coins" is a string parsed by its painter.
std::string param(const json& e, const char* key, const std::string& fallback) {
  if (e.contains("params") && e["params"].contains(key)) return e["params"][key].get<std::string>();
  return fallback;
}

// Both sizes must be in the entry. Starting from this image is what lets a painter's result pass
// the size check made after it returns.
Image blank(const json& e) { return Image(e.at("width").get<int>(), e.at("height").get<int>()); }

// A repeatable number from 0 to 1, both ends included: the low 24 bits of the mixed value divided
// by 0xffffff. The arithmetic is unsigned, so overflow wraps in a defined way. Callers vary one
// argument to draw several unrelated values for the same index.
double hash01(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xffffff) / double(0xffffff);
}

namespace {

// Copies `piece` of a larger drawing into the destination rectangle of a sheet.
void place(Image& sheet, const Image& drawing, int sx, int sy, const Frame& f) {
  // The frame gives the size of the copy, so the offsets used by a caller and the sizes listed for
  // its pieces must be changed together.
  sheet.blit(drawing.cut(sx, sy, f.width, f.height), f.x, f.y);
}

// ---------------------------------------------------------------------------------------------
// Buttons: a pill with a darker lip below its face, drawn wide and cut into side and centre
// pieces so that the pieces join without a seam.

constexpr int kButtonH = 122;

// cutLeft and cutRight replace a round end by a slanted one.
struct ButtonLook {
  Rgb face;
  bool pressed = false;
  bool cutLeft = false, cutRight = false;
};

// Runs clockwise from the top left; cairo joins the arcs by straight lines. Both slants lean the
// same way by 18 px: with x = 0 and w = 190 the left one goes from 26 at the top to 8 at the
// bottom, the right one from 186 to 168, so two cut buttons side by side have parallel edges. A
// cut end ignores r.
void buttonPath(cairo_t* cr, double x, double y, double w, double h, double r, bool cutL, bool cutR) {
  const double slant = 18;
  cairo_new_sub_path(cr);
  if (cutL) {
    cairo_move_to(cr, x + slant + 8, y);
  } else {
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  }
  if (cutR) {
    cairo_line_to(cr, x + w - 4, y);
    cairo_line_to(cr, x + w - slant - 4, y + h);
  } else {
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  }
  if (cutL) {
    cairo_line_to(cr, x + 8, y + h);
  } else {
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  }
  cairo_close_path(cr);
}

// The face is centred 2 px above the piece's middle, where dialogs put their labels (a pressed
// face sits 3 px lower, as its label does); the lip and the shadow take the rest below.
Image drawButton(int width, const ButtonLook& look) {
  Image img(width, kButtonH);
  // The face is 94 px high in both states. Only the bottom of the body stays put, so pressing the
  // face down by 3 px shrinks the visible lip from 7 px to 4.
  const double top = look.pressed ? 15 : 12, faceBottom = look.pressed ? 109 : 106, bodyBottom = 113;
  // The 5 px left free on each side give the blurred shadow room.
  const double r = 34, x = 5, w = width - 10;
  Rgb lip = darker(look.face, 0.32), face = look.pressed ? darker(look.face, 0.08) : look.face;
  // Used for the shadow and for the lip, so the two always have the same outline.
  auto body = [&](cairo_t* cr) { buttonPath(cr, x, top, w, bodyBottom - top, r, look.cutLeft, look.cutRight); };
  img.blit(shadowOf(width, kButtonH, body, 0, look.pressed ? 2 : 3, 4, {0, 0.1, 0.15}, 0.45), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  body(cr);
  p.color(lip);
  cairo_fill(cr);
  buttonPath(cr, x, top, w, faceBottom - top, r, look.cutLeft, look.cutRight);
  fillVertical(cr, top, faceBottom, lighter(face, 0.18), face);
  // Gloss band along the top of the face.
  buttonPath(cr, x + 12, top + 6, w - 24, 26, 13, look.cutLeft, look.cutRight);
  p.color(pal::white, look.pressed ? 0.12 : 0.22);
  cairo_fill(cr);
  // Thin light rim.
  buttonPath(cr, x + 1.5, top + 1.5, w - 3, faceBottom - top - 3, r - 1.5, look.cutLeft, look.cutRight);
  cairo_set_line_width(cr, 3);
  p.color(lighter(face, 0.45), 0.5);
  cairo_stroke(cr);
  return img;
}

// The names must not contain an underscore, because paintButtonSheet takes the text before the
// first one as the colour.
Rgb buttonColor(const std::string& name) {
  static const std::map<std::string, std::string> colors = {
      {"blue", "#35a7d6"}, {"fb", "#4c6cb3"}, {"gp", "#21a37a"}, {"green", "#43b320"},
      {"purple", "#9c5bd1"}, {"red", "#e14b59"}, {"yellow", "#f7b928"}, {"action", "#f5a623"}};
  auto it = colors.find(name);
  if (it == colors.end()) throw std::runtime_error("unknown button colour " + name);
  return hex(it->second);
}

// Each frame's name says what to draw. "green_cut_side_L_down" loses "_down" and sets the pressed
// look, then splits into the colour "green" and the part "cut_side_L". An unknown colour or part
// stops the picture with an error rather than leaving a gap in the sheet.
Painted paintButtonSheet(const json& e) {
  Sheet sheet = layoutSheet(e, {});
  Image img = blank(e);
  constexpr int W = 200;
  for (const Frame& f : sheet.frames) {
    // name: <colour>_(center|side|cut_side_L|cut_side_R)[_down]
    std::string n = f.name;
    bool down = n.size() > 5 && n.compare(n.size() - 5, 5, "_down") == 0;
    if (down) n.resize(n.size() - 5);
    std::string color = n.substr(0, n.find('_'));
    std::string part = n.substr(color.size() + 1);
    // Both ends are cut for either cut piece; the copy below then takes only the end it needs.
    ButtonLook look{buttonColor(color), down, part.rfind("cut", 0) == 0, part.rfind("cut", 0) == 0};
    Image wide = drawButton(W, look);
    // Column 98 lies well inside the straight stretch between the round ends, 39 to 161, so the
    // piece can be stretched sideways without showing a curve.
    if (part == "center") place(img, wide, W / 2 - 2, 0, f);
    else if (part == "side" || part == "cut_side_L") place(img, wide, 0, 0, f);
    else if (part == "cut_side_R") place(img, wide, W - f.width, 0, f);
    else throw std::runtime_error("unknown button piece " + f.name);
  }
  return {img, sheet};
}

// One piece per picture instead of a sheet. The entry's width decides how much is cut: a side
// needs at least 39 px to hold the whole round end, which is 5 px of margin plus the radius of 34.
// Any part other than the two sides gives the centre.
Painted paintActionButton(const json& e) {
  const std::string part = param(e, "part");
  const bool pressed = param(e, "pressed") == "true";
  constexpr int W = 160;
  Image wide = drawButton(W, ButtonLook{buttonColor("action"), pressed});
  Image img = blank(e);
  if (part == "sideL") img.blit(wide.cut(0, 0, img.width(), img.height()), 0, 0);
  else if (part == "sideR") img.blit(wide.cut(W - img.width(), 0, img.width(), img.height()), 0, 0);
  else img.blit(wide.cut(W / 2 - img.width() / 2, 0, img.width(), img.height()), 0, 0);
  return {img, {}};
}

// ---------------------------------------------------------------------------------------------
// Dialog frames: a 192 x 192 frame symmetric under quarter turns, cut into a corner, a side
// (the left edge) and the centre, 64 px each.

struct FrameStyle {
  // From the outside in: rimDark is the thin outer line, rim the broad band, and panel the surface
  // inside. The light inner line is worked out from rim.
  Rgb rim, rimDark, panel;
};

// A name other than the two listed, the empty one included, gets the ocean look.
FrameStyle dialogStyle(const std::string& style) {
  if (style == "blue") return {hex("#2f8fb0"), hex("#1e6974"), hex("#d9f0f7")};
  if (style == "yellow") return {hex("#f5b82e"), hex("#b27200"), hex("#fff6d6")};
  return {pal::ocean, pal::ultraDarkBlue, hex("#f4fafc")};
}

// The visible rim is 13 px of the 64 px pieces (a 3 px soft shadow, a dark line, the rim and
// a light inner line): dialogs put their title 5 px and their buttons 10 px from the outer
// edge, so those must already stand on the panel.
Image drawDialogFrame(const FrameStyle& s) {
  // Each rounded rectangle covers all but a thin ring of the one before. Inset plus radius is 43
  // every time (3 + 40, 5 + 38, 10 + 33, 13 + 30), which gives the corners one common centre and
  // the rings an even width; keep that sum when changing a ring.
  constexpr int S = 192;
  Image img(S, S);
  auto outer = [](cairo_t* cr) { roundedRect(cr, 3, 3, S - 6, S - 6, 40); };
  img.blit(shadowOf(S, S, outer, 0, 1, 3, {0, 0.12, 0.18}, 0.5), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  outer(cr);
  p.color(s.rimDark);
  cairo_fill(cr);
  roundedRect(cr, 5, 5, S - 10, S - 10, 38);
  p.color(s.rim);
  cairo_fill(cr);
  roundedRect(cr, 10, 10, S - 20, S - 20, 33);
  p.color(lighter(s.rim, 0.35));
  cairo_fill(cr);
  roundedRect(cr, 13, 13, S - 26, S - 26, 30);
  p.color(s.panel);
  cairo_fill(cr);
  return img;
}

// The curve ends 43 px from the edge, inside the 64 px corner, so the side piece is straight along
// its whole length and can be repeated or stretched. Any piece name other than "corner" and "side"
// gives the centre.
Painted paintDialogFrame(const json& e) {
  Image frame = drawDialogFrame(dialogStyle(param(e, "style")));
  const std::string piece = param(e, "piece");
  Image img = blank(e);
  if (piece == "corner") img.blit(frame.cut(0, 0, 64, 64), 0, 0);
  else if (piece == "side") img.blit(frame.cut(0, 64, 64, 64), 0, 0);
  else img.blit(frame.cut(64, 64, 64, 64), 0, 0);
  return {img, {}};
}

// A ribbon header: a band in the upper part and a streamer hanging from each end.
//
// Dialogs place the header centred at 9 below the frame's top and the title picture at
// -0.5 x (frame group height) - 0.5 x (title height) + 0.18 x (header height), which comes to
// (4.5 + 0.07 x header height + 0.5 x title height) above the header's centre: the band is
// centred there, for titles of the "titleHeight" given in the manifest. The close icon stands
// at 0.41 x width and 0.28 x height from the centre, on the right streamer.
Painted paintDialogHeader(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const std::string name = param(e, "name");
  // Read as a number directly from "params", unlike the values fetched by param(), so the entry
  // must have a "params" object even when the height is left at 56.
  const double titleH = e.at("params").value("titleHeight", 56.0);
  // With H = 200 and a title of 56 the centre is 100 - (4.5 + 14 + 28) = 53.5, and the band, 58
  // high, runs from 24.5 to 82.5.
  const double bandCy = H / 2 - (4.5 + 0.07 * H + titleH / 2), bandH = titleH + 2;
  const double bandX = W * 0.07, bandW = W * 0.86;
  // "redblue" falls through to a red band here and gets its blue streamers from the next line; any
  // other unknown name gives red with slightly darker ends.
  Rgb main = name == "blue" ? hex("#2f9fd0") : pal::red;
  Rgb ends = name == "redblue" ? hex("#2f9fd0") : darker(main, 0.12);
  const double closeX = W / 2 + 0.41 * W, closeY = H / 2 + 0.28 * H;
  // The streamers start 10 px below the band's top, hidden behind it, and reach 26 px below the
  // close icon's centre, but stay at least 4 px above the picture's lower edge.
  const double sw = 58, sTop = bandCy - bandH / 2 + 10, sBottom = std::min(H - 4, closeY + 26);
  auto streamer = [&](cairo_t* cr, double cx) {
    cairo_move_to(cr, cx - sw / 2, sTop);
    cairo_line_to(cr, cx + sw / 2, sTop);
    cairo_line_to(cr, cx + sw / 2, sBottom);
    // The middle of the lower edge is raised by 14 px, which makes the swallow-tail notch.
    cairo_line_to(cr, cx, sBottom - 14);
    cairo_line_to(cr, cx - sw / 2, sBottom);
    cairo_close_path(cr);
  };
  auto band = [&](cairo_t* cr) { roundedRect(cr, bandX, bandCy - bandH / 2, bandW, bandH, 16); };
  // One shape for the shadow of all three parts, laid down first, so that the band throws no
  // separate shadow on the streamers.
  auto all = [&](cairo_t* cr) {
    streamer(cr, closeX);
    streamer(cr, W - closeX);
    band(cr);
  };
  img.blit(shadowOf(img.width(), img.height(), all, 0, 3, 4, {0, 0.1, 0.15}, 0.45), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  for (double cx : {closeX, W - closeX}) {
    streamer(cr, cx);
    p.color(darker(ends, 0.25));
    cairo_fill(cr);
    cairo_save(cr);
    streamer(cr, cx);
    // The gradient goes into a plain rectangle that reaches down to the tips; the clip keeps it
    // out of the notch. It is 4 px narrower on each side, which leaves the darker colour as an
    // edge.
    cairo_clip(cr);
    cairo_rectangle(cr, cx - sw / 2 + 4, sTop, sw - 8, sBottom - sTop);
    fillVertical(cr, sTop, sBottom, ends, darker(ends, 0.15));
    cairo_restore(cr);
  }
  // Drawn after the streamers to cover their upper ends. The lighter face that follows is 5 px
  // shorter, so this dark shape shows below it as a lip.
  band(cr);
  p.color(darker(main, 0.3));
  cairo_fill(cr);
  roundedRect(cr, bandX, bandCy - bandH / 2, bandW, bandH - 5, 16);
  fillVertical(cr, bandCy - bandH / 2, bandCy + bandH / 2 - 5, lighter(main, 0.2), main);
  roundedRect(cr, bandX + 10, bandCy - bandH / 2 + 5, bandW - 20, bandH * 0.25, 8);
  p.color(pal::white, 0.2);
  cairo_fill(cr);
  return {img, {}};
}

// A white cross with the dark outline of the game's titles and a soft shadow, so that it
// shows over a header and over the near-white panel alike; tinted when the frame has none.
Painted paintCloseIcon(const json& e) {
  Image img = blank(e);
  const double S = img.width();
  // Only builds the path and sets the pen, so the caller chooses the colour and strokes it. All
  // positions come from the picture's width, so the entry should be square.
  auto cross = [&](cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, S * 0.3, S * 0.3);
    cairo_line_to(cr, S * 0.7, S * 0.7);
    cairo_move_to(cr, S * 0.7, S * 0.3);
    cairo_line_to(cr, S * 0.3, S * 0.7);
  };
  // At S = 100 the dark cross is 17 + 2 * 7 = 31 wide and the white one on top is 17, leaving an
  // outline of 7 all round.
  const double stroke = S * 0.17, outline = S * 0.07;
  // The shadow gets an image of its own because the blur works on a whole image; blurred in place
  // it would soften the cross too.
  Image sh(img.width(), img.height());
  {
    Pen q(sh);
    cairo_translate(*q, 0, S * 0.05);
    cross(*q, stroke + 2 * outline);
    cairo_set_source_rgba(*q, 0, 0, 0, 0.35);
    cairo_stroke(*q);
  }
  blur(sh, 2);
  img.blit(sh, 0, 0);
  Pen p(img);
  cross(*p, stroke + 2 * outline);
  p.color(pal::ultraDarkBlue);
  cairo_stroke(*p);
  cross(*p, stroke);
  p.color(pal::white);
  cairo_stroke(*p);
  return {img, {}};
}

// The plain popup frame: corners of 50, a white card with a blue rim and a shadow below.
Painted paintSimplePopup(const json& e) {
  // Three rows and columns of 50 px. The card ends at 141 of 150, which leaves more room below
  // than above for the shadow that is shifted down by 4.
  constexpr int S = 150;
  Image frame(S, S);
  auto card = [](cairo_t* cr) { roundedRect(cr, 6, 5, S - 12, S - 14, 30); };
  frame.blit(shadowOf(S, S, card, 0, 4, 6, {0, 0.1, 0.15}, 0.45), 0, 0);
  {
    Pen p(frame);
    card(*p);
    p.color(pal::ocean);
    cairo_fill(*p);
    roundedRect(*p, 12, 11, S - 24, S - 26, 24);
    p.color(pal::simiWhite);
    cairo_fill(*p);
  }
  const std::string piece = param(e, "piece");
  static const std::map<std::string, std::pair<int, int>> at = {
      {"corner_top", {0, 0}}, {"top", {50, 0}},     {"side", {0, 50}},
      {"center", {50, 50}},   {"corner_bottom", {0, 100}}, {"bottom", {50, 100}}};
  // An unknown piece name throws here. The table has only the left edge, "side", and the left
  // corners.
  auto [x, y] = at.at(piece);
  Image img = blank(e);
  img.blit(frame.cut(x, y, 50, 50), 0, 0);
  return {img, {}};
}

// Tab switch strips and the mask of the sliding tab.
Painted paintTab(const json& e) {
  const std::string piece = param(e, "piece");
  Image img = blank(e);
  // Names that start with "tab_" get the blue sliding tab; all others get the pale strip.
  const bool front = piece.rfind("tab_", 0) == 0;
  const int H = img.height(), W = 100;
  Image wide(W, H);
  {
    Pen p(wide);
    cairo_t* cr = *p;
    if (front) {
      roundedRect(cr, 2, 2, W - 4, H - 4, 18);
      p.color(pal::ultraDarkBlue);
      cairo_fill(cr);
      // Four px shorter than the dark shape below it, which stays visible as the lip.
      roundedRect(cr, 2, 2, W - 4, H - 8, 18);
      fillVertical(cr, 2, H - 6, lighter(pal::ocean, 0.1), pal::ocean);
    } else {
      // Near white with a light grey rim: a colour given to the strip tints it true.
      roundedRect(cr, 1, 1, W - 2, H - 2, 19);
      p.color(hex("#c8d0d4"));
      cairo_fill(cr);
      roundedRect(cr, 3, 5, W - 6, H - 8, 17);
      p.color(hex("#f4f6f7"));
      cairo_fill(cr);
    }
  }
  const bool center = piece.find("center") != std::string::npos;
  // Round ends take up columns 0 to 20 and 80 to 100, so a centre piece cut from column 50 is
  // straight as long as it is no wider than 30.
  img.blit(wide.cut(center ? W / 2 : 0, 0, img.width(), H), 0, 0);
  return {img, {}};
}

Painted paintTabMask(const json& e) {
  Image img = blank(e);
  Pen p(img);
  // Opaque white where the light labels show, fading at both ends.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, img.width(), 0);
  // The picture is opaque from end to end: the fade runs from black to white, not through alpha.
  // At a width of 300 each fade takes 12 px.
  cairo_pattern_add_color_stop_rgb(g, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgb(g, 0.04, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.96, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
  cairo_set_source(*p, g);
  cairo_paint(*p);
  cairo_pattern_destroy(g);
  return {img, {}};
}

// ---------------------------------------------------------------------------------------------
// Dark frames: translucent boards with 32 px pieces.

Painted paintDarkFrame(const json& e) {
  const std::string family = param(e, "family"), piece = param(e, "piece");
  // Three pieces of 32 px each way; the corner curves end within 27 px, so the edge pieces are
  // straight.
  constexpr int S = 96;
  Image frame(S, S);
  {
    Pen p(frame);
    cairo_t* cr = *p;
    if (family == "hint") {
      // Hint board, the game's speech bubble: a light card for the dark-blue message text, in
      // a deep rim with a thicker bottom lip, so top and bottom differ.
      roundedRect(cr, 2, 2, S - 4, S - 4, 22);
      p.color(hex("#1e6974"));
      cairo_fill(cr);
      roundedRect(cr, 5, 5, S - 10, S - 14, 19);
      p.color(hex("#eaf5f8"));
      cairo_fill(cr);
      cairo_rectangle(cr, 22, 8, S - 44, 3);
      p.color(pal::white);
      cairo_fill(cr);
    } else {
      const bool fill = family == "fill_board";
      Rgb body = fill ? hex("#0e4350") : hex("#123f4a");
      roundedRect(cr, 1, 1, S - 2, S - 2, 26);
      p.color(pal::white, fill ? 0.22 : 0.16);
      cairo_fill(cr);
      roundedRect(cr, 4, 4, S - 8, S - 8, 23);
      p.color(body, fill ? 0.55 : 0.65);
      // Replaces what is underneath instead of blending with it. The white shape drawn before
      // fills the whole board, and normal blending would lighten the body and raise its alpha
      // above the 0.55 or 0.65 given here. The white then remains only as a 3 px rim.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_fill(cr);
    }
  }
  static const std::map<std::string, std::pair<int, int>> at = {
      {"corner", {0, 0}},   {"side", {32, 0}},      {"center", {32, 32}},   {"corner_top", {0, 0}},
      {"top", {32, 0}},     {"corner_bottom", {0, 64}}, {"bottom", {32, 64}}, {"side_right", {64, 32}}};
  std::pair<int, int> xy = at.at(piece);
  // In the table "side" is the middle of the top edge, the same cut as "top". The hint board has
  // different upper and lower edges, so its side has to be the left edge instead.
  if (family == "hint" && piece == "side") xy = {0, 32};
  Image img = blank(e);
  img.blit(frame.cut(xy.first, xy.second, 32, 32), 0, 0);
  return {img, {}};
}

// ---------------------------------------------------------------------------------------------
// Tiles.

const std::vector<std::string>& tileColors() {
  // The one list behind both tilePieces, which reserves the rectangles, and paintTiles, which
  // fills them. A name added here also needs an entry in tileColor, whose lookup throws otherwise.
  static const std::vector<std::string> c = {"blue",   "current", "cyan",    "empty",   "empty2", "entered",
                                             "gold",   "green1",  "green2",  "next",    "orange1", "orange2",
                                             "pink",   "purple",  "red",     "used_syllabe", "white", "yellow"};
  return c;
}

// Serves the coloured tiles and, through the names starting with "syl_", the crossword tiles.
Rgb tileColor(const std::string& name) {
  static const std::map<std::string, std::string> c = {
      {"blue", "#3fa9e0"},   {"current", "#ff9f1c"}, {"cyan", "#32c8d8"},    {"empty", "#cfe2ea"},
      {"empty2", "#eef5f8"}, {"entered", "#9fd7ea"}, {"gold", "#f5b82e"},    {"green1", "#43b320"},
      {"green2", "#8ccf3a"}, {"next", "#ffe48a"},    {"orange1", "#ff8a3d"}, {"orange2", "#ffb347"},
      {"pink", "#f06ba8"},   {"purple", "#9c6ade"},  {"red", "#e14b59"},     {"used_syllabe", "#b8c4cc"},
      {"white", "#ffffff"},  {"yellow", "#ffde46"},  {"syl_norm", "#fff7e6"}, {"syl_pressed", "#3fa9e0"},
      {"syl_used", "#b8c4cc"}};
  return hex(c.at(name));
}

// A rounded tile with a lip, inside a transparent margin m; corner radius r, lip depth d.
Image drawTile(int W, int H, int m, double r, double d, Rgb face, bool softShadow) {
  Image img(W, H);
  auto body = [&](cairo_t* cr) { roundedRect(cr, m, m, W - 2 * m, H - 2 * m, r); };
  if (softShadow) img.blit(shadowOf(W, H, body, 0, 2, 4, {0, 0.1, 0.15}, 0.35), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  // Darkening a nearly white face gives a dull grey, so such a face gets a fixed blue-grey lip.
  // The limit is the sum of the three channels: "empty2" comes to about 2.87 and takes the fixed
  // lip, "empty" to about 2.62 and takes a darker shade of itself.
  Rgb lip = face.r + face.g + face.b > 2.7 ? hex("#bcd3dd") : darker(face, 0.28);
  body(cr);
  p.color(lip);
  cairo_fill(cr);
  // Shorter than the body by d, so the body shows below the face as the lip.
  roundedRect(cr, m, m, W - 2 * m, H - 2 * m - d, r);
  p.color(face);
  cairo_fill(cr);
  // Highlight along the top edge, kept within the corner rows.
  roundedRect(cr, m + r * 0.6, m + 2, W - 2 * m - r * 1.2, std::max(2.0, r * 0.35), r * 0.2);
  p.color(pal::white, 0.35);
  cairo_fill(cr);
  return img;
}

}  // namespace

// Six pieces for each of the 18 colours and nine for the stone, 117 in all. The sizes are a
// contract with the cuts in paintTiles: a piece made wider or higher here copies more of the
// drawing there. The 4 px wide pieces are thin strips of the straight middle, meant to be
// stretched.
std::vector<Piece> tilePieces() {
  std::vector<Piece> p;
  for (const std::string& c : tileColors()) {
    p.push_back({"corner_top_" + c, 32, 32});
    p.push_back({"top_" + c, 4, 32});
    p.push_back({"corner_bottom_" + c, 32, 32});
    p.push_back({"bottom_" + c, 4, 32});
    p.push_back({"side_" + c, 32, 128});
    p.push_back({"center_" + c, 4, 128});
  }
  p.push_back({"corner_top_left_stone", 35, 34});
  p.push_back({"corner_top_right_stone", 35, 34});
  p.push_back({"top_stone", 125, 34});
  p.push_back({"corner_bottom_left_stone", 35, 34});
  p.push_back({"corner_bottom_right_stone", 35, 34});
  p.push_back({"bottom_stone", 125, 34});
  p.push_back({"side_left_stone", 35, 128});
  p.push_back({"side_right_stone", 35, 128});
  p.push_back({"center_stone", 125, 128});
  return p;
}

// The heights add up to the drawing in paintCrossTiles: 26 + 32 + 26 = 84. The edge strips are 1
// px wide because every column of the straight part looks the same.
std::vector<Piece> crossTilePieces() {
  std::vector<Piece> p;
  for (const char* c : {"syl_norm", "syl_pressed", "syl_used"}) {
    std::string s = c;
    p.push_back({"corner_top_" + s, 26, 26});
    p.push_back({"top_" + s, 1, 26});
    p.push_back({"corner_bottom_" + s, 26, 26});
    p.push_back({"bottom_" + s, 1, 26});
    p.push_back({"side_" + s, 26, 32});
    p.push_back({"center_" + s, 26, 32});
  }
  return p;
}

// Works in two ways. Without pieces the frames are those listed in the manifest, in its order, so
// frame numbers are the manifest's. With pieces they are packed together with any listed frames,
// and the result is put in name order. Pieces are matched by name, so names must be distinct.
Sheet layoutSheet(const json& e, const std::vector<Piece>& pieces) {
  Sheet sheet;
  sheet.width = e.at("width");
  sheet.height = e.at("height");
  const json& layout = e.at("sheet");
  std::vector<Frame> fixed = layout.contains("frames") ? framesFromJson(layout["frames"]) : std::vector<Frame>{};
  if (pieces.empty()) {
    sheet.frames = fixed;
    return sheet;
  }
  auto placed = pack(sheet.width, sheet.height, pieces, fixed);
  // Too many or too large pieces end in an error that names the picture; nothing is left out
  // quietly.
  if (!placed) throw std::runtime_error("pieces do not fit in " + e.at("path").get<std::string>());
  // Frame numbers follow the names in code-point order.
  std::vector<std::string> names;
  for (const Piece& p : pieces) names.push_back(p.name);
  for (const std::string& n : sortedNames(names))
    for (const Frame& f : *placed)
      if (f.name == n) sheet.frames.push_back(f);
  return sheet;
}

namespace {

Painted paintTiles(const json& e) {
  Sheet sheet = layoutSheet(e, tilePieces());
  Image img = blank(e);
  // Coloured tiles: margin 13 on each side, corners 32; the drawing is 72 x 200.
  for (const std::string& c : tileColors()) {
    // The straight part runs from column 26 to 46, so the strip cut at 34 touches no curve. The
    // corners take rows 0 to 32 and 168 to 200 and the side rows 32 to 160.
    Image t = drawTile(72, 200, 13, 13, 5, tileColor(c), true);
    place(img, t, 0, 0, *sheet.find("corner_top_" + c));
    place(img, t, 34, 0, *sheet.find("top_" + c));
    place(img, t, 0, 32, *sheet.find("side_" + c));
    place(img, t, 34, 32, *sheet.find("center_" + c));
    place(img, t, 0, 168, *sheet.find("corner_bottom_" + c));
    place(img, t, 34, 168, *sheet.find("bottom_" + c));
  }
  // Stone: a textured slab, 195 x 196, with its own left and right pieces.
  Image s(195, 196);
  {
    auto slab = [](cairo_t* cr) { roundedRect(cr, 7, 7, 181, 182, 18); };
    s.blit(shadowOf(195, 196, slab, 0, 2, 4, {0, 0.1, 0.15}, 0.35), 0, 0);
    Pen p(s);
    cairo_t* cr = *p;
    slab(cr);
    p.color(hex("#5d7480"));
    cairo_fill(cr);
    roundedRect(cr, 7, 7, 181, 176, 18);
    p.color(hex("#8aa1ad"));
    // The path is kept so that it can serve as the clip for the speckles, which must not spill
    // onto the lip.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    for (int i = 0; i < 22; ++i) {  // soft speckles, kept inside the stretched centre piece
      double r = 3 + hash01(i, 3, 7) * 7;
      // The radius and 3 px of spacing are taken off at both ends of the range, so no speckle is
      // cut by a seam. For r = 10 the centre lies between 48 and 147, and the speckle between 38
      // and 157, inside the piece's 35 to 160.
      double x = 35 + r + 3 + hash01(i, 1, 7) * (125 - 2 * r - 6), y = 34 + r + 3 + hash01(i, 2, 7) * (128 - 2 * r - 6);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      p.color(hash01(i, 4, 7) > 0.5 ? hex("#9db2bd") : hex("#7d94a0"), 0.55);
      cairo_fill(cr);
    }
    cairo_reset_clip(cr);
    roundedRect(cr, 20, 10, 155, 5, 2.5);
    p.color(pal::white, 0.3);
    cairo_fill(cr);
  }
  place(img, s, 0, 0, *sheet.find("corner_top_left_stone"));
  place(img, s, 35, 0, *sheet.find("top_stone"));
  place(img, s, 160, 0, *sheet.find("corner_top_right_stone"));
  place(img, s, 0, 34, *sheet.find("side_left_stone"));
  place(img, s, 35, 34, *sheet.find("center_stone"));
  place(img, s, 160, 34, *sheet.find("side_right_stone"));
  place(img, s, 0, 162, *sheet.find("corner_bottom_left_stone"));
  place(img, s, 35, 162, *sheet.find("bottom_stone"));
  place(img, s, 160, 162, *sheet.find("corner_bottom_right_stone"));
  return {img, sheet};
}

Painted paintCrossTiles(const json& e) {
  Sheet sheet = layoutSheet(e, crossTilePieces());
  Image img = blank(e);
  for (const char* c : {"syl_norm", "syl_pressed", "syl_used"}) {
    std::string n = c;
    // Margin 3, corners 26: drawing of 78 x 84.
    Image t = drawTile(78, 84, 3, 12, 4, tileColor(n), false);
    place(img, t, 0, 0, *sheet.find("corner_top_" + n));
    place(img, t, 30, 0, *sheet.find("top_" + n));
    place(img, t, 0, 26, *sheet.find("side_" + n));
    place(img, t, 26, 26, *sheet.find("center_" + n));
    place(img, t, 0, 58, *sheet.find("corner_bottom_" + n));
    place(img, t, 30, 58, *sheet.find("bottom_" + n));
  }
  return {img, sheet};
}

// ---------------------------------------------------------------------------------------------
// Level buttons and digits.

Rgb kindColor(int kind) {
  static const char* c[] = {"#43b320", "#9c5bd1", "#35a7d6", "#ff8a3d", "#f06ba8"};
  // Kinds count from 1 and the colours repeat after five, so kind 6 looks like kind 1. The kind
  // must not be below 1.
  return hex(c[(kind - 1) % 5]);
}

// A pebble-shaped button with a lip, filling (w x h) at (x, y).
void drawPebble(Image& img, double x, double y, double w, double h, Rgb face, bool locked) {
  // The corner radius follows the height, so the button keeps its pebble shape at any size. The
  // face is 7 px shorter than the body, leaving the lip.
  auto body = [&](cairo_t* cr) { roundedRect(cr, x, y, w, h, h * 0.42); };
  Pen p(img);
  cairo_t* cr = *p;
  body(cr);
  p.color(darker(face, 0.35));
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h - 7, h * 0.42);
  fillVertical(cr, y, y + h - 7, lighter(face, 0.2), face);
  roundedRect(cr, x + 4, y + 4, w - 8, h - 15, h * 0.36);
  cairo_set_line_width(cr, 2.5);
  p.color(pal::white, 0.45);
  cairo_stroke(cr);
  roundedRect(cr, x + w * 0.2, y + 6, w * 0.6, 8, 4);
  p.color(pal::white, 0.25);
  cairo_fill(cr);
  if (locked) {  // a small padlock low on the face, leaving the upper part to the level number
    const double cx = x + w / 2, top = y + h * 0.62;
    // With y pointing down, the arc from pi to 2 pi is the upper half of the circle: the shackle.
    // The body drawn next covers its ends.
    cairo_arc(cr, cx, top + 1, 5.5, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    p.color(hex("#5e6f78"));
    cairo_stroke(cr);
    roundedRect(cr, cx - 9, top, 18, 13, 3.5);
    p.color(hex("#f5b82e"));
    cairo_fill(cr);
    cairo_arc(cr, cx, top + 6, 2, 0, 2 * M_PI);
    p.color(hex("#935600"));
    cairo_fill(cr);
  }
}

// The frame's position in the manifest decides what it shows: 1 to 10 are the digits 0 to 9, 11 to
// 20 the level buttons, 21 a soft dark spot, and anything after that the ring of the current
// level. Changing the order of the frames changes the pictures.
Painted paintLevels(const json& e) {
  Sheet sheet = layoutSheet(e, {});
  Image img = blank(e);
  const Rgb lockedFace = hex("#a8c5d5");
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const Frame& f = sheet.frames[i];
    const int n = static_cast<int>(i) + 1;
    Image cell(f.width, f.height);
    if (n <= 10) {
      TextStyle st;
      st.font = "Lemonada Bold";
      st.size = 30;
      st.outline = 2.5;
      st.outlineColor = pal::ultraDarkBlue;
      drawText(cell, std::to_string(n - 1), st, f.width / 2.0, f.height / 2.0, f.width - 1, f.height - 1);
    } else if (n <= 20) {
      // The buttons come in pairs, open then locked: 11 and 12 give kind 1, 13 and 14 kind 2, and
      // 19 and 20 kind 5. Whole-number division makes both of a pair share the kind.
      int kind = (n - 9) / 2;
      bool open = n % 2 == 1;
      drawPebble(cell, 1, 1, f.width - 2, f.height - 2, open ? kindColor(kind) : lockedFace, !open);
    } else if (n == 21) {
      Pen p(cell);
      cairo_save(*p);
      cairo_translate(*p, f.width / 2.0, f.height / 2.0);
      cairo_scale(*p, f.width / 2.0 - 2, f.height / 2.0 - 6);
      cairo_arc(*p, 0, 0, 1, 0, 2 * M_PI);
      // Back to pixel units before the gradient is made; the flattened path is kept. The gradient
      // itself is a round one that has faded out at half the width.
      cairo_restore(*p);
      cairo_pattern_t* g = cairo_pattern_create_radial(f.width / 2.0, f.height / 2.0, 0, f.width / 2.0,
                                                       f.height / 2.0, f.width / 2.0);
      cairo_pattern_add_color_stop_rgba(g, 0, 0, 0.08, 0.12, 0.45);
      cairo_pattern_add_color_stop_rgba(g, 1, 0, 0.08, 0.12, 0);
      cairo_set_source(*p, g);
      cairo_fill(*p);
      cairo_pattern_destroy(g);
    } else {  // the current level: a gold ring of light
      Pen p(cell);
      roundedRect(*p, 3, 3, f.width - 6, f.height - 6, (f.height - 6) * 0.42);
      cairo_set_line_width(*p, 5);
      p.color(pal::yellow, 0.9);
      cairo_stroke(*p);
      // Blurs the yellow ring before the white line is drawn, so the glow is soft and the line on
      // top stays sharp.
      blur(cell, 3);
      Pen q(cell);
      roundedRect(*q, 4, 4, f.width - 8, f.height - 8, (f.height - 8) * 0.42);
      cairo_set_line_width(*q, 2.5);
      q.color(pal::white, 0.9);
      cairo_stroke(*q);
    }
    img.blit(cell, f.x, f.y);
  }
  return {img, sheet};
}

// ---------------------------------------------------------------------------------------------
// Sprites.

}  // namespace

// Draws a dark disc for the rim, a gold disc over it and a brighter one inside. Only the size of
// turn counts, not its sign, so the back of the coin looks like its front. The current path should
// be empty on entry, or its shape would be filled along with the rim.
void drawCoin(cairo_t* cr, double cx, double cy, double rx, double ry, double turn) {
  // turn: cosine of the rotation; the rim shows as the coin turns edge-on.
  double w = std::max(2.5, rx * std::abs(turn));
  // The two discs move apart by up to 5 px as the coin turns. At turn 1 they coincide and no rim
  // shows; at turn 0 each is 2.5 px in half-width and they stand 2.5 px to either side of cx.
  double edge = (1 - std::abs(turn)) * 5;
  cairo_save(cr);
  cairo_translate(cr, cx + edge / 2, cy);
  cairo_scale(cr, w, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0.58, 0.34, 0);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx - edge / 2, cy);
  cairo_scale(cr, w, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0.96, 0.72, 0.18);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx - edge / 2, cy);
  cairo_scale(cr, w * 0.72, ry * 0.72);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 1, 0.87, 0.27);
  cairo_fill(cr);
  // Nearly edge-on the face is too narrow for the star, so it is left out below 0.3.
  if (std::abs(turn) > 0.3) {  // a star on the face
    cairo_save(cr);
    cairo_translate(cr, cx - edge / 2, cy);
    // Narrows the star by the same factor as the turning face.
    cairo_scale(cr, std::abs(turn), 1);
    for (int k = 0; k < 10; ++k) {
      double a = -M_PI / 2 + k * M_PI / 5, r = (k % 2 ? 0.42 : 1) * ry * 0.45;
      if (k == 0) cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
      else cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.85, 0.55, 0.05);
    cairo_fill(cr);
  }
}

namespace {

Painted paintCoinsFlip(const json& e) {
  Sheet sheet = layoutSheet(e, {});
  Image img = blank(e);
  for (size_t k = 0; k < sheet.frames.size(); ++k) {
    const Frame& f = sheet.frames[k];
    Image cell(f.width, f.height);
    Pen p(cell);
    // The frames cover half a turn. With ten frames number 0 faces the viewer, number 5 is edge-on
    // and number 9 has a turn of about -0.95; the step after it would be -1, which looks like
    // frame 0, so the loop closes without a jump.
    drawCoin(*p, f.width / 2.0, f.height / 2.0, f.width / 2.0 - 3, f.height / 2.0 - 3,
             std::cos(k * M_PI / sheet.frames.size()));
    img.blit(cell, f.x, f.y);
  }
  return {img, sheet};
}

Painted paintGlow(const json& e) {
  Sheet sheet = layoutSheet(e, {});
  Image img = blank(e);
  const int n = static_cast<int>(sheet.frames.size());
  for (int k = 0; k < n; ++k) {
    const Frame& f = sheet.frames[k];
    Image cell(f.width, f.height);
    Pen p(cell);
    cairo_t* cr = *p;
    // Swings between 0.7 and 1 once per pass through the frames.
    double cx = f.width / 2.0, cy = f.height / 2.0, pulse = 0.85 + 0.15 * std::sin(2 * M_PI * k / n);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The rays and the gradient are laid out in a round space and flattened together, so the glow
    // fits frames that are not square.
    cairo_scale(cr, 1, double(f.height) / f.width);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, f.width / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.75, 0.95 * pulse);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 0.87, 0.3, 0.5 * pulse);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.2, 0);
    for (int r = 0; r < 12; ++r) {  // rays turning with the frames
      // Over all the frames a ray moves by one ray spacing, 30 degrees, and lands where its
      // neighbour was; with twelve equal rays the animation repeats without a break.
      double a = (r + double(k) / n) * 2 * M_PI / 12;
      cairo_move_to(cr, 0, 0);
      cairo_arc(cr, 0, 0, f.width / 2.0, a - 0.09, a + 0.09);
      cairo_close_path(cr);
    }
    // The centre disc joins the path of the rays and is filled once with them, so the places where
    // they overlap are not brightened twice.
    cairo_arc(cr, 0, 0, f.width * 0.3, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    img.blit(cell, f.x, f.y);
  }
  return {img, sheet};
}

// A pointing hand, drawn into a w x h box, finger tip at the top.
void drawHand(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  // The numbers below are in a fixed 170 x 232 design space; this fits the hand to the box,
  // stretching it if the proportions differ.
  cairo_scale(cr, w / 170.0, h / 232.0);
  const Rgb skin = hex("#ffd7b0"), line = hex("#8a5a3c");
  // The fingers and the palm are overlapping outlines. They are stroked first and filled second:
  // the fill hides the lines that run inside the hand and leaves only the outer half of the stroke
  // as an outline.
  auto shape = [&] {
    roundedRect(cr, 58, 6, 40, 130, 20);    // index finger
    roundedRect(cr, 96, 84, 34, 70, 17);    // middle finger (folded)
    roundedRect(cr, 124, 96, 32, 64, 16);   // ring finger
    roundedRect(cr, 36, 110, 124, 92, 34);  // palm
    cairo_save(cr);                         // thumb
    cairo_translate(cr, 38, 140);
    cairo_rotate(cr, -0.6);
    roundedRect(cr, -24, -16, 60, 32, 16);
    cairo_restore(cr);
  };
  shape();
  cairo_set_line_width(cr, 9);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, line.r, line.g, line.b);
  cairo_stroke(cr);
  shape();
  cairo_set_source_rgb(cr, skin.r, skin.g, skin.b);
  cairo_fill(cr);
  roundedRect(cr, 62, 12, 12, 40, 6);  // nail shine
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_fill(cr);
  roundedRect(cr, 46, 196, 104, 32, 10);  // cuff
  cairo_set_source_rgb(cr, pal::ocean.r, pal::ocean.g, pal::ocean.b);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgb(cr, pal::ultraDarkBlue.r, pal::ultraDarkBlue.g, pal::ultraDarkBlue.b);
  cairo_stroke(cr);
  cairo_restore(cr);
}

Painted paintHandTap(const json& e) {
  Sheet sheet = layoutSheet(e, {});
  Image img = blank(e);
  // The same hand in each frame; frames differ only by the width and height the manifest gives
  // them, less a margin of 4 px at the sides and 2 px above and below.
  for (const Frame& f : sheet.frames) {
    Image cell(f.width, f.height);
    {
      Pen p(cell);
      cairo_translate(*p, 4, 2);
      drawHand(*p, f.width - 8, f.height - 4);
    }
    img.blit(cell, f.x, f.y);
  }
  return {img, sheet};
}

Painted paintLoading(const json& e) {
  Sheet sheet = layoutSheet(e, {});
  Image img = blank(e);
  const int n = static_cast<int>(sheet.frames.size());
  for (int k = 0; k < n; ++k) {
    const Frame& f = sheet.frames[k];
    Image cell(f.width, f.height);
    Pen p(cell);
    double c = f.width / 2.0;
    for (int d = 0; d < 8; ++d) {
      double a = -M_PI / 2 + d * M_PI / 4;
      // The remainder of a negative number is negative in C++, hence the second step: for frame 1
      // and dot 0, -2 % 8 is -2, and adding 8 gives 6. The value picks the dot's alpha and size,
      // from 1.0 and 6.5 px at 0 to 0.23 and 4.05 px at 7.
      int age = ((d - 2 * k) % 8 + 8) % 8;  // the bright dot moves a quarter turn per frame
      double alpha = 1.0 - age * 0.11;
      cairo_arc(*p, c + std::cos(a) * 22, c + std::sin(a) * 22, 6.5 - age * 0.35, 0, 2 * M_PI);
      p.color(age == 0 ? pal::yellow : pal::white, alpha);
      cairo_fill(*p);
    }
    img.blit(cell, f.x, f.y);
  }
  return {img, sheet};
}

// A football hopping in an 88 x 95 box: 48 trimmed frames, four hops per pass, squashed on
// landing at frames 7, 19, 31 and 43.
Sheet ballFrames(int sheetW) {
  // The frames are worked out here instead of being read from the manifest. The caller has to set
  // the sheet's size and check that the rows fit its height.
  Sheet s;
  int x = 1, y = 1, rowH = 0;
  for (int k = 1; k <= 48; ++k) {
    Frame f;
    f.trimmed = true;
    f.sourceWidth = 88;
    f.sourceHeight = 95;
    // Adding 48 keeps the value positive for the first frames. Frame 7 gives phase 0 of hop 0,
    // while frame 1 gives phase 6 of hop 3: the animation starts in the middle of the hop that
    // begins at frame 43, so the last frame runs on into the first.
    const int phase = (k - 7 + 48) % 12;  // 0: squashed on the ground
    const int hop = ((k - 7 + 48) / 12) % 4;
    if (phase == 0) {
      // Offset plus height is 95, the bottom of the box, so the squashed ball stands on the
      // ground. The next phase, 28 + 67, does the same while the ball grows back.
      f.width = 74, f.height = 61, f.sourceX = 14, f.sourceY = 34;
    } else if (phase == 1) {
      f.width = 74, f.height = 67, f.sourceX = 14, f.sourceY = 28;
    } else if (phase == 2) {
      f.width = 72, f.height = 69, f.sourceX = 15, f.sourceY = 24;
    } else {
      f.width = 70, f.height = 69, f.sourceX = 17;
      // Even hops rise 20 px and odd ones 9 px along a parabola that is 1 at its middle. At phase
      // 6 of a high hop the offset is 26 - 20 = 6, at phase 3 it is 26 - 15 = 11; 26 puts the ball
      // back on the ground.
      const double t = phase / 12.0, peak = hop % 2 == 0 ? 20 : 9;
      f.sourceY = std::clamp(static_cast<int>(std::lround(26 - peak * 4 * t * (1 - t))), 6, 26);
    }
    // Fills rows from left to right with 1 px between the frames; a new row starts below the
    // highest frame of the row before.
    if (x + f.width > sheetW) {
      x = 1;
      y += rowH + 1;
      rowH = 0;
    }
    f.x = x;
    f.y = y;
    x += f.width + 1;
    rowH = std::max(rowH, f.height);
    s.frames.push_back(f);
  }
  return s;
}

void drawBall(cairo_t* cr, double w, double h, double spin) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // Everything after this is drawn in a unit circle, so a squashed frame flattens the pattern
  // together with the ball.
  cairo_scale(cr, w / 2 - 1, h / 2 - 1);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.15, 0.2, 0.25);
  cairo_fill(cr);
  cairo_arc(cr, 0, 0, 0.94, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(-0.3, -0.35, 0.1, 0, 0, 1);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.86, 0.9);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // Keeps the outer pentagons within the ball: centred at 0.85 and 0.28 in radius, they reach past
  // the white disc of 0.94 and are cut at its edge. The dark disc below stays visible as the
  // outline.
  cairo_clip(cr);
  auto pentagon = [&](double px, double py, double r, double rot) {
    for (int i = 0; i < 5; ++i) {
      double a = rot + i * 2 * M_PI / 5;
      if (i == 0) cairo_move_to(cr, px + r * std::cos(a), py + r * std::sin(a));
      else cairo_line_to(cr, px + r * std::cos(a), py + r * std::sin(a));
    }
    cairo_close_path(cr);
  };
  cairo_set_source_rgb(cr, 0.16, 0.2, 0.26);
  pentagon(0, 0, 0.3, spin - M_PI / 2);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    // Turned by half a step, so that the outer patches face the sides of the middle one, not its
    // tips. The spin moves all six together.
    double a = spin - M_PI / 2 + i * 2 * M_PI / 5 + M_PI / 5;
    pentagon(std::cos(a) * 0.85, std::sin(a) * 0.85, 0.28, a);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

Painted paintBallAnim(const json& e) {
  Image img = blank(e);
  Sheet sheet = ballFrames(img.width());
  sheet.width = img.width();
  sheet.height = img.height();
  for (size_t k = 0; k < sheet.frames.size(); ++k) {
    const Frame& f = sheet.frames[k];
    if (f.y + f.height > sheet.height) throw std::runtime_error("ball frames do not fit");
    Image cell(f.width, f.height);
    {
      Pen p(cell);
      // Two full turns over the 48 frames, 15 degrees each, so the spin also ends where it began.
      drawBall(*p, f.width, f.height, k * 2 * M_PI / 48 * 2);
    }
    img.blit(cell, f.x, f.y);
  }
  return {img, sheet};
}

// ---------------------------------------------------------------------------------------------
// Share icons, the number tag, the backdrop and titles.

Painted paintShareIcon(const json& e) {
  Image img = blank(e);
  const std::string net = param(e, "network");
  const bool down = param(e, "down") == "true";
  // A pressed icon is moved down by 3 px as a whole, and its shadow is drawn closer.
  const double S = img.width(), off = down ? 3 : 0;
  static const std::map<std::string, std::string> colors = {
      {"facebook", "#4c6cb3"}, {"whatsapp", "#2fbf5f"}, {"instagram", "#d0487f"},
      {"twitter", "#35a7e6"},  {"other", "#8a9aa6"}};
  // An unknown network name throws here, before anything is drawn.
  Rgb c = hex(colors.at(net));
  if (down) c = darker(c, 0.15);
  auto body = [&](cairo_t* cr) { roundedRect(cr, 8, 6 + off, S - 16, S - 18, 26); };
  img.blit(shadowOf(img.width(), img.height(), body, 0, down ? 2 : 5, 6, {0, 0.1, 0.15}, 0.4), 0, 0);
  {
    Pen p(img);
    cairo_t* cr = *p;
    body(cr);
    p.color(darker(c, 0.3));
    cairo_fill(cr);
    roundedRect(cr, 8, 6 + off, S - 16, S - 24, 26);
    fillVertical(cr, 6 + off, S - 18 + off, lighter(c, 0.15), c);
    const double cx = S / 2, cy = S / 2 - 3 + off;
    p.color(pal::white);
    if (net == "whatsapp") {  // speech bubble
      cairo_arc(cr, cx, cy, S * 0.24, 0, 2 * M_PI);
      cairo_move_to(cr, cx - S * 0.2, cy + S * 0.12);
      cairo_line_to(cr, cx - S * 0.26, cy + S * 0.27);
      cairo_line_to(cr, cx - S * 0.06, cy + S * 0.2);
      cairo_fill(cr);
      // A disc in the icon's own colour hollows out the white bubble, leaving a ring with a tail.
      cairo_arc(cr, cx, cy, S * 0.17, 0, 2 * M_PI);
      p.color(c);
      cairo_fill(cr);
    } else if (net == "instagram") {  // camera
      cairo_set_line_width(cr, S * 0.06);
      roundedRect(cr, cx - S * 0.24, cy - S * 0.24, S * 0.48, S * 0.48, S * 0.13);
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy, S * 0.11, 0, 2 * M_PI);
      cairo_stroke(cr);
      cairo_arc(cr, cx + S * 0.14, cy - S * 0.14, S * 0.03, 0, 2 * M_PI);
      cairo_fill(cr);
    } else if (net == "other") {  // three dots
      // Cairo links the three arcs by straight lines, but each arc starts and ends at the height
      // cy, so the links enclose no area and do not show in the fill.
      for (int i = -1; i <= 1; ++i) cairo_arc(cr, cx + i * S * 0.17, cy, S * 0.065, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  if (net == "facebook" || net == "twitter") {
    TextStyle st;
    st.font = "Noto Sans Bold";
    st.size = S * 0.6;
    drawText(img, net == "facebook" ? "f" : "t", st, S / 2, S / 2 - 3 + off);
  }
  return {img, {}};
}

Painted paintNumberTag(const json& e) {
  Image img = blank(e);
  const double S = img.width();
  // The white disc is 4 px larger in radius than the red one drawn over it, which leaves an even
  // white border.
  auto disc = [&](cairo_t* cr) { cairo_arc(cr, S / 2, S / 2, S / 2 - 4, 0, 2 * M_PI); };
  img.blit(shadowOf(img.width(), img.height(), disc, 0, 2, 3, {0, 0.1, 0.15}, 0.45), 0, 0);
  Pen p(img);
  disc(*p);
  p.color(pal::white);
  cairo_fill(*p);
  cairo_arc(*p, S / 2, S / 2, S / 2 - 8, 0, 2 * M_PI);
  fillVertical(*p, 8, S - 8, lighter(pal::red, 0.15), darker(pal::red, 0.1));
  return {img, {}};
}

// The soft overlay laid over blurred backdrops: light from above, darker deep water below.
Painted paintBackdrop(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.42, 0.78, 0.86);
  cairo_pattern_add_color_stop_rgb(g, 0.5, pal::ocean.r, pal::ocean.g, pal::ocean.b);
  cairo_pattern_add_color_stop_rgb(g, 1, pal::darkOcean.r, pal::darkOcean.g, pal::darkOcean.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Five slanted strips, starting at 10, 30, 50, 70 and 90 percent of the width; each is 60 px
  // wide at the top, 80 px at the bottom, and leans to the right.
  for (int i = 0; i < 5; ++i) {  // light shafts
    double x = W * (0.1 + 0.2 * i);
    cairo_move_to(cr, x - 20, 0);
    cairo_line_to(cr, x + 40, 0);
    cairo_line_to(cr, x + 140, H);
    cairo_line_to(cr, x + 60, H);
    cairo_close_path(cr);
    p.color(pal::white, 0.05);
    cairo_fill(cr);
  }
  for (int i = 0; i < 30; ++i) {  // bubbles
    // Position and radius come from hash01 with a fixed seed, so the bubbles fall in the same
    // places on every run.
    double x = hash01(i, 1, 3) * W, y = hash01(i, 2, 3) * H, r = 2 + hash01(i, 3, 3) * 7;
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    p.color(pal::white, 0.08 + 0.1 * hash01(i, 4, 3));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 0, W, H);
  // Darkens the edges: clear up to 0.2 of the height from the centre, then rising to 0.35 alpha at
  // 0.7. Beyond that radius the gradient keeps its last value, so the far ends of a wide picture
  // stay evenly dark.
  cairo_pattern_t* v = cairo_pattern_create_radial(W / 2, H / 2, H * 0.2, W / 2, H / 2, H * 0.7);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0.1, 0.15, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0.1, 0.15, 0.35);
  cairo_set_source(cr, v);
  cairo_fill(cr);
  cairo_pattern_destroy(v);
  return {img, {}};
}

// A title picture tight to its text: the text fills the picture's height (the manifest gives
// each title the width its text takes), so dialogs that centre the picture centre the text.
Painted paintTitle(const json& e) {
  Image img = blank(e);
  TextStyle st;
  st.font = "Lemonada Bold";
  st.size = img.height();
  st.fill = pal::white;
  st.outline = 4;
  st.outlineColor = pal::ultraDarkBlue;
  st.shadowDy = 3;
  // The text is centred a little high to leave room for the shadow 3 px below it. In a picture 60
  // high, a text of 55 centred at 28.5 runs from 1 to 56.
  drawText(img, param(e, "text"), st, img.width() / 2.0, img.height() / 2.0 - 1.5, img.width() - 4,
           img.height() - 5);
  return {img, {}};
}

// ---------------------------------------------------------------------------------------------
// The fortune wheel: its face of five slices (the built-in prize count; slice i centred at
// 90 + (i - 1) * 72 degrees, clockwise from the right, so slice 1 is at the bottom), the
// frame around it, the pointer on its lower rim, and the prize pictures.

constexpr double kWheelRadius = 345;  // the face's disc; the frame's ring covers its edge

Painted paintWheelFace(const json& e) {
  Image img = blank(e);
  const double cx = img.width() / 2.0, cy = img.height() / 2.0, R = kWheelRadius;
  const Rgb slices[] = {pal::red, pal::yellow, hex("#8e5bd6"), pal::green, hex("#2f9fe0")};
  Pen p(img);
  cairo_t* cr = *p;
  for (int i = 0; i < 5; ++i) {
    // Angles grow clockwise because y points down. For i = 0 the slice covers 54 to 126 degrees,
    // centred on the bottom.
    const double mid = (90 + i * 72) * M_PI / 180, half = 36 * M_PI / 180;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, R, mid - half, mid + half);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, R * 0.15, cx, cy, R);
    const Rgb inner = lighter(slices[i], 0.35), outer = darker(slices[i], 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(g, 1, outer.r, outer.g, outer.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_set_line_width(cr, 6);
  // Drawn after all the slices, since each slice would otherwise cover half of the border it
  // shares. The first line, at 126 degrees, is the end of slice 0; the hub drawn later hides the
  // point where they meet.
  for (int i = 0; i < 5; ++i) {  // white borders between the slices
    const double a = (90 + 36 + i * 72) * M_PI / 180;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + R * std::cos(a), cy + R * std::sin(a));
  }
  p.color(pal::white, 0.9);
  cairo_stroke(cr);
  // The hub.
  cairo_arc(cr, cx, cy, 46, 0, 2 * M_PI);
  p.color(darker(pal::gold, 0.3));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 38, 0, 2 * M_PI);
  fillVertical(cr, cy - 38, cy + 38, lighter(pal::gold, 0.4), pal::gold);
  return {img, {}};
}

Painted paintWheelFrame(const json& e) {
  Image img = blank(e);
  const double cx = img.width() / 2.0, cy = img.height() / 2.0;
  // The hole is 14 px smaller in radius than the face, so the ring hides the face's edge when the
  // two pictures share a centre.
  const double outer = std::min(cx, cy) - 2, inner = kWheelRadius - 14;
  auto ring = [&](cairo_t* cr) {
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    // The inner circle runs the other way round, which makes cairo's default winding rule leave a
    // hole. With both in the same direction the whole disc would be filled.
    cairo_arc_negative(cr, cx, cy, inner, 2 * M_PI, 0);
  };
  img.blit(shadowOf(img.width(), img.height(), ring, 0, 4, 6, {0, 0.1, 0.15}, 0.45), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  ring(cr);
  fillVertical(cr, cy - outer, cy + outer, lighter(pal::gold, 0.35), darker(pal::gold, 0.25));
  cairo_set_line_width(cr, 4);
  cairo_arc(cr, cx, cy, inner + 1, 0, 2 * M_PI);
  p.color(pal::ultraDarkYellow, 0.7);
  cairo_stroke(cr);
  const double bulbs = (outer + inner) / 2;
  for (int i = 0; i < 20; ++i) {  // light bulbs around the rim
    // The bulbs stand 18 degrees apart and start at 9, so none sits exactly at the bottom: the
    // nearest are at 81 and 99 degrees.
    const double a = (i * 18 + 9) * M_PI / 180, x = cx + bulbs * std::cos(a), y = cy + bulbs * std::sin(a);
    cairo_arc(cr, x, y, 6.5, 0, 2 * M_PI);
    p.color(i % 2 ? pal::white : hex("#fff3b0"));
    cairo_fill(cr);
  }
  return {img, {}};
}

Painted paintWheelPointer(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  auto shape = [&](cairo_t* cr) {  // a drop pointing up, its round end below
    cairo_move_to(cr, W / 2, 4);
    // The arc goes from just above the centre's height on the right, around the bottom, to the
    // same height on the left; the straight lines to the tip close the drop.
    cairo_arc(cr, W / 2, H - 42, 34, -25 * M_PI / 180, 205 * M_PI / 180);
    cairo_close_path(cr);
  };
  img.blit(shadowOf(img.width(), img.height(), shape, 0, 3, 4, {0, 0.1, 0.15}, 0.5), 0, 0);
  Pen p(img);
  cairo_t* cr = *p;
  shape(cr);
  fillVertical(cr, 4, H - 4, lighter(pal::red, 0.2), darker(pal::red, 0.2));
  // The gradient fill used up the path, so it is built again for the outline.
  shape(cr);
  cairo_set_line_width(cr, 5);
  p.color(pal::white);
  cairo_stroke(cr);
  cairo_arc(cr, W / 2, H - 42, 11, 0, 2 * M_PI);
  p.color(pal::white, 0.9);
  cairo_fill(cr);
  return {img, {}};
}

// A pile of gold coins: params.coins (how many) lie on two or three rows.
Painted paintPrizeCoins(const json& e) {
  Image img = blank(e);
  // A text that is not a number makes stoi throw.
  const int count = std::stoi(param(e, "coins", "3"));
  const double W = img.width(), H = img.height();
  const double r = std::min(W, H) * (count > 4 ? 0.2 : count > 2 ? 0.24 : 0.3);
  std::vector<std::pair<double, double>> at;  // back rows first
  // Splits the coins between a back and a front row: 5 gives 3 and 2, 4 gives 2 and 2, 3 gives 2
  // and 1, and 2 gives 1 and 1. The back row stops at 3, so larger counts only lengthen the front
  // row.
  const int back = count > 4 ? 3 : count > 2 ? 2 : count > 1 ? 1 : 0, front = count - back;
  // Centres the row: three coins get the offsets -1, 0 and 1. A step of 1.5 radii makes neighbours
  // overlap by half a radius.
  for (int i = 0; i < back; ++i) at.emplace_back(W / 2 + (i - (back - 1) / 2.0) * r * 1.5, H / 2 - r * 0.55);
  for (int i = 0; i < front; ++i) at.emplace_back(W / 2 + (i - (front - 1) / 2.0) * r * 1.5, H / 2 + r * 0.5);
  auto coins = [&](cairo_t* cr) {
    for (auto [x, y] : at) cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  };
  img.blit(shadowOf(img.width(), img.height(), coins, 0, 4, 5, {0.3, 0.15, 0}, 0.45), 0, 0);
  Pen p(img);
  // Follows the order of the list, so the front row lies over the back row.
  for (auto [x, y] : at) drawCoin(*p, x, y, r, r, 1);
  return {img, {}};
}

// Two small wheels, one before the other: the spin prize.
Painted paintPrizeSpins(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), r = std::min(W, H) * 0.3;
  // Yellow is used twice to fill six slices and is placed so that no two neighbours, the last and
  // the first included, have the same colour.
  const Rgb slices[] = {pal::red, pal::yellow, hex("#8e5bd6"), pal::green, hex("#2f9fe0"), pal::yellow};
  auto wheel = [&](cairo_t* cr, double cx, double cy) {
    for (int i = 0; i < 6; ++i) {
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, r, i * M_PI / 3, (i + 1) * M_PI / 3);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, slices[i].r, slices[i].g, slices[i].b);
      cairo_fill(cr);
    }
    cairo_set_line_width(cr, r * 0.16);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, pal::gold.r, pal::gold.g, pal::gold.b);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  };
  const double x1 = W * 0.36, y1 = H * 0.38, x2 = W * 0.62, y2 = H * 0.6;
  auto discs = [&](cairo_t* cr) {
    // The wheel's radius plus half of its gold ring, whose width is 0.16 r, so the shadow has the
    // wheel's full outline.
    cairo_arc(cr, x1, y1, r * 1.08, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x2, y2, r * 1.08, 0, 2 * M_PI);
  };
  img.blit(shadowOf(img.width(), img.height(), discs, 0, 4, 5, {0, 0.1, 0.15}, 0.45), 0, 0);
  Pen p(img);
  wheel(*p, x1, y1);
  wheel(*p, x2, y2);
  return {img, {}};
}

// The best-deal band of the purchase dialog: a gold ribbon across the row with darker folds
// at both ends, transparent above and below and at the picture's ends, so that the band stays
// inside the dialog's rim where the last row lies close to the frame's lower edge.
Painted paintRibbon(const json& e) {
  Image img = blank(e);
  // All heights are shares of H: in a picture 100 high the band runs from 16.5 to 83.5.
  const double W = img.width(), H = img.height(), top = H * 0.165, h = H * 0.67, fold = H * 0.22;
  const double rim = W * 0.03;  // the dialog frame's rim, left free
  Pen p(img);
  cairo_t* cr = *p;
  for (int side : {0, 1}) {  // the folds behind the band
    // A fold is 1.6 times as wide as the band's inset and drawn first, so its inner part lies
    // hidden under the band and no gap opens at the band's rounded corners.
    const double x0 = side ? W - fold * 1.6 : rim, x1 = side ? W - rim : fold * 1.6;
    cairo_rectangle(cr, x0, top + fold * 0.4, x1 - x0, h - fold * 0.8);
    p.color(darker(pal::gold, 0.35));
    cairo_fill(cr);
  }
  roundedRect(cr, fold, top, W - 2 * fold, h, 18);
  fillVertical(cr, top, top + h, lighter(pal::yellow, 0.25), pal::gold);
  roundedRect(cr, fold, top, W - 2 * fold, h, 18);
  cairo_set_line_width(cr, 5);
  p.color(pal::bronze);
  cairo_stroke(cr);
  roundedRect(cr, fold + 10, top + 8, W - 2 * fold - 20, h * 0.28, 12);  // shine
  p.color(pal::white, 0.28);
  cairo_fill(cr);
  return {img, {}};
}

// The game's icon: a puzzle piece over the sea with the game's name, for the share dialog and
// the picture shared to social apps.
Painted paintGameIcon(const json& e) {
  Image img = blank(e);
  const double S = img.width();
  {
    Pen p(img);
    cairo_t* cr = *p;
    roundedRect(cr, 0, 0, S, S, S * 0.18);
    // Rounds the corners of everything drawn with this pen, the waves included.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, S, S);
    fillVertical(cr, 0, S, hex("#6fd0e0"), pal::darkOcean);
    for (int i = 0; i < 3; ++i) {  // waves
      // Each wave is filled down to the lower edge with a thin white, so the layers add up and the
      // water gets lighter step by step.
      const double y = S * (0.72 + 0.09 * i);
      cairo_move_to(cr, 0, y);
      // The last curve starts at or near the right edge and runs past it; the clip cuts off what
      // lies outside.
      for (double x = 0; x <= S; x += S / 8)
        cairo_curve_to(cr, x + S / 32, y - S / 40, x + S * 3 / 32, y - S / 40, x + S / 8, y);
      cairo_line_to(cr, S, S);
      cairo_line_to(cr, 0, S);
      cairo_close_path(cr);
      p.color(pal::white, 0.12);
      cairo_fill(cr);
    }
  }
  {
    // A jigsaw piece with a knob on its top and its right side.
    Pen p(img);
    cairo_t* cr = *p;
    const double x = S * 0.3, y = S * 0.2, a = S * 0.36, k = a * 0.17;
    auto piece = [&](cairo_t* c) {
      cairo_move_to(c, x, y);
      cairo_line_to(c, x + a * 0.38, y);
      // The end angle is smaller than the start, so cairo adds a full turn to it: the arc runs
      // from 0.8 pi over the top to 2.2 pi and bulges outwards as a knob.
      cairo_arc(c, x + a / 2, y - k * 0.35, k, M_PI * 0.8, M_PI * 0.2);
      cairo_line_to(c, x + a, y);
      cairo_line_to(c, x + a, y + a * 0.38);
      // Goes from -0.7 pi through 0, the right, to 0.7 pi, which makes the same knob on the side.
      cairo_arc(c, x + a + k * 0.35, y + a / 2, k, -M_PI * 0.7, M_PI * 0.7);
      cairo_line_to(c, x + a, y + a);
      cairo_line_to(c, x, y + a);
      cairo_close_path(c);
    };
    img.blit(shadowOf(img.width(), img.height(), piece, 0, S * 0.015, 4, {0, 0.1, 0.15}, 0.4), 0, 0);
    piece(cr);
    fillVertical(cr, y - k, y + a, lighter(pal::yellow, 0.2), pal::gold);
    piece(cr);
    cairo_set_line_width(cr, std::max(2.0, S * 0.012));
    p.color(pal::bronze);
    cairo_stroke(cr);
  }
  TextStyle st;
  st.font = "Lemonada Bold";
  st.size = S * 0.13;
  st.fill = pal::white;
  st.outline = std::max(2.0, S * 0.012);
  st.outlineColor = pal::ultraDarkBlue;
  drawText(img, param(e, "text", "بيلور فانسك"), st, S / 2, S * 0.77, S * 0.9, S * 0.2);
  return {img, {}};
}

}  // namespace

// The table is built at the first call. Initialising a local static is guarded by the language,
// which matters because drawing jobs on several threads may ask for it at the same moment.
// withMapPainters adds the map art's painters and throws if one of them reuses a name from this
// list.
const std::map<std::string, Painter>& painters() {
  static const std::map<std::string, Painter> all = withMapPainters({
      {"buttonSheet", paintButtonSheet}, {"actionButton", paintActionButton},
      {"dialogFrame", paintDialogFrame}, {"dialogHeader", paintDialogHeader},
      {"closeIcon", paintCloseIcon},     {"simplePopup", paintSimplePopup},
      {"wheelFace", paintWheelFace},     {"wheelFrame", paintWheelFrame},
      {"wheelPointer", paintWheelPointer}, {"prizeCoins", paintPrizeCoins},
      {"prizeSpins", paintPrizeSpins},
      {"tab", paintTab},                 {"tabMask", paintTabMask},
      {"darkFrame", paintDarkFrame},     {"tiles", paintTiles},
      {"crossTiles", paintCrossTiles},   {"levels", paintLevels},
      {"coinsFlip", paintCoinsFlip},     {"glow", paintGlow},
      {"handTap", paintHandTap},         {"loading", paintLoading},
      {"ballAnim", paintBallAnim},       {"shareIcon", paintShareIcon},
      {"numberTag", paintNumberTag},     {"backdrop", paintBackdrop},
      {"title", paintTitle},             {"ribbon", paintRibbon},
      {"gameIcon", paintGameIcon},
      {"boardArt", paintBoardArt},       {"menuArt", paintMenuArt},
      {"syllArt", paintSyllArt},
      {"cookArt", paintCookArt},
  });
  return all;
}

}  // namespace artgen
