// The game's emitter files load into the platform's emitters with their textures and run:
// the endless ones keep particles, the fireworks burst ends and goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"

namespace {

using namespace platform;

TEST(Emitters, TheGamesFilesLoadAndRun) {
  console::clear();
  auto rt = Runtime::create();
  rt->stage().setImageProvider(std::make_shared<render::FileImageProvider>());
  for (const char* name : {"fireworks", "snow", "smoke", "volcano_fire", "volcano_smoke"}) {
    SCOPED_TRACE(name);
    auto e = display::newEmitter(rt->stage().sceneLayer(), std::string(name) + ".json", files::Dir::Resource,
                                 {.seed = 5});
    ASSERT_TRUE(e);
    rt->advance(250);
    EXPECT_GT(e->particleCount(), 0);
    rt->advance(6000);
    if (e->settings().duration >= 0)
      EXPECT_TRUE(e->isRemoved());
    else
      EXPECT_GT(e->particleCount(), e->settings().maxParticles / 4);
    e->removeSelf();
  }
  EXPECT_TRUE(console::lines().empty()) << console::lines().front();
}

}  // namespace
