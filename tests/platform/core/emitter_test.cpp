// Particle emitters: the seed, the emission rate and the cap, the designer's directions,
// bursts that end, overrides at creation, radial emitters, and files that cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using namespace platform;

// A white, fully opaque texture of 4 by 4 pixels, so emitters can be made without reading a file.
std::shared_ptr<ImageData> dot() { return render::CairoImage::fromArgb(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFF)); }

// The base the tests vary: particles thrown straight up, with no spread and no gravity set. No
// duration is set either, and such an emitter goes on until it is removed.
EmitterSettings upward() {
  EmitterSettings s;
  s.maxParticles = 60;
  s.particleLifespan = 2;
  s.speed = 100;
  s.angle = 90;
  s.textureFileName = "dot.png";
  return s;
}

class EmitterTest : public testing_support::RuntimeTest {
 protected:
  Ref<Emitter> make(const EmitterSettings& s, EmitterOptions o = {}) {
    // A seed that was not given becomes 1, so runs repeat exactly; o is a copy, and the caller's
    // options stay as they were.
    if (!o.seed) o.seed = 1;
    return display::newEmitter(rt->stage().sceneLayer(), s, dot(), o);
  }
};

TEST_F(EmitterTest, ASeedGivesTheSameParticles) {
  EmitterSettings s = upward();
  s.angleVariance = 180;
  s.speedVariance = 50;
  s.particleLifespanVariance = 0.5;
  s.startParticleSizeVariance = 4;
  s.startColorVariance = {0.5, 0.5, 0.5, 0};
  s.gravityy = -50;
  auto a = make(s, {.seed = 42}), b = make(s, {.seed = 42}), c = make(s, {.seed = 43});
  rt->advance(700);
  ASSERT_GT(a->particleCount(), 10);
  // Asserted and not just expected, because the loop indexes b by a's count. The third emitter may
  // have a different count and is guarded inside the loop.
  ASSERT_EQ(a->particleCount(), b->particleCount());
  bool differs = false;
  for (int i = 0; i < a->particleCount(); ++i) {
    const Particle &p = a->particles()[size_t(i)], &q = b->particles()[size_t(i)];
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.size, q.size);
    EXPECT_EQ(p.color.g, q.color.g);
    if (i < c->particleCount()) differs |= p.x != c->particles()[size_t(i)].x;
  }
  // One differing position is enough: some values of two seeds may well agree.
  EXPECT_TRUE(differs);
}

TEST_F(EmitterTest, EmitsMaxParticlesOverTheLifespanAndNeverMore) {
  auto e = make(upward());  // 60 over 2 s: 30 a second
  rt->advance(1000);
  // One particle of leeway for where the frame steps fall.
  EXPECT_NEAR(e->particleCount(), 30, 1);
  rt->advance(4000);
  // After 5 s the first particles have died and been replaced. The cap of 60 is strict, while a
  // slot may stand empty for a moment, so the lower bound leaves two.
  EXPECT_LE(e->particleCount(), 60);
  EXPECT_GE(e->particleCount(), 58);
  EXPECT_TRUE(e->isEmitting());
}

TEST_F(EmitterTest, FollowsTheDesignersDirections) {
  // Thrown up at 100 units/s under a gravity of 400 pulling down (y points up in the file):
  // after t seconds a particle stands 100 t - 200 t^2 above the source.
  EmitterSettings s = upward();
  s.gravityy = -400;
  s.sourcePositionx = 20;
  s.startParticleSize = s.finishParticleSize = 0;  // the bounds are the particles' points
  auto e = make(s);
  // At 0.2 s the oldest particle stands 20 - 8 = 12 above the source. Bounds are in screen
  // coordinates, where up is negative, so the sign is turned compared with the particle's own y.
  rt->advance(200);
  EXPECT_LT(e->localBounds().yMax, 0);  // on the screen: above the emitter
  rt->advance(800);
  // Nothing has died yet, as the lifespan is 2 s, so the front particle is one of the earliest.
  // Its age is read and not assumed to be the elapsed time.
  const Particle& first = e->particles().front();
  const double t = first.age;
  // The tolerance of 6 leaves room for motion computed in frame steps and not from the exact
  // curve.
  EXPECT_NEAR(first.y, 100 * t - 200 * t * t, 6);
  EXPECT_DOUBLE_EQ(first.x, 20);
  EXPECT_GT(e->localBounds().yMax, 0);  // the first ones have fallen below it
}

TEST_F(EmitterTest, ABurstEndsAndGoesAndAnyEmitterEndsWithItsGroup) {
  EmitterSettings s = upward();
  s.duration = 0.2;
  s.particleLifespan = 0.5;
  s.maxParticles = 100;  // 200 a second: 40 in the burst
  auto burst = make(s);
  // Past the burst's 0.2 s but short of the first death at 0.5 s, so the 40 particles are still
  // alive.
  rt->advance(300);
  EXPECT_FALSE(burst->isEmitting());
  EXPECT_NEAR(burst->particleCount(), 40, 2);
  // At 0.8 s the last particle, thrown at about 0.2 s with 0.5 s to live, is gone, and the emitter
  // then removes itself.
  rt->advance(500);
  EXPECT_EQ(burst->particleCount(), 0);
  EXPECT_TRUE(burst->isRemoved());

  auto group = display::newGroup(rt->stage().sceneLayer());
  auto endless = display::newEmitter(group, upward(), dot(), {.seed = 3});
  rt->advance(300);
  // The generation moves on while the emitter is being updated. An unchanged value after the
  // group's removal shows that no more work is done for it.
  const auto generation = endless->generation();
  EXPECT_GT(generation, 0u);
  group->removeSelf();
  rt->advance(300);
  EXPECT_TRUE(endless->isRemoved());
  EXPECT_EQ(endless->generation(), generation);
}

TEST_F(EmitterTest, OverridesAndScalesAtCreation) {
  EmitterSettings s = upward();
  s.startParticleSize = 10;
  s.finishParticleSize = 4;
  s.finishColor.a = 0;
  EmitterOptions o;
  // The names are those of the settings, applied over the loaded values. An unknown name costs one
  // console line and does not prevent the emitter.
  o.settings = {{"startColorAlpha", 0.25}, {"speed", 0}, {"sourcePositionVariancex", 30}, {"bogus", 1}};
  o.startScale = 1.5;
  o.finishScale = 0.5;
  console::clear();
  auto e = make(s, o);
  ASSERT_TRUE(e);
  // The scales multiply the sizes: 10 * 1.5 = 15 at the start and 4 * 0.5 = 2 at the end.
  EXPECT_DOUBLE_EQ(e->settings().startParticleSize, 15);
  EXPECT_DOUBLE_EQ(e->settings().finishParticleSize, 2);
  EXPECT_DOUBLE_EQ(e->settings().startColor.a, 0.25);
  ASSERT_EQ(console::lines().size(), 1u);
  EXPECT_NE(console::lines()[0].find("\"bogus\""), std::string::npos);
  rt->advance(1000);
  double spread = 0;
  for (auto& p : e->particles()) {
    EXPECT_LE(std::abs(p.x), 30);
    EXPECT_EQ(p.y, 0);  // no speed: they stay on the source's line
    EXPECT_LE(p.color.a, 0.25 + 1e-9);
    EXPECT_LE(p.size, 15 + 1e-9);
    EXPECT_GE(p.size, 2 - 1e-9);
    spread = std::max(spread, std::abs(p.x));
  }
  // Proves that the variance was applied, and also that the loop above saw particles at all, since
  // its checks pass on an empty list.
  EXPECT_GT(spread, 15);
  // Overrides that break the settings give no emitter.
  EmitterOptions bad;
  bad.settings = {{"particleLifespan", 0}};
  EXPECT_FALSE(make(s, bad));
}

TEST_F(EmitterTest, RadialEmittersCircleInFromTheirRadius) {
  EmitterSettings s = upward();
  // Type 1 is the radial kind: a particle's place comes from an angle and a radius, not from speed
  // and gravity.
  s.emitterType = 1;
  s.maxRadius = 100;
  s.minRadius = 0;
  s.rotatePerSecond = 90;
  s.particleLifespan = 1;
  s.angleVariance = 180;
  auto e = make(s);
  rt->advance(600);
  ASSERT_GT(e->particleCount(), 10);
  // The radius shrinks evenly from 100 to 0 over the one-second life, so at age 0.6 it is 40.
  // Turning changes the angle and not the distance, which is why the tolerance can be tiny.
  for (auto& p : e->particles()) EXPECT_NEAR(std::hypot(p.x, p.y), 100 * (1 - p.age), 1e-6);
}

TEST_F(EmitterTest, UnusableFilesGiveNoEmitterAndOneLine) {
  namespace fs = std::filesystem;
  const std::string root = testing_support::useFreshDataRoot("emitter");
  const std::string oldResources = files::resourceRoot();
  files::setResourceRoot(root);
  // Here the textures come from disk, so the stage needs a provider that reads files.
  rt->stage().setImageProvider(std::make_shared<render::FileImageProvider>());
  fs::create_directories(fs::path(root) / "fx");
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(fs::path(root) / "fx" / name) << text;
  };
  {
    // The texture is the same dot written as a real PNG; the cast is allowed because dot makes a
    // CairoImage.
    auto png = render::encodePng(std::static_pointer_cast<render::CairoImage>(dot())->surface());
    std::ofstream(fs::path(root) / "fx" / "dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }
  // The closing brace is left off on purpose: the good file adds it, and the "not JSON" case uses
  // the text as it stands.
  const std::string good = R"({"maxParticles": 10, "particleLifespan": 1, "textureFileName": "dot.png")";
  write("good.json", good + "}");
  auto e = display::newEmitter(nullptr, "fx/good.json", files::Dir::Resource, {.seed = 1});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->texture()->pixelWidth, 4);

  struct Case {
    const char* why;
    std::string text;  // empty: no file at all
  };
  const Case cases[] = {
      {"no file", ""},
      {"not JSON", good},
      {"not an object", "[1, 2]"},
      {"a count that is text", R"({"maxParticles": "many", "particleLifespan": 1, "textureFileName": "dot.png"})"},
      {"no count", R"({"maxParticles": 0, "particleLifespan": 1, "textureFileName": "dot.png"})"},
      {"a huge count", R"({"maxParticles": 100000, "particleLifespan": 1, "textureFileName": "dot.png"})"},
      {"no lifespan", R"({"maxParticles": 10, "particleLifespan": 0, "textureFileName": "dot.png"})"},
      {"a texture up the tree", R"({"maxParticles": 10, "particleLifespan": 1, "textureFileName": "../dot.png"})"},
      {"a texture in a folder", R"({"maxParticles": 10, "particleLifespan": 1, "textureFileName": "a/dot.png"})"},
      {"no texture named", R"({"maxParticles": 10, "particleLifespan": 1})"},
      {"a texture that is not there", R"({"maxParticles": 10, "particleLifespan": 1, "textureFileName": "no.png"})"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A numbered name for each case, so a file left by an earlier one cannot be read by mistake;
    // the "no file" case skips the writing.
    const std::string name = "bad" + std::to_string(++n) + ".json";
    if (!c.text.empty()) write(name, c.text);
    console::clear();
    EXPECT_FALSE(display::newEmitter(nullptr, "fx/" + name, files::Dir::Resource));
    int ours = 0;
    // Counts only lines that begin with the emitter's prefix, so a line from another part, such as
    // the image provider, does not upset the count.
    for (auto& line : console::lines()) ours += line.rfind("emitter: ", 0) == 0;
    EXPECT_EQ(ours, 1);
  }
  // The resource root goes back before the folder it pointed to is deleted.
  files::setResourceRoot(oldResources);
  testing_support::removeDataRoot(root);
}

}  // namespace
