/*
 * Turns a seed into a repeatable stream of numbers, held as four 64-bit words of state. Seeding
 * fills the words, nextU64 returns one output and advances them, and the bounded, ranged and real
 * draws take their bits from it, so one extra draw shifts all later results.
 */
#include "platform/services/random.hpp"

namespace platform {
namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::seed_(std::uint64_t s) {
  for (auto& w : s_) w = splitmix64(s);
}

std::uint64_t Random::nextU64() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::uint64_t Random::below(std::uint64_t bound) {
  if (bound == 0) return 0;
  // Rejection sampling: draws in the last partial block of size 2^64 mod bound are redrawn.
  const std::uint64_t threshold = (0 - bound) % bound;
  // For bound 10 the threshold is 6: draws 0 to 5 are redrawn, which leaves a multiple of 10.
  for (;;) {
    std::uint64_t r = nextU64();
    if (r >= threshold) return r % bound;
  }
}

std::int64_t Random::uniformInt(std::int64_t m, std::int64_t n) {
  if (m > n) {
    std::int64_t t = m;
    m = n;
    n = t;
  }
  // Unsigned arithmetic keeps the distance exact where n - m would overflow; over the full range
  // span + 1 would wrap to 0.
  const std::uint64_t span = static_cast<std::uint64_t>(n) - static_cast<std::uint64_t>(m);
  const std::uint64_t r = span == UINT64_MAX ? nextU64() : below(span + 1);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(m) + r);
}

double Random::real01() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }

Random& random() {
  static Random r(0);
  return r;
}

}  // namespace platform
