/*
 * Lays out the decimal digits of a number as a row of images around the group's origin. create
 * collects the images first, because the total width has to be known before the leftmost one can
 * be placed.
 */
#include "ui/widgets/number_image.hpp"

#include <string>
#include <vector>

#include "platform/core/console.hpp"

using platform::Ref;

Ref<NumberImage> NumberImage::create(const NumberImageOptions& o) {
  auto g = std::make_shared<NumberImage>();
  platform::display::place(g, o.parent);
  if (o.number < 0) platform::console::print("NumberImage: negative number " + std::to_string(o.number));
  if (!o.digitImage) platform::console::print("NumberImage: no digit images were given");

  std::vector<Ref<platform::Image>> digits;
  for (char ch : std::to_string(o.number)) {
    if (ch < '0' || ch > '9' || !o.digitImage) continue;
    if (auto img = o.digitImage(g, ch - '0', 0, o.height)) digits.push_back(img);
  }
  double total = 0;
  for (const auto& d : digits) total += d->width();
  if (!digits.empty()) total += o.space * double(digits.size() - 1);
  g->rowWidth = total;

  // Two digits 20 wide with a space of 4 give total 44: left starts at -22 and the centres land at
  // -12 and 12.
  double left = -total / 2;
  for (const auto& d : digits) {
    d->x = left + d->width() / 2;
    left += d->width() + o.space;
  }
  // Numbers below 10 grow a little in both directions, 10 to 100 keep their size, and larger ones
  // are narrowed only.
  if (o.number < 10)
    g->xScale = g->yScale = 1.06;
  else if (o.number > 100)
    g->xScale = 0.9;
  return g;
}

void NumberImage::setFillColor(double r, double g, double b, double a) {
  platform::Group::setFillColor(r, g, b, a);
  for (const auto& c : children()) c->setFillColor(r, g, b, a);
}
