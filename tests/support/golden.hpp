#pragma once
// Golden images: a rendered frame compared with <test folder>/golden/<name>.png.
//
// Anti-aliasing may move edges a little, so a few pixels may differ a lot (at most 1 % by more
// than 40 in a channel) and the rest only slightly (a mean difference of at most 2). A frame
// that differs more fails the test and is written beside the test's temporary files for a
// look. To write the images anew after a deliberate change to drawing, run the test with
// PV_UPDATE_GOLDEN=1 and look at every image before committing it.
#include <string>

#include "platform/render/image_provider.hpp"

namespace testing_support {

void expectGolden(const platform::render::CairoImage& frame, const std::string& testDir, const std::string& name);

}  // namespace testing_support
