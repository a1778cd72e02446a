#pragma once

#include "engine/render/types.h"

// Turns image primitives into triangle-list geometry. A primitive is a rectangle of the source
// picture placed on screen by its four corners; points inside it are found by interpolating the
// corners, so rotations and squashes carry over to every piece.
namespace engine::render {

struct ImageQuad {
    Corners corners{};
    RectF uv{0, 0, 1, 1};
    ColorF tint{};
    // Multiplies the tint's alpha.
    float alpha = 1;
};

// Nine-slice borders in texture pixels.
struct Borders {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: Left or Right for Horizontal, Top or Bottom for Vertical, any of the
// four for Radial360 (the direction from the centre in which the sweep begins).
enum class FillOrigin { Left, Right, Top, Bottom };

struct Fill {
    FillMethod method = FillMethod::Horizontal;
    FillOrigin origin = FillOrigin::Left;
    // 0..1, clamped.
    float amount = 1;
    // Radial sweep direction as seen on screen.
    bool clockwise = true;
};

// The whole picture.
void AppendQuad(Mesh& mesh, const ImageQuad& quad);

// A nine-sliced picture: the corners keep their size, the edges stretch in one direction and the
// centre in both. `size` is the rectangle's size in screen pixels before any rotation or squash;
// borders are in texture pixels of a `textureWidth` x `textureHeight` texture and are drawn
// `borderScale` screen pixels per texture pixel. Borders wider than the rectangle shrink in
// proportion.
void AppendSliced(Mesh& mesh, const ImageQuad& quad, PointF size, Borders borders, int textureWidth,
                  int textureHeight, float borderScale = 1, bool fillCenter = true);

// The part of the picture that a fill of `fill.amount` shows.
void AppendFilled(Mesh& mesh, const ImageQuad& quad, const Fill& fill);

// A point and its uv at (s, t) in the quad, where (0, 0) is the top-left corner of the source
// rectangle and (1, 1) the bottom-right one.
Vertex VertexAt(const ImageQuad& quad, float s, float t);

}  // namespace engine::render
