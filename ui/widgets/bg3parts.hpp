#pragma once
// A horizontal strip of three pieces: two side pieces at their natural size and a centre
// piece stretched between them (bars, tabs, name plates). The group's origin is the centre
// of the strip.
#include <optional>
#include <string>

#include "platform/display/display.hpp"

struct Bg3PartsOptions {
  platform::Ref<platform::Group> parent;  // none: the stage's top layer
  double x = 0, y = 0;
  std::string base;  // put before each file name
  std::string left, center, right;  // file names with their extension
  double scale = 1;
  bool mirrorLeft = false, mirrorRight = false;
  // The whole strip's width before scaling; with pureWidth the centre piece's alone.
  double width = 0;
  bool pureWidth = false;
  std::optional<std::string> color;  // a colour of `colors` ("#RRGGBB") that tints all three pieces
};

class Bg3Parts : public platform::Group {
 public:
  // A piece whose file does not load is left out (nullptr) with a console line.
  static platform::Ref<Bg3Parts> create(const Bg3PartsOptions& options);

  platform::Ref<platform::Image> left, center, right;
  // The drawn width and height of the strip (after scaling).
  double stripWidth = 0, stripHeight = 0;
};
