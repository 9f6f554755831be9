/*
 * Produces repeatable random draws from a 256-bit state. A seed is stretched into the four state
 * words, NextBits advances them, and every other draw is shaped from its 64-bit results, so adding
 * or dropping a draw shifts all later ones.
 */
#include "platform/Random.h"

#include <chrono>

namespace thornvale {
namespace {

// Advances x through the reference, so repeated calls give different words and even seed 0 cannot
// leave the state all zero, which xoshiro could never escape.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
    // Needs k from 1 to 63, because a shift by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(std::uint64_t seed) {
    for (auto& s : state_) s = SplitMix64(seed);
}

// xoshiro256**: fast, small state, and fully specified here.
std::uint64_t Random::NextBits() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

double Random::NextDouble() {
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

int Random::Next(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since max - min can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value of the range equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits = NextBits();
    while (bits >= limit) bits = NextBits();
    return static_cast<int>(min + static_cast<std::int64_t>(bits % span));
}

float Random::Range(float min, float max) {
    // Dividing by 2^53 - 1, not 2^53, lets the largest draw give exactly 1 and so reach max.
    const double unit = static_cast<double>(NextBits() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

Random& GlobalRandom::Source() {
    static Random source(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return source;
}

void GlobalRandom::Seed(std::uint64_t seed) {
    Source() = Random(seed);
}

}  // namespace thornvale
