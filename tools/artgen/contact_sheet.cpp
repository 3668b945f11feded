/*
 * Draws the generated pieces onto one canvas of 1700 x 2450, joined from their slices, and writes
 * the result as a PNG. contactSheet() places the samples at fixed coordinates, and the helpers
 * above it build buttons, frames, tiles and numbers, with drawImage() doing the stretching,
 * turning and mirroring about a centre point. Assets loads pictures and sheets by relative path
 * and keeps them for the whole run, so the helpers can share references to them. A missing
 * picture, frame table or frame name throws, and since writing is the last step, no sheet is
 * written then. A crop, when given, is cut out just before that step.
 */
#include "contact_sheet.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "gfx.hpp"
#include "sheet.hpp"

namespace artgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A sheet's pixels with its frame table. The indexes in names already count from 0, so named() can
// hand them straight to frameImage().
struct Loaded {
  Image image;
  Sheet sheet;
  std::map<std::string, int> names;  // frame name -> index into sheet.frames
};

// Loads on first use and keeps the result under its relative path. Callers hold several returned
// references at once while further pictures are loaded, as dialogFrame() does with corner, side
// and center. That works because std::map does not move its elements on insertion; a container
// that moves them would leave those references dangling.
class Assets {
 public:
  explicit Assets(fs::path root) : root_(std::move(root)) {}

  // A failed load throws before anything is stored, so the map holds valid pictures only.
  const Image& image(const std::string& rel) {
    auto it = images_.find(rel);
    if (it != images_.end()) return it->second;
    Image img = Image::readPng((root_ / rel).string());
    if (!img.valid()) throw std::runtime_error("missing " + rel);
    return images_[rel] = img;
  }

  // The picture and its .json frame table are required, while the names table is optional. Without
  // names, frames can still be taken by index, but named() throws for any name.
  const Loaded& sheet(const std::string& rel) {
    auto it = sheets_.find(rel);
    if (it != sheets_.end()) return it->second;
    Loaded l;
    l.image = image(rel);
    fs::path desc = root_ / rel;
    // The tables lie beside the picture: tiles.png has its frames in tiles.json and its names in
    // tiles.names.json.
    desc.replace_extension(".json");
    std::ifstream in(desc);
    if (!in) throw std::runtime_error("missing frame table of " + rel);
    l.sheet = sheetFromDescriptor(json::parse(in));
    fs::path names = root_ / rel;
    names.replace_extension(".names.json");
    if (std::ifstream nin{names}) {
      json j = json::parse(nin);
      // The names file counts frames from 1, so the value 1 becomes index 0 here.
      for (auto& [k, v] : j.items()) l.names[k] = v.get<int>() - 1;
    }
    return sheets_[rel] = l;
  }

 private:
  fs::path root_;
  std::map<std::string, Image> images_;
  std::map<std::string, Loaded> sheets_;
};

// Draws an image stretched to w x h, centred on (cx, cy), turned clockwise by deg and
// optionally mirrored left to right, the way display images are drawn.
void drawImage(cairo_t* cr, const Image& src, double cx, double cy, double w, double h, double deg = 0,
               bool mirror = false) {
  // Slices without room left come in with a size of zero or less and are skipped. A scale of zero
  // would also put the cairo context into an error state, and everything drawn on it later would
  // be lost.
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  // The calls apply to the picture in reverse order: it is mirrored and stretched first, then
  // turned, then moved. So w and h are measured along the picture's own axes before the turn, and
  // a caller that turns a piece by 90 degrees has to swap them.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, deg * M_PI / 180);
  cairo_scale(cr, (mirror ? -1 : 1) * w / src.width(), h / src.height());
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(src.surface());
  // Samples beyond the picture's edge repeat the edge pixels. Otherwise bilinear filtering would
  // blend the borders of a stretched slice with transparency and show seams between neighbouring
  // slices.
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
  cairo_matrix_t m;
  // A pattern matrix leads from drawing space to picture space, which is why the shift is
  // positive: for a picture 64 wide, x = -32 reads picture column 0.
  cairo_matrix_init_translate(&m, src.width() / 2.0, src.height() / 2.0);
  cairo_pattern_set_matrix(pat, &m);
  cairo_set_source(cr, pat);
  cairo_rectangle(cr, -src.width() / 2.0, -src.height() / 2.0, src.width(), src.height());
  cairo_fill(cr);
  // The context took its own reference in cairo_set_source(), so this one can be released here.
  cairo_pattern_destroy(pat);
  cairo_restore(cr);
}

// A frame of a sheet cut out as its own image (its trimmed-source box when it has one).
Image frameImage(const Loaded& l, int index) {
  // at() throws for an index outside the table, so a sheet with too few frames stops the run.
  const Frame& f = l.sheet.frames.at(index);
  Image cut = l.image.cut(f.x, f.y, f.width, f.height);
  if (!f.trimmed) return cut;
  // The cut pixels go back to the place they had before trimming. Frames of one animation then
  // share the same box and stay in register when they are drawn at one centre.
  Image box(f.sourceWidth, f.sourceHeight);
  box.blit(cut, f.sourceX, f.sourceY);
  return box;
}

// Cuts a new image on every call; the cut frames are not kept in Assets.
Image named(const Loaded& l, const std::string& name) {
  auto it = l.names.find(name);
  if (it == l.names.end()) throw std::runtime_error("no frame named " + name);
  return frameImage(l, it->second);
}

void label(Image& canvas, const std::string& text, double x, double y, double size = 22) {
  TextStyle st;
  st.size = size;
  st.fill = palette::white;
  st.outline = 2;
  st.outlineColor = palette::ultraDarkBlue;
  drawText(canvas, text, st, x, y);
}

// Three-slice button from the button sheet (plain sides mirrored on the right).
void popupButton(Image& canvas, Assets& a, double cx, double cy, double width, std::string color, bool cut,
                 bool down, const std::string& text) {
  const Loaded& bs = a.sheet("buttonSheet.png");
  const std::string sfx = down ? "_down" : "";
  Pen p(canvas);
  // The two sides are 64 wide and the centre fills the rest. For a width of 220, cw is 92 and the
  // sides are centred 78 from the middle, so they reach from 46 to 110. Below 128 the centre drops
  // out and the two sides alone make a button 128 wide, as with the width of 100 on the sheet.
  const double w = 64, cw = std::max(0.0, width - 2 * w);
  // Cut edges have separate left and right frames. Plain buttons have one side frame, which is
  // mirrored for the right.
  if (cut) {
    drawImage(*p, named(bs, color + "_cut_side_L" + sfx), cx - 0.5 * (cw + w), cy, 64, 122);
    drawImage(*p, named(bs, color + "_cut_side_R" + sfx), cx + 0.5 * (cw + w), cy, 64, 122);
  } else {
    drawImage(*p, named(bs, color + "_side" + sfx), cx - 0.5 * (cw + w), cy, 64, 122);
    drawImage(*p, named(bs, color + "_side" + sfx), cx + 0.5 * (cw + w), cy, 64, 122, 0, true);
  }
  if (cw > 0) drawImage(*p, named(bs, color + "_center" + sfx), cx, cy, cw, 122);
  if (!text.empty()) {
    TextStyle st;
    st.size = 44;
    // The caption stands 6 above the middle and moves down by 3 on a pressed button, to follow the
    // pressed picture.
    label(canvas, text, cx, cy - 6 + (down ? 3 : 0), 40);
  }
}

// Built like popupButton(), but from separate files, with sides 58 wide and a picture of its own
// for the right side. A width of 300 leaves 184 for the centre and puts the sides 121 from the
// middle.
void actionButton(Image& canvas, Assets& a, double cx, double cy, double width, bool down) {
  const std::string s = down ? "_press" : "";
  Pen p(canvas);
  const double w = 58, cw = std::max(0.0, width - 2 * w);
  drawImage(*p, a.image("res/ui2/bttn_sideL" + s + ".png"), cx - 0.5 * (cw + w), cy, 58, 122);
  drawImage(*p, a.image("res/ui2/bttn_sideR" + s + ".png"), cx + 0.5 * (cw + w), cy, 58, 122);
  if (cw > 0) drawImage(*p, a.image("res/ui2/bttn_center" + s + ".png"), cx, cy, cw, 122);
}

// The dialog frame: four turned corners, four stretched sides, the centre, header and close icon.
void dialogFrame(Image& canvas, Assets& a, double cx, double cy, double W, double H, const std::string& style,
                 const std::string& header) {
  const std::string base = "res/ui2/popup/common/popup_" + style;
  const Image& corner = a.image(base + "_corner.png");
  const Image& side = a.image(base + "_side.png");
  const Image& center = a.image(base + "_center.png");
  // The corner is taken as square. The sides and the centre below count on a border of 64, so they
  // meet the corners when the corner picture is 64 wide.
  const double c = corner.width();
  Pen p(canvas);
  cairo_t* cr = *p;
  // The corner picture shows the top left; turning it clockwise in steps of 90 degrees gives top
  // right, bottom right and bottom left.
  drawImage(cr, corner, cx - (W - c) / 2, cy - (H - c) / 2, c, c, 0);
  drawImage(cr, corner, cx + (W - c) / 2, cy - (H - c) / 2, c, c, 90);
  drawImage(cr, corner, cx + (W - c) / 2, cy + (H - c) / 2, c, c, 180);
  drawImage(cr, corner, cx - (W - c) / 2, cy + (H - c) / 2, c, c, 270);
  // The side picture is the left edge, standing upright. drawImage() takes the size before the
  // turn, so the length of the top edge is passed as the height: for W = 500 a piece of 64 x 372
  // is turned to lie 372 wide and 64 high.
  drawImage(cr, side, cx, cy - H / 2 + 32, 64, W - 128, 90);
  drawImage(cr, side, cx, cy + H / 2 - 32, 64, W - 128, -90);
  drawImage(cr, side, cx - W / 2 + 32, cy, 64, H - 128, 0);
  drawImage(cr, side, cx + W / 2 - 32, cy, 64, H - 128, 180);
  drawImage(cr, center, cx, cy, W - 128, H - 128);
  const Image& close = a.image("res/ui2/popup/common/popup_close.png");
  if (!header.empty()) {
    const Image& h = a.image("res/ui2/popup/common/popup_header_" + header + ".png");
    // The header is centred 9 below the frame's top edge, so most of its upper half rises above
    // the frame. The close icon is placed relative to the header's size and is drawn after it to
    // lie on top.
    double hy = cy - H / 2 + 9;
    drawImage(cr, h, cx, hy, h.width(), h.height());
    drawImage(cr, close, cx + 0.41 * h.width(), hy + 0.28 * h.height(), close.width(), close.height());
  } else {
    // Tinted dark blue over the frame.
    Image tinted(close.width(), close.height());
    {
      // The inner scope ends the Pen on tinted before that picture is used as a source.
      Pen t(tinted);
      cairo_set_source_rgb(*t, palette::darkBlue.r, palette::darkBlue.g, palette::darkBlue.b);
      // Masking takes only the icon's alpha: its outline and soft edges stay, and its own colours
      // are replaced by the dark blue.
      cairo_mask_surface(*t, close.surface(), 0, 0);
    }
    drawImage(cr, tinted, cx + W / 2 - 51.2, cy - H / 2 + 38.4, close.width(), close.height());
  }
}

// The plain popup frame of nine named pieces (right-hand pieces mirrored).
void simplePopup(Image& canvas, Assets& a, double cx, double cy, double W, double H) {
  const std::string b = "res2/popup/popup_simple_";
  const Image& tl = a.image(b + "corner_top.png");
  const Image& bl = a.image(b + "corner_bottom.png");
  // The corner pictures set the border sizes. iw and ih are not held at zero; for a box smaller
  // than its corners drawImage() skips the stretched pieces, and the corners move over each other.
  const double iw = W - 2 * tl.width(), ih = H - tl.height() - bl.height();
  Pen p(canvas);
  cairo_t* cr = *p;
  // The inner area is what is centred on (cx, cy). With corners 40 high at the top and 60 at the
  // bottom, a box of height 220 would reach from 100 above cy to 120 below it.
  const double lx = cx - 0.5 * iw - 0.5 * tl.width(), rx = cx + 0.5 * iw + 0.5 * tl.width();
  const double ty = cy - 0.5 * ih - 0.5 * tl.height(), by = cy + 0.5 * ih + 0.5 * bl.height();
  drawImage(cr, tl, lx, ty, tl.width(), tl.height());
  drawImage(cr, tl, rx, ty, tl.width(), tl.height(), 0, true);
  drawImage(cr, bl, lx, by, bl.width(), bl.height());
  drawImage(cr, bl, rx, by, bl.width(), bl.height(), 0, true);
  drawImage(cr, a.image(b + "top.png"), cx, ty, iw, tl.height());
  drawImage(cr, a.image(b + "bottom.png"), cx, by, iw, bl.height());
  drawImage(cr, a.image(b + "side.png"), lx, cy, tl.width(), ih);
  drawImage(cr, a.image(b + "side.png"), rx, cy, tl.width(), ih, 0, true);
  drawImage(cr, a.image(b + "center.png"), cx, cy, iw, ih);
}

// Dark frame of one of the three families.
void darkFrame(Image& canvas, Assets& a, double cx, double cy, double W, double H, const std::string& usage) {
  const std::string d = "res/ui2/DarkFrame/";
  // One piece of the frame: its file name without folder and extension, its clockwise turn in
  // degrees, and whether it is mirrored. The map's keys name the places, such as tl for top left
  // and c for the centre.
  struct P {
    std::string file;
    double turn;
    bool mirror;
  };
  std::map<std::string, P> f;
  // The hint frame has its own picture for each of the four edges and mirrors its corners. The
  // other two families use a single corner (top left) and a single side (top), turned into place.
  if (usage == "hint") {
    f = {{"tr", {"hint_corner_top", 0, true}},    {"tl", {"hint_corner_top", 0, false}},
         {"br", {"hint_corner_bottom", 0, true}}, {"bl", {"hint_corner_bottom", 0, false}},
         {"l", {"hint_side", 0, false}},          {"r", {"hint_side_right", 0, false}},
         {"t", {"hint_top", 0, false}},           {"b", {"hint_bottom", 0, false}},
         {"c", {"hint_center", 0, false}}};
  } else {
    // Any usage other than "hint" and "fill" gets the cross panel pieces.
    const std::string pre = usage == "fill" ? "fill_board_" : "cross_panel_";
    f = {{"tr", {pre + "corner", 90, false}}, {"tl", {pre + "corner", 0, false}},
         {"br", {pre + "corner", 180, false}}, {"bl", {pre + "corner", 270, false}},
         {"l", {pre + "side", 270, false}},   {"r", {pre + "side", 90, false}},
         {"t", {pre + "side", 0, false}},     {"b", {pre + "side", 180, false}},
         {"c", {pre + "center", 0, false}}};
  }
  // The border is 32 on each side. For W = 300, iw is 236 and the left pieces are centred 134 from
  // the middle, reaching from 118 to 150. At 64 x 64 nothing is left between the corners, so only
  // the four corners are drawn; 300 x 64 adds the top and bottom edges.
  const double iw = std::max(0.0, W - 64), ih = std::max(0.0, H - 64);
  const double L = cx - 0.5 * (iw + 32), R = cx + 0.5 * (iw + 32), T = cy - 0.5 * (ih + 32), B = cy + 0.5 * (ih + 32);
  Pen p(canvas);
  cairo_t* cr = *p;
  // Here w and h are the size the piece covers on the canvas, after its turn.
  auto put = [&](const std::string& k, double x, double y, double w, double h) {
    const P& piece = f.at(k);
    // A turn of 90 or 270 leaves 90 here and swaps the sides for drawImage(). The left edge of a
    // fill frame, 32 x ih on the canvas, is therefore drawn as ih x 32 and turned by 270.
    bool quarter = std::fmod(std::abs(piece.turn), 180) == 90;
    drawImage(cr, a.image(d + piece.file + ".png"), x, y, quarter ? h : w, quarter ? w : h, piece.turn, piece.mirror);
  };
  put("tl", L, T, 32, 32);
  put("tr", R, T, 32, 32);
  if (iw > 0) {
    put("t", cx, T, iw, 32);
    put("b", cx, B, iw, 32);
  }
  put("bl", L, B, 32, 32);
  put("br", R, B, 32, 32);
  if (ih > 0) {
    put("l", L, cy, 32, ih);
    put("r", R, cy, 32, ih);
  }
  if (iw > 0 && ih > 0) put("c", cx, cy, iw, ih);
}

// Nine-slice tile from the tile sheets.
void fillTile(Image& canvas, Assets& a, double cx, double cy, double W, double H, const std::string& color,
              bool cross) {
  const Loaded& s = a.sheet(cross ? "res/ui2/tiles3/crossTiles.png" : "res/ui2/tiles3/tiles.png");
  // The corner size differs between the two sheets, and the layout follows it. A tile of 80 x 80
  // from the plain sheet keeps 16 x 16 for its centre, and one of 64 x 64 consists of its corners
  // alone. Right-hand pieces are the left ones mirrored.
  const double c = cross ? 26 : 32;
  const double iw = std::max(0.0, W - 2 * c), ih = std::max(0.0, H - 2 * c);
  const double l = cx - (iw + c) / 2, r = cx + (iw + c) / 2, t = cy - (ih + c) / 2, b = cy + (ih + c) / 2;
  Pen p(canvas);
  cairo_t* cr = *p;
  drawImage(cr, named(s, "corner_top_" + color), l, t, c, c);
  drawImage(cr, named(s, "corner_top_" + color), r, t, c, c, 0, true);
  if (iw > 0) {
    drawImage(cr, named(s, "top_" + color), cx, t, iw, c);
    drawImage(cr, named(s, "bottom_" + color), cx, b, iw, c);
  }
  drawImage(cr, named(s, "corner_bottom_" + color), l, b, c, c);
  drawImage(cr, named(s, "corner_bottom_" + color), r, b, c, c, 0, true);
  if (ih > 0) {
    drawImage(cr, named(s, "side_" + color), l, cy, c, ih);
    drawImage(cr, named(s, "side_" + color), r, cy, c, ih, 0, true);
  }
  if (iw > 0 && ih > 0) drawImage(cr, named(s, "center_" + color), cx, cy, iw, ih);
}

// The stone tile mirrors nothing: its left and right pieces are different frames.
void emptyTile(Image& canvas, Assets& a, double cx, double cy, double W, double H) {
  const Loaded& s = a.sheet("res/ui2/tiles3/tiles.png");
  // The layout counts on a border of 34, while the corners keep their own picture size (passed as
  // -1) and the sides are drawn 35 wide. A width of 70 leaves a middle strip of 2.
  const double c = 34;
  const double iw = std::max(0.0, W - 2 * c), ih = std::max(0.0, H - 2 * c);
  const double l = cx - (iw + c) / 2, r = cx + (iw + c) / 2, t = cy - (ih + c) / 2, b = cy + (ih + c) / 2;
  Pen p(canvas);
  cairo_t* cr = *p;
  auto put = [&](const std::string& n, double x, double y, double w, double h) {
    Image img = named(s, n);
    drawImage(cr, img, x, y, w < 0 ? img.width() : w, h < 0 ? img.height() : h);
  };
  put("corner_top_left_stone", l, t, -1, -1);
  put("corner_top_right_stone", r, t, -1, -1);
  if (iw > 0) {
    put("top_stone", cx, t, iw, 34);
    put("bottom_stone", cx, b, iw, 34);
  }
  put("corner_bottom_left_stone", l, b, -1, -1);
  put("corner_bottom_right_stone", r, b, -1, -1);
  if (ih > 0) {
    put("side_left_stone", l, cy, 35, ih);
    put("side_right_stone", r, cy, 35, ih);
  }
  if (iw > 0 && ih > 0) put("center_stone", cx, cy, iw, ih);
}

// A number from the level sheet's digits, centred on (cx, cy), first digit on the left.
void numberImage(Image& canvas, Assets& a, double cx, double cy, const std::string& digits) {
  const Loaded& s = a.sheet("res/ui2/levels/levels.png");
  double total = 0;
  // The first ten frames are the digits 0 to 9, so the string must hold digits only. The total is
  // taken from the table's frame widths and the steps below from the cut images; the two agree as
  // long as the digit frames are not trimmed.
  for (char d : digits) total += s.sheet.frames.at(d - '0').width;
  double x = cx - total / 2;
  Pen p(canvas);
  for (char d : digits) {
    Image img = frameImage(s, d - '0');
    drawImage(*p, img, x + img.width() / 2.0, cy, img.width(), img.height());
    x += img.width();
  }
}

void tabSwitch(Image& canvas, Assets& a, double cx, double cy, double width, bool first) {
  Pen p(canvas);
  cairo_t* cr = *p;
  // A strip of a stretched centre between one side picture and its mirrored copy. cw is the width
  // of the centre alone; the sides are added outside it.
  auto strip = [&](const std::string& side, const std::string& center, double x, double cw) {
    const Image& s = a.image(side);
    const Image& c = a.image(center);
    const double total = cw + 2 * s.width();
    drawImage(cr, s, x - total / 2 + s.width() / 2.0, cy, s.width(), s.height());
    drawImage(cr, s, x + total / 2 - s.width() / 2.0, cy, s.width(), s.height(), 0, true);
    drawImage(cr, c, x, cy, cw, c.height());
  };
  strip("res2/popup/daily_tab_bg_side.png", "res2/popup/daily_tab_bg_center.png", cx, width - 20);
  // The first tab is the right-hand one. For a width of 280 the front strip is centred at 280 / 4
  // + 10 = 80 from the middle, the place the switch's own test expects.
  double tx = cx + (first ? 1 : -1) * (width / 4 + 10);
  strip("res2/popup/daily_tab_side.png", "res2/popup/daily_tab_center.png", tx, width / 2 - 40);
  TextStyle st;
  st.size = 40;
  // The label on the front tab is white and the other one blue, so the two fills change places
  // with first.
  st.fill = first ? palette::white : hex("#385b84");
  drawText(canvas, "ذكر", st, cx + width / 3.15, cy);
  st.fill = first ? hex("#385b84") : palette::white;
  drawText(canvas, "أنثى", st, cx - width / 3.15, cy);
}

}  // namespace

Image cropped(const Image& canvas, const std::string& crop, double scale) {
  int x = 0, y = 0, w = 0, h = 0;
  // All four numbers must be read, or the call throws. Text after the fourth number is ignored.
  if (std::sscanf(crop.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4) throw std::runtime_error("bad --crop " + crop);
  // The size is cut down to whole pixels: 101 wide at a scale of 1.5 gives 151.
  Image out(static_cast<int>(w * scale), static_cast<int>(h * scale));
  Pen p(out);
  cairo_scale(*p, scale, scale);
  // The scale set before applies to this shift too, so the crop's corner lands on the output's
  // corner in units of canvas pixels.
  cairo_set_source_surface(*p, canvas.surface(), -x, -y);
  // The filter belongs to the source pattern and has to be set after the source, since a new
  // source brings a new pattern with the default filter.
  cairo_pattern_set_filter(cairo_get_source(*p), CAIRO_FILTER_NEAREST);
  cairo_paint(*p);
  return out;
}

// Returns 0 when the sheet is written and throws on any failure. The scale has an effect only
// together with a crop.
int contactSheet(const std::string& assetsDir, const std::string& outPng, const std::string& crop, double scale) {
  Assets a(assetsDir);
  Image canvas(1700, 2450);
  {
    Pen p(canvas);
    p.color(palette::ocean);
    cairo_paint(*p);
    // The background picture lies over the ocean colour, which shows through wherever the picture
    // is transparent.
    drawImage(*p, a.image("res/ui2/bg.png"), 850, 1225, 1700, 2450);
  }
  // Buttons: every colour, plain and pressed, short and long; cut edges where they exist.
  const char* colors[] = {"blue", "fb", "gp", "green", "purple", "red", "yellow"};
  // One row per colour, 130 apart, from y = 80 to y = 860. The bound has to follow the length of
  // colors.
  for (int i = 0; i < 7; ++i) {
    double y = 80 + i * 130;
    label(canvas, colors[i], 60, y);
    popupButton(canvas, a, 230, y, 220, colors[i], false, false, "حسنـــاً");
    popupButton(canvas, a, 470, y, 220, colors[i], false, true, "حسنـــاً");
    popupButton(canvas, a, 660, y, 100, colors[i], false, false, "");
    popupButton(canvas, a, 900, y, 340, colors[i], false, false, "التـالي !");
    std::string c = colors[i];
    // A colour asked for a cut frame that its sheet lacks would end the run, as named() throws.
    if (c == "blue" || c == "fb" || c == "gp") {
      popupButton(canvas, a, 1210, y, 240, c, true, false, "رائـع");
      popupButton(canvas, a, 1470, y, 240, c, true, true, "رائـع");
    } else if (c == "green") {
      popupButton(canvas, a, 1470, y, 240, c, true, true, "رائـع");
    }
  }
  // These two stand beside the red and yellow rows, where no cut buttons are drawn.
  actionButton(canvas, a, 1300, 80 + 5 * 130, 300, false);
  actionButton(canvas, a, 1300, 80 + 6 * 130, 300, true);

  // Sprites: ball frames in their source boxes, hand, coins, spinner and glow.
  {
    const Loaded& coins = a.sheet("res/ui2/coins_flip.png");
    const Loaded& hand = a.sheet("res/ui2/hand_tap.png");
    const Loaded& glow = a.sheet("res/ui2/map/glow.png");
    const Loaded& spin = a.sheet("loading.png");
    const Loaded& ball = a.sheet("ballAnim.png");
    Pen p(canvas);
    for (int k = 0; k < 12; ++k) {
      Image f = frameImage(ball, k);
      drawImage(*p, f, 70 + k * 92, 1000, f.width(), f.height());
    }
    for (int k = 0; k < 3; ++k) {
      Image f = frameImage(hand, k);
      drawImage(*p, f, 1190 + k * 95, 1000, f.width() * 0.5, f.height() * 0.5);
    }
    for (int k = 0; k < 8; ++k) {
      Image f = frameImage(coins, k);
      drawImage(*p, f, 1200 + k * 55, 2280, f.width(), f.height());
    }
    for (int k = 0; k < 4; ++k) {
      Image f = frameImage(spin, k);
      drawImage(*p, f, 1200 + k * 70, 2380, f.width(), f.height());
    }
    Image g = frameImage(glow, 2);
    drawImage(*p, g, 1560, 2380, g.width() * 0.6, g.height() * 0.6);
  }

  // Dialog frames in the three styles with the three headers, and the plain popup frame.
  dialogFrame(canvas, a, 300, 1330, 500, 380, "common", "blue");
  dialogFrame(canvas, a, 850, 1330, 550, 380, "blue", "redblue");
  dialogFrame(canvas, a, 1400, 1330, 500, 380, "yellow", "red");
  // Without a header this one shows the tinted close icon.
  dialogFrame(canvas, a, 300, 1660, 500, 200, "common", "");
  simplePopup(canvas, a, 850, 1660, 500, 220);
  tabSwitch(canvas, a, 1250, 1620, 300, true);
  tabSwitch(canvas, a, 1250, 1720, 280, false);
  {
    Pen p(canvas);
    const char* nets[] = {"facebook", "whatsapp", "instagram", "twitter", "other"};
    for (int i = 0; i < 5; ++i) {
      const Image& icon = a.image(std::string("res/ui2/popup/") + nets[i] + ".png");
      const Image& down = a.image(std::string("res/ui2/popup/") + nets[i] + "_down.png");
            drawImage(*p, icon, 1100 + i * 110, 1830, 100, 100);
      drawImage(*p, down, 1100 + i * 110, 1940, 100, 100);
    }
    const Image& tag = a.image("res/ui/hint_number_tag.png");
    drawImage(*p, tag, 1520, 1660, 60, 60);
  }
  label(canvas, "3", 1520, 1658, 30);

  // Dark frames of the three families, including the smallest and a flat one.
  darkFrame(canvas, a, 180, 1900, 300, 200, "fill");
  darkFrame(canvas, a, 500, 1900, 300, 200, "cross");
  darkFrame(canvas, a, 820, 1900, 300, 200, "hint");
  darkFrame(canvas, a, 180, 2060, 64, 64, "fill");
  darkFrame(canvas, a, 500, 2060, 300, 64, "cross");

  // Level buttons with shadows and numbers drawn from the digit images.
  const Loaded& lv = a.sheet("res/ui2/levels/levels.png");
  for (int kind = 1; kind <= 5; ++kind) {
    double x = 1100 + (kind - 1) * 110;
    for (int open = 0; open < 2; ++open) {
      double y = 2050 + open * 100;
      Pen p(canvas);
      Image shadow = frameImage(lv, open ? 21 : 20);
      drawImage(*p, shadow, x, y + 8, shadow.width() * 0.96, shadow.height() * 0.96);
      // The sheet holds the digits at 0 to 9, then the buttons in pairs: kind 1 uses frame 10 open
      // and 11 closed, kind 5 uses 18 and 19. The shadows follow, 20 for closed and 21 for open.
      Image btn = frameImage(lv, open ? 9 + 2 * kind - 1 : 10 + 2 * kind - 1);
      double s = open ? 1 : 0.96;
      drawImage(*p, btn, x, y, btn.width() * s, btn.height() * s);
    }
    // The numbers go on the open row, 4 above the buttons' middle. The values 21 to 105 show two
    // and three digits, to check the centring.
    numberImage(canvas, a, x, 2050 + 100 - 4, std::to_string(kind * 21));
  }
  numberImage(canvas, a, 1400, 2220, "0123456789");

  // Tiles of several sizes and colours, stones and syllable tiles.
  const char* tc[] = {"white", "orange1", "pink", "cyan", "yellow", "orange2", "purple", "green2", "gold",
                      "red", "blue", "green1", "empty", "empty2", "entered", "next", "current", "used_syllabe"};
  // The first twelve names fill one row and the remaining six the row below, so both bounds depend
  // on the order and length of tc.
  for (int i = 0; i < 12; ++i) fillTile(canvas, a, 70 + i * 80, 2150, 80, 80, tc[i], false);
  for (int i = 12; i < 18; ++i) fillTile(canvas, a, 70 + (i - 12) * 80, 2230, 80, 80, tc[i], false);
  fillTile(canvas, a, 620, 2260, 160, 110, "white", false);
  fillTile(canvas, a, 740, 2240, 64, 64, "green1", false);
  fillTile(canvas, a, 860, 2330, 150, 200, "blue", false);
  emptyTile(canvas, a, 110, 2360, 110, 110);
  emptyTile(canvas, a, 230, 2360, 70, 160);
  fillTile(canvas, a, 360, 2350, 130, 70, "syl_norm", true);
  fillTile(canvas, a, 500, 2350, 100, 60, "syl_pressed", true);
  fillTile(canvas, a, 620, 2370, 90, 90, "syl_used", true);
  {
    TextStyle st;
    st.size = 46;
    st.fill = palette::darkBlue;
    drawText(canvas, "ب", st, 70, 2148);
    drawText(canvas, "كتاب", st, 620, 2256);
  }
  // Cropping comes after all drawing, so a crop shows exactly what the full sheet has at that
  // place.
  if (!crop.empty()) canvas = cropped(canvas, crop, scale);
  if (!canvas.writePng(outPng)) throw std::runtime_error("cannot write " + outPng);
  return 0;
}

}  // namespace artgen
