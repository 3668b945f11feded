#pragma once
// The three tiles every puzzle board is made of.
//
//  - FillTile: a rounded tile of one colour at any size, assembled from nine pieces of a tile
//    sheet. The artwork carries a transparent margin around the visible tile: 26 in all for
//    the main sheet (corners 32), 6 for the cross sheet (corners 26), chosen by `crossTile`.
//  - EmptyTile: the stone tile of a cell that holds no letter (the stone pieces, edge 34).
//  - letterTile: a letter or a syllable on a FillTile base, with an optional colour overlay.
//    Screens show selection, found words and hints by laying, fading and replacing the
//    overlay, by changing the base and by the letter's colour and blending.
//
// Every tile is a group centred on its origin. A tile laid out by a grid is given the cell
// box's size through setWidth and setHeight, which rebuild it at that size.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

// What FillTile and EmptyTile share: nine pieces of a tile sheet around the tile's origin,
// corners at their natural size, edges and centre stretched. A tile asked for less than two
// corners in a direction still shows both corners at full size.
class NineSliceTile : public platform::Group {
 public:
  double interW = 0, interH = 0;  // the stretched middle, never below 0

  // The size drawn: at least the two corners in each direction.
  double width() const override { return drawnW_; }
  double height() const override { return drawnH_; }
  void setWidth(double w) override { build(w, askedH_); }
  void setHeight(double h) override { build(askedW_, h); }

  struct Pieces {
    std::string tl, tr, t, b, bl, br, l, r, c;
    bool mirrorRight = true;  // tr, br and r are tl, bl and l mirrored
    bool cross = false;       // from the cross sheet
    double edge = 32;         // corner and edge size
    bool multiply = false;
  };

 protected:
  virtual Pieces pieces() const = 0;
  // Places the tile in parent (none: the stage's top layer) at (x, y) and draws it w x h.
  static void setUp(const platform::Ref<NineSliceTile>& tile, const platform::Ref<platform::Group>& parent,
                    double w, double h, double x, double y);
  void build(double w, double h);

 private:
  double askedW_ = 0, askedH_ = 0, drawnW_ = 0, drawnH_ = 0;
};

class FillTile : public NineSliceTile {
 public:
  // The found-word colours, in the order screens walk through them.
  static const std::vector<std::string> Colors;
  // The margin of main-sheet tiles, both sides together.
  static constexpr double paddingSize = 26;
  static constexpr double crossPaddingSize = 6;

  struct Options {
    platform::Ref<platform::Group> parent;  // none: the stage's top layer
    double width = 0, height = 0;
    std::string color = "white";  // a colour of the family's sheet
    bool crossTile = false;       // the cross sheet's artwork
    bool pureSize = false;        // width and height are the visible size (the margin is added)
    std::optional<bool> blending;  // multiply blending; by default on exactly for "empty"
    double x = 0, y = 0;
  };
  static platform::Ref<FillTile> create(const Options& options);

  std::string color;
  bool crossTile = false;
  bool blending = false;

  // The visible width: the width less the family's margin.
  double getTileWidth() const { return width() - margin(); }
  double margin() const { return crossTile ? crossPaddingSize : paddingSize; }
  // Corner and edge size of the family.
  double edge() const { return crossTile ? 26 : 32; }

 protected:
  Pieces pieces() const override;
};

class EmptyTile : public NineSliceTile {
 public:
  static constexpr double paddingSize = 15;
  static constexpr double edgeSize = 34;

  struct Options {
    platform::Ref<platform::Group> parent;
    double width = 0, height = 0;
    bool pureSize = false;  // adds paddingSize to both sizes
    std::string color;      // kept, not drawn
    double x = 0, y = 0;
  };
  static platform::Ref<EmptyTile> create(const Options& options);

  std::string color;

 protected:
  Pieces pieces() const override;
};

class letterTile : public platform::Group {
 public:
  // Letters drawn larger and shifted (down is positive) when a font size is given.
  struct GlyphAdjust {
    double size = 0, dy = 0;
  };
  static std::optional<GlyphAdjust> glyphAdjust(std::string_view letter);

  // Timings and levels.
  static constexpr platform::Ms baseFadeTime = 400;
  static constexpr double newBaseAlpha = 0.4;
  static constexpr double overlayAlpha = 0.7;
  static constexpr double overlayScale = 1.05;
  static constexpr platform::Ms overlayFadeTime = 400;
  static constexpr platform::Ms overlayGrowTime = 100;
  static constexpr platform::Ms overlayRemoveTime = 100;
  static constexpr double tintedLetterAlpha = 0.78;
  static constexpr double blendedLetterAlpha = 0.65;

  struct Options {
    std::string letter;              // required
    double width = 0, height = 0;    // required
    std::string textColor;           // required, "#RRGGBB"
    std::optional<double> fsize;     // none: the default size, no glyph adjustment
    std::string tileColor = "white";  // "transparent": no base
    bool crossTile = false;
    double textOffset = 0;
    std::string font;                 // empty: the tile font
    platform::Ref<platform::Group> parent;  // none: the stage's top layer
    double x = 0, y = 0;
  };
  static platform::Ref<letterTile> create(const Options& options);

  bool crossTile = false;
  double textOffset = 0;
  platform::Ref<FillTile> myRoundedRect;  // the base; nullptr for "transparent"
  platform::Ref<FillTile> markRect;       // the overlay, or nullptr
  platform::Ref<platform::Text> letterText;
  bool removing = false;  // an animated removal of the overlay is pending

  // Lays, replaces or clears the overlay. Animated: the overlay fades in to `opacity`
  // (0.7) over `time` (400 ms) while the tile grows to `scale` (1.05) over `time` (100 ms).
  // No colour and animated: the overlay fades out over `time`; no colour: it goes at once.
  void setBgColor(std::optional<std::string> color, bool animated = false, std::optional<double> opacity = {},
                  std::optional<double> scale = {}, std::optional<platform::Ms> time = {});
  // Removes the overlay; animated: after `delay` the tile shrinks back to 1 in 100 ms and the
  // overlay fades over `time` (100 ms), then goes, unless a setBgColor came in between.
  void removeColor(bool animated = false, std::optional<platform::Ms> time = {}, platform::Ms delay = 0);
  // Replaces the base by one of that colour with a cross-fade; the overlay stays in front.
  void solidColor(const std::string& color);
  void setTextColor(std::string_view hex);
  // Letter at textOffset + dy and the creation size + dsize (undoes earlier shifts).
  void setTextPos(double dy, double dsize);
  // Adds to the letter's current place and size.
  void adJustTextBy(double dy, double dsize);
  // Keeps the letter's ink above `limit` (the tile's own y), `gap` clear of it: the letter
  // moves up as far as the tile's face allows and is made smaller for the rest (a badge on the
  // tile's foot leaves a letter with a tail or dots below whole).
  void keepLetterAbove(double limit, double gap);
  // On: the letter multiply-blended at 0.65; off: normal at 1. Holds until the next change.
  void setBlending(bool on);
  // The letter drawn normally on a white or syllable-white surface, else multiply at 0.78.
  void updateBlend();
  const std::string& getText() const { return letter_; }
  // Shows another letter (or none, ""), keeping the text's size, place and colour.
  void setText(const std::string& letter);
  // Makes the letter smaller where its ink would leave the tile's face.
  void fitLetter();
  double fontSize() const { return fontSize_; }

  double width() const override { return w_; }
  double height() const override { return h_; }
  void setWidth(double w) override;
  void setHeight(double h) override;

 protected:
  // What create does, for a tile of a kind of its own made by its own create.
  static void build(const platform::Ref<letterTile>& tile, const Options& options);

 private:
  platform::Ref<FillTile> makeSurface(const std::string& color);
  void placeBehindLetter(const platform::Ref<platform::DisplayObject>& obj);
  void grow(double scale, platform::Ms time);
  void shrink(platform::Ms delay);

  std::string letter_;
  double w_ = 0, h_ = 0;
  double fontSize_ = 0;  // creation size, after the glyph adjustment
  platform::TweenHandle growTween_, shrinkTween_;
};
