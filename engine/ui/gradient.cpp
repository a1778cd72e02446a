/*
 * Evaluates colour gradients and lays them over meshes by changing vertex colours. A renderer
 * blends linearly between vertices, so a key that falls inside a quad would not show;
 * ApplyGradient therefore first cuts quads at the inner key times, then colours the vertices from
 * the gradient at their place along the axis. Meshes of another form are coloured at their
 * existing vertices without cuts.
 */
#include "engine/ui/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace engine {
namespace {

// Expects keys in ascending time. A time before the first key or after the last takes that end
// key's value, and `fallback` stands in when there are no keys. Where two keys share a time, that
// exact time gives the first one's value and anything later starts from the second.
template <class Key, class Value>
Value Interpolate(const std::vector<Key>& keys, float t, Value Key::*member, Value fallback) {
    if (keys.empty()) {
        return fallback;
    }
    if (t <= keys.front().time) {
        return keys.front().*member;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 give a span of 0.4 and f = 0.25.
            const float f = span > 0 ? (t - a.time) / span : 1;
            if constexpr (std::is_same_v<Value, Color>) {
                return Color::Lerp(a.*member, b.*member, f);
            } else {
                return a.*member + (b.*member - a.*member) * f;
            }
        }
    }
    return keys.back().*member;
}

render::Vertex Mix(const render::Vertex& a, const render::Vertex& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    return {{lerp(a.position.x, b.position.x), lerp(a.position.y, b.position.y)},
            {lerp(a.uv.x, b.uv.x), lerp(a.uv.y, b.uv.y)},
            {lerp(a.color.r, b.color.r), lerp(a.color.g, b.color.g), lerp(a.color.b, b.color.b),
             lerp(a.color.a, b.color.a)}};
}

// True when the indices follow the pattern 0 1 2, 0 2 3 for consecutive groups of four vertices,
// so a second quad reads 4 5 6, 4 6 7. CutQuads relies on this: it walks the vertices in fours and
// never reads the indices.
bool IsQuadList(const render::Mesh& mesh) {
    const std::size_t quads = mesh.vertices.size() / 4;
    if (mesh.vertices.size() % 4 != 0 || mesh.indices.size() != quads * 6) {
        return false;
    }
    for (std::size_t q = 0; q < quads; ++q) {
        const int base = static_cast<int>(q * 4);
        const int* at = &mesh.indices[q * 6];
        if (at[0] != base || at[1] != base + 1 || at[2] != base + 2 || at[3] != base ||
            at[4] != base + 2 || at[5] != base + 3) {
            return false;
        }
    }
    return true;
}

// Cuts each quad a, b, c, d into strips across the axis at the given coordinates.
void CutQuads(render::Mesh& mesh, GradientAxis axis, const std::vector<float>& cuts) {
    auto along = [axis](const render::Vertex& v) {
        return axis == GradientAxis::Horizontal ? v.position.x : v.position.y;
    };
    render::Mesh cut;
    for (std::size_t q = 0; q < mesh.vertices.size(); q += 4) {
        const render::Vertex* v = &mesh.vertices[q];
        // The side that runs along the axis: a to d (and b to c), or a to b (and d to c).
        const bool sideAd =
            std::abs(along(v[3]) - along(v[0])) >= std::abs(along(v[1]) - along(v[0]));
        const render::Vertex& a = v[0];
        const render::Vertex& far = sideAd ? v[3] : v[1];
        const float from = along(a);
        const float to = along(far);
        std::vector<float> steps{0};
        for (const float at : cuts) {
            // Cuts become fractions of this quad's side: from 10 to 50, cuts at 20 and 30 give
            // 0.25 and 0.5, hence three strips. A side of no length gives 0, which the next test
            // drops, as it does cuts on or beyond the quad's ends, so no empty strips arise.
            const float s = to != from ? (at - from) / (to - from) : 0;
            if (s > 0 && s < 1) {
                steps.push_back(s);
            }
        }
        // The side may run against the axis, which turns ascending cuts into descending fractions.
        std::sort(steps.begin(), steps.end());
        steps.push_back(1);
        // Corner of the quad at s along the axis side and u across it.
        auto corner = [&](float s, float u) {
            const render::Vertex start = sideAd ? Mix(v[0], v[1], u) : Mix(v[0], v[3], u);
            const render::Vertex end = sideAd ? Mix(v[3], v[2], u) : Mix(v[1], v[2], u);
            return Mix(start, end, s);
        };
        for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
            const float s0 = steps[k];
            const float s1 = steps[k + 1];
            // Both orders keep the corners as a, b, c, d, so strips wind like the quad they came
            // from and an uncut quad keeps its layout.
            if (sideAd) {
                cut.AddQuad(corner(s0, 0), corner(s0, 1), corner(s1, 1), corner(s1, 0));
            } else {
                cut.AddQuad(corner(s0, 0), corner(s1, 0), corner(s1, 1), corner(s0, 1));
            }
        }
    }
    mesh = std::move(cut);
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    Color color = Interpolate(colorKeys, t, &ColorKey::color, Color::white());
    // Alpha comes from its own keys and replaces whatever the colour keys carried.
    color.a = Interpolate(alphaKeys, t, &AlphaKey::alpha, 1.0f);
    return color;
}

std::vector<float> Gradient::InnerKeyTimes() const {
    std::vector<float> inner;
    for (const ColorKey& key : colorKeys) {
        inner.push_back(key.time);
    }
    for (const AlphaKey& key : alphaKeys) {
        inner.push_back(key.time);
    }
    // Times 0 and 1 already lie on the mesh's edges and need no cut.
    std::erase_if(inner, [](float t) { return !(t > 0 && t < 1); });
    std::sort(inner.begin(), inner.end());
    // unique drops equal neighbours only, hence the sort before it.
    inner.erase(std::unique(inner.begin(), inner.end()), inner.end());
    return inner;
}

void ApplyGradient(render::Mesh& mesh, const Gradient& gradient, GradientAxis axis, bool multiply) {
    if (mesh.vertices.empty()) {
        return;
    }
    const bool horizontal = axis == GradientAxis::Horizontal;
    auto along = [horizontal](const render::Vertex& v) {
        return horizontal ? v.position.x : v.position.y;
    };
    const auto [low, high] = std::minmax_element(
        mesh.vertices.begin(), mesh.vertices.end(),
        [&](const render::Vertex& a, const render::Vertex& b) { return along(a) < along(b); });
    // Kept as plain numbers because cutting replaces the vertices that `low` and `high` point to.
    // Cuts add no vertex outside this range, so times stay right afterwards.
    const float min = along(*low);
    const float range = along(*high) - min;
    // Time 0 at the left or the top edge.
    auto coordinateOf = [&](float time) {
        // Vertical time runs against y, here and in timeOf: with y from 100 to 300, time 0.25 lies
        // at 250, and 250 maps back to 0.25.
        return horizontal ? min + time * range : min + (1 - time) * range;
    };
    auto timeOf = [&](const render::Vertex& v) {
        if (range <= 0) {
            return 0.0F;
        }
        const float t = (along(v) - min) / range;
        return horizontal ? t : 1 - t;
    };
    if (range > 0 && IsQuadList(mesh)) {
        std::vector<float> cuts;
        for (const float time : gradient.InnerKeyTimes()) {
            cuts.push_back(coordinateOf(time));
        }
        if (!cuts.empty()) {
            CutQuads(mesh, axis, cuts);
        }
    }
    for (render::Vertex& v : mesh.vertices) {
        const Color g = gradient.Evaluate(timeOf(v));
        if (multiply) {
            v.color = {v.color.r * g.r, v.color.g * g.g, v.color.b * g.b, v.color.a * g.a};
        } else {
            // The gradient's colour replaces the vertex's, but alpha is still multiplied, so a
            // faded graphic stays faded.
            v.color = {g.r, g.g, g.b, v.color.a * g.a};
        }
    }
}

}  // namespace engine
