// Scenery decorations of the map: ships and their waves, fish and splash rings, clouds, birds,
// balloons, the flying dinosaur, landmarks (lighthouse, windmill, leaning tower, drop tower,
// Ferris wheels), vehicles, the plane, animals, waterfalls and the small props of the islands.
// Pictures that travel face left unless the decoration mirrors them the other way (fish face
// right: a positive leap goes right unmirrored).

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "landmarks.hpp"
#include "map_art.hpp"

namespace artgen {

using nlohmann::json;
using kit::ellipse;
using kit::fill;
using kit::ink;
using kit::poly;
using kit::stroke;
namespace pal = palette;

namespace {

const Rgb kWhite = hex("#ffffff");
const Rgb kWood = hex("#a8683a");
const Rgb kDarkWood = hex("#6e4022");

// Wraps a picture that is not a frame sheet: the second member of Painted stays empty. The sheet
// painters return the result of a kit packer instead.
Painted single(Image img) { return {std::move(img), {}}; }

// ---------------------------------------------------------------------------------------------
// Ships: the bow points left; the picture stands on its bottom edge (the water line is a few
// pixels above it, where the wave strip covers the hull).

void hull(cairo_t* cr, double W, double H, double top, Rgb body, Rgb stripe) {
  // The bow is raked more than the stern: from deck to keel the left edge moves in by 18 pixels,
  // the right one by 6. The keel stays 4 pixels above the picture's foot.
  const double bottom = H - 4;
  poly(cr, {{4, top}, {W - 8, top}, {W - 14, bottom}, {22, bottom}});
  ink(cr, body, 2);
  // The stripe is a plain rectangle and is not clipped to the hull. It stays inside the raked bow
  // while the hull is at least 27 pixels deep; at H = 100 the deck is at 66 and the keel at 96,
  // which gives 30.
  cairo_rectangle(cr, 10, top + 4, W - 22, 5);
  fill(cr, stripe);
}

// The points go round the sail in order, since they become one closed curve: three corners for the
// sailing boats, four for the pirate's square sail.
void sail(cairo_t* cr, std::vector<Pt> pts, Rgb c) {
  kit::smoothClosed(cr, pts);
  ink(cr, c, 2, 0.3);
}

// x is the mast's middle line. y0 is the upper end and must be the smaller value, as the height is
// y1 - y0.
void mast(cairo_t* cr, double x, double y0, double y1) {
  cairo_rectangle(cr, x - 2, y0, 4, y1 - y0);
  ink(cr, kDarkWood, 1, 0.3);
}

// cairo_arc draws a line from the current point to the start of the arc if there is a current
// point. cairo_new_sub_path drops that point, which is why it stands before the circles throughout
// these painters.
void porthole(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  ink(cr, hex("#bfe9ff"), 1.5, 0.6);
}

// The kind is compared as text, since numbers and names are mixed. Cabins, masts and sails are
// mostly placed by their height above the deck line and painted before the hull, so the hull
// covers their feet.
Painted paintShip(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const std::string kind = param(e, "kind");
  Pen p(img);
  cairo_t* cr = *p;
  const double deck = H * 0.66;
  if (kind == "1") {  // fishing boat with a cabin
    cairo_rectangle(cr, W * 0.45, deck - 34, W * 0.32, 34);
    ink(cr, hex("#f4f1e8"), 2);
    for (int i = 0; i < 3; ++i) porthole(cr, W * 0.5 + i * 13, deck - 20, 4);
    mast(cr, W * 0.3, deck - 60, deck);
    // A slanting line from near the top of the mast down towards the bow.
    cairo_move_to(cr, W * 0.3, deck - 58);
    cairo_line_to(cr, W * 0.06, deck - 6);
    stroke(cr, hex("#555555"), 1.5);
    hull(cr, W, H, deck, hex("#e14b59"), kWhite);
  } else if (kind == "2" || kind == "4" || kind == "5") {  // sailing boats
    // One colour sets both sails: the rear one takes it as it is, the front one a lighter shade,
    // so the two can be told apart where they come close to the mast.
    const Rgb s = kind == "2" ? kWhite : kind == "4" ? hex("#ffe27a") : hex("#7fd3f7");
    mast(cr, W * 0.52, H * 0.05, deck);
    sail(cr, {{W * 0.55, H * 0.08}, {W * 0.92, deck - 8}, {W * 0.56, deck - 8}}, s);
    sail(cr, {{W * 0.49, H * 0.14}, {W * 0.49, deck - 8}, {W * 0.14, deck - 8}}, lighter(s, 0.3));
    if (kind == "5") {  // a catamaran: two slim hulls
      poly(cr, {{8, deck}, {W - 8, deck}, {W - 14, H - 6}, {20, H - 6}});
      ink(cr, hex("#f4f1e8"), 2);
      cairo_rectangle(cr, 14, deck + 3, W - 30, 4);
      fill(cr, hex("#35a7d6"));
    } else {
      hull(cr, W, H, deck, kind == "2" ? hex("#35a7d6") : kWood, kWhite);
    }
  } else if (kind == "3") {  // ferry with two decks and a funnel
    // The funnel goes first, because the upper deck begins at deck - 50 and covers what lies below
    // that where they overlap. The dark band is the 6 pixels that rise above it.
    cairo_rectangle(cr, W * 0.62, deck - 56, 16, 26);
    ink(cr, hex("#e14b59"), 2);
    cairo_rectangle(cr, W * 0.62, deck - 56, 16, 6);
    fill(cr, hex("#333333"));
    roundedRect(cr, W * 0.22, deck - 32, W * 0.62, 32, 4);
    ink(cr, kWhite, 2, 0.3);
    roundedRect(cr, W * 0.3, deck - 50, W * 0.44, 20, 4);
    ink(cr, kWhite, 2, 0.3);
    // The windows have a fixed spacing of 14 pixels while the cabin grows with W. The last one is
    // 70 pixels from the first, so the row needs a picture about 132 pixels wide to stay within
    // the cabin.
    for (int i = 0; i < 6; ++i) porthole(cr, W * 0.28 + i * 14, deck - 16, 3.5);
    hull(cr, W, H, deck, hex("#2f6fb5"), kWhite);
  } else if (kind == "6") {  // cargo ship with containers
    const Rgb box[] = {hex("#e14b59"), hex("#43b320"), hex("#f5b82e"), hex("#35a7d6")};
    // Two layers of four containers. Adding the layer to the colour index shifts the upper row by
    // one, so a container never stands on one of its own colour. The pitch is fixed at 22 pixels:
    // the row ends at 0.12 W + 86 and stays clear of the bridge from a width of 135 on.
    for (int i = 0; i < 4; ++i)
      for (int r = 0; r < 2; ++r) {
        cairo_rectangle(cr, W * 0.12 + i * 22, deck - 14 - r * 14, 20, 13);
        ink(cr, box[(i + r) % 4], 1.5);
      }
    cairo_rectangle(cr, W * 0.76, deck - 40, 18, 40);
    ink(cr, kWhite, 2, 0.3);
    hull(cr, W, H, deck, hex("#3a4d5c"), hex("#e14b59"));
  } else if (kind == "pirate" || kind == "vike") {
    // These two share only the mast. Each paints its own hull instead of calling hull(), because
    // their sides rise above the common deck line.
    const bool pirate = kind == "pirate";
    mast(cr, W * 0.5, H * 0.02, deck);
    if (pirate) {
      sail(cr, {{W * 0.3, H * 0.08}, {W * 0.7, H * 0.08}, {W * 0.74, H * 0.4}, {W * 0.26, H * 0.4}}, hex("#2a2a30"));
      // A small skull on the sail.
      ellipse(cr, W * 0.5, H * 0.22, 7, 6);
      fill(cr, kWhite);
      cairo_rectangle(cr, W * 0.5 - 4, H * 0.22 + 3, 8, 5);
      fill(cr, kWhite);
      poly(cr, {{W * 0.5, H * 0.02}, {W * 0.5 + 16, H * 0.05}, {W * 0.5, H * 0.08}});
      fill(cr, hex("#e14b59"));
      poly(cr, {{2, deck - 16}, {W - 6, deck - 12}, {W - 16, H - 4}, {24, H - 4}});
      ink(cr, hex("#6e4022"), 2);
      cairo_rectangle(cr, 10, deck - 8, W - 28, 4);
      fill(cr, hex("#f5b82e"));
      for (int i = 0; i < 4; ++i) porthole(cr, 30 + i * 22, deck + 4, 3.5);
    } else {
      // Five strips of a tenth of the width fill the sail from 0.25 W to 0.75 W. The even ones are
      // red, so both outer strips are red; the frame drawn afterwards spans the same area and must
      // change with them.
      for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, W * 0.25 + i * W * 0.1, H * 0.1, W * 0.1, H * 0.36);
        fill(cr, i % 2 ? kWhite : hex("#e14b59"));
      }
      cairo_rectangle(cr, W * 0.25, H * 0.1, W * 0.5, H * 0.36);
      stroke(cr, hex("#7a2a2a"), 2);
      // Longship with curled ends and a row of shields.
      cairo_move_to(cr, 6, deck - 26);
      // The outline runs clockwise: over the curled bow, along the gunwale at deck - 4, up the
      // mirrored stern and back under the keel. The last curve ends at the starting point, so
      // closing the path adds no visible edge.
      cairo_curve_to(cr, 0, deck - 40, 16, deck - 44, 18, deck - 30);
      cairo_line_to(cr, 24, deck - 4);
      cairo_line_to(cr, W - 24, deck - 4);
      cairo_line_to(cr, W - 18, deck - 30);
      cairo_curve_to(cr, W - 16, deck - 44, W, deck - 40, W - 6, deck - 26);
      cairo_curve_to(cr, W - 10, H - 6, W * 0.6, H - 4, W / 2, H - 4);
      cairo_curve_to(cr, W * 0.4, H - 4, 10, H - 6, 6, deck - 26);
      cairo_close_path(cr);
      ink(cr, kWood, 2);
      // Six shields with five gaps between them, so the first is centred at 30 and the last at W -
      // 30. With W = 160 they stand 20 pixels apart.
      for (int i = 0; i < 6; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 30 + i * (W - 60) / 5, deck + 2, 6, 0, 2 * M_PI);
        ink(cr, i % 2 ? hex("#f5b82e") : hex("#35a7d6"), 1.5);
      }
    }
  } else if (kind == "italy") {  // a gondola with its gondolier
    cairo_move_to(cr, 4, deck - 18);
    // The first curve is the belly from bow to stern, the second the gunwale back to the bow.
    // Together they leave a thin crescent with both ends raised.
    cairo_curve_to(cr, 20, H - 4, W - 40, H - 2, W - 6, deck - 30);
    cairo_curve_to(cr, W - 30, deck - 4, 30, deck + 2, 4, deck - 18);
    cairo_close_path(cr);
    ink(cr, hex("#2a2a30"), 2, 0.2);
    cairo_rectangle(cr, W * 0.4, deck - 14, W * 0.2, 10);
    ink(cr, hex("#c0392b"), 1.5);
    // Gondolier: striped shirt, hat and oar.
    const double gx = W * 0.72;
    // The oar is painted before the man, so that he stands in front of it.
    cairo_move_to(cr, gx + 14, deck - 56);
    cairo_line_to(cr, gx - 6, H - 6);
    stroke(cr, kDarkWood, 3);
    roundedRect(cr, gx - 7, deck - 42, 14, 24, 4);
    ink(cr, kWhite, 1.5, 0.4);
    for (int i = 0; i < 3; ++i) {
      cairo_rectangle(cr, gx - 7, deck - 38 + i * 7, 14, 3);
      fill(cr, hex("#c0392b"));
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, gx, deck - 48, 6, 0, 2 * M_PI);
    ink(cr, hex("#ffd7b0"), 1.5);
    ellipse(cr, gx, deck - 54, 9, 2.5);
    ink(cr, hex("#f5d76e"), 1.5);
  } else if (kind == "war") {  // grey warship with guns and a mast
    cairo_rectangle(cr, W * 0.35, deck - 30, W * 0.34, 30);
    ink(cr, hex("#8a959e"), 2);
    cairo_rectangle(cr, W * 0.44, deck - 46, W * 0.14, 16);
    ink(cr, hex("#9aa5ae"), 2);
    mast(cr, W * 0.51, deck - 72, deck - 46);
    // Both barrels point left, the way the ship sails. The turrets end at the deck line and the
    // hull is painted after them.
    for (double gx : {W * 0.18, W * 0.8}) {
      roundedRect(cr, gx - 9, deck - 12, 18, 12, 4);
      ink(cr, hex("#7a858e"), 2);
      cairo_move_to(cr, gx - 4, deck - 8);
      cairo_line_to(cr, gx - 24, deck - 14);
      stroke(cr, hex("#5b666e"), 3.5);
    }
    hull(cr, W, H, deck, hex("#6b7780"), hex("#3a444b"));
  } else {
    // An unknown kind stops the run; otherwise a misspelt entry would give an empty picture that
    // is only noticed in the game.
    throw std::runtime_error("unknown ship kind " + kind);
  }
  return single(img);
}

// The strip of sea the ship sits in: white, so that its tint gives it the sea's colour; darker
// wave lines repeat every 64 pixels so that a slide of 128 loops without a jump.
Painted paintShipWaves(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  // The crest begins and ends each 64 pixel period at 0.35 H, so the periods join. The width
  // should be a multiple of 64: at 256 there are four whole waves and the left and right edges
  // meet, while other widths cut the last wave at the right edge.
  cairo_move_to(cr, 0, H * 0.35);
  for (double x = 0; x < W; x += 64) {
    cairo_curve_to(cr, x + 16, H * 0.05, x + 32, H * 0.05, x + 32, H * 0.35);
    cairo_curve_to(cr, x + 48, H * 0.55, x + 56, H * 0.45, x + 64, H * 0.35);
  }
  cairo_line_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  fill(cr, kWhite);
  // Each line runs from x + 8 to x + 40 within its period, so no line crosses the edge where the
  // strip repeats.
  for (double x = 0; x < W; x += 64) {
    cairo_move_to(cr, x + 8, H * 0.7);
    cairo_curve_to(cr, x + 18, H * 0.55, x + 30, H * 0.55, x + 40, H * 0.7);
  }
  stroke(cr, hex("#c4d3da"), 2);
  return single(img);
}

// A splash ring: white, tinted by the fish.
Painted paintWaterCircle(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  // The radii are inset so that the 3 pixel line fits: at the top and bottom half a pixel is left
  // over. The second ring is inset further across than down, which keeps the flat look of a ring
  // lying on water.
  ellipse(*p, W / 2, H / 2, W / 2 - 3, H / 2 - 2);
  stroke(*p, kWhite, 3);
  ellipse(*p, W / 2, H / 2, W / 2 - 10, H / 2 - 5);
  stroke(*p, kWhite, 1.5, 0.6);
  return single(img);
}

// 23 fish from a few body shapes and colourings; they face right.
Painted paintFish(const json& e) {
  Image img = blank(e);
  // n must not be negative, as it indexes the colour table through a remainder. The colours, shape
  // and markings all depend on n modulo 12, so n and n + 12 give the same fish if their pictures
  // have the same size.
  const int n = std::stoi(param(e, "n"));
  const double W = img.width(), H = img.height();
  static const char* bodies[] = {"#ff8a3d", "#35a7d6", "#ffde46", "#e14b59", "#9c5bd1", "#43b320", "#f06ba8",
                                 "#32c8d8", "#f5b82e", "#587aa3", "#ff6f61", "#8ccf3a"};
  // 5 and 7 share no factor with 12, so twelve fish in a row use twelve different body colours and
  // twelve different fin colours. The two indices never agree, because 2n + 3 is odd and so no
  // multiple of 12: n = 1 gives body 5 and fin 10.
  const Rgb body = hex(bodies[(n * 5) % 12]);
  const Rgb fin = hex(bodies[(n * 7 + 3) % 12]);
  const int shape = n % 4;  // 0 oval, 1 round, 2 long, 3 tall
  // The radii depend on the shape: a long fish gets the greatest length, 0.38 W, with the low
  // height of the oval; a round one is short and high; a tall one keeps the oval's length but
  // reaches 0.44 H.
  const double rx = shape == 2 ? W * 0.38 : shape == 1 ? W * 0.3 : W * 0.34;
  const double ry = shape == 1 ? H * 0.4 : shape == 3 ? H * 0.44 : H * 0.3;
  const double cx = W * 0.55, cy = H / 2;
  Pen p(img);
  cairo_t* cr = *p;
  // Tail and fins behind the body.
  poly(cr, {{cx - rx * 0.8, cy}, {3, cy - ry * 1.0}, {8, cy}, {3, cy + ry * 1.0}});
  ink(cr, fin, 1.5);
  poly(cr, {{cx - rx * 0.3, cy - ry * 0.8}, {cx + rx * 0.1, cy - ry * 1.35}, {cx + rx * 0.35, cy - ry * 0.75}});
  ink(cr, fin, 1.5);
  ellipse(cr, cx, cy, rx, ry);
  ink(cr, body, 1.5);
  // Markings: stripes, spots or a light belly.
  cairo_save(cr);
  ellipse(cr, cx, cy, rx - 1, ry - 1);
  cairo_clip(cr);
  if (n % 3 == 0) {
    for (int i = 0; i < 2; ++i) {
      cairo_rectangle(cr, cx - rx * 0.35 + i * rx * 0.5, cy - ry, rx * 0.16, 2 * ry);
      fill(cr, kWhite, 0.85);
    }
  } else if (n % 3 == 1) {
    // Four spots go along the body, alternately above and below: even ones at cy - 0.2 ry, odd
    // ones at cy + 0.2 ry.
    for (int i = 0; i < 4; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx - rx * 0.4 + i * rx * 0.25, cy - ry * 0.2 + (i % 2) * ry * 0.4, ry * 0.16, 0, 2 * M_PI);
      fill(cr, darker(body, 0.25));
    }
  } else {
    ellipse(cr, cx, cy + ry * 0.55, rx, ry * 0.5);
    fill(cr, lighter(body, 0.5));
  }
  cairo_restore(cr);
  cairo_new_sub_path(cr);
  // The lower limits keep the eye visible on small fish: below ry of about 8 the white stays at 2
  // pixels. The pupil sits slightly further forward, so the fish looks where it swims.
  cairo_arc(cr, cx + rx * 0.55, cy - ry * 0.2, std::max(2.0, ry * 0.24), 0, 2 * M_PI);
  fill(cr, kWhite);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + rx * 0.6, cy - ry * 0.2, std::max(1.2, ry * 0.13), 0, 2 * M_PI);
  fill(cr, hex("#1a2a33"));
  return single(img);
}

// Clouds: soft puffs, white with a faint blue underside; the shadow is the same shape in grey.
void cloudShape(cairo_t* cr, double W, double H, int variant) {
  // This only builds the path; the caller paints it, clips to it or makes a shadow from it.
  // Variant 1 has four puffs, any other value three.
  const double base = H * 0.78;
  // Puffs: x and y as fractions of the picture, the radius as a fraction of its height.
  const std::vector<std::array<double, 3>> puffs =
      variant == 1 ? std::vector<std::array<double, 3>>{{0.24, 0.58, 0.3}, {0.44, 0.44, 0.4}, {0.64, 0.5, 0.34},
                                                        {0.8, 0.6, 0.24}}
                   : std::vector<std::array<double, 3>>{{0.3, 0.56, 0.32}, {0.52, 0.44, 0.4}, {0.74, 0.58, 0.28}};
  for (auto& pf : puffs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, pf[0] * W, pf[1] * H, pf[2] * H, 0, 2 * M_PI);
  }
  // The bar joins the puffs into one cloud with a flat foot at 0.78 H. Its radius is half its
  // height, which makes the ends round: 0.28 H high, 0.14 H of radius.
  roundedRect(cr, W * 0.1, H * 0.5, W * 0.8, base - H * 0.5, (base - H * 0.5) / 2);
}

Painted paintCloud(const json& e) {
  Image img = blank(e);
  const int variant = std::stoi(param(e, "variant"));
  const bool shadowOnly = param(e, "shadow") == "true";
  const double W = img.width(), H = img.height();
  // The shadow is made from the same cloudShape path as the cloud, so a change to the puffs
  // reaches both. It returns early, before the cloud's own colours are painted.
  if (shadowOnly) {
    Image s = shadowOf(img.width(), img.height(), [&](cairo_t* cr) { cloudShape(cr, W, H, variant); }, 0, 0, 8,
                       hex("#0b3a4a"), 0.22);
    img.blit(s, 0, 0);
    return single(img);
  }
  Pen p(img);
  cairo_t* cr = *p;
  cloudShape(cr, W, H, variant);
  // The puffs overlap. With the winding rule, overlapping circles drawn the same way round merge
  // into one area; the even-odd rule would leave holes where two of them cross.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  kit::vertical(cr, H * 0.1, H * 0.8, kWhite, hex("#d6ecf5"));
  // The shape is traced a second time, now as a clip, so that the darker underside can be a plain
  // rectangle from 0.7 H down and still follow the puffs.
  cairo_save(cr);
  cloudShape(cr, W, H, variant);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, H * 0.7, W, H);
  fill(cr, hex("#bcdbe8"), 0.7);
  cairo_restore(cr);
  return single(img);
}

// A gull with its wings at one flap phase (0 up .. 1 down), facing left, in a 107 x 58 box.
Image drawGull(double phase) {
  Image cell(107, 58);
  Pen p(cell);
  cairo_t* cr = *p;
  const double cx = 53, cy = 30;
  // One whole beat: phase 0 gives 1 with the wings up, 0.25 gives 0, 0.5 gives -1 with the wings
  // down, and phase 1 is back at the start.
  const double lift = std::cos(phase * 2 * M_PI);  // 1: wings up, -1: down
  for (int side = -1; side <= 1; side += 2) {
    // The tips move 22 pixels either way from y = 30, so they range from 8 to 52 and stay within
    // the 58 pixel cell. side mirrors the same wing about the body.
    const double tipX = cx + side * 48, tipY = cy - 22 * lift;
    const double elbowX = cx + side * 24, elbowY = cy - 14 * lift - 4;
    cairo_move_to(cr, cx + side * 4, cy - 2);
    cairo_curve_to(cr, elbowX, elbowY - 4, elbowX, elbowY, tipX, tipY);
    cairo_curve_to(cr, elbowX - side * 2, elbowY + 8, cx + side * 12, cy + 4, cx + side * 4, cy + 3);
    cairo_close_path(cr);
    ink(cr, kWhite, 2, 0.55);
    // The dark wing tip. Adding lift to the end point tilts it with the wing.
    cairo_move_to(cr, tipX, tipY);
    cairo_line_to(cr, tipX - side * 8, tipY + 3 + lift);
    stroke(cr, hex("#3c4a52"), 3);
  }
  // Body and head come after both wings, so they cover the wing roots.
  ellipse(cr, cx, cy + 1, 13, 6);
  ink(cr, kWhite, 2, 0.55);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx - 12, cy - 2, 5, 0, 2 * M_PI);
  ink(cr, kWhite, 2, 0.55);
  poly(cr, {{cx - 16, cy - 3}, {cx - 24, cy - 1}, {cx - 16, cy + 1}});
  fill(cr, hex("#f5b82e"));
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx - 13, cy - 3, 1.2, 0, 2 * M_PI);
  fill(cr, hex("#1a2a33"));
  return cell;
}

Painted paintBirdSheet(const json& e) {
  std::vector<kit::Cell> cells;
  // Twelve phases from 0 to 11/12. Phase 1 is left out because it equals phase 0 and would make
  // the loop pause for a frame.
  for (int k = 0; k < 12; ++k) cells.push_back({"", drawGull(k / 12.0)});
  return kit::packTrimmed(e, cells);
}

Painted paintBalloon(const json& e) {
  Image img = blank(e);
  const int n = std::stoi(param(e, "n"));
  const double W = img.width(), H = img.height();
  static const char* colors[3][2] = {{"#e14b59", "#ffde46"}, {"#35a7d6", "#ffffff"}, {"#43b320", "#ff8a3d"}};
  // n counts from 1 and the three colour pairs repeat, so 4 looks like 1. A value of 0 would index
  // before the table.
  const Rgb a = hex(colors[(n - 1) % 3][0]), b = hex(colors[(n - 1) % 3][1]);
  Pen p(img);
  cairo_t* cr = *p;
  // The envelope's size comes from the width alone and the basket hangs from the bottom edge, so
  // the height decides how long the ropes are. With W = 80 the radius is 37 and the centre is at y
  // = 39.
  const double cx = W / 2, r = W / 2 - 3, cy = r + 2;
  // Ropes and basket.
  cairo_move_to(cr, cx - r * 0.45, cy + r * 0.85);
  cairo_line_to(cr, cx - 8, H - 16);
  cairo_move_to(cr, cx + r * 0.45, cy + r * 0.85);
  cairo_line_to(cr, cx + 8, H - 16);
  stroke(cr, hex("#6e4022"), 1.5);
  roundedRect(cr, cx - 10, H - 17, 20, 15, 3);
  ink(cr, kWood, 2);
  // Envelope: gores in two colours.
  cairo_move_to(cr, cx, H * 0.0 + 2);
  cairo_curve_to(cr, cx + r * 1.45, 2, cx + r * 1.1, cy + r * 0.9, cx + r * 0.35, cy + r * 1.05);
  cairo_line_to(cr, cx - r * 0.35, cy + r * 1.05);
  cairo_curve_to(cr, cx - r * 1.1, cy + r * 0.9, cx - r * 1.45, 2, cx, 2);
  cairo_close_path(cr);
  // The outline is needed three times, for the fill, the clip and the final line, and cairo_clip
  // clears the current path. The copy belongs to this function and is freed with
  // cairo_path_destroy at the end.
  cairo_path_t* env = cairo_copy_path(cr);
  ink(cr, a, 2);
  cairo_save(cr);
  cairo_append_path(cr, env);
  cairo_clip(cr);
  // Two narrow upright ellipses stand for the side gores. They are taller than the envelope and
  // rely on the clip to be trimmed to it.
  for (int i = -1; i <= 1; i += 2) {
    ellipse(cr, cx + i * r * 0.62, cy, r * 0.22, r * 1.3);
    fill(cr, b);
  }
  ellipse(cr, cx - r * 0.3, cy - r * 0.4, r * 0.2, r * 0.35);
  fill(cr, kWhite, 0.35);
  cairo_restore(cr);
  // The outline is drawn again, because the gores have painted over its inner half.
  cairo_append_path(cr, env);
  stroke(cr, darker(a, 0.45), 2);
  cairo_path_destroy(env);
  return single(img);
}

// The flying reptile: green, wings spread, facing left.
Painted paintDino(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  const Rgb skin = hex("#6cbf4a"), wing = hex("#9ad06a");
  // The same wing is drawn twice, mirrored about x = 0.52 W, reaching to 0.06 W and 0.98 W. The
  // body comes next and hides where the two meet.
  for (int side = -1; side <= 1; side += 2) {
    const double bx = W * 0.52;
    cairo_move_to(cr, bx, H * 0.5);
    cairo_curve_to(cr, bx + side * W * 0.2, H * 0.1, bx + side * W * 0.38, H * 0.06, bx + side * W * 0.46, H * 0.12);
    cairo_curve_to(cr, bx + side * W * 0.36, H * 0.36, bx + side * W * 0.3, H * 0.52, bx + side * W * 0.06,
                   H * 0.62);
    cairo_close_path(cr);
    ink(cr, wing, 2);
  }
  ellipse(cr, W * 0.52, H * 0.56, W * 0.14, H * 0.11);
  ink(cr, skin, 2);
  // Head with a long beak and crest, towards the left.
  poly(cr, {{W * 0.4, H * 0.5}, {W * 0.3, H * 0.4}, {W * 0.04, H * 0.47}, {W * 0.3, H * 0.52}, {W * 0.38, H * 0.6}});
  ink(cr, skin, 2);
  poly(cr, {{W * 0.32, H * 0.41}, {W * 0.44, H * 0.28}, {W * 0.38, H * 0.44}});
  ink(cr, hex("#f5b82e"), 1.5);
  cairo_new_sub_path(cr);
  cairo_arc(cr, W * 0.31, H * 0.45, 2.5, 0, 2 * M_PI);
  fill(cr, hex("#1a2a33"));
  poly(cr, {{W * 0.64, H * 0.58}, {W * 0.82, H * 0.72}, {W * 0.64, H * 0.64}});
  ink(cr, skin, 1.5);
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Landmarks.

Painted paintLighthouse(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  // The tower's body lies between these two lines, and most of the other parts are placed from
  // them. Above it 0.22 H is left for the lantern and roof, below it 10 pixels for the base.
  const double top = H * 0.22, bottom = H - 10;
  poly(cr, {{W * 0.28, top}, {W * 0.72, top}, {W * 0.8, bottom}, {W * 0.2, bottom}});
  cairo_path_t* tower = cairo_copy_path(cr);
  ink(cr, kWhite, 2, 0.35);
  cairo_save(cr);
  cairo_append_path(cr, tower);
  cairo_clip(cr);
  // The stripes begin at 0.15, 0.45 and 0.75 of the tower's height, each 0.14 high. They span the
  // whole picture width; the clip cuts them to the tapered walls, so no slanted shapes are needed.
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, 0, top + (bottom - top) * (0.15 + i * 0.3), W, (bottom - top) * 0.14);
    fill(cr, hex("#e14b59"));
  }
  cairo_restore(cr);
  // The stripes cover the inner half of the wall's outline, so it is drawn once more from the
  // copied path.
  cairo_append_path(cr, tower);
  stroke(cr, hex("#8a8f94"), 2);
  cairo_path_destroy(tower);
  roundedRect(cr, W * 0.12, bottom - 2, W * 0.76, 10, 3);
  ink(cr, hex("#8aa1ad"), 2);
  // Lantern room and roof.
  cairo_rectangle(cr, W * 0.22, top - 6, W * 0.56, 6);
  ink(cr, hex("#3a444b"), 1.5);
  // The lantern room stands on the 6 pixel gallery and the roof starts at its upper edge. Its
  // height is 0.11 H - 6, so the picture must be higher than 55 pixels for the room to show.
  cairo_rectangle(cr, W * 0.32, top - H * 0.11, W * 0.36, H * 0.11 - 6);
  ink(cr, hex("#fff3a0"), 2, 0.5);
  poly(cr, {{W * 0.26, top - H * 0.11}, {W * 0.5, H * 0.02}, {W * 0.74, top - H * 0.11}});
  ink(cr, hex("#e14b59"), 2);
  cairo_rectangle(cr, W * 0.44, bottom - 22, W * 0.12, 20);
  ink(cr, kDarkWood, 1.5);
  return single(img);
}

// The beam: anchored at its right end, widening and fading towards the left.
Painted paintLighthouseCone(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  // The beam leaves the lamp 8 pixels wide in the middle of the right edge and fills the whole
  // height at the left.
  poly(cr, {{W, H / 2 - 4}, {0, 0}, {0, H}, {W, H / 2 + 4}});
  // The gradient runs from right to left, so stop 0 lies at the lamp: alpha falls from 0.85 there
  // to 0.3 at 60 % of the way and to nothing at the left edge, where a hard end would show.
  cairo_pattern_t* g = cairo_pattern_create_linear(W, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.98, 0.8, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.96, 0.7, 0.3);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return single(img);
}

Painted paintSoftGlow(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const Rgb c = hex(param(e, "color", "#fff6c0"));
  Pen p(img);
  cairo_t* cr = *p;
  // Circle and gradient are both described in a unit circle that is then scaled to the picture. An
  // oblong picture therefore gets an elliptical glow that still fades to nothing exactly at its
  // edge.
  cairo_translate(cr, W / 2, H / 2);
  cairo_scale(cr, W / 2, H / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.35, c.r, c.g, c.b, 0.6);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return single(img);
}

// Windmill tower: the hub (where the blades turn) is 0.25 right of the centre and 11/152 of
// the height above it.
Painted paintWindmillTower(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  // The 0.25 is measured in half widths, so the hub lies at 0.625 W. A picture of 80 x 152 has it
  // at (50, 65). A blade picture has to be centred on this point, so moving the hub also moves
  // where the blades belong.
  const double hubX = W / 2 + 0.25 * W / 2, hubY = H / 2 - H * 11 / 152;
  Pen p(img);
  cairo_t* cr = *p;
  poly(cr, {{W * 0.3, H * 0.3}, {W * 0.7, H * 0.3}, {W * 0.86, H - 4}, {W * 0.14, H - 4}});
  ink(cr, hex("#e9dcc3"), 2);
  // Three windows, each a step to the right of and below the one before, like a stair inside the
  // tower.
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, W * 0.36 + i * W * 0.1, H * 0.55 + i * H * 0.08, W * 0.08, H * 0.06);
    ink(cr, hex("#6fa8c9"), 1.2);
  }
  roundedRect(cr, W * 0.42, H - 30, W * 0.16, 26, 6);
  ink(cr, kWood, 1.5);
  // Cap.
  cairo_move_to(cr, W * 0.24, H * 0.32);
  cairo_curve_to(cr, W * 0.3, H * 0.12, W * 0.7, H * 0.12, W * 0.76, H * 0.32);
  cairo_close_path(cr);
  ink(cr, hex("#c0392b"), 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, hubX, hubY, 6, 0, 2 * M_PI);
  ink(cr, hex("#6e4022"), 1.5);
  return single(img);
}

Painted paintWindmillBlades(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), c = W / 2, r = std::min(W, H) / 2 - 3;
  Pen p(img);
  cairo_t* cr = *p;
  // Each blade is drawn pointing up and turned about the picture's middle, starting at 45 degrees,
  // so the four form a cross on the diagonals. The save and restore keep the turns from adding up.
  for (int k = 0; k < 4; ++k) {
    cairo_save(cr);
    cairo_translate(cr, c, H / 2);
    cairo_rotate(cr, k * M_PI / 2 + M_PI / 4);
    cairo_rectangle(cr, -2.5, -r, 5, r);
    ink(cr, kDarkWood, 1);
    // The sail lies on the same side of each arm, so the wheel looks the same after a quarter
    // turn. The hub is painted last, over the inner ends of the arms.
    cairo_rectangle(cr, 3, -r, r * 0.24, r * 0.78);
    ink(cr, hex("#f4ecd8"), 1.5, 0.4);
    // Three slats at 0.2, 0.4 and 0.6 r from the tip, within the sail's length of 0.78 r.
    for (int i = 1; i < 4; ++i) {
      cairo_move_to(cr, 3, -r + i * r * 0.2);
      cairo_line_to(cr, 3 + r * 0.24, -r + i * r * 0.2);
    }
    stroke(cr, hex("#b8a682"), 1);
    cairo_restore(cr);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, H / 2, 7, 0, 2 * M_PI);
  ink(cr, hex("#6e4022"), 1.5);
  return single(img);
}

Painted paintPisa(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  const int floors = 7;
  const double x0 = W * 0.16, x1 = W * 0.84, top = H * 0.1, bottom = H - 4;
  const double fh = (bottom - top) / floors;
  // The tower is painted upright, from the top floor down; the lean is not part of the picture.
  // The top floor is inset on both sides and so narrower than the rest.
  for (int i = 0; i < floors; ++i) {
    const double y = top + i * fh, inset = i == 0 ? W * 0.08 : 0;
    // One pixel more than the floor's height, so that rounding leaves no gap between two floors.
    roundedRect(cr, x0 + inset, y, x1 - x0 - 2 * inset, fh + 1, 2);
    ink(cr, hex("#f3ead6"), 1.6, 0.35);
    for (int k = 0; k < 4; ++k) {
      // Four arches, each 7 pixels wide, spread over the floor less 4 pixels at each side. The
      // narrower top floor limits them: below a width of about 70 its arches would overlap.
      const double ax = x0 + inset + 4 + k * (x1 - x0 - 2 * inset - 8) / 4;
      cairo_new_sub_path(cr);
      // With y pointing down, the arc from pi to 2 pi is the upper half of the circle, which gives
      // the round head of the arch.
      cairo_arc(cr, ax + 3.5, y + fh * 0.45, 3.5, M_PI, 2 * M_PI);
      cairo_line_to(cr, ax + 7, y + fh * 0.85);
      cairo_line_to(cr, ax, y + fh * 0.85);
      cairo_close_path(cr);
      fill(cr, hex("#a99c80"));
    }
    // The ledge keeps the full width on the inset top floor too. It covers the joint to the floor
    // below, which is then painted over its last pixel.
    cairo_rectangle(cr, x0 - 2, y + fh - 2, x1 - x0 + 4, 3);
    fill(cr, hex("#d8ccb0"));
  }
  return single(img);
}

// Drop tower ride and its car ring.
Painted paintDropTower(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  cairo_rectangle(cr, W * 0.38, 14, W * 0.24, H - 30);
  ink(cr, hex("#d6dde2"), 2, 0.4);
  // The braces are gathered in one path and stroked together. The lowest may reach down to H - 10,
  // where the platform painted afterwards hides its end.
  for (double y = 24; y < H - 20; y += 14) {
    cairo_move_to(cr, W * 0.38, y);
    cairo_line_to(cr, W * 0.62, y + 10);
  }
  stroke(cr, hex("#9aa5ae"), 1.2);
  roundedRect(cr, W * 0.3, 2, W * 0.4, 16, 5);
  ink(cr, hex("#e14b59"), 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, W / 2, 2 + 3, 3, 0, 2 * M_PI);
  fill(cr, hex("#ffde46"));
  roundedRect(cr, W * 0.1, H - 18, W * 0.8, 16, 5);
  ink(cr, hex("#35a7d6"), 2);
  return single(img);
}

Painted paintDropCar(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  roundedRect(cr, 2, 4, W - 4, H - 8, 5);
  ink(cr, hex("#ffde46"), 2);
  // Five heads with four gaps, from 8 to W - 8; at W = 48 they are 8 pixels apart.
  for (int i = 0; i < 5; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 8 + i * (W - 16) / 4, H * 0.45, 3.5, 0, 2 * M_PI);
    ink(cr, hex("#ffd7b0"), 1);
  }
  return single(img);
}

// Ferris wheels: the rim with spokes, and the stand.
Painted paintFerrisWheel(const json& e) {
  Image img = blank(e);
  // The margin of 4 pixels holds the outer half of the rim line: 3.5 pixels for the ordinary
  // wheel. Hub and rim are centred in the picture, so turning it about its middle does not make
  // the wheel wobble.
  const double W = img.width(), H = img.height(), c = W / 2, r = std::min(W, H) / 2 - 4;
  const bool london = param(e, "look") == "london";
  Pen p(img);
  cairo_t* cr = *p;
  const Rgb rim = london ? hex("#e8eef2") : hex("#ffffff");
  cairo_set_line_width(cr, london ? 4 : 5);
  // Twelve spokes, one each 30 degrees, starting at the right.
  for (int k = 0; k < 12; ++k) {
    double a = k * M_PI / 6;
    cairo_move_to(cr, c, H / 2);
    cairo_line_to(cr, c + r * std::cos(a), H / 2 + r * std::sin(a));
  }
  stroke(cr, rim, 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, H / 2, r, 0, 2 * M_PI);
  stroke(cr, rim, london ? 5 : 7);
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, H / 2, r * (london ? 0.92 : 0.86), 0, 2 * M_PI);
  stroke(cr, rim, 2.5);
  if (london)
    for (int k = 0; k < 24; ++k) {  // the lattice between the rims
      double a = k * M_PI / 12;
      cairo_move_to(cr, c + r * std::cos(a), H / 2 + r * std::sin(a));
      // Each strut goes from the outer rim to the inner one 15 degrees further on. With 24 of them
      // the slanting lines go once round the wheel.
      cairo_line_to(cr, c + r * 0.92 * std::cos(a + M_PI / 12), H / 2 + r * 0.92 * std::sin(a + M_PI / 12));
    }
  stroke(cr, rim, 1.2);
  if (!london)
    for (int k = 0; k < 12; ++k) {  // coloured lights on the rim
      // Half a spoke's angle is added so that the lights sit between the spokes; the three colours
      // repeat four times round the rim.
      double a = k * M_PI / 6 + M_PI / 12;
      cairo_new_sub_path(cr);
      cairo_arc(cr, c + r * std::cos(a), H / 2 + r * std::sin(a), 3.5, 0, 2 * M_PI);
      fill(cr, hex(k % 3 == 0 ? "#ff5fa2" : k % 3 == 1 ? "#ffde46" : "#3ec6ff"));
    }
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, H / 2, 9, 0, 2 * M_PI);
  ink(cr, london ? hex("#9aa5ae") : hex("#e14b59"), 2);
  return single(img);
}

Painted paintFerrisBase(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const bool london = param(e, "look") == "london";
  Pen p(img);
  cairo_t* cr = *p;
  const Rgb leg = london ? hex("#dfe6ea") : hex("#35a7d6");
  // Both legs start from the same 10 pixels at the top middle, where the wheel's axle belongs, and
  // spread to 0.42 W on either side. The platform is painted over their feet.
  for (int side = -1; side <= 1; side += 2) {
    poly(cr, {{W / 2 - 5, 6}, {W / 2 + 5, 6}, {W / 2 + side * W * 0.42 + 6, H - 14}, {W / 2 + side * W * 0.42 - 6, H - 14}});
    ink(cr, leg, 2);
  }
  roundedRect(cr, W * 0.04, H - 16, W * 0.92, 14, 4);
  ink(cr, london ? hex("#8aa1ad") : hex("#e14b59"), 2);
  if (!london) {
    roundedRect(cr, W * 0.36, H - 40, W * 0.28, 26, 4);
    ink(cr, hex("#ffde46"), 2);
  }
  return single(img);
}

Painted paintCart(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  // 0, which is also the default, selects the glass capsule and ignores the colour table. Other
  // numbers give a square cabin whose colour repeats after six.
  const int n = std::stoi(param(e, "n", "0"));
  static const char* colors[] = {"#d6e4ea", "#e14b59", "#ffde46", "#43b320", "#35a7d6", "#f06ba8"};
  const Rgb c = hex(colors[n % 6]);
  Pen p(img);
  cairo_t* cr = *p;
  // The cabin hangs from the middle of the top edge, so that is the point to fix to the wheel.
  cairo_move_to(cr, W / 2, 0);
  cairo_line_to(cr, W / 2, H * 0.25);
  stroke(cr, hex("#5b666e"), 2);
  if (n == 0) {  // the London capsule: a glass egg
    ellipse(cr, W / 2, H * 0.6, W / 2 - 2, H * 0.36);
    ink(cr, hex("#cfefff"), 2, 0.5);
  } else {
    roundedRect(cr, 2, H * 0.25, W - 4, H * 0.72, 5);
    ink(cr, c, 2);
    cairo_rectangle(cr, 5, H * 0.36, W - 10, H * 0.22);
    fill(cr, hex("#cfefff"));
  }
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Vehicles, the plane and the wreck.

void carBody(cairo_t* cr, double W, double H, Rgb c) {
  // The outline goes clockwise from the nose at the left. It ends at 0.66 H, which leaves the
  // lower third of the picture free for the wheels; those are a painter of their own.
  cairo_move_to(cr, 4, H * 0.62);
  cairo_line_to(cr, 6, H * 0.4);
  cairo_line_to(cr, W * 0.24, H * 0.36);
  cairo_line_to(cr, W * 0.36, H * 0.1);
  cairo_line_to(cr, W * 0.74, H * 0.1);
  cairo_line_to(cr, W * 0.86, H * 0.36);
  cairo_line_to(cr, W - 4, H * 0.42);
  cairo_line_to(cr, W - 4, H * 0.66);
  cairo_line_to(cr, 4, H * 0.66);
  cairo_close_path(cr);
  ink(cr, c, 2);
  poly(cr, {{W * 0.39, H * 0.16}, {W * 0.54, H * 0.16}, {W * 0.54, H * 0.36}, {W * 0.31, H * 0.36}});
  poly(cr, {{W * 0.58, H * 0.16}, {W * 0.71, H * 0.16}, {W * 0.8, H * 0.36}, {W * 0.58, H * 0.36}});
  fill(cr, hex("#cfefff"));
  // The headlight, at the left edge because the car faces left.
  cairo_rectangle(cr, 4, H * 0.44, 6, 5);
  fill(cr, hex("#fff3a0"));
}

Painted paintCar(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const std::string n = param(e, "n");
  Pen p(img);
  cairo_t* cr = *p;
  // The tank can be asked for by name or as number 6, with the same result.
  if (n == "tank" || n == "6") {
    const Rgb olive = hex("#6b7a3a");
    roundedRect(cr, 4, H * 0.56, W - 8, H * 0.4, H * 0.2);
    ink(cr, hex("#3f4428"), 2);
    // Six road wheels from 14 to W - 14. Tracks and wheels come before the hull, which then
    // overlaps the upper edge of the tracks.
    for (int i = 0; i < 6; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, 14 + i * (W - 28) / 5, H * 0.76, H * 0.1, 0, 2 * M_PI);
      ink(cr, hex("#8c8f7a"), 1.5);
    }
    poly(cr, {{10, H * 0.58}, {W * 0.16, H * 0.4}, {W * 0.86, H * 0.4}, {W - 8, H * 0.58}});
    ink(cr, olive, 2);
    roundedRect(cr, W * 0.34, H * 0.14, W * 0.36, H * 0.3, 8);
    ink(cr, lighter(olive, 0.1), 2);
    // The barrel ends at 0.34 W + 2, two pixels inside the turret's left edge, so that no gap
    // shows between them.
    cairo_rectangle(cr, 2, H * 0.22, W * 0.34, H * 0.09);
    ink(cr, darker(olive, 0.15), 1.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, W * 0.6, H * 0.28, 4, 0, 2 * M_PI);
    fill(cr, hex("#f2d04b"));
  } else {
    static const std::map<std::string, std::string> colors = {
        {"1", "#e14b59"}, {"2", "#35a7d6"}, {"3", "#ffde46"}, {"4", "#43b320"}, {"5", "#f5f5f5"}};
    // at() throws std::out_of_range for a number without a colour, so an unknown car stops the run
    // instead of being painted in a default colour.
    carBody(cr, W, H, hex(colors.at(n)));
  }
  return single(img);
}

Painted paintCarWheel(const json& e) {
  Image img = blank(e);
  // Half the width serves as the centre in both directions, so the picture has to be square for
  // the wheel to sit in its middle.
  const double c = img.width() / 2.0;
  Pen p(img);
  cairo_t* cr = *p;
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
  fill(cr, hex("#2a2a30"));
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, c, c * 0.5, 0, 2 * M_PI);
  fill(cr, hex("#c9d1d6"));
  // The cross of spokes makes the turning visible; a plain disc would look still.
  for (int k = 0; k < 4; ++k) {
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + c * 0.5 * std::cos(k * M_PI / 2), c + c * 0.5 * std::sin(k * M_PI / 2));
  }
  stroke(cr, hex("#5b666e"), 1.5);
  return single(img);
}

Painted paintTankWreck(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  roundedRect(cr, 4, H * 0.55, W - 8, H * 0.4, H * 0.2);
  ink(cr, hex("#2f3122"), 2);
  // The hull keeps the layout of the whole tank but with a dented upper edge, and the turret is a
  // tilted shape without a right angle.
  poly(cr, {{12, H * 0.58}, {W * 0.2, H * 0.42}, {W * 0.5, H * 0.36}, {W * 0.56, H * 0.46}, {W * 0.84, H * 0.44},
            {W - 10, H * 0.58}});
  ink(cr, hex("#4a4f33"), 2);
  poly(cr, {{W * 0.4, H * 0.38}, {W * 0.52, H * 0.12}, {W * 0.74, H * 0.2}, {W * 0.68, H * 0.44}});
  ink(cr, hex("#3d4128"), 2);
  cairo_move_to(cr, W * 0.72, H * 0.2);
  cairo_line_to(cr, W * 0.98, H * 0.04);
  stroke(cr, hex("#2f3122"), 4);
  // Four soot marks at 0.25, 0.4, 0.55 and 0.7 W, alternately at 0.5 H and 0.58 H, half
  // transparent so the wreck shows through.
  for (int i = 0; i < 4; ++i) {  // soot
    ellipse(cr, W * (0.25 + i * 0.15), H * (0.5 + (i % 2) * 0.08), 6, 4);
    fill(cr, hex("#111111"), 0.5);
  }
  return single(img);
}

Painted paintPlane(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const std::string n = param(e, "n");
  // Only 1 and 2 are told apart here; any other value gives the yellow plane with the red trim,
  // without an error.
  const Rgb body = n == "1" ? hex("#7d8a6a") : n == "2" ? hex("#f4f6f8") : hex("#ffde46");
  const Rgb trim = n == "1" ? hex("#4f5a3f") : n == "2" ? hex("#35a7d6") : hex("#e14b59");
  Pen p(img);
  cairo_t* cr = *p;
  // Far wing, fuselage (nose left), near wing, tail.
  poly(cr, {{W * 0.42, H * 0.45}, {W * 0.56, H * 0.1}, {W * 0.64, H * 0.1}, {W * 0.6, H * 0.45}});
  ink(cr, darker(body, 0.12), 2);
  cairo_move_to(cr, 4, H * 0.52);
  cairo_curve_to(cr, 8, H * 0.36, W * 0.18, H * 0.34, W * 0.3, H * 0.36);
  cairo_line_to(cr, W * 0.86, H * 0.42);
  cairo_line_to(cr, W - 4, H * 0.3);
  cairo_line_to(cr, W - 6, H * 0.56);
  cairo_line_to(cr, W * 0.3, H * 0.66);
  cairo_curve_to(cr, W * 0.14, H * 0.68, 6, H * 0.64, 4, H * 0.52);
  cairo_close_path(cr);
  ink(cr, body, 2);
  poly(cr, {{W * 0.86, H * 0.42}, {W - 6, H * 0.06}, {W - 2, H * 0.06}, {W - 4, H * 0.34}});
  ink(cr, trim, 2);
  poly(cr, {{W * 0.4, H * 0.56}, {W * 0.62, H * 0.96}, {W * 0.7, H * 0.96}, {W * 0.6, H * 0.56}});
  ink(cr, body, 2);
  cairo_rectangle(cr, W * 0.14, H * 0.48, W * 0.7, 3);
  fill(cr, trim);
  // Plane 1 carries a red disc on its near wing, the others a row of five windows.
  if (n == "1") {
    cairo_new_sub_path(cr);
    cairo_arc(cr, W * 0.66, H * 0.75, 5, 0, 2 * M_PI);
    fill(cr, hex("#e14b59"));
  } else {
    for (int i = 0; i < 5; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, W * 0.3 + i * W * 0.09, H * 0.44, 2.5, 0, 2 * M_PI);
      fill(cr, hex("#35a7d6"));
    }
  }
  ellipse(cr, W * 0.13, H * 0.43, W * 0.06, H * 0.06);
  fill(cr, hex("#cfefff"));
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Animals.

// A crocodile seen from above, head to the right.
Painted paintCroc(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  const Rgb skin = hex("#4f8f3a");
  // The four legs are painted before the body, which covers their inner ends.
  for (double fx : {0.32, 0.62})
    for (int side = -1; side <= 1; side += 2) {
      ellipse(cr, W * fx, H / 2 + side * H * 0.3, W * 0.05, H * 0.12);
      ink(cr, darker(skin, 0.1), 1.5);
    }
  // The points run along the upper side from tail to snout and back along the lower one. They
  // mirror each other about H / 2, so a change on one side needs the same change on the other.
  kit::smoothClosed(cr, {{2, H * 0.5}, {W * 0.25, H * 0.4}, {W * 0.5, H * 0.3}, {W * 0.72, H * 0.34},
                         {W * 0.84, H * 0.38}, {W - 2, H * 0.44}, {W - 2, H * 0.56}, {W * 0.84, H * 0.62},
                         {W * 0.72, H * 0.66}, {W * 0.5, H * 0.7}, {W * 0.25, H * 0.6}});
  ink(cr, skin, 2);
  for (int i = 0; i < 6; ++i) {  // ridges along the back
    cairo_new_sub_path(cr);
    cairo_arc(cr, W * (0.2 + i * 0.09), H / 2, 2.2, 0, 2 * M_PI);
    fill(cr, darker(skin, 0.3));
  }
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, W * 0.8, H / 2 + side * H * 0.12, 3.2, 0, 2 * M_PI);
    ink(cr, hex("#f5e663"), 1.2);
  }
  return single(img);
}

// A snake wriggling to the left, in a 185 x 48 box; phase moves the wave along its body.
Image drawSnake(double phase) {
  Image cell(185, 48);
  Pen p(cell);
  cairo_t* cr = *p;
  std::vector<Pt> spine;
  // 21 points from head to tail along one and a half waves. The swing grows from 0.4 of 9 pixels
  // at the head to the full 9 at the tail, so the head stays calm. At the middle with phase 0 the
  // sine is -1 and the factor 0.7, so y is 24 - 6.3 = 17.7.
  for (int i = 0; i <= 20; ++i) {
    const double t = i / 20.0;
    spine.push_back({14 + t * 160, 24 + 9 * std::sin(t * 3 * M_PI + phase * 2 * M_PI) * (0.4 + 0.6 * t)});
  }
  // The same spine is stroked twice, 13 pixels dark and then 9 light, which leaves a dark edge of
  // 2 pixels on each side without working out an outline.
  kit::smoothOpen(cr, spine);
  stroke(cr, hex("#2f6b1f"), 13);
  kit::smoothOpen(cr, spine);
  stroke(cr, hex("#8cc63f"), 9);
  for (size_t i = 2; i < spine.size(); i += 3) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, spine[i].x, spine[i].y, 2.2, 0, 2 * M_PI);
    fill(cr, hex("#f5d23d"));
  }
  // Head, eye and tongue are placed from the first spine point, so they follow the wave.
  ellipse(cr, spine[0].x - 4, spine[0].y, 11, 8);
  ink(cr, hex("#8cc63f"), 2, 0.5);
  cairo_new_sub_path(cr);
  cairo_arc(cr, spine[0].x - 7, spine[0].y - 3, 2, 0, 2 * M_PI);
  fill(cr, hex("#1a2a33"));
  cairo_move_to(cr, spine[0].x - 14, spine[0].y + 1);
  cairo_line_to(cr, spine[0].x - 21, spine[0].y - 1);
  cairo_move_to(cr, spine[0].x - 18, spine[0].y);
  cairo_line_to(cr, spine[0].x - 21, spine[0].y + 3);
  stroke(cr, hex("#e14b59"), 1.5);
  return cell;
}

Painted paintSnakeSheet(const json& e) {
  std::vector<kit::Cell> cells;
  // Ten phases from 0 to 0.9. As phase 1 equals phase 0, the last frame leads back into the first.
  for (int k = 0; k < 10; ++k) cells.push_back({"", drawSnake(k / 10.0)});
  return kit::packTrimmed(e, cells);
}

// ---------------------------------------------------------------------------------------------
// Water: the falling-water loops.

Image drawFall(int w, int h, int frame, bool big) {
  Image cell(w, h);
  Pen p(cell);
  cairo_t* cr = *p;
  // The big fall uses only the middle 40 % of its cell, to leave room for its flaring sides and
  // the spread of foam at the foot. The small one fills the width but for 4 pixels on each side.
  const double x0 = big ? w * 0.3 : 4, x1 = big ? w * 0.7 : w - 4;
  cairo_move_to(cr, x0, 0);
  cairo_line_to(cr, x1, 0);
  cairo_curve_to(cr, x1 + 2, h * 0.5, x1 + 6, h * 0.8, x1 + (big ? 30 : 4), h - (big ? 30 : 4));
  cairo_line_to(cr, x0 - (big ? 30 : 4), h - (big ? 30 : 4));
  cairo_curve_to(cr, x0 - 6, h * 0.8, x0 - 2, h * 0.5, x0, 0);
  cairo_close_path(cr);
  kit::vertical(cr, 0, h, hex("#bfefff"), hex("#5cc7ea"), 0.95);
  // Streaks that move down one third of their spacing per frame.
  const double gap = big ? 36 : 12, shift = frame * gap / 3;
  cairo_save(cr);
  // The streaks are clipped to the straight column, so they do not run into the flare at the
  // sides.
  cairo_rectangle(cr, x0, 0, x1 - x0, h);
  cairo_clip(cr);
  for (double x = x0 + 4; x < x1; x += big ? 14 : 6)
    for (double y = -gap + shift + std::fmod(x * 7, gap); y < h; y += gap) {
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y + gap * 0.45);
    }
  stroke(cr, kWhite, big ? 3 : 1.5, 0.8);
  cairo_restore(cr);
  // Foam at the foot.
  for (int i = 0; i < (big ? 9 : 4); ++i) {
    // The count minus one is the divisor, so the first and last puffs lie beyond the column by the
    // same distance on each side.
    const double fx = x0 - (big ? 20 : 2) + i * (x1 - x0 + (big ? 40 : 4)) / (big ? 8 : 3);
    // 2.09 is about a third of a full turn, so the swelling of the foam also repeats after three
    // frames. The radius varies between 0.4 and 1 times the full size, and 2.1 per puff keeps
    // neighbours out of step.
    const double fr = (big ? 16 : 5) * (0.7 + 0.3 * std::sin(i * 2.1 + frame * 2.09));
    cairo_new_sub_path(cr);
    cairo_arc(cr, fx, h - (big ? 26 : 5), fr, 0, 2 * M_PI);
  }
  // The puffs are filled as one path, so the transparency does not build up where they overlap.
  fill(cr, kWhite, 0.95);
  return cell;
}

Painted paintWaterfallFrames(const json& e) {
  std::vector<kit::Cell> cells;
  const bool big = param(e, "size") == "big";
  const int w = std::stoi(param(e, "frameWidth")), h = std::stoi(param(e, "frameHeight"));
  // Three frames, to match the third of a gap that drawFall moves the streaks each time.
  for (int k = 0; k < 3; ++k) cells.push_back({"", drawFall(w, h, k, big)});
  return big ? kit::packTrimmed(e, cells) : kit::packWhole(e, cells);
}

// Rocks framing the big waterfall's foot.
Painted paintWaterfallRocks(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  // Each row holds the centre's x and y, then half the width and the height above the centre, as
  // fractions of the picture. Later rows are painted over earlier ones.
  const double rocks[][4] = {{0.18, 0.78, 0.16, 0.2}, {0.32, 0.86, 0.12, 0.14}, {0.72, 0.8, 0.15, 0.19},
                             {0.85, 0.88, 0.12, 0.12}, {0.5, 0.94, 0.2, 0.08},  {0.1, 0.9, 0.1, 0.1},
                             {0.92, 0.72, 0.08, 0.16}};
  for (auto& r : rocks) {
    kit::smoothClosed(cr, {{W * (r[0] - r[2]), H * (r[1] + r[3] * 0.5)},
                           {W * (r[0] - r[2] * 0.7), H * (r[1] - r[3] * 0.6)},
                           {W * (r[0] + r[2] * 0.1), H * (r[1] - r[3])},
                           {W * (r[0] + r[2] * 0.9), H * (r[1] - r[3] * 0.3)},
                           {W * (r[0] + r[2]), H * (r[1] + r[3] * 0.5)}});
    ink(cr, hex("#8a8f94"), 2.5, 0.4);
    ellipse(cr, W * (r[0] - r[2] * 0.2), H * (r[1] - r[3] * 0.5), W * r[2] * 0.35, H * r[3] * 0.2);
    fill(cr, kWhite, 0.25);
  }
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Props: fences, trees and rocks, the tower of the Canada island, the cable car cabin.

Painted paintWireFence(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  for (int i = 0; i < 4; ++i) {
    const double x = 6 + i * (W - 12) / 3;
    cairo_rectangle(cr, x - 3, 4, 6, H - 6);
    ink(cr, hex("#7a6a58"), 1.5);
  }
  for (double y = 10; y < H - 6; y += 12) {
    cairo_move_to(cr, 2, y);
    // The wire bends up and down by turns: x = 2, 10 and 18 give the whole numbers 0, 1 and 2, and
    // so +2, -2 and +2 pixels.
    for (double x = 2; x < W - 2; x += 8) cairo_line_to(cr, x + 4, y + ((int(x / 8) % 2) ? -2 : 2));
  }
  stroke(cr, hex("#9aa5ae"), 1.4);
  // Small crosses from y = 7 to 13, centred on the top wire at y = 10. If the first wire moves,
  // the barbs have to move with it.
  for (double x = 10; x < W - 6; x += 16) {  // barbs
    cairo_move_to(cr, x - 3, 7);
    cairo_line_to(cr, x + 3, 13);
    cairo_move_to(cr, x + 3, 7);
    cairo_line_to(cr, x - 3, 13);
  }
  stroke(cr, hex("#6b7780"), 1.2);
  return single(img);
}

// Trees and rocks come from the props of the island pictures, so both look alike.
Painted paintTree(const json& e) {
  Image img = blank(e);
  // The names used in the entries are tied to the shared props here. A new kind needs a row in
  // this table, or the lookup below throws.
  static const std::map<std::string, Prop> kinds = {{"round", Prop::RoundTree}, {"darkRound", Prop::DarkTree},
                                                    {"pine", Prop::Pine},       {"snowPine", Prop::SnowPine},
                                                    {"palm", Prop::Palm},       {"autumn", Prop::Maple}};
  auto it = kinds.find(param(e, "kind"));
  if (it == kinds.end()) throw std::runtime_error("unknown tree kind " + param(e, "kind"));
  Pen p(img);
  drawProp(*p, it->second, img.width() / 2.0, img.height() - 3, img.height() - 6, 1);
  return single(img);
}

Painted paintRock(const json& e) {
  Image img = blank(e);
  Pen p(img);
  drawProp(*p, Prop::Rock, img.width() * 0.42, img.height() - 3, img.width() * 0.75, 0);
  drawProp(*p, Prop::Rock, img.width() * 0.76, img.height() - 3, img.width() * 0.4, 1);
  return single(img);
}

Painted paintCnTower(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height(), c = W / 2;
  Pen p(img);
  cairo_t* cr = *p;
  poly(cr, {{c - 3, 2}, {c + 3, 2}, {c + 4, H * 0.3}, {c - 4, H * 0.3}});
  ink(cr, hex("#c9d1d6"), 1.5);
  poly(cr, {{c - 7, H * 0.32}, {c + 7, H * 0.32}, {c + W * 0.32, H - 4}, {c - W * 0.32, H - 4}});
  ink(cr, hex("#dfe6ea"), 2, 0.35);
  // The pod comes after the shaft and covers its upper end; the thin band across the pod is
  // painted last.
  ellipse(cr, c, H * 0.36, W * 0.4, H * 0.045);
  ink(cr, hex("#b8c2c8"), 2);
  ellipse(cr, c, H * 0.25, W * 0.18, H * 0.02);
  ink(cr, hex("#b8c2c8"), 1.5);
  cairo_rectangle(cr, c - W * 0.36, H * 0.36, W * 0.72, 3);
  fill(cr, hex("#6fa8c9"));
  return single(img);
}

Painted paintCableCar(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  Pen p(img);
  cairo_t* cr = *p;
  // The cabin hangs from the middle of the top edge, where the clamp drawn next covers the start
  // of the rod.
  cairo_move_to(cr, W / 2, 0);
  cairo_line_to(cr, W / 2, H * 0.3);
  stroke(cr, hex("#343437"), 2.5);
  roundedRect(cr, W / 2 - 7, 0, 14, 6, 2);
  ink(cr, hex("#5b666e"), 1);
  roundedRect(cr, 3, H * 0.3, W - 6, H * 0.66, 6);
  ink(cr, hex("#e14b59"), 2);
  roundedRect(cr, 7, H * 0.38, W - 14, H * 0.26, 3);
  fill(cr, hex("#cfefff"));
  cairo_rectangle(cr, 3, H * 0.74, W - 6, 3);
  fill(cr, kWhite);
  return single(img);
}

// The burning tree of the war island: a charred tree with flames licking up from its crown,
// four frames of the flames' flicker.
void flame(cairo_t* cr, double x, double base, double w, double h, double lean, Rgb outer, Rgb inner) {
  // s scales the whole tongue about its foot, so the inner one, at 0.55, stands on the same point
  // and the outer shows around and above it. With h = 50 the tips are 50 and 27.5 above the base,
  // and lean shifts each tip sideways in the same proportion.
  auto tongue = [&](double s, Rgb c) {
    cairo_move_to(cr, x, base);
    cairo_curve_to(cr, x - w * s, base, x - w * s * 0.9, base - h * s * 0.45, x + lean * s, base - h * s);
    cairo_curve_to(cr, x + w * s * 0.9, base - h * s * 0.45, x + w * s, base, x, base);
    cairo_close_path(cr);
    fill(cr, c, 0.95);
  };
  tongue(1, outer);
  tongue(0.55, inner);
}

Image drawBurningTree(int w, int h, int frame) {
  Image cell(w, h);
  Pen p(cell);
  cairo_t* cr = *p;
  const double x = w * 0.5, base = h - 4, crownY = h * 0.5;
  // The glow lies behind the tree and fades from alpha 0.35 in the crown's middle to 0 at 0.3 of
  // the width.
  cairo_save(cr);
  kit::ellipse(cr, x, crownY, w * 0.3, h * 0.45);
  kit::radial(cr, x, crownY, w * 0.3, hex("#ff9a3c"), 0.35, hex("#ff5a1f"), 0);
  cairo_restore(cr);
  poly(cr, {{x - 9, base}, {x - 4, crownY}, {x + 4, crownY}, {x + 9, base}});
  fill(cr, hex("#2a1d14"));
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, x, crownY + h * 0.12);
    cairo_line_to(cr, x + side * w * 0.1, crownY - h * 0.08);
    stroke(cr, hex("#2a1d14"), 5);
  }
  for (int i = 0; i < 6; ++i) {  // the charred crown
    cairo_new_sub_path(cr);
    // Six dark blobs, centred on the trunk by the 2.5, with the odd ones a little lower so that
    // the crown's edge looks uneven.
    cairo_arc(cr, x + (i - 2.5) * w * 0.035, crownY - h * 0.04 + (i % 2) * h * 0.05, h * 0.09, 0, 2 * M_PI);
    fill(cr, hex("#3a2a20"));
  }
  for (int i = 0; i < 7; ++i) {
    // A quarter turn per frame brings the flames back after four frames; frame 4 would equal frame
    // 0. The 1.7 per flame puts the seven out of step, so they do not rise and fall together.
    const double phase = frame * M_PI / 2 + i * 1.7;
    // The flames are 0.16 to 0.36 of the picture high. The foot is 0.56 h at the lowest, and the
    // outer flames start a little higher, so the tips stay well below the top edge.
    const double fx = x + (i - 3) * w * 0.028, fh = h * (0.26 + 0.1 * std::sin(phase));
    flame(cr, fx, crownY + h * 0.06 - std::abs(i - 3) * h * 0.012, w * 0.03 + 3, fh, std::sin(phase + 1) * w * 0.02,
          hex("#ff6a1f"), hex("#ffd34a"));
  }
  return cell;
}

Painted paintTreeFire(const json& e) {
  return kit::drawFixedFrames(e, [](int i, const Frame& f) { return drawBurningTree(f.width, f.height, i); });
}


// A soft puff of smoke for the particle emitters: white, so that the emitter's colours show.
Painted paintPuff(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  {
    Pen p(img);
    cairo_t* cr = *p;
    // Six circles of uneven size around a larger one in the middle, filled together as one shape;
    // the blur afterwards melts the bumps into a soft edge.
    for (int i = 0; i < 6; ++i) {
      const double a = i * M_PI / 3 + 0.4, r = W * (0.16 + 0.06 * kit::rnd(i, 5));
      cairo_new_sub_path(cr);
      cairo_arc(cr, W / 2 + std::cos(a) * W * 0.16, H / 2 + std::sin(a) * H * 0.16, r, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, W / 2, H / 2, W * 0.24, 0, 2 * M_PI);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fill(cr, kWhite, 0.9);
  }
  blur(img, static_cast<int>(W / 10));
  return single(img);
}

// The sea's wave picture, repeated over every sea area: light wave crests and soft glints on a
// clear ground, drawn with wrap-around so the picture tiles without a seam. The blurred one is
// blurred across the seams too.
Painted paintWaveTile(const json& e) {
  const int W = e.at("width"), H = e.at("height");
  const bool blurred = param(e, "blurred") == "true";
  // The pattern is painted nine times, 3 by 3, and only the middle tile is kept. What sticks out
  // over an edge of the middle tile is supplied on the opposite side by a neighbouring copy. For a
  // 256 pixel tile, the part from 256 to 511 is cut out.
  Image big(3 * W, 3 * H);
  {
    Pen p(big);
    cairo_t* cr = *p;
    for (int ox = 0; ox < 3; ++ox)
      for (int oy = 0; oy < 3; ++oy) {
        cairo_save(cr);
        cairo_translate(cr, ox * W, oy * H);
        // The copies must be identical, so the numbers depend on the index and a fixed second
        // value, not on ox or oy. This needs kit::rnd to return the same result for the same
        // arguments.
        for (int i = 0; i < 14; ++i) {  // glints
          kit::ellipse(cr, kit::rnd(i, 31) * W, kit::rnd(i, 32) * H, 40 + 50 * kit::rnd(i, 33), 14 + 10 * kit::rnd(i, 34));
          fill(cr, kWhite, 0.06);
        }
        for (int i = 0; i < 26; ++i) {  // crests: shallow arcs
          const double x = kit::rnd(i, 21) * W, y = kit::rnd(i, 22) * H, w = 22 + 26 * kit::rnd(i, 23);
          cairo_move_to(cr, x - w, y);
          // Two curves with the same ends but different heights leave a thin sickle. With w = 40
          // the upper one rises 8.4 pixels in the middle and the lower one 4.2.
          cairo_curve_to(cr, x - w * 0.5, y - w * 0.28, x + w * 0.5, y - w * 0.28, x + w, y);
          cairo_curve_to(cr, x + w * 0.5, y - w * 0.14, x - w * 0.5, y - w * 0.14, x - w, y);
          cairo_close_path(cr);
          fill(cr, kWhite, 0.45 + 0.3 * kit::rnd(i, 24));
        }
        cairo_restore(cr);
      }
  }
  // The blur has to come before the cut: around the middle tile there is still a whole tile of
  // wave pattern, so the blurred edges match when repeated.
  if (blurred) blur(big, 10);
  Image img = big.cut(W, H, W, H);
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// Masks: white where the masked object shows.

Painted paintMask(const json& e) {
  Image img = blank(e);
  const double W = img.width(), H = img.height();
  const std::string shape = param(e, "shape");
  Pen p(img);
  cairo_t* cr = *p;
  // The last paint covers the whole picture in opaque white, so this mask hides nothing.
  if (shape == "full") {
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  } else if (shape == "fogLine") {
    // The fog layer shows down to the line, whose lower edge is soft (its last 5 %), so a
    // layer at its start offset shows almost to its foot.
    cairo_rectangle(cr, 0, 0, W, H);
    // White down to 95 % of the height, then a fall to black at 99.5 %. With H = 400 the soft edge
    // runs from 380 to 398, and the last 2 rows are black.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.95, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.995, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  } else if (shape == "disc") {
    // The ground is opaque black, so what lies outside the disc is marked by colour and not by
    // transparency.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_new_sub_path(cr);
    // The shorter side sets the radius and the border comes off it: 100 x 80 with the default of 4
    // gives 36. A border that is no number makes std::stod throw.
    cairo_arc(cr, W / 2, H / 2, std::min(W, H) / 2 - std::stod(param(e, "border", "4")), 0, 2 * M_PI);
    fill(cr, kWhite);
  } else {
    throw std::runtime_error("unknown mask shape " + shape);
  }
  return single(img);
}

// ---------------------------------------------------------------------------------------------
// The mountain bike rider: bodies in a 100 x 100 box (wheel hubs near its bottom corners, the
// rider facing right) and wheels in 48 x 48.

Image drawWheelPart(Rgb rim) {
  Image cell(48, 48);
  Pen p(cell);
  cairo_t* cr = *p;
  cairo_new_sub_path(cr);
  // The tyre line covers radius 18.5 to 23.5, which leaves half a pixel in the 48 pixel cell. The
  // thin rim at 17.5 lies just inside it.
  cairo_arc(cr, 24, 24, 21, 0, 2 * M_PI);
  stroke(cr, hex("#2a2a30"), 5);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 24, 24, 17.5, 0, 2 * M_PI);
  stroke(cr, rim, 1.5);
  for (int k = 0; k < 8; ++k) {
    cairo_move_to(cr, 24, 24);
    cairo_line_to(cr, 24 + 17 * std::cos(k * M_PI / 4), 24 + 17 * std::sin(k * M_PI / 4));
  }
  stroke(cr, hex("#c9d1d6"), 1.2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 24, 24, 3, 0, 2 * M_PI);
  fill(cr, rim);
  return cell;
}

// Frame tubes, rider and (for the one-piece designs) the wheels; pedal is the crank phase.
void drawRider(cairo_t* cr, Rgb frame, Rgb shirt, double pedal, bool wheels) {
  // The fixed points of bicycle and rider; the tubes and limbs below are drawn between them. The
  // separate wheel pictures belong on back and front, so moving either point also moves where the
  // wheels must be placed.
  const Pt back{5, 90}, front{97, 90}, crank{44, 86}, seat{34, 52}, bars{84, 44};
  if (wheels)
    for (Pt h : {back, front}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, h.x, h.y, 9, 0, 2 * M_PI);
      stroke(cr, hex("#2a2a30"), 3);
    }
  // The feet are on opposite sides of the crank, 9 pixels from it. With pedal 0 they are at (53,
  // 86) and (35, 86).
  const Pt foot{crank.x + 9 * std::cos(pedal), crank.y + 9 * std::sin(pedal)};
  const Pt foot2{crank.x - 9 * std::cos(pedal), crank.y - 9 * std::sin(pedal)};
  const Pt hip{seat.x + 2, seat.y - 6}, shoulder{58, 26}, head{64, 14};
  auto leg = [&](Pt f, Rgb c) {
    // The knee is the middle between hip and foot, moved 9 pixels forward and 6 up, so the leg
    // bends the right way at each crank position. The foot at (53, 86) gives a knee at (53.5, 60).
    const Pt knee{(hip.x + f.x) / 2 + 9, (hip.y + f.y) / 2 - 6};
    cairo_move_to(cr, hip.x, hip.y);
    cairo_line_to(cr, knee.x, knee.y);
    cairo_line_to(cr, f.x, f.y);
    stroke(cr, c, 5);
  };
  // The far leg goes first and darker, then the frame and the body, and the near leg last, so one
  // leg passes behind the frame and the other in front.
  leg(foot2, darker(hex("#3a4d8f"), 0.25));
  // The rear triangle, the front triangle and the fork are gathered in one path, so one stroke
  // gives them the same colour and width.
  cairo_move_to(cr, back.x, back.y);
  cairo_line_to(cr, crank.x, crank.y);
  cairo_line_to(cr, seat.x, seat.y + 4);
  cairo_line_to(cr, back.x, back.y);
  cairo_move_to(cr, crank.x, crank.y);
  cairo_line_to(cr, bars.x - 4, bars.y + 8);
  cairo_line_to(cr, seat.x, seat.y + 4);
  cairo_move_to(cr, bars.x - 4, bars.y + 8);
  cairo_line_to(cr, front.x, front.y);
  stroke(cr, frame, 4);
  roundedRect(cr, seat.x - 7, seat.y, 14, 4, 2);
  fill(cr, hex("#2a2a30"));
  cairo_move_to(cr, bars.x - 4, bars.y + 8);
  cairo_line_to(cr, bars.x, bars.y);
  cairo_line_to(cr, bars.x + 6, bars.y - 2);
  stroke(cr, hex("#2a2a30"), 3);
  // Body, arms and head with helmet.
  cairo_move_to(cr, hip.x, hip.y);
  cairo_line_to(cr, shoulder.x, shoulder.y);
  stroke(cr, shirt, 10);
  cairo_move_to(cr, shoulder.x, shoulder.y);
  cairo_line_to(cr, bars.x + 2, bars.y - 1);
  stroke(cr, shirt, 5);
  leg(foot, hex("#3a4d8f"));
  cairo_new_sub_path(cr);
  cairo_arc(cr, head.x, head.y, 8, 0, 2 * M_PI);
  ink(cr, hex("#ffd7b0"), 1.5);
  cairo_new_sub_path(cr);
  // The upper half of a circle, closed with a straight line that forms the helmet's lower edge.
  cairo_arc(cr, head.x - 1, head.y - 2, 9, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  ink(cr, hex("#ffde46"), 1.5);
}

Image drawBikePart(const std::string& name) {
  // Wheels are tested first, by a part of the name, and get a 48 pixel cell; front and rear wheels
  // look the same. The other parts have to match by their full name and share the 100 pixel cell.
  if (name.find("wheel") != std::string::npos)
    return drawWheelPart(name.rfind("bike5", 0) == 0 ? hex("#e14b59") : hex("#9aa5ae"));
  Image cell(100, 100);
  Pen p(cell);
  cairo_t* cr = *p;
  if (name == "bike3-1-body") drawRider(cr, hex("#e14b59"), hex("#35a7d6"), 0.3, false);
  else if (name == "bike3-2-body") drawRider(cr, hex("#e14b59"), hex("#35a7d6"), 0.3 + M_PI / 2, false);
  else if (name == "bike2-body-back") {
    // The same corners as the rear triangle in drawRider: back, crank and the seat's foot. They
    // have to agree so that this piece lines up with the front part.
    cairo_move_to(cr, 5, 90);
    cairo_line_to(cr, 44, 86);
    cairo_line_to(cr, 34, 56);
    cairo_close_path(cr);
    stroke(cr, hex("#43b320"), 4);
  } else if (name == "bike2-body-front") drawRider(cr, hex("#43b320"), hex("#f5b82e"), 1.2, false);
  else if (name == "bike5-body") drawRider(cr, hex("#2f6fb5"), hex("#e14b59"), 2.0, false);
  else if (name == "bike6-all") drawRider(cr, hex("#9c5bd1"), hex("#43b320"), 0.8, true);
  else if (name == "bike8-body") drawRider(cr, hex("#f5b82e"), hex("#9c5bd1"), 2.6, false);
  else if (name == "bike12-all") drawRider(cr, hex("#3a444b"), hex("#ff8a3d"), 1.6, true);
  else throw std::runtime_error("unknown bike part " + name);
  return cell;
}

const std::vector<std::string>& bikeFrameNames() {
  // The order here is the order of the cells in the sheet. Each name has to be one that
  // drawBikePart knows, or painting the sheet throws.
  static const std::vector<std::string> n = {
      "bike2-body-back", "bike2-body-front", "bike2-wheel", "bike3-1-body",  "bike3-2-body",
      "bike3-wheel",     "bike5-body",       "bike5-wheel-front", "bike5-wheel-rear", "bike6-all",
      "bike8-body",      "bike8-wheel",      "bike12-all"};
  return n;
}

Painted paintBikeSheet(const json& e) {
  std::vector<kit::Cell> cells;
  for (const std::string& n : bikeFrameNames()) cells.push_back({n, drawBikePart(n)});
  return kit::packTrimmed(e, cells);
}

Painted paintBikePart(const json& e) {
  Image part = drawBikePart(param(e, "part"));
  Image img = blank(e);
  // The part has a fixed size and is copied unscaled, so the entry has to ask for exactly 48 x 48
  // for a wheel or 100 x 100 for a body.
  if (img.width() != part.width() || img.height() != part.height()) throw std::runtime_error("bike part size");
  img.blit(part, 0, 0);
  return single(img);
}

}  // namespace

// The painters are local to this file, so this table is their way out to the rest of the program.
// A painter already stored under one of these names is replaced.
void addDecorPainters(std::map<std::string, Painter>& into) {
  into["ship"] = paintShip;
  into["shipWaves"] = paintShipWaves;
  into["waterCircle"] = paintWaterCircle;
  into["fish"] = paintFish;
  into["cloud"] = paintCloud;
  into["birdSheet"] = paintBirdSheet;
  into["balloon"] = paintBalloon;
  into["dino"] = paintDino;
  into["lighthouse"] = paintLighthouse;
  into["lighthouseCone"] = paintLighthouseCone;
  into["softGlow"] = paintSoftGlow;
  into["windmillTower"] = paintWindmillTower;
  into["windmillBlades"] = paintWindmillBlades;
  into["pisa"] = paintPisa;
  into["dropTower"] = paintDropTower;
  into["dropCar"] = paintDropCar;
  into["ferrisWheel"] = paintFerrisWheel;
  into["ferrisBase"] = paintFerrisBase;
  into["cart"] = paintCart;
  into["car"] = paintCar;
  into["carWheel"] = paintCarWheel;
  into["tankWreck"] = paintTankWreck;
  into["plane"] = paintPlane;
  into["croc"] = paintCroc;
  into["snakeSheet"] = paintSnakeSheet;
  into["waterfallFrames"] = paintWaterfallFrames;
  into["waterfallRocks"] = paintWaterfallRocks;
  into["wireFence"] = paintWireFence;
  into["tree"] = paintTree;
  into["rock"] = paintRock;
  into["cnTower"] = paintCnTower;
  into["cableCar"] = paintCableCar;
  into["treeFire"] = paintTreeFire;
  into["mask"] = paintMask;
  into["puff"] = paintPuff;
  into["waveTile"] = paintWaveTile;
  into["bikeSheet"] = paintBikeSheet;
  into["bikePart"] = paintBikePart;
}

}  // namespace artgen
