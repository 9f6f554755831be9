/*
 * Component-wise arithmetic on three floats, held and passed by value. The compound operators and
 * the lengths are built on the basic operators and Dot, so a change there carries through to them.
 */
#pragma once
// A point or direction in the world; single precision like the scene it comes from.
#include <cmath>

namespace thornvale {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    // Exact match of all three components: results that differ by rounding are unequal, and a NaN
    // makes the comparison false.
    constexpr bool operator==(const Vector3&) const = default;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // No square root is taken: (1, 2, 2) gives 9 here and 3 from Magnitude().
    float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

    template <class Io>
    void Fields(Io& io) {
        io("x", x);
        io("y", y);
        io("z", z);
    }
};

}  // namespace thornvale
