#pragma once
// A dark layer over the whole screen with an elliptic hole of soft edges: what the hint help
// uses to point at the footer's buttons.
//
// The hole is centred on (cx, cy). Its horizontal radius is `size` times twice the content
// height (size 1 clears every corner of the screen from anywhere on it), its vertical radius
// the horizontal one times `aspect`, and the last `edge` times the content height of the
// radius fades from clear to dark. size, aspect and edge are tweenable under those names.
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

class Spotlight : public platform::DisplayObject {
 public:
  static constexpr platform::TweenProp size{"size"}, aspect{"aspect"}, edge{"edge"};

  Spotlight() : DisplayObject(platform::Kind::Custom) {}
  // In parent, covering the content area; dark at `opacity` (times the object's alpha).
  static platform::Ref<Spotlight> create(const platform::Ref<platform::Group>& parent, double cx, double cy,
                                         double opacity);

  double cx = 0, cy = 0;
  double opacity = 0.4;
  double holeSize = 0, holeAspect = 0.33, holeEdge = 0.05;

  // The horizontal and vertical radius of the hole in content units.
  double radiusX() const;
  double radiusY() const { return radiusX() * holeAspect; }

  void draw(platform::render::DrawContext& ctx) const override;
  // Changes with the hole's place, size and softness and the darkness: a spotlight that
  // stands still is not drawn again.
  std::optional<std::uint64_t> drawingVersion() const override;
  bool tweenGet(std::string_view prop, double& out) const override;
  void tweenSet(std::string_view prop, double value) override;
  platform::Bounds localBounds() const override;

 private:
  double areaW_ = 800, areaH_ = 1422;
};
