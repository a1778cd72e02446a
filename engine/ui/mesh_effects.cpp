/*
 * Builds drop shadows and outlines by rewriting a graphic's mesh. The ModifyMesh overrides choose
 * a list of offsets, and AddCopies turns it into recoloured copies placed ahead of the original
 * geometry in one new mesh. The setters mark the graphic dirty only on a real change, so repeating
 * a value costs no rebuild.
 */
#include "engine/ui/mesh_effects.h"

#include <array>
#include <cstddef>

#include "engine/core/type_info.h"

namespace engine {

void Shadow::SetEffectColor(Color color) {
    if (effectColor_ != color) {
        effectColor_ = color;
        SetGraphicDirty();
    }
}

void Shadow::SetEffectDistance(Vector2 distance) {
    if (effectDistance_.x != distance.x || effectDistance_.y != distance.y) {
        effectDistance_ = distance;
        SetGraphicDirty();
    }
}

void Shadow::SetUseGraphicAlpha(bool value) {
    if (useGraphicAlpha_ != value) {
        useGraphicAlpha_ = value;
        SetGraphicDirty();
    }
}

// Each offset adds a full set of vertices and indices, so an outline makes the mesh five times its
// size. An empty mesh is left as it is.
void Shadow::AddCopies(render::Mesh& mesh, std::span<const Vector2> offsets) const {
    if (mesh.vertices.empty()) {
        return;
    }
    const std::size_t count = mesh.vertices.size();
    render::Mesh out;
    out.vertices.reserve(count * (offsets.size() + 1));
    out.indices.reserve(mesh.indices.size() * (offsets.size() + 1));
    auto addIndices = [&](std::size_t base) {
        for (const int index : mesh.indices) {
            out.indices.push_back(index + static_cast<int>(base));
        }
    };
    for (const Vector2 offset : offsets) {
        // The base is read before this copy's vertices are pushed, so its indices point at them.
        // With 4 vertices and one offset, the copy uses 0 to 3 and the original 4 to 7.
        addIndices(out.vertices.size());
        for (const render::Vertex& v : mesh.vertices) {
            render::Vertex copy = v;
            copy.position = {v.position.x + offset.x, v.position.y + offset.y};
            // An effect alpha of 0.5 over a vertex alpha of 0.4 gives 0.2; without the graphic's
            // alpha it stays 0.5.
            const float alpha = useGraphicAlpha_ ? effectColor_.a * v.color.a : effectColor_.a;
            copy.color = {effectColor_.r, effectColor_.g, effectColor_.b, alpha};
            out.vertices.push_back(copy);
        }
    }
    // The original goes last so that it is drawn over its copies.
    addIndices(out.vertices.size());
    out.vertices.insert(out.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    mesh = std::move(out);
}

void Shadow::ModifyMesh(render::Mesh& mesh) {
    const std::array offsets{effectDistance_};
    AddCopies(mesh, offsets);
}

void Shadow::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("effectColor", &Shadow::effectColor_)
        .Field("effectDistance", &Shadow::effectDistance_)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha_);
}

void Outline::ModifyMesh(render::Mesh& mesh) {
    const Vector2 d = effectDistance();
    const std::array<Vector2, 4> offsets{{{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}}};
    AddCopies(mesh, offsets);
}

void Outline::Describe(TypeBuilder& type) {
    Shadow::Describe(type);
}

}  // namespace engine
