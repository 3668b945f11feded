#pragma once
// Captures: a display object saved to a PNG or JPEG file at full resolution, and a content
// rectangle or an object turned into pixels an image object can show. Each renders the tree
// as it stands at the call. Failures answer false / nullptr with one "capture: ..." line.
#include <memory>
#include <string>

#include "platform/display/display.hpp"

namespace platform {
class Stage;
}

namespace platform::render {

class CairoImage;

enum class ImageFormat { ByName, Png, Jpeg };  // ByName: ".jpg"/".jpeg" make JPEG, else PNG

struct SaveOptions {
  ImageFormat format = ImageFormat::ByName;
  double quality = 0.85;  // JPEG, 0..1
  double pixelScale = 0;  // pixels per content unit; 0: the device's (full resolution)
};

// The object and its subtree over its content bounds (its own and its ancestors' transforms
// applied, their alpha not), on a transparent ground.
std::shared_ptr<CairoImage> renderObject(const DisplayObject& obj, double pixelScale = 0);
bool saveObject(const DisplayObject& obj, const std::string& fileName, files::Dir dir, SaveOptions options = {});

// Everything the stage shows inside a content rectangle.
std::shared_ptr<CairoImage> captureRect(double x, double y, double w, double h, double pixelScale = 0);
// The same as an image object of w x h content units centred on the rectangle's centre.
Ref<Image> captureRectToImage(const Ref<Group>& parent, double x, double y, double w, double h);
// An object as an image object of its content size, centred where the object's bounds are.
Ref<Image> captureObjectToImage(const Ref<Group>& parent, const DisplayObject& obj);

}  // namespace platform::render
