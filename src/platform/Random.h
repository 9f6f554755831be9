#pragma once
// Random draws. The generator is our own, so a seed gives the same sequence on every platform
// and standard library. Integer ranges exclude the upper bound; real ranges include both ends.
#include <cstdint>

namespace thornvale {

class Random {
  public:
    explicit Random(std::uint64_t seed);

    // Whole number in [min, max); answers min when the range is empty.
    int Next(int min, int max);
    // Real number in [0, 1).
    double NextDouble();
    // Real number in [min, max], both ends included.
    float Range(float min, float max);

    std::uint64_t NextBits();

  private:
    std::uint64_t state_[4];
};

// The source of every unseeded draw in the game. Tests and the headless driver seed it.
class GlobalRandom {
  public:
    static Random& Source();
    static void Seed(std::uint64_t seed);

    static int Range(int min, int max) { return Source().Next(min, max); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    static double Value() { return Source().NextDouble(); }
};

}  // namespace thornvale
