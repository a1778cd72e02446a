/*
 * Plain arithmetic for positions, rotations, tints, areas and affine transforms, passed around by
 * value. Short formulas are defined inline, the longer ones only declared. A position, a
 * Quaternion and a scale meet in Matrix4x4::TRS, and the resulting matrix then maps points and
 * vectors. Default-constructed values are neutral starting points: zero vectors, the identity
 * rotation and matrix, opaque black, and an empty rectangle at the origin.
 */
#pragma once

#include <array>

// Value types of the engine: vectors, quaternions, colours, rectangles and affine matrices.
// Angles are in degrees where a function says "Euler" or "angle"; rotations follow the left-to-
// right order z, x, y (a rotation about z is applied first, then x, then y).
namespace engine {

// Pi / 180, so 90 degrees become about 1.5708 radians. kRad2Deg is the reciprocal, up to float
// rounding.
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float magnitude() const;
    Vector2 normalized() const;

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    // Unclamped linear interpolation.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        // A t outside [0, 1] extrapolates: from 0 to 10, t = 1.5 gives 15. Rounding can leave the
        // result at t = 1 slightly off b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of each component: values that differ by rounding are unequal, and a vector
    // holding NaN does not equal itself.
    bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, with z left at its default 0, so a Vector2 can be passed as a Vector3. The way
    // back loses z and is therefore explicit.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT: widening like the engine's
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 xy() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }

    float magnitude() const;
    Vector3 normalized() const;

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b);
    static float Distance(Vector3 a, Vector3 b);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3&) const = default;
};

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    // w = 1 with the rest 0 is the identity rotation, and identity() relies on this default.
    float w = 1;

    static constexpr Quaternion identity() { return {}; }
    // Rotation by the Euler angles in degrees, applied about z, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The conjugate, which is the inverse only for a quaternion of length 1, so q must be
    // normalised.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Spherical interpolation, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // Compares components, not rotations: q and -q turn a vector the same way yet are unequal.
    bool operator==(const Quaternion&) const = default;
};

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // From 8-bit channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // 255 maps to exactly 1 and 51 to 0.2. Nothing is clamped, so 510 gives 2.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color Lerp(Color a, Color b, float t);

    // Tints one colour by the other: white leaves it unchanged, and alpha multiplies too, so two
    // alphas of 0.5 give 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        // MinMax(10, 20, 110, 70) gives width 100 and height 50. The edges are not sorted: a
        // maximum below its minimum yields a negative size, and Contains is then false for every
        // point.
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    // Inclusive of the minimum edges, exclusive of the maximum ones.
    constexpr bool Contains(Vector2 p) const {
        // Half-open edges give a point on the border between two adjoining rectangles to just one
        // of them. An empty rectangle contains nothing.
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons, so rectangles that only share an edge do not overlap: x ranges 0 to
        // 10 and 10 to 20 fail because 10 < 10 is false.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    bool operator==(const Rect&) const = default;
};

// A 4x4 matrix, m[row][column], acting on column vectors.
struct Matrix4x4 {
    // Starts as the identity, which identity() returns by default construction. With column
    // vectors the translation sits in the last column, m[0][3] to m[2][3], and in a product the
    // right-hand matrix acts first.
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Matrix4x4 identity() { return {}; }
    // Translation * rotation * scale.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Inverse of an affine matrix (the last row is 0 0 0 1).
    Matrix4x4 inverse() const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
};

namespace math {
float Clamp(float value, float min, float max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);
}  // namespace math

}  // namespace engine
