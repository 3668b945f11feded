#pragma once
// Judges a screen as a player would, from a headless `dump` of its display tree (the shown
// objects with their boxes, the texts with the ink of their glyphs in the real font):
//  - a text's glyphs lie inside the frame, button, tile or key that holds it (the smallest
//    picture or shape drawn under it, in the nearest group above it that has one; a picture
//    cut in slices counts as one frame; decorations and glows hold nothing) and inside the
//    screen;
//  - no two texts overlap, unless something drawn between them covers the one below;
//  - no picture or shape drawn over a text covers part of its glyphs with more than its
//    outer tenth (a close mark over a
//    title, a button over the last line, a badge over a letter); one that covers all of a
//    text hides it, and a hidden text is not judged; a dialog's close mark keeps off every
//    glyph, drawn under it or over it;
//  - no named object that takes touches (a button) is covered by another one that takes touches
//    (its own larger touch area, centred on it, aside; a layer over
//    the whole screen, such as a dialog's dim, is a blocker and takes the screen below it
//    out of play);
//  - no button lies mostly past the screen's edges;
//  - a title (a text or a picture on the upper half of a dialog's header ribbon, drawn after
//    it in its group) lies within the ribbon's band.
// Each finding names the screen, the profile, the objects and their boxes.
#include <string>
#include <vector>

#include "platform/services/json.hpp"

namespace layout_check {

struct Finding {
  std::string rule;     // "holder", "holderCut", "screen", "overlap", "covered", "closeMark", "touchCovered", "touchOutside", "ribbon"
  std::string message;  // the whole line, with the screen, the profile, the objects and boxes
};

struct Options {
  double tolerance = 1;  // content units a box may pass another by before it counts
  // What may stand over texts on purpose (a tutorial hand and the trail it draws, sparkles, rays,
  // birds flying past):
  // a picture whose file or name, or its group's name, holds one of these (in any case) is
  // left out of the "covered" rule.
  std::vector<std::string> overlays = {"hand", "trail", "particle", "sparkle", "glow", "shine", "rays", "firework", "bird"};
  // What hangs on a screen for its looks and holds no text, whatever lies over it (the Ramadan
  // home's paper bunting and lanterns): a picture whose name or file, or one of its groups'
  // names, holds one of these. The overlays above hold no text either (a caption over its
  // button's rays lies on the screen, not in the rays).
  std::vector<std::string> decorations = {"papers", "fanooses"};
  // The dialogs' header ribbons, by their pictures' files, and where their band lies in the
  // picture (as the header art is drawn: rows 4 to 72 of 176, from 7 % to 93 % of the width).
  std::vector<std::string> ribbons = {"popup_header_"};
  double ribbonTop = 4.0 / 176, ribbonBottom = 72.0 / 176, ribbonSide = 0.07;
  // The map's scenery answers taps where no button stands and may drift past the edges, as
  // the cloud curtain's banks slide in from beyond them: their names (and what they hold) are
  // left out of the touch rules.
  std::vector<std::string> scenery = {"cloud", "bird", "birds", "dino", "coloumn", "lighthouse", "cloudBlock"};
};

// dump: the JSON a `dump NAME` command writes ({"content", "tree", …}).
std::vector<Finding> check(const platform::Json& dump, const std::string& screen, const std::string& profile,
                           const Options& options = {});

}  // namespace layout_check
