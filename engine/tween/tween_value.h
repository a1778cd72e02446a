#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

// A tweened value seen as up to four float components.
using TweenComponents = std::array<float, 4>;

// How a value type is split into components. Float, and types with public x, y (and z) or
// r, g, b, a members, are known; another type specialises this with kSize, Get and Make.
// kRotation marks a unit quaternion (x, y, z, w), interpolated along the shortest arc.
template <class T, class Enable = void>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static constexpr int kSize = 1;
    static constexpr bool kRotation = false;
    static TweenComponents Get(float value) { return {value, 0.0f, 0.0f, 0.0f}; }
    static float Make(const TweenComponents& c) { return c[0]; }
};

template <class T>
concept TweenXY = requires(T v) {
    v.x;
    v.y;
}
&&!requires(T v) {
    v.z;
};

template <class T>
concept TweenXYZ = requires(T v) {
    v.x;
    v.y;
    v.z;
}
&&!requires(T v) {
    v.w;
};

template <class T>
concept TweenRGBA = requires(T v) {
    v.r;
    v.g;
    v.b;
    v.a;
};

template <TweenXY T>
struct TweenTraits<T> {
    static constexpr int kSize = 2;
    static constexpr bool kRotation = false;
    static TweenComponents Get(const T& v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), 0.0f, 0.0f};
    }
    static T Make(const TweenComponents& c) {
        T v{};
        v.x = c[0];
        v.y = c[1];
        return v;
    }
};

template <TweenXYZ T>
struct TweenTraits<T> {
    static constexpr int kSize = 3;
    static constexpr bool kRotation = false;
    static TweenComponents Get(const T& v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), 0.0f};
    }
    static T Make(const TweenComponents& c) {
        T v{};
        v.x = c[0];
        v.y = c[1];
        v.z = c[2];
        return v;
    }
};

template <TweenRGBA T>
struct TweenTraits<T> {
    static constexpr int kSize = 4;
    static constexpr bool kRotation = false;
    static TweenComponents Get(const T& v) {
        return {static_cast<float>(v.r), static_cast<float>(v.g), static_cast<float>(v.b),
                static_cast<float>(v.a)};
    }
    static T Make(const TweenComponents& c) {
        T v{};
        v.r = c[0];
        v.g = c[1];
        v.b = c[2];
        v.a = c[3];
        return v;
    }
};

// A quaternion-like type with x, y, z, w members, for TweenTraits specialisations.
template <class T>
struct TweenQuaternionTraits {
    static constexpr int kSize = 4;
    static constexpr bool kRotation = true;
    static TweenComponents Get(const T& q) {
        return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                static_cast<float>(q.w)};
    }
    static T Make(const TweenComponents& c) {
        T q{};
        q.x = c[0];
        q.y = c[1];
        q.z = c[2];
        q.w = c[3];
        return q;
    }
};

template <>
struct TweenTraits<Quaternion> : TweenQuaternionTraits<Quaternion> {};

}  // namespace engine
