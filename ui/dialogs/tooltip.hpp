#pragma once
// Tooltips: a hint text that comes out from behind a button after a delay, stays a while and
// shrinks back into it; optionally shown only with a given chance.
#include <optional>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

struct TooltipOptions {
  platform::Ref<platform::Group> parent{};  // required: what the tooltip comes out of
  std::string text{};
  double width = 0;             // wrapping width; 0: no wrapping
  double dy = 0;                // where it shows, relative to the parent
  platform::Ms delay = 0;       // before it pops out
  platform::Ms hideAfter = 4000;  // from the call, before it shrinks back
  std::optional<int> prob{};    // percent chance (1 to 100) that it shows at all
};

struct TooltipTextOptions {
  platform::Ref<platform::Group> parent{};
  std::string text{};
  double width = 0;
};

namespace Tooltip {

// The tooltip's group, inserted behind the parent's other children; an empty group when the
// chance said no. Nothing (and a console line) without a parent.
platform::Ref<platform::Group> show(const TooltipOptions& options);

// The text block: a white bold text over a faint grey shadow moved by (2, 2), wrapped at the
// width and centred, in a group inserted into the parent.
platform::Ref<platform::Group> buildText(const TooltipTextOptions& options);

}  // namespace Tooltip
