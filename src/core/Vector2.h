#pragma once
// A point or size on the screen plane; single precision like the scene it comes from.
namespace thornvale {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr bool operator==(const Vector2&) const = default;

    template <class Io>
    void Fields(Io& io) {
        io("x", x);
        io("y", y);
    }
};

}  // namespace thornvale
