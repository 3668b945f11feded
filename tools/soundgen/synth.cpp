/*
 * Turns a JSON sound description into samples by adding layers into one shared buffer of doubles.
 * render() picks the generator for a layer's type and passes it the start sample; the generator
 * lengthens the buffer if needed and adds its own signal on top of what is there. Tones, bells,
 * plucks and noise all pass through envelope() on the way in. The final scaling sets the loudness
 * from `peak`, so layer gains only balance the layers against each other. Nothing is kept between
 * calls, and noise is seeded from the layer, so a description gives the same samples each time.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace soundgen {

using nlohmann::json;

namespace {

// Attack-then-exponential-decay envelope; `decay` is the time constant in seconds, and the
// last 8 ms of the layer fade to zero so layers never end in a click.
double envelope(double t, double dur, double attack, double decay) {
  // An attack or decay of 0 switches that part off instead of dividing by zero. With an attack of
  // 0.004 s the level at 0.001 s is 0.25.
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  // The decay clock starts when the attack ends, and the max() holds this factor at 1 until then.
  double d = decay > 0 ? std::exp(-std::max(0.0, t - attack) / decay) : 1.0;
  // For a layer of 0.1 s, the factor at 0.096 s is 0.004 / 0.008 = 0.5.
  double tail = std::clamp((dur - t) / 0.008, 0.0, 1.0);
  return a * d * tail;
}

// The phase counts cycles, not radians, and only its fraction matters. An unknown kind falls
// through to the sine.
double wave(const std::string& kind, double phase) {
  double p = phase - std::floor(phase);
  // Runs from 1 at p = 0 down to -1 at p = 0.5 and back, so unlike the sine it starts at its top.
  if (kind == "triangle") return 4 * std::abs(p - 0.5) - 1;
  if (kind == "square") return std::tanh(6 * std::sin(2 * M_PI * p)) * 0.7;  // softened
  if (kind == "saw") {
    double s = 0;
    // Stopping at eight harmonics limits aliasing: the eighth stays below half the sample rate for
    // fundamentals up to about 2756 Hz.
    for (int h = 1; h <= 8; ++h) s += std::sin(2 * M_PI * p * h) / h;
    return s * 0.55;
  }
  return std::sin(2 * M_PI * p);
}

// Deterministic white noise.
struct Noise {
  uint32_t state;
  // An xorshift generator whose state is zero stays at zero, and the added constant keeps seed 0
  // away from that.
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits are mapped onto -1 to 1, both ends included.
    return (state & 0xffffff) / double(0xffffff) * 2 - 1;
  }
};

void addTone(std::vector<double>& out, const json& l, size_t start) {
  const double dur = l.at("dur"), f0 = l.at("f0"), f1 = l.value("f1", f0);
  const double gain = l.value("gain", 0.8), attack = l.value("attack", 0.003), decay = l.value("decay", 0.0);
  const double vib = l.value("vibrato", 0.0), vibRate = l.value("vibratoRate", 6.0);
  const std::string kind = l.value("wave", "sine");
  const size_t n = static_cast<size_t>(dur * kRate);
  // Only ever grows the buffer, so a longer earlier layer is kept; new samples are zero, which
  // leaves silence in any gap before `start`.
  if (out.size() < start + n) out.resize(start + n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate, x = t / dur;
    // The glide is even in musical steps, not in hertz: from 400 to 800 Hz it passes 566 Hz
    // halfway. The ratio needs f0 and f1 both above zero.
    double f = f0 * std::pow(f1 / f0, x) * (1 + vib * std::sin(2 * M_PI * vibRate * t));
    // Summing small phase steps keeps the wave continuous while the frequency changes; sine of f
    // times t would jump in phase.
    phase += f / kRate;
    out[start + i] += gain * envelope(t, dur, attack, decay) * wave(kind, phase);
  }
}

// Bell: inharmonic partials, higher ones dying sooner.
void addBell(std::vector<double>& out, const json& l, size_t start) {
  const double dur = l.at("dur"), f = l.at("f"), gain = l.value("gain", 0.8), decay = l.value("decay", dur / 3);
  static const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  static const double amp[] = {1.0, 0.45, 0.35, 0.18, 0.12};
  const size_t n = static_cast<size_t>(dur * kRate);
  if (out.size() < start + n) out.resize(start + n);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate, s = 0;
    // Partial k has the time constant decay / (1 + k), so the fifth fades five times as fast as
    // the first.
    for (int k = 0; k < 5; ++k) s += amp[k] * std::sin(2 * M_PI * f * ratio[k] * t) * std::exp(-t * (1 + k) / decay);
    // The decay is passed as 0 because the partials already carry their own; the envelope adds
    // just the short attack and the end fade.
    out[start + i] += gain * 0.5 * s * envelope(t, dur, 0.002, 0);
  }
}

// Plucked string (Karplus-Strong) with a fixed noise seed.
void addPluck(std::vector<double>& out, const json& l, size_t start) {
  const double dur = l.at("dur"), f = l.at("f"), gain = l.value("gain", 0.8), damp = l.value("damp", 0.996);
  const size_t n = static_cast<size_t>(dur * kRate);
  // The ring holds one period in whole samples: 441 Hz gives 100. At least two slots are needed
  // for the averaging below to have a neighbour.
  const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / f));
  std::vector<double> ring(period);
  Noise noise(l.value("seed", 1));
  for (double& v : ring) v = noise.next();
  if (out.size() < start + n) out.resize(start + n);
  for (size_t i = 0; i < n; ++i) {
    size_t k = i % period;
    double v = ring[k];
    // Averaging neighbours dulls the high frequencies on each pass, and `damp` below 1 drains the
    // rest. The last slot wraps to slot 0, which this pass has already rewritten.
    ring[k] = damp * 0.5 * (v + ring[(k + 1) % period]);
    out[start + i] += gain * v * envelope(double(i) / kRate, dur, 0.001, 0);
  }
}

// Noise through a resonant state-variable filter whose cutoff glides from c0 to c1.
void addNoise(std::vector<double>& out, const json& l, size_t start) {
  const double dur = l.at("dur"), c0 = l.value("c0", 1000.0), c1 = l.value("c1", c0);
  const double gain = l.value("gain", 0.8), attack = l.value("attack", 0.005), decay = l.value("decay", 0.0);
  const double q = l.value("q", 0.7);
  const std::string filter = l.value("filter", "band");
  const size_t n = static_cast<size_t>(dur * kRate);
  if (out.size() < start + n) out.resize(start + n);
  Noise noise(l.value("seed", 7));
  double low = 0, band = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate, x = t / dur;
    double c = c0 * std::pow(c1 / c0, x);
    // The cutoff is capped at a sixth of the rate, 7350 Hz, where the coefficient reaches 2 *
    // sin(pi / 6) = 1; much larger values would make this filter unstable.
    double fcoef = 2 * std::sin(M_PI * std::min(c, kRate / 6.0) / kRate);
    double in = noise.next();
    // The order of these three updates matters: `high` uses the previous low and band, and `low`
    // uses the band just computed. A larger q feeds back less band and so rings more; it must not
    // be zero.
    double high = in - low - band / q;
    band += fcoef * high;
    low += fcoef * band;
    // Any filter name other than "low" or "high" gives the band output.
    double v = filter == "low" ? low : filter == "high" ? high : band;
    out[start + i] += gain * v * envelope(t, dur, attack, decay);
  }
}

}  // namespace

std::vector<float> render(const json& sound, double peak) {
  std::vector<double> mix;
  for (const json& l : sound.at("layers")) {
    // Seconds become a sample index, so 0.25 starts at sample 11025; a layer without "at" starts
    // at 0.
    const size_t start = static_cast<size_t>(l.value("at", 0.0) * kRate);
    const std::string type = l.at("type");
    if (type == "tone") addTone(mix, l, start);
    else if (type == "bell") addBell(mix, l, start);
    else if (type == "pluck") addPluck(mix, l, start);
    else if (type == "noise") addNoise(mix, l, start);
    else throw std::runtime_error("unknown layer type " + type);
  }
  // Normalise the peak; every layer starts and ends at zero, so no clicks and no clipping.
  double top = 0;
  for (double v : mix) top = std::max(top, std::abs(v));
  std::vector<float> out(mix.size());
  // A silent or empty mix has a top of 0 and is left at zero instead of being divided by it. A top
  // of 1.78 with a peak of 0.89 halves every sample.
  const double s = top > 0 ? peak / top : 0;
  for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * s);
  return out;
}

}  // namespace soundgen
