// A small deterministic synthesiser: a sound is a list of layers (tones, bells, plucked
// strings, filtered noise) mixed at their start times, then normalised.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

// Renders a sound description {"layers": [...]} into mono samples in [-1, 1]; the loudest
// sample is at `peak`. Throws std::runtime_error on an unknown layer type.
std::vector<float> render(const nlohmann::json& sound, double peak = 0.89);

}  // namespace soundgen
