#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/types.h"

namespace engine {

// Colours over 0..1 from colour keys and alpha keys (each list in ascending time), linear
// between keys; before the first key its value, after the last the last's. Without keys: opaque
// white. A colour key's alpha is not used.
struct Gradient {
    struct ColorKey {
        float time = 0;
        Color color;
        bool operator==(const ColorKey&) const = default;
    };
    struct AlphaKey {
        float time = 0;
        float alpha = 1;
        bool operator==(const AlphaKey&) const = default;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    Color Evaluate(float t) const;
    // The key times strictly between 0 and 1, ascending, each once.
    std::vector<float> InnerKeyTimes() const;

    bool operator==(const Gradient&) const = default;
};

// Horizontal runs from the mesh's left edge (0) to its right edge (1); vertical from its top (0)
// to its bottom (1).
enum class GradientAxis { Horizontal, Vertical };

// Colours a mesh (local units, y up) with the gradient along the axis of its bounds. A mesh of
// quads (what images and texts build) is first cut at every inner key, so each key shows on
// the quads it crosses; other meshes are coloured at their vertices. With `multiply` the
// gradient multiplies the vertex colours; otherwise it replaces them and multiplies their alpha.
void ApplyGradient(render::Mesh& mesh, const Gradient& gradient, GradientAxis axis, bool multiply);

}  // namespace engine
