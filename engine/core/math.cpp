/*
 * Float arithmetic for vectors, quaternions, colours and matrices, with no shared state. Matrices
 * act on column vectors and hold the translation in the fourth column. Quaternions rotate vectors
 * through Matrix4x4::TRS, and eulerAngles reads its angles back from that same matrix. The
 * rotation order in Euler, the signs in TRS and the formulas in eulerAngles therefore have to
 * change together.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Vector2::magnitude() const {
    return std::sqrt(x * x + y * y);
}

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    // Vectors of length 1e-5 or less become zero rather than being divided by almost nothing. (3,
    // 4) has length 5 and gives (0.6, 0.8).
    return length > 1e-5f ? *this / length : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

float Vector3::magnitude() const {
    return std::sqrt(x * x + y * y + z * z);
}

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

// Order matters: x cross y gives (0, 0, 1), and swapping the arguments negates the result.
Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

namespace {

// The axis must have unit length for the result to be a unit quaternion. 90 degrees about z gives
// about (0, 0, 0.707, 0.707), from the sine and cosine of 45.
Quaternion AboutAxis(float radians, float ax, float ay, float az) {
    const float s = std::sin(radians / 2);
    return {ax * s, ay * s, az * s, std::cos(radians / 2)};
}

// fmod keeps the sign, so -90 stays -90 and becomes 270. A tiny negative angle can round up to
// exactly 360 in the addition; the last line turns that into 0, keeping the range at 0 up to but
// not including 360.
float NormalizeDegrees(float degrees) {
    float result = std::fmod(degrees, 360.0f);
    if (result < 0) {
        result += 360.0f;
    }
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const Quaternion qx = AboutAxis(x * kDeg2Rad, 1, 0, 0);
    const Quaternion qy = AboutAxis(y * kDeg2Rad, 0, 1, 0);
    const Quaternion qz = AboutAxis(z * kDeg2Rad, 0, 0, 1);
    // The rightmost factor acts first: z, then x, then y.
    return qy * qx * qz;
}

// The axis may have any length above the cut-off in normalized().
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    return AboutAxis(degrees * kDeg2Rad, n.x, n.y, n.z);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = math::Clamp01(t);
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; negating one input makes the interpolation take the shorter
    // way round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1 - t;
    float wb = t;
    // Closer than this, sinTheta nears zero and the division loses its precision, so the plain
    // linear weights are kept.
    if (cosTheta < 0.9995f) {
        const float theta = std::acos(cosTheta);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                 a.w * wa + b.w * wb};
    // Linear weights cut across the arc and shorten the result, so it is scaled back to unit
    // length.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// abs treats q and -q as equal, and min keeps rounding from pushing the value outside acos's
// domain. The dot product is the cosine of half the angle, hence the factor 2: rotations 90
// degrees apart give 0.707, then 45, then 90. Angles under about 0.16 degrees are reported as 0.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float dot = std::min(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
    return dot > 0.999999f ? 0.0f : std::acos(dot) * 2 * kRad2Deg;
}

// Inverts the y * x * z product built by Euler, where r.m[1][2] is -sin(x). The clamp keeps
// rounding from giving asin a value outside its domain.
Vector3 Quaternion::eulerAngles() const {
    const Matrix4x4 r = Matrix4x4::TRS({}, *this, Vector3::one());
    const float sinX = math::Clamp(-r.m[1][2], -1, 1);
    float ex = std::asin(sinX);
    float ey = 0;
    float ez = 0;
    // Away from the poles cos(x) is a positive factor in both atan2 arguments and cancels out.
    if (std::abs(sinX) < 0.99999f) {
        ey = std::atan2(r.m[0][2], r.m[2][2]);
        ez = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis and cannot be told apart,
        // so z stays 0 and y takes the whole turn. Euler(90, 30, 10) comes back as about (90, 20,
        // 0).
        ey = std::atan2(-r.m[2][0], r.m[0][0]);
    }
    return {NormalizeDegrees(ex * kRad2Deg), NormalizeDegrees(ey * kRad2Deg),
            NormalizeDegrees(ez * kRad2Deg)};
}

// The product applies `o` first, then this rotation.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    return Matrix4x4::TRS({}, *this, Vector3::one()).MultiplyVector(v);
}

Color Color::Lerp(Color a, Color b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Scale multiplies the columns, so a point is scaled first, then rotated, then moved. The formulas
// expect a unit quaternion.
Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy - wz) * s.y, 2 * (xz + wy) * s.z, p.x};
    r.m[1] = {2 * (xy + wz) * s.x, (1 - 2 * (xx + zz)) * s.y, 2 * (yz - wx) * s.z, p.y};
    r.m[2] = {2 * (xz - wy) * s.x, 2 * (yz + wx) * s.y, (1 - 2 * (xx + yy)) * s.z, p.z};
    r.m[3] = {0, 0, 0, 1};
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, as suits directions and offsets rather than positions.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Inverts the upper 3x3 block by cofactors and assumes the bottom row is 0, 0, 0, 1.
Matrix4x4 Matrix4x4::inverse() const {
    const auto& a = m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // A matrix that flattens space, such as one with a zero scale, has no inverse and yields
    // identity. Uniform scales below about 1e-4 fall under this limit too, as the determinant is
    // their cube.
    if (std::abs(det) < 1e-12f) {
        return identity();
    }
    const float d = 1 / det;
    Matrix4x4 r;
    r.m[0][0] = c00 * d;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * d;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * d;
    r.m[1][0] = c01 * d;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * d;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * d;
    r.m[2][0] = c02 * d;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * d;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * d;
    for (int row = 0; row < 3; ++row) {
        // Undoes the translation in the inverted axes: scale 2 with an x offset of 6 gives 0.5 and
        // -3.
        r.m[row][3] = -(r.m[row][0] * a[0][3] + r.m[row][1] * a[1][3] + r.m[row][2] * a[2][3]);
    }
    return r;
}

// The product applies `o` first when used on a point.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m[i][k] * o.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

namespace math {

float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, the value 2.5 gives 0.75.
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

// Does not overshoot: steps of 3 from 0 to 10 give 3, 6, 9, 10.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

// The tolerance grows with the larger magnitude, about 0.001 at 1000, and has a floor of 8e-6 so
// that values near zero can still match.
bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

}  // namespace math

}  // namespace engine
