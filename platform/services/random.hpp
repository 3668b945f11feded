#pragma once
// The game's random generator: xoshiro256** seeded through splitmix64, with its own
// distributions, so a seed gives the same numbers on every build and standard library.
#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { seed_(seed); }
  void seed(std::uint64_t s) { seed_(s); }

  std::uint64_t nextU64();
  // Uniform whole number in [m, n] (the bounds are swapped when m > n), without modulo bias.
  std::int64_t uniformInt(std::int64_t m, std::int64_t n);
  // Uniform real in [0, 1) with 53 random bits.
  double real01();
  // Uniform whole number in [0, bound) (0 when bound is 0).
  std::uint64_t below(std::uint64_t bound);

 private:
  void seed_(std::uint64_t s);
  std::uint64_t s_[4]{};
};

// The process-wide generator (seeded at start-up by the app, from whole seconds).
Random& random();

}  // namespace platform
