#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "framework/date_time.h"

// Static helpers used throughout the game.
class Utils {
public:
    // Kept for the screens that still call it; does nothing.
    template <class T>
    static void Log(const T& /*message*/) {}

    // The size delta of the rectangle of the object named "Canvas" (the root canvas size); zero
    // when there is none.
    static engine::Vector2 GetCanvasSize();
    // Screen height in pixels over the canvas height.
    static float GetCanvasScaleY();
    // The cubic Bezier point at t of the four control points.
    static engine::Vector3 CalculateBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                engine::Vector3 p2, engine::Vector3 p3);

    // A random index, weighted by `prs`: r is drawn from 1 to the sum of the weights and the
    // first index whose running total of positive weights reaches r is taken. Zero and negative
    // weights are never picked; 0 when nothing is reached or the total is 0 or less.
    static int RandomIndex(std::span<const int> prs);

    // 1970-01-01 00:00:00 UTC plus `timestamp` seconds, marked UTC.
    static Vorn::DateTime ConvertFromUnixTimestamp(double timestamp);
    // Seconds from 1970-01-01 00:00:00 UTC to `date` (an unmarked date counts as local),
    // rounded down.
    static double ConvertToUnixTimestamp(const Vorn::DateTime& date);
    // 1970-01-01 00:00:00 local wall-clock time plus `timestamp` seconds, marked local.
    static Vorn::DateTime ConvertFromLocalTimestamp(double timestamp);
    // The local wall-clock reading of `date` in seconds from 1970-01-01 00:00:00, rounded down:
    // the UTC-based count plus the local offset.
    static double ConvertToLocalTimestamp(const Vorn::DateTime& date);

    // "a.b.c" of three decimal numbers gives a * 10000 + b * 100 + c; any other text gives 0
    // (a part that is not a number is logged as an error).
    static int ConvertVersionStringToNumber(std::string_view version);

    // The index of the first element equal to `element`; -1 when there is none.
    template <class T>
    static int ArrayIndexOf(std::span<const T> array, const T& element) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (array[i] == element) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The 5-character code of 0 to 2^30 - 1 (6 characters above), most significant digit
    // first, over the alphabet A-Z a-z 0-9 + -; 0 and negative numbers give "AAAAA".
    static std::string Int30Encode(int num);
    // The inverse of Int30Encode for 0 to 2^31 - 1 (32-bit wrapping arithmetic, any length,
    // leading 'A's ignored). Characters from '+' to 'z' outside the alphabet count as 0; a text
    // with any character outside '+' to 'z' is logged as an error and gives 0.
    static int Int30Decode(std::string_view str);

    static constexpr std::string_view s_encodeMap =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
};
