/*
 * Writes one bundle per table effect, each with a particle picture, the emission settings and a
 * prefab that joins the two. The effect's index is the thread through it all: it picks the bundle
 * name, the painter, the settings and the emitter's offset, so the switches and tables must keep
 * the same order. The prefab finds its picture and settings by bundle and asset name, which must
 * match the names WriteEffects stores them under. WriteEffects stops at the first bundle that
 * reports an error.
 */
#include "tools/art/effects.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"
#include "tools/art/sizes.h"

namespace art {

namespace {

using Json = nlohmann::ordered_json;

// A double, so that kS / 2 and the fractions below are not cut to whole pixels.
constexpr double kS = kParticleSize;

// Indexes count from 0 and bundle names from 1: index 0 gives "tableeffect/effect01".
std::string BundleName(int index) {
    return Numbered("tableeffect/effect", index + 1);
}

// A soft round glow, white in the middle.
void Glow(cairo_t* cr, double core) {
    // `core` is the fraction of the radius where alpha has dropped to 0.8. Halfway out, a core of
    // 0.35 leaves about 0.62 and one of 0.12 about 0.45, so the smaller core looks more like a
    // point of light.
    cairo_pattern_t* glow = cairo_pattern_create_radial(kS / 2, kS / 2, 0, kS / 2, kS / 2, kS / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, core, 1, 1, 1, 0.8);
    // Alpha reaches 0 at the picture's edge, and the gradient's last stop carries on into the
    // corners, so no square border shows.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

// Two mirrored curves make the outline. The pink is in the picture itself, and the petal settings
// set no startColor; the other three particles are white and get theirs from the settings.
void Petal(cairo_t* cr) {
    cairo_move_to(cr, kS * 0.5, kS * 0.06);
    cairo_curve_to(cr, kS * 0.95, kS * 0.3, kS * 0.8, kS * 0.8, kS * 0.5, kS * 0.94);
    cairo_curve_to(cr, kS * 0.2, kS * 0.8, kS * 0.05, kS * 0.3, kS * 0.5, kS * 0.06);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, kS);
    cairo_pattern_add_color_stop_rgb(shade, 0, 1.0, 0.86, 0.92);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.95, 0.55, 0.72);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // The vein runs from 0.2 to 0.85 of the height, short of the petal's ends at 0.06 and 0.94.
    cairo_move_to(cr, kS * 0.5, kS * 0.2);
    cairo_curve_to(cr, kS * 0.55, kS * 0.45, kS * 0.52, kS * 0.7, kS * 0.5, kS * 0.85);
    cairo_set_source_rgba(cr, 0.85, 0.45, 0.6, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Nearly clear in the middle (alpha 0.05) and denser towards the rim (0.45), so the table shows
// through. The radius of 0.44 leaves room for the rim's stroke inside the picture.
void Bubble(cairo_t* cr) {
    cairo_arc(cr, kS / 2, kS / 2, kS * 0.44, 0, kTurn);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(kS / 2, kS / 2, kS * 0.2, kS / 2, kS / 2, kS * 0.44);
    cairo_pattern_add_color_stop_rgba(body, 0, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(body, 1, 1, 1, 1, 0.45);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, kS * 0.36, kS * 0.34, kS * 0.09, 0, kTurn);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

// A [low, high] pair, low first. For falling particles that puts the faster speed first, as in
// -110 to -55.
Json Range(double low, double high) {
    return Json::array({low, high});
}

// Alpha rising at birth and falling before death.
Json FadeInOut(double in, double out, const Json& colours) {
    // Each alpha key is a point in the lifetime from 0 to 1, then the alpha. With 0.1 and 0.8, a
    // particle living 12 seconds fades in over 1.2 and out over the last 2.4. Keep 0 < in < out <
    // 1 so that the keys stay in order.
    return {{"colors", colours}, {"alphas", Json::array({{0, 0}, {in, 1}, {out, 1}, {1, 0}})}};
}

// Every effect fills the whole table at once: particles are born anywhere over it (a burst at
// the start, then a steady rate), fade in, drift and fade out. The box reaches further up for
// what falls and further down for what rises (see PrefabOf).
Json SettingsOf(int index) {
    // These fields are common to all effects; each case adds its own. Negative start speeds fall,
    // positive ones rise.
    Json settings = {{"duration", 10}, {"looping", true}, {"playOnAwake", true}};
    settings["shape"] = {{"type", "box"}, {"scale", {2200, 2400, 1}}};
    switch (index) {
        case 0:  // snowfall
            // At 8 a second and 15 seconds of life on average, about 120 flakes are alive once the
            // flow is steady, below the cap of 200.
            settings["startLifetime"] = Range(12, 18);
            settings["startSpeed"] = Range(-110, -55);
            settings["startSize"] = Range(10, 26);
            settings["startColor"] = {1, 1, 1, 0.85};
            settings["maxParticles"] = 200;
            settings["emission"] = {{"rateOverTime", 8},
                                    {"bursts", {{{"time", 0}, {"count", 60}}}}};
            settings["colorOverLifetime"] = FadeInOut(0.1, 0.8, Json::array({{0, 1, 1, 1}}));
            // The sideways push goes one way in the first half of life and the other way in the
            // second, so flakes sway.
            settings["forceOverLifetime"] = {
                {"x",
                 {{"curve",
                   {{"keys", {{0, 0}, {0.25, 8}, {0.5, 0}, {0.75, -8}, {1, 0}}},
                    {"tangents", "smooth"}}},
                  {"multiplier", 1}}}};
            break;
        case 1:  // fireflies
            // About 86 alive once steady (9 a second for 9.5 seconds), below the cap of 120.
            settings["startLifetime"] = Range(7, 12);
            settings["startSpeed"] = Range(20, 70);
            settings["startSize"] = Range(26, 52);
            settings["startColor"] = {1, 0.85, 0.35, 1};
            settings["maxParticles"] = 120;
            settings["emission"] = {{"rateOverTime", 9},
                                    {"bursts", {{{"time", 0}, {"count", 30}}}}};
            settings["colorOverLifetime"] =
                FadeInOut(0.2, 0.7, Json::array({{0, 1, 1, 0.8}, {1, 1, 0.7, 0.4}}));
            // Swells to full size at mid-life, then shrinks: a firefly born with size 50 goes from
            // 30 to 50 to 20.
            settings["sizeOverLifetime"] = {
                {"curve", {{"keys", {{0, 0.6}, {0.5, 1}, {1, 0.4}}}, {"tangents", "smooth"}}},
                {"multiplier", 1}};
            settings["forceOverLifetime"] = {{"x", Range(-12, 12)}, {"y", Range(-4, 6)}};
            break;
        case 2:  // petals
            settings["startLifetime"] = Range(12, 18);
            settings["startSpeed"] = Range(-120, -60);
            settings["startSize"] = Range(22, 40);
            settings["startRotation"] = Range(0, 360);
            settings["maxParticles"] = 120;
            settings["emission"] = {{"rateOverTime", 5},
                                    {"bursts", {{{"time", 0}, {"count", 30}}}}};
            settings["colorOverLifetime"] = FadeInOut(0.1, 0.85, Json::array({{0, 1, 1, 1}}));
            // Both ends are positive, so all petals drift to the same side, each at its own rate.
            settings["forceOverLifetime"] = {{"x", Range(2, 9)}};
            break;
        default:  // bubbles
            // About 80 alive once steady (5 a second for 16 seconds). PaintParticle also treats
            // bubbles as its default case.
            settings["startLifetime"] = Range(12, 20);
            settings["startSpeed"] = Range(40, 95);
            settings["startSize"] = Range(14, 44);
            settings["startColor"] = {0.85, 0.95, 1, 0.7};
            settings["maxParticles"] = 120;
            settings["emission"] = {{"rateOverTime", 5},
                                    {"bursts", {{{"time", 0}, {"count", 30}}}}};
            settings["colorOverLifetime"] = FadeInOut(0.1, 0.8, Json::array({{0, 1, 1, 1}}));
            settings["forceOverLifetime"] = {{"x", Range(-6, 6)}};
            break;
    }
    return settings;
}

// `index` must be below kEffectCount, since kNames has no fallback. Raising the count needs a new
// name here, or the added entry is null.
Json PrefabOf(int index) {
    static const char* kNames[kEffectCount] = {"Snowfall", "Fireflies", "Petals", "Bubbles"};
    const std::string bundle = BundleName(index);
    // Falling effects move the 2400 high box up by 250, so it spans 1450 above the centre and 950
    // below. Bubbles get the reverse, and fireflies stay centred.
    const double shift = index == 0 || index == 2 ? 250 : index == 3 ? -250 : 0;
    Json emitter = {
        {"name", "Emitter"},
        {"components", Json::array({
                           {{"type", "RectTransform"},
                            {"fields",
                             {{"anchorMin", {0.5, 0.5}},
                              {"anchorMax", {0.5, 0.5}},
                              {"anchoredPosition", {0, shift}},
                              {"sizeDelta", {0, 0}}}}},
                           {{"type", "ParticleSystem"},
                            {"fields", {{"preset", {{"bundle", bundle}, {"asset", "particles"}}}}}},
                           {{"type", "ParticleSystemRenderer"},
                            {"fields",
                             {{"sprite", {{"bundle", bundle}, {"asset", "particle"}}},
                              {"raycastTarget", false}}}},
                       })}};
    // The root's anchors stretch it over its parent, while the emitter hangs from the centre with
    // no size of its own.
    return {
        {"name", kNames[index]},
        {"components",
         Json::array({{{"type", "RectTransform"},
                       {"fields",
                        {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}}})},
        {"children", Json::array({emitter})}};
}

}  // namespace

// Case order must match SettingsOf, or an effect would move with the wrong picture.
void PaintParticle(cairo_t* cr, int index) {
    switch (index) {
        case 0:
            Glow(cr, 0.35);
            break;
        case 1:
            Glow(cr, 0.12);
            break;
        case 2:
            Petal(cr);
            break;
        default:
            Bubble(cr);
            break;
    }
}

// The ordered JSON type keeps keys in the order SettingsOf adds them, so repeated runs give the
// same text.
std::string ParticleSettingsJson(int index) {
    return SettingsOf(index).dump(2);
}

std::string WriteEffects(const std::filesystem::path& root) {
    for (int index = 0; index < kEffectCount; ++index) {
        BundleWriter bundle(root, BundleName(index));
        Painting particle(kParticleSize, kParticleSize);
        PaintParticle(particle.cr(), index);
        bundle.Picture("particle", particle);
        bundle.Json("particles", ParticleSettingsJson(index));
        bundle.Json("effect", PrefabOf(index).dump(2));
        // Asked once after the three writes. An error ends the run, and later effects are not
        // written.
        if (!bundle.ok()) {
            return bundle.error();
        }
    }
    return {};
}

}  // namespace art
