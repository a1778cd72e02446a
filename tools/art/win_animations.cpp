/*
 * Computes the win animations and writes each as keyframe JSON into a bundle of its own. Every
 * motion is a function of card number and time that keeps no state, so WinCardPlace can be asked
 * for any moment in any order. WinAnimationJson samples it at even steps for each card, splits the
 * places into one curve per animated property and drops keys that add nothing. An animation's
 * index ties together its name, its length and its case in WinCardPlace, so the three must stay in
 * the same order.
 */
#include "tools/art/win_animations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/art/bundle_writer.h"

namespace art {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kPi = std::numbers::pi;
constexpr double kHalfWidth = 1100;   // beyond the sides of the table, in either orientation
constexpr double kHalfHeight = 1050;  // beyond its top and bottom
constexpr std::array<const char*, kWinAnimationCount> kNames = {
    "WinSweep", "WinBounce", "WinSpiral", "WinFountain", "WinWave", "WinFan"};

double Clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}

// Clamps first, so the motions may pass times before their start or after their end and get
// exactly 0 or 1. In between it starts and stops gently: 0.25 gives about 0.16 and 0.5 gives 0.5.
double EaseInOut(double t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// A repeatable spread in [0, 1) per card and purpose.
double Spread(int card, int salt) {
    // Keeps the fraction of a large scaled sine; subtracting the floor makes it non-negative for
    // negative values too. Each use has its own salt, 1 to 7 so far, because sharing one would
    // make two properties of a card move together.
    const double value = std::sin(card * 12.9898 + salt * 78.233) * 43758.5453;
    return value - std::floor(value);
}

// Cards sweep from left to right in eight lanes, one after another, on a gentle arc.
CardPlace Sweep(int card, double time) {
    // Card 10 sets off at 0.22 s and arrives at 1.52 s. Card 103 arrives at 3.566 s, just inside
    // the 3.6 s length.
    const double t = Clamp01((time - card * 0.022) / 1.3);
    const int lane = card % 8;
    const double x = -kHalfWidth - 100 + (2 * kHalfWidth + 200) * EaseInOut(t);
    const double y = 700 - lane * 200 + 160 * std::sin(t * kPi);
    return {x, y, -30 + 60 * t, 1};
}

// Cards drop from above and bounce along the floor, drifting sideways.
CardPlace Bounce(int card, double time) {
    const double start = card * 0.03;
    const double x0 = -450 + 900 * Spread(card, 1);
    const double drift = (Spread(card, 2) - 0.5) * 500;
    const double floor = -820;
    double t = std::max(0.0, time - start);
    double height = kHalfHeight + 100 - floor;
    constexpr double kGravity = 3200;
    // Free fall, then bounces losing 45% of their speed each time.
    double fall = std::sqrt(2 * height / kGravity);
    double y;
    if (t < fall) {
        y = floor + height - 0.5 * kGravity * t * t;
    } else {
        // From here t counts from the first landing. The loop takes off whole bounces until t lies
        // within one; the shrinking speed ends it after seven, and the card then rests on the
        // floor.
        t -= fall;
        double speed = kGravity * fall * 0.55;
        y = floor;
        while (speed > 40) {
            const double flight = 2 * speed / kGravity;
            if (t < flight) {
                y = floor + speed * t - 0.5 * kGravity * t * t;
                break;
            }
            t -= flight;
            speed *= 0.55;
        }
    }
    const double progress = Clamp01((time - start) / 3.0);
    return {x0 + drift * progress, y, drift * 0.2 * progress, 1};
}

// Cards wind out of the middle along a spiral, turning with it.
CardPlace Spiral(int card, double time) {
    const double t = Clamp01((time - card * 0.02) / 1.8);
    const double angle = card * 0.61 + t * 2.4 * kPi;
    // The square makes a card leave the middle slowly and speed up outwards while the angle makes
    // 1.2 turns.
    const double radius = 1300 * t * t;
    return {radius * std::cos(angle), radius * std::sin(angle), angle * 180 / kPi - 90,
            0.6 + 0.5 * t};
}

// Cards shoot up from the bottom and fall back in arcs, spinning.
CardPlace Fountain(int card, double time) {
    const double t = std::max(0.0, time - card * 0.028);
    const double up = 2100 + 500 * Spread(card, 3);
    const double side = (Spread(card, 4) - 0.5) * 900;
    constexpr double kGravity = 2300;
    const double spin = (Spread(card, 5) - 0.5) * 720;
    // Plain projectile motion with no end clamp: a card is back at its starting height after
    // roughly 1.8 to 2.3 s and keeps falling.
    return {side * t, -kHalfHeight - 80 + up * t - 0.5 * kGravity * t * t, spin * t, 1};
}

// Cards line up in a grid, a wave runs through them, then they fly up and away.
CardPlace Wave(int card, double time) {
    const int column = card % 13;
    const int row = card / 13;
    const double gx = -540 + 90 * column;
    const double gy = 560 - 150 * row;
    const double gather = EaseInOut((time - row * 0.05) / 0.8);
    const double sx = (Spread(card, 6) - 0.5) * 1400;
    const double sy = -kHalfHeight - 120;
    // The wave fades in between 0.6 s and 0.9 s, while the grid is settling. Its phase depends on
    // the column and the time, so it runs sideways with the rows in step.
    const double wave = 50 * std::sin(column * 0.7 - time * 7) * Clamp01((time - 0.6) / 0.3);
    const double leave = EaseInOut((time - 2.6 - column * 0.04) / 0.8);
    const double x = sx + (gx - sx) * gather;
    const double y = sy + (gy - sy) * gather + wave + (kHalfHeight + 400) * leave;
    // The tilt fades with the leave, so a card straightens as it flies off.
    return {x, y, 15 * std::sin(column * 0.7 - time * 7) * (1 - leave), 0.85};
}

// Cards gather in the middle, open into a turning fan and scatter outwards.
CardPlace Fan(int card, double time) {
    const double gather = EaseInOut((time - card * 0.006) / 0.7);
    const double open = EaseInOut((time - 0.8) / 0.9);
    const double fly = Clamp01((time - 2.4 - (card % 13) * 0.03) / 0.9);
    // 104 cards share a full circle; opening and flying off each add a quarter turn.
    const double angle = (card / 104.0) * 2 * kPi + open * kPi * 0.5 + fly * kPi * 0.5;
    const double radius = 40 + 300 * open + 1300 * fly * fly;
    const double sx = (Spread(card, 7) - 0.5) * 1200;
    const double sy = -kHalfHeight - 100;
    const double cx = radius * std::cos(angle);
    const double cy = radius * std::sin(angle);
    // While the pack is closed the rotation is 0; as it opens, each card turns to point away from
    // the middle.
    return {sx + (cx - sx) * gather, sy + (cy - sy) * gather, angle * 180 / kPi * open - 90 * open,
            0.8 + 0.2 * open};
}

double RoundTo(double value, double unit) {
    return std::round(value / unit) * unit;
}

// The keys rounded to the unit; a key between two of the same value (a card still waiting or
// done) is left out.
Json Curve(const std::vector<std::array<double, 2>>& keys, const char* tangents, double unit) {
    Json list = Json::array();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double value = RoundTo(keys[i][1], unit);
        // Compares rounded values with the neighbours in the full list, and keeps the first and
        // last key always. For 0, 0, 0, 5, 5 just the second key goes, so a long wait shrinks to
        // its two ends.
        const bool held = i > 0 && i + 1 < keys.size() && RoundTo(keys[i - 1][1], unit) == value &&
                          RoundTo(keys[i + 1][1], unit) == value;
        if (!held) {
            list.push_back({RoundTo(keys[i][0], 0.001), value});
        }
    }
    return {{"keys", list}, {"tangents", tangents}};
}

}  // namespace

double WinAnimationLength(int index) {
    static constexpr std::array<double, kWinAnimationCount> kLengths = {3.6, 4.2, 3.9,
                                                                        4.0, 3.6, 3.8};
    // An index out of range throws here, whereas WinCardPlace treats any number it does not list
    // as the fan.
    return kLengths.at(static_cast<std::size_t>(index));
}

CardPlace WinCardPlace(int index, int card, double time) {
    switch (index) {
        case 0:
            return Sweep(card, time);
        case 1:
            return Bounce(card, time);
        case 2:
            return Spiral(card, time);
        case 3:
            return Fountain(card, time);
        case 4:
            return Wave(card, time);
        default:
            return Fan(card, time);
    }
}

std::string WinAnimationJson(int index) {
    const double length = WinAnimationLength(index);
    // Bounces turn sharply, so they get more keys and straight segments.
    const bool bounce = index == 1;
    const double step = bounce ? 0.04 : 0.1;
    const char* tangents = bounce ? "linear" : "smooth";
    // Names an animated property, the unit its values are rounded to and the member to read; both
    // scale axes read the same one.
    struct Channel {
        const char* property;
        double unit;
        double CardPlace::*value;
    };
    static constexpr std::array<Channel, 5> kChannels = {{
        {"anchoredPosition.x", 0.1, &CardPlace::x},
        {"anchoredPosition.y", 0.1, &CardPlace::y},
        {"rotation.z", 0.1, &CardPlace::rotation},
        {"scale.x", 0.001, &CardPlace::scale},
        {"scale.y", 0.001, &CardPlace::scale},
    }};
    // Rounds because a quotient such as 3.6 / 0.1 may land just under the whole number, and
    // truncating would lose the last key. A length should be a multiple of its step, as 4.2 s is
    // with 105 steps of 0.04, or the keys miss the clip's end.
    const int steps = static_cast<int>(std::lround(length / step));
    Json curves = Json::array();
    for (int card = 0; card < kWinCardCount; ++card) {
        // Each place is worked out once and then read by the five channels.
        std::vector<CardPlace> places;
        for (int i = 0; i <= steps; ++i) {
            places.push_back(WinCardPlace(index, card, i * step));
        }
        const std::string path = std::string(kWinCardsPath) + "/C_" + std::to_string(card);
        for (const Channel& channel : kChannels) {
            std::vector<std::array<double, 2>> keys;
            for (int i = 0; i <= steps; ++i) {
                keys.push_back({i * step, places[static_cast<std::size_t>(i)].*channel.value});
            }
            curves.push_back({{"path", path},
                              {"property", channel.property},
                              {"curve", Curve(keys, tangents, channel.unit)}});
        }
    }
    return Json{{"name", kNames.at(static_cast<std::size_t>(index))},
                {"length", length},
                {"loop", false},
                {"curves", curves}}
        .dump();
}

std::string WriteWinAnimations(const std::filesystem::path& root) {
    for (int index = 0; index < kWinAnimationCount; ++index) {
        BundleWriter bundle(root, Numbered("winanim/win", index + 1));
        bundle.Json("win_animation", WinAnimationJson(index));
        // Stops at the first failure, leaving the bundles before it already handled.
        if (!bundle.ok()) {
            return bundle.error();
        }
    }
    return {};
}

}  // namespace art
