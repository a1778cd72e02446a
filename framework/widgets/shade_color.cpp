/*
 * Recolours a mesh by height: it finds the lowest and highest vertex, turns each vertex's y into a
 * fraction of that range and blends the two colours by it. The old vertex colour is overwritten,
 * alpha included.
 */
#include "framework/widgets/shade_color.h"

#include <algorithm>
#include <cmath>

namespace {

// Through 8-bit channels, as vertex colours are stored.
float ToByteAndBack(float channel) {
    // For example, 0.5 becomes 127.5, rounds to 128 and comes back as about 0.502.
    return std::round(std::clamp(channel, 0.0f, 1.0f) * 255) / 255;
}

}  // namespace

void ShadeColor::ModifyMesh(engine::render::Mesh& mesh) {
    std::vector<engine::render::Vertex>& vertices = mesh.vertices;
    // With no vertices the search below would return end iterators, which must not be
    // dereferenced.
    if (vertices.empty()) {
        return;
    }
    const auto [lowest, highest] = std::minmax_element(
        vertices.begin(), vertices.end(),
        [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
    const float minY = lowest->position.y;
    const float range = highest->position.y - minY;
    for (engine::render::Vertex& vertex : vertices) {
        // A flat mesh has no range, so its vertices take 0 here instead of dividing by zero.
        const float t = range > 0 ? (vertex.position.y - minY) / range : 0;
        const engine::Color blended = engine::Color::Lerp(_buttomColor, _topColor, t + _colorScale);
        vertex.color = {ToByteAndBack(blended.r), ToByteAndBack(blended.g),
                        ToByteAndBack(blended.b), ToByteAndBack(blended.a)};
    }
}

void ShadeColor::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("_topColor", &ShadeColor::_topColor)
        .Field("_buttomColor", &ShadeColor::_buttomColor)
        .Field("_colorScale", &ShadeColor::_colorScale);
}
