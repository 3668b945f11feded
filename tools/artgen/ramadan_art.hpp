// What the Ramadan painters share: the night colours, the crescent and the gold fill.
#pragma once
#include <cairo.h>

#include "gfx.hpp"

namespace artgen::ramadan {

inline const Rgb kNight = hex("#3b2470");
inline const Rgb kDeepNight = hex("#24164a");
inline const Rgb kPlum = hex("#7b4bb3");

// A crescent opening to the right: a disc less a shifted disc (fill it even-odd).
void crescentPath(cairo_t* cr, double cx, double cy, double r);
// The gold of the decorations, from yellow at y0 to bronze at y1, over the current path.
void goldFill(cairo_t* cr, double y0, double y1);
// An award medallion: a gold ring of radius r round a disc of inner x r filled from top to
// bottom, centred on (cx, cy).
void medallion(cairo_t* cr, double cx, double cy, double r, double inner, Rgb top, Rgb bottom);
// The mosque: a hall with arched windows, a gold dome with a crescent and two minarets, its
// ground line at base and centred on cx, s its scale (1: about 300 wide).
void mosque(cairo_t* cr, double cx, double base, double s);

}  // namespace artgen::ramadan
