#pragma once
// A picture drawn in perspective: each of its four corners moved by its own offset, the picture
// following the four-sided shape they make (as a card lying a little turned away). Corners in
// the order top left, bottom left, bottom right, top right, offsets in the picture's units.
#include <array>

#include "platform/display/display.hpp"

class SkewedImage : public platform::Image {
 public:
  // The picture at w x h in parent; nullptr when the file does not load.
  static platform::Ref<SkewedImage> create(const platform::Ref<platform::Group>& parent, const std::string& file,
                                           platform::files::Dir dir, double w, double h);

  std::array<platform::Point, 4> corners{};  // the offsets

  // The corner of the drawn shape, in local units (0 to 3 in the order above).
  platform::Point corner(int i) const;
  void draw(platform::render::DrawContext& ctx) const override;
  platform::Bounds localBounds() const override;
  std::optional<std::uint64_t> drawingVersion() const override;
};
