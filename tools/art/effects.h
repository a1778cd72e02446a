#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace art {

inline constexpr int kEffectCount = 4;

// Draws the particle of effect `index` (0..3), kParticleSize square, at (0, 0).
void PaintParticle(cairo_t* cr, int index);

// The emission settings of effect `index`, as the particle system reads them.
std::string ParticleSettingsJson(int index);

// The bundles "tableeffect/effect01" to "tableeffect/effect04": the picture "particle", the
// settings "particles" and the prefab "effect", a full-size object whose emitter draws
// "particle" with the settings "particles", both named by bundle and asset.
std::string WriteEffects(const std::filesystem::path& root);

}  // namespace art
