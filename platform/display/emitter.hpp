#pragma once
// Particle emitters from particle-designer settings files (JSON).
//
// The file holds the designer's keys: "maxParticles", "duration" (seconds, -1 endless),
// "emitterType" (0 gravity, 1 radial), "particleLifespan", "speed", "angle", "gravityx",
// "gravityy", "radialAcceleration", "tangentialAcceleration", "sourcePositionx",
// "sourcePositionVariancex", "startParticleSize", "finishParticleSize", "rotationStart",
// "rotationEnd", "startColorRed" ... "finishColorAlpha" (0 to 1), "blendFuncSource",
// "blendFuncDestination" (GL numbers: 1 ONE, 770 SRC_ALPHA, 771 ONE_MINUS_SRC_ALPHA),
// "textureFileName", "maxRadius", "minRadius", "rotatePerSecond", most with a "...Variance"
// beside them (a particle takes value + variance x a random number in [-1, 1]). The designer's
// conventions hold: y points up, angles are degrees counter-clockwise from the right (90 is
// up the screen), sizes are diameters in content units, the source position is the emission
// point relative to the emitter's origin. A missing key takes the value below; a key of the
// wrong type, a lifespan of 0 or less, a particle count outside 1..kMaxParticles or a texture
// name that is not a bare file name make the file unusable.
//
// Particles are emitted at maxParticles / particleLifespan per second while there are fewer
// than maxParticles, and live in the emitter's own coordinates, so they move, turn and scale
// with it. A finite emitter stops emitting after its duration and removes itself once its last
// particle is gone. The simulation advances on the runtime's frames, bound to the emitter: it
// ends when the emitter (or its group) is removed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/services/random.hpp"

namespace platform {

struct EmitterSettings {
  static constexpr int kMaxParticles = 5000;

  int maxParticles = 100;
  double duration = -1;  // seconds; negative: endless
  int emitterType = 0;   // 0 gravity, 1 radial
  double particleLifespan = 1, particleLifespanVariance = 0;
  double speed = 0, speedVariance = 0;
  double angle = 0, angleVariance = 0;
  double gravityx = 0, gravityy = 0;
  double radialAcceleration = 0, radialAccelVariance = 0;
  double tangentialAcceleration = 0, tangentialAccelVariance = 0;
  double sourcePositionx = 0, sourcePositiony = 0;
  double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
  double startParticleSize = 10, startParticleSizeVariance = 0;
  double finishParticleSize = 10, finishParticleSizeVariance = 0;  // negative: the start size
  double rotationStart = 0, rotationStartVariance = 0;
  double rotationEnd = 0, rotationEndVariance = 0;
  Rgba startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Rgba finishColor{1, 1, 1, 1}, finishColorVariance{0, 0, 0, 0};
  int blendFuncSource = 770, blendFuncDestination = 771;
  std::string textureFileName;
  double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
  double rotatePerSecond = 0, rotatePerSecondVariance = 0;

  // The settings in `j`, or nullopt with the reason in `why`.
  static std::optional<EmitterSettings> fromJson(const Json& j, std::string& why);
  // True when the keys of `j` are all settings keys (overrides are checked with it).
  static bool knownKey(const std::string& key);
  // Additive ("blendFuncDestination" 1) or ordinary blending.
  BlendMode blend() const { return blendFuncDestination == 1 ? BlendMode::Add : BlendMode::Normal; }
};

// Settings changed at creation.
struct EmitterOptions {
  // Settings keys whose values replace the file's, as {"startColorAlpha": 0.005, "speed": 30,
  // "sourcePositionVariancex": 26}; an unknown key is named on the console and skipped.
  Json settings = Json::object();
  double startScale = 1, finishScale = 1;  // multiply the particles' start and finish sizes
  std::optional<std::uint64_t> seed;       // default: from the game's random generator
};

struct Particle {
  // In the designer's space: relative to the emitter's origin, y up.
  double x = 0, y = 0, vx = 0, vy = 0;
  double age = 0, life = 1;
  double size = 0, sizeDelta = 0;          // per second
  double rotation = 0, rotationDelta = 0;  // degrees counter-clockwise, per second
  Rgba color, colorDelta;
  double radialAccel = 0, tangentialAccel = 0;
  double angle = 0, angleDelta = 0, radius = 0, radiusDelta = 0;  // radial emitters (radians)
};

class Emitter : public DisplayObject {
 public:
  Emitter(EmitterSettings s, std::shared_ptr<ImageData> texture, std::uint64_t seed);

  const EmitterSettings& settings() const { return settings_; }
  const std::shared_ptr<ImageData>& texture() const { return texture_; }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return int(particles_.size()); }

  // Emitting again (the duration counts from here) or no more (the living particles finish).
  void start();
  void stop();
  bool isEmitting() const { return emitting_; }
  // Seconds simulated so far.
  double elapsed() const { return elapsed_; }
  // Moves the simulation on by dt seconds (the runtime's frames call it).
  void update(double dt);
  // Bumped by every update that changed something (caches of drawn pictures use it).
  std::uint64_t generation() const { return generation_; }

  // The particles' extent, in the emitter's display coordinates (y down).
  Bounds localBounds() const override;
  // Each particle: the texture at its size, turned and tinted by its colour.
  void draw(render::DrawContext& ctx) const override;
  std::optional<std::uint64_t> drawingVersion() const override { return generation_; }

  // Starts the per-frame simulation (the factory calls it once the emitter has a handle).
  void run();

 private:
  void emitOne();
  EmitterSettings settings_;
  std::shared_ptr<ImageData> texture_;
  Random random_;
  std::vector<Particle> particles_;
  bool emitting_ = true;
  bool done_ = false;
  double elapsed_ = 0, emitted_ = 0, runSince_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t frameListener_ = 0;
  Ms lastFrame_ = 0;
};

namespace display {
// An emitter from a settings file and its texture (a bare name beside the file, in the same
// folder). nullptr, with one console line, when the file is missing or malformed or the
// texture does not load.
Ref<Emitter> newEmitter(const Ref<Group>& parent, const std::string& file, files::Dir dir,
                        const EmitterOptions& options = {});
// From settings already read and a texture already decoded (tests, generated effects).
Ref<Emitter> newEmitter(const Ref<Group>& parent, const EmitterSettings& settings,
                        std::shared_ptr<ImageData> texture, const EmitterOptions& options = {});
}  // namespace display

}  // namespace platform
