/*
 * Turns JSON particle settings into a display object that simulates its particles frame by frame.
 * Two key tables drive the reading, checking and recognising of settings, so overrides given at
 * creation go through the same path as values from a file. The file-based newEmitter reads,
 * validates and loads the texture, then hands over to the other overload, which applies overrides
 * and scales, places the emitter and starts it. From then on a frame listener feeds update, which
 * emits, ages, moves and erases particles in that order. A finite emitter ends itself there once
 * it has stopped emitting and its last particle is gone.
 */
#include "platform/display/emitter.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace platform {
namespace {

constexpr double kLongestStep = 0.1;  // seconds; a longer pause (a suspend) is not made up

using Field = std::function<double&(EmitterSettings&)>;

// Pairs each floating-point settings key with an accessor to its member. apply, check and knownKey
// all walk this table, so a new number setting has to be added here to be read, tested for
// finiteness and accepted as an override.
const std::vector<std::pair<std::string, Field>>& numberFields() {
  using S = EmitterSettings;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::pair<std::string, Field>> fields = [] {
    std::vector<std::pair<std::string, Field>> f;
    auto add = [&](const char* k, double S::*m) { f.emplace_back(k, [m](S& s) -> double& { return s.*m; }); };
    add("duration", &S::duration);
    add("particleLifespan", &S::particleLifespan);
    add("particleLifespanVariance", &S::particleLifespanVariance);
    add("speed", &S::speed);
    add("speedVariance", &S::speedVariance);
    add("angle", &S::angle);
    add("angleVariance", &S::angleVariance);
    add("gravityx", &S::gravityx);
    add("gravityy", &S::gravityy);
    add("radialAcceleration", &S::radialAcceleration);
    add("radialAccelVariance", &S::radialAccelVariance);
    add("tangentialAcceleration", &S::tangentialAcceleration);
    add("tangentialAccelVariance", &S::tangentialAccelVariance);
    add("sourcePositionx", &S::sourcePositionx);
    add("sourcePositiony", &S::sourcePositiony);
    add("sourcePositionVariancex", &S::sourcePositionVariancex);
    add("sourcePositionVariancey", &S::sourcePositionVariancey);
    add("startParticleSize", &S::startParticleSize);
    add("startParticleSizeVariance", &S::startParticleSizeVariance);
    add("finishParticleSize", &S::finishParticleSize);
    add("finishParticleSizeVariance", &S::finishParticleSizeVariance);
    add("rotationStart", &S::rotationStart);
    add("rotationStartVariance", &S::rotationStartVariance);
    add("rotationEnd", &S::rotationEnd);
    add("rotationEndVariance", &S::rotationEndVariance);
    add("maxRadius", &S::maxRadius);
    add("maxRadiusVariance", &S::maxRadiusVariance);
    add("minRadius", &S::minRadius);
    add("rotatePerSecond", &S::rotatePerSecond);
    add("rotatePerSecondVariance", &S::rotatePerSecondVariance);
    const std::pair<const char*, Rgba S::*> colours[] = {{"startColor", &S::startColor},
                                                         {"startColorVariance", &S::startColorVariance},
                                                         {"finishColor", &S::finishColor},
                                                         {"finishColorVariance", &S::finishColorVariance}};
    const std::pair<const char*, double Rgba::*> channels[] = {
        {"Red", &Rgba::r}, {"Green", &Rgba::g}, {"Blue", &Rgba::b}, {"Alpha", &Rgba::a}};
    // Joins each colour prefix with each channel suffix, 4 x 4 = 16 keys such as "startColor" +
    // "Red". The lambda copies both member pointers, because the local arrays are gone by the time
    // it is called.
    for (auto& [prefix, colour] : colours)
      for (auto& [suffix, channel] : channels)
        f.emplace_back(std::string(prefix) + suffix,
                       [c = colour, ch = channel](S& s) -> double& { return (s.*c).*ch; });
    return f;
  }();
  return fields;
}

// Integer settings are kept apart because apply has to range-check and round them before storing.
const std::vector<std::pair<const char*, int EmitterSettings::*>>& intFields() {
  using S = EmitterSettings;
  static const std::vector<std::pair<const char*, int S::*>> fields = {{"maxParticles", &S::maxParticles},
                                                                      {"emitterType", &S::emitterType},
                                                                      {"blendFuncSource", &S::blendFuncSource},
                                                                      {"blendFuncDestination", &S::blendFuncDestination}};
  return fields;
}

// Writes the keys of `j` that are settings keys into `s`; false (with the reason) when one has
// the wrong type.
bool apply(EmitterSettings& s, const Json& j, std::string& why) {
  // A missing key leaves the value already in `s`, which is how defaults and file values survive a
  // partial set of overrides. On failure the keys handled earlier stay written, so callers must
  // discard `s`.
  for (auto& [key, field] : numberFields()) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    // The comma operator stores the reason first and then returns false.
    if (!it->is_number()) return why = "\"" + key + "\" is not a number", false;
    field(s) = it->get<double>();
  }
  for (auto& [key, member] : intFields()) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_number()) return why = std::string("\"") + key + "\" is not a number", false;
    const double v = it->get<double>();
    // The limit comes before the conversion: 1e9 still fits a 32-bit int, while a larger or
    // non-finite value would have no usable result. Fractions round to the nearest integer, so 2.5
    // becomes 3.
    if (!std::isfinite(v) || std::abs(v) > 1e9) return why = std::string("\"") + key + "\" is out of range", false;
    s.*member = int(std::lround(v));
  }
  if (auto it = j.find("textureFileName"); it != j.end()) {
    if (!it->is_string()) return why = "\"textureFileName\" is not a text", false;
    s.textureFileName = it->get<std::string>();
  }
  return true;
}

// Tests the combined settings after apply, whatever mix of defaults, file and overrides they came
// from. `s` is a copy because the table's accessors need a non-const object.
bool check(EmitterSettings s, std::string& why) {
  for (auto& [key, field] : numberFields())
    if (!std::isfinite(field(s))) return why = "\"" + key + "\" is not a finite number", false;
  if (s.maxParticles < 1 || s.maxParticles > EmitterSettings::kMaxParticles)
    return why = "\"maxParticles\" must lie between 1 and " + std::to_string(EmitterSettings::kMaxParticles), false;
  // update divides by this value to get the emission rate, so zero must not pass.
  if (!(s.particleLifespan > 0)) return why = "\"particleLifespan\" must be above 0", false;
  if (s.emitterType != 0 && s.emitterType != 1) return why = "\"emitterType\" must be 0 or 1", false;
  // An empty name passes here, since settings handed over with a decoded texture need none;
  // fromJson rejects it for files.
  if (!s.textureFileName.empty() && !files::isBareName(s.textureFileName))
    return why = "texture \"" + s.textureFileName + "\" is not a file name beside the settings", false;
  return true;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

std::optional<EmitterSettings> EmitterSettings::fromJson(const Json& j, std::string& why) {
  if (!j.is_object()) {
    why = "the settings are not an object";
    return std::nullopt;
  }
  EmitterSettings s;
  if (!apply(s, j, why) || !check(s, why)) return std::nullopt;
  if (s.textureFileName.empty()) {
    why = "no \"textureFileName\"";
    return std::nullopt;
  }
  return s;
}

bool EmitterSettings::knownKey(const std::string& key) {
  if (key == "textureFileName") return true;
  for (auto& [k, f] : numberFields())
    if (key == k) return true;
  for (auto& [k, m] : intFields())
    if (key == k) return true;
  return false;
}

// --- The simulation ------------------------------------------------------------------------

Emitter::Emitter(EmitterSettings s, std::shared_ptr<ImageData> texture, std::uint64_t seed)
    : DisplayObject(Kind::Custom), settings_(std::move(s)), texture_(std::move(texture)), random_(seed) {
  blendMode = settings_.blend();
}

// Restarts the duration from the present simulated time: with a duration of 2, a start at elapsed
// 5 emits until about 7. An emitter that has finished and removed itself stays finished.
void Emitter::start() {
  if (done_) return;
  emitting_ = true;
  runSince_ = elapsed_;
}

void Emitter::stop() { emitting_ = false; }

// Draws one particle's start values and turns its end values into per-second rates. The order of
// the random draws is part of the result: moving, adding or skipping one changes every later
// particle for a given seed.
void Emitter::emitOne() {
  const auto& s = settings_;
  // Maps a random number from 0..1 to -1..1, so a variance of 5 shifts a value by up to 5 either
  // way.
  auto var = [&](double v) { return v * (random_.real01() * 2 - 1); };
  Particle p;
  p.life = std::max(0.0, s.particleLifespan + var(s.particleLifespanVariance));
  p.x = s.sourcePositionx + var(s.sourcePositionVariancex);
  p.y = s.sourcePositiony + var(s.sourcePositionVariancey);
  const double angle = (s.angle + var(s.angleVariance)) * std::numbers::pi / 180;
  const double speed = s.speed + var(s.speedVariance);
  p.vx = std::cos(angle) * speed;
  p.vy = std::sin(angle) * speed;
  p.radialAccel = s.radialAcceleration + var(s.radialAccelVariance);
  p.tangentialAccel = s.tangentialAcceleration + var(s.tangentialAccelVariance);
  // For radial emitters update recomputes the position from angle and radius in the same step, so
  // the x, y and velocity set above have no effect on them.
  if (s.emitterType == 1) {
    p.angle = angle;
    p.radius = std::max(0.0, s.maxRadius + var(s.maxRadiusVariance));
    p.angleDelta = (s.rotatePerSecond + var(s.rotatePerSecondVariance)) * std::numbers::pi / 180;
  }
  const double start = std::max(0.0, s.startParticleSize + var(s.startParticleSizeVariance));
  // A negative finish size means this particle's own start size, variance included, so its size
  // stays constant.
  const double finish =
      s.finishParticleSize < 0 ? start : std::max(0.0, s.finishParticleSize + var(s.finishParticleSizeVariance));
  p.size = start;
  const double rotStart = s.rotationStart + var(s.rotationStartVariance);
  const double rotEnd = s.rotationEnd + var(s.rotationEndVariance);
  p.rotation = rotStart;
  auto colour = [&](const Rgba& c, const Rgba& v) {
    // Braces evaluate their elements from left to right, which keeps the channel draws in a fixed
    // order.
    return Rgba{clamp01(c.r + var(v.r)), clamp01(c.g + var(v.g)), clamp01(c.b + var(v.b)), clamp01(c.a + var(v.a))};
  };
  p.color = colour(s.startColor, s.startColorVariance);
  const Rgba end = colour(s.finishColor, s.finishColorVariance);
  // Variance can bring the life down to 0, and the rates below divide by it. Returning after all
  // the draws keeps the random sequence in step.
  if (p.life <= 0) return;  // born dead: counted as emitted, never shown
  p.sizeDelta = (finish - start) / p.life;
  p.rotationDelta = (rotEnd - rotStart) / p.life;
  p.colorDelta = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                  (end.a - p.color.a) / p.life};
  // The radius runs from its start to minRadius over the life: from 100 to 20 in 2 seconds is -40
  // per second.
  if (s.emitterType == 1) p.radiusDelta = (s.minRadius - p.radius) / p.life;
  particles_.push_back(p);
}

void Emitter::update(double dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (done_ || !(dt > 0)) return;
  dt = std::min(dt, kLongestStep);
  const auto& s = settings_;
  // Existing particles will move or die in this step, so their presence alone counts as a change.
  bool changed = !particles_.empty();
  if (emitting_) {
    const double rate = s.maxParticles / s.particleLifespan;
    // emitted_ carries the fraction between steps: 100 particles with a 1 second life and a 0.016
    // second step add 1.6, so one is emitted and 0.6 is kept. Nothing is added while the emitter
    // is full, so a long full spell doesn't build up a burst.
    if (particleCount() < s.maxParticles) {
      emitted_ += rate * dt;
      while (emitted_ >= 1 && particleCount() < s.maxParticles) {
        emitOne();
        emitted_ -= 1;
        changed = true;
      }
    }
    // Tested after emission and with dt added, as elapsed_ advances below. A duration of 0
    // therefore still emits during one step.
    if (s.duration >= 0 && elapsed_ + dt - runSince_ >= s.duration) emitting_ = false;
  }
  elapsed_ += dt;
  const double srcX = s.sourcePositionx, srcY = s.sourcePositiony;
  for (auto& p : particles_) {
    p.age += dt;
    // Expired particles are left as they are here and erased after the loop, because erasing
    // inside it would invalidate the iteration.
    if (p.age >= p.life) continue;
    if (s.emitterType == 1) {
      p.angle += p.angleDelta * dt;
      p.radius += p.radiusDelta * dt;
      p.x = srcX + std::cos(p.angle) * p.radius;
      p.y = srcY + std::sin(p.angle) * p.radius;
    } else {
      // Radial acceleration pushes away from the source, tangential turns around it.
      double rx = p.x - srcX, ry = p.y - srcY;
      const double len = std::hypot(rx, ry);
      // At the source itself there is no direction, and dividing by a zero length would spread NaN
      // into the position. Gravity alone acts there.
      if (len > 1e-9) {
        rx /= len;
        ry /= len;
      } else {
        rx = ry = 0;
      }
      // (-ry, rx) is the outward direction turned a quarter counter-clockwise. For a particle
      // directly right of the source, (1, 0), radial acceleration pushes right and tangential
      // pushes up.
      const double ax = s.gravityx + rx * p.radialAccel - ry * p.tangentialAccel;
      const double ay = s.gravityy + ry * p.radialAccel + rx * p.tangentialAccel;
      p.vx += ax * dt;
      p.vy += ay * dt;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
    }
    p.size = std::max(0.0, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt, p.color.b + p.colorDelta.b * dt,
               p.color.a + p.colorDelta.a * dt};
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (changed) ++generation_;
  // An endless emitter that was stopped stays in place when empty, so start can revive it.
  // removeSelf comes last, after the listener is dropped and its id cleared.
  if (!emitting_ && particles_.empty() && s.duration >= 0) {
    // A burst that has run its course goes.
    done_ = true;
    if (frameListener_)
      if (auto* rt = Runtime::currentOrNull()) rt->bus().removeListener(frameListener_);
    frameListener_ = 0;
    removeSelf();
  }
}

Bounds Emitter::localBounds() const {
  if (particles_.empty()) return {};
  // Starts inside out so that the first particle sets all four edges, which is why an empty
  // emitter returns earlier.
  Bounds b{1e300, 1e300, -1e300, -1e300};
  for (auto& p : particles_) {
    const double r = p.size / 2;
    b.xMin = std::min(b.xMin, p.x - r);
    b.xMax = std::max(b.xMax, p.x + r);
    // Negating y converts to display coordinates: a particle at y 20 with size 10 spans -25 to
    // -15.
    b.yMin = std::min(b.yMin, -p.y - r);
    b.yMax = std::max(b.yMax, -p.y + r);
  }
  return b;
}

// Does nothing without a runtime, after removal, or when already running; a second listener would
// advance the simulation twice per frame.
void Emitter::run() {
  auto* rt = Runtime::currentOrNull();
  if (!rt || frameListener_ || done_ || isRemoved()) return;
  // Taken before the first frame so that its step covers just the time since this call. An event
  // without "time" gives a step of 0, which update ignores.
  lastFrame_ = rt->now();
  frameListener_ = rt->onEnterFrame(*this, [this](const Json& e) {
    const Ms now = e.value("time", lastFrame_);
    const Ms dt = now - lastFrame_;
    lastFrame_ = now;
    update(double(dt) / 1000.0);
  });
}

namespace display {

Ref<Emitter> newEmitter(const Ref<Group>& parent, const EmitterSettings& settings, std::shared_ptr<ImageData> texture,
                        const EmitterOptions& options) {
  EmitterSettings s = settings;
  std::string why;
  // The default options hold an empty object, so settings passed in directly are checked here even
  // without overrides.
  if (options.settings.is_object()) {
    Json known = Json::object();
    for (auto& [k, v] : options.settings.items()) {
      if (EmitterSettings::knownKey(k))
        known[k] = v;
      else
        console::print("emitter: unknown setting \"" + k + "\" skipped");
    }
    if (!apply(s, known, why) || !check(s, why)) {
      console::print("emitter: the settings given are unusable: " + why);
      return nullptr;
    }
  }
  const double startScale = std::max(0.0, options.startScale), finishScale = std::max(0.0, options.finishScale);
  // Left negative, the size would stay negative after scaling and emitOne would use the scaled
  // start size. With size 10, startScale 2 and finishScale 0.5, particles now go from 20 to 5
  // instead of staying at 20.
  if (s.finishParticleSize < 0) s.finishParticleSize = s.startParticleSize;  // the start size, before scaling
  s.startParticleSize *= startScale;
  s.startParticleSizeVariance *= startScale;
  s.finishParticleSize *= finishScale;
  s.finishParticleSizeVariance *= finishScale;
  // Tests for presence, so a seed of 0 counts as given. The shared generator advances only when no
  // seed is supplied.
  const std::uint64_t seed = options.seed ? *options.seed : random().nextU64();
  auto e = std::make_shared<Emitter>(std::move(s), std::move(texture), seed);
  place(e, parent);
  e->run();
  return e;
}

Ref<Emitter> newEmitter(const Ref<Group>& parent, const std::string& file, files::Dir dir,
                        const EmitterOptions& options) {
  auto text = files::readText(file, dir);
  if (!text) {
    console::print("emitter: \"" + file + "\" cannot be read");
    return nullptr;
  }
  std::string why;
  auto parsed = json::decode(*text);
  std::optional<EmitterSettings> s;
  if (!parsed.ok())
    why = "it is not JSON (" + parsed.where() + ")";
  else
    s = EmitterSettings::fromJson(*parsed.value, why);
  if (!s) {
    console::print("emitter: \"" + file + "\" is unusable: " + why);
    return nullptr;
  }
  // Keeps the folder with its slash: "fx/fire.json" naming "spark.png" gives "fx/spark.png", and a
  // file without a folder gives the bare name.
  const auto slash = file.rfind('/');
  const std::string texturePath =
      (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + s->textureFileName;
  // Without a runtime or an image provider the texture stays null and is reported like one that
  // fails to load.
  auto* rt = Runtime::currentOrNull();
  auto* provider = rt ? rt->stage().imageProvider() : nullptr;
  auto texture = provider ? provider->load(texturePath, dir) : nullptr;
  if (!texture) {
    console::print("emitter: the texture \"" + texturePath + "\" of \"" + file + "\" does not load");
    return nullptr;
  }
  return newEmitter(parent, *s, std::move(texture), options);
}

}  // namespace display

}  // namespace platform
