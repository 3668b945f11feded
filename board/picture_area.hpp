#pragma once
// The question picture area of the board: the band from the screen's top edge down to where
// the play area begins, behind the header. By the level it shows one picture, a proverb row, a
// sheet picture with one part per word, an empty framed band (crosswords) or nothing (the
// letter mix), and gives a large picture its controls: the zoom icon, a double tap that zooms
// the picture to the screen (a wide one turned on its side, at most twice its pixel size), a
// single tap that zooms back or slides the header in or out, and the magnifier that follows a
// finger held on it. A small picture bounces on a tap.
//
// Everything is placed in content coordinates inside `group` (the board's imgGroup, at the
// origin); `originX`, `originY` are the middle of the band (below the status bar), from which
// the layout's offsets are measured. The band is `areaHeight` high, the header's height
// included: the header stands over its top, and slides away from over a large picture.
//
// Picture names come from level records, some downloaded: a name is only ever a file name
// inside its folder (the kind's resource folder, the shipped event folders, or the documents
// directory for downloaded levels); any other name is a missing picture, which shows as a
// placeholder with one console line, like a file that does not load.
#include <memory>
#include <optional>
#include <string>

#include "board/kit/magnifier.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/puzzle.hpp"

class BoardHeader;
namespace mthlRow {
class Row;
}

namespace pictureArea {

// Where a level's pictures are read from.
struct Source {
  platform::files::Dir dir = platform::files::Dir::Resource;
  std::string folder;       // prefixed to the name ("x/fill/", "x/ram/", "" for downloads)
  bool downloaded = false;  // from a server: the name must be a bare file name
};

// The file a record's picture name stands for: the folder + the name (+ ".png" when it has no
// extension), or the name as it stands when a shipped record names a resource under "x/".
// Nothing when the name may not be used.
std::optional<std::string> resolve(const std::string& name, const Source& source);

}  // namespace pictureArea

class PictureArea : public std::enable_shared_from_this<PictureArea> {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;  // the board's view
    std::shared_ptr<Puzzle> puzzle;
    std::shared_ptr<BoardHeader> header;
    std::string image;                      // the record's picture name
    bool zoomable = false;
    std::optional<double> scaleBy;          // -1: fill the height below the header
    double offsetY = 0;
    bool hideScale = false;
    double headerHeight = 77;               // H
    double pictureHeight = 450;             // the band's height, the header's included
    double topInset = 0;
    double bannerHeight = 0;
    bool headerReserved = false;            // the picture stays below the header
    bool notched = false;                   // a notched iPhone
    bool subtitle = false;                  // the header has a subtitle line
    bool explainedLevel = false;            // the level that explains proverbs
    pictureArea::Source source;
  };
  // Builds the area into a new group of the parent (returned by group()).
  static std::shared_ptr<PictureArea> show(Options options);

  // --- What the board and the screens read --------------------------------------------------
  platform::Ref<platform::Group> group;       // imgGroup
  platform::Ref<platform::Shape> imgBg;
  double imgHeight = 0, imgTop = 0;            // the part below the header and its top offset
  double bottom = 0;                           // content y where the play area begins
  double originX = 0, originY = 0, areaHeight = 0;
  // The picture, the proverb row's group or the sheet group; nullptr for crosswords and the
  // letter mix. userData orgScale: the scale it is shown at.
  platform::Ref<platform::DisplayObject> image;
  platform::Ref<platform::Group> scaleGroup;   // zooms with the picture (zoomable and sheets)
  double imgDy = 0;                            // the picture's y offset after placement
  platform::Ref<platform::Shape> bg;           // the record's background colour
  platform::Ref<platform::Image> scaleIcon;
  platform::Ref<platform::Shape> scaleArea;
  platform::Ref<platform::Shape> overlay;      // behind a zoomed picture
  bool extended = false;                       // zoomed or zooming in
  bool zoomable = false;
  bool hideScale = false;
  double pictureScale = 1;                     // the picture's fit or scale-by factor
  double sheetScale = 1;                       // min(W / 800, 1) of sheet pictures, times the
                                               // proverb row's scale factor; else 1
  std::shared_ptr<mthlRow::Row> proverbRow;    // the proverb row
  bool placeholder = false;                    // the picture did not load

  // The magnifier while a finger is held on the picture, its pending opening and its tween.
  platform::Ref<ImageMagnifier> magnifier;
  platform::TimerHandle magShowTimer;
  platform::TweenHandle magnifierTrans;

  // --- Gestures -----------------------------------------------------------------------------
  void zoomIn();
  void zoomOut();
  // Removes the lens at once and cancels its opening (the board's hide).
  void closeLens();

  // Delays of the controls.
  static constexpr platform::Ms kLensDelay = 100, kLensPop = 250;
  static constexpr platform::Ms kHeaderAway = 650, kHeaderAwayHiddenWords = 4000;
  static constexpr const char* kScaleIcon = "res/ui2/icon_fullscreen.png";

 private:
  void build(const Options& o);
  void drawProverb(const Options& o);
  void drawSheet(const Options& o);
  void drawPicture(Options o);
  void placeZoomable(const platform::Ref<platform::DisplayObject>& picture, const Options& o);
  void applyScaleBy(const Options& o);
  void addZoomIcon(const Options& o);
  void addControls(const Options& o);
  void addBounce();
  bool onTouch(const platform::TouchEvent& e);
  bool onTap(const platform::TapEvent& e);
  void openLens(platform::Point at);
  void closeLensAnimated();
  void makeOverlay(const platform::Rgba& colour, platform::Ms delay, platform::Ms time);
  bool isWide() const;
  platform::Ref<platform::DisplayObject> missing(const platform::Ref<platform::Group>& parent, double w, double h,
                                                 const std::string& what);

  std::shared_ptr<BoardHeader> header_;
  std::shared_ptr<Puzzle> puzzle_;
  double W_ = 800, H_ = 77, P_ = 527, top_ = 0, banner_ = 0, boxH_ = 0;
  bool reserved_ = false, notched_ = false, bouncing_ = false, bgColorSet_ = false;
  platform::Rgba bgColor_{};
  double homeX_ = 0, homeY_ = 0;  // scaleGroup's place when not zoomed
};
