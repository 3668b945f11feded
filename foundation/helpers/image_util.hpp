#pragma once
// Pictures sized to boxes: an image at the scale that fills a box (covering it, overflowing
// in one direction) or fits it (inside it, leaving space in one direction), the scales alone,
// and a picture file shrunk on disk to the size it is needed at before it is uploaded.
//
// The images made go onto the stage's top layer; the caller inserts and positions them.
#include <optional>
#include <string>

#include "platform/display/display.hpp"
#include "platform/services/files.hpp"

namespace imageUtil {

struct ScaledImage {
  platform::Ref<platform::Image> image;  // null when the picture does not load
  double scale = 1;
};

// The scale that fits a w x h picture inside the box: the smaller of boxW / w and boxH / h
// (the filling scale is the greater). 1, with a console line, when a size is not positive.
double calcFitScale(double w, double h, double boxW, double boxH);

// The file (from the resource tree) made at (w x scale) by (h x scale) from the sizes given,
// without reading the file's own size.
ScaledImage scaleFill(const std::string& fileName, double w, double h, double boxW, double boxH);
ScaledImage scaleFit(const std::string& fileName, double w, double h, double boxW, double boxH,
                     platform::files::Dir dir = platform::files::Dir::Resource);
// The file loaded at its own size at (x, y) and scaled to fit the box; a null image and 1
// when it does not load.
ScaledImage fitIn(const std::string& fileName, double boxW, double boxH, double x, double y,
                  platform::files::Dir dir = platform::files::Dir::Resource);

// Shrinks the picture file to fill boxW x boxH and saves it over itself (the whole scaled
// picture, not cropped, at full resolution; PNG or JPEG by the file's extension). A picture
// smaller than the box in either direction, or within 20 % of it in both, is left as it is.
// Answers the file's full path, or nothing when the picture does not load or the resized
// one could not be saved (the file is then untouched).
std::optional<std::string> resizeToFillAndSave(const std::string& fileName, double boxW, double boxH,
                                               platform::files::Dir dir = platform::files::Dir::Documents);

}  // namespace imageUtil
