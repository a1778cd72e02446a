/*
 * Builds triangles for a picture placed on screen by four corners: whole, cut into nine slices, or
 * partly filled. The Append functions choose which parts of the unit square (s, t) to draw, and
 * VertexAt turns such fractions into a screen point, a uv and a tinted colour. Straight pieces
 * become quads, while a radial fill writes its own fan of vertices and indices. Nothing is kept
 * between calls; the output goes to the caller's mesh.
 */
#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

namespace {

PointF Lerp(PointF a, PointF b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// An empty or reversed range adds nothing, so callers may pass cells that have shrunk to zero.
void AddCell(Mesh& mesh, const ImageQuad& quad, float s0, float t0, float s1, float t1) {
    if (s1 <= s0 || t1 <= t0) {
        return;
    }
    mesh.AddQuad(VertexAt(quad, s0, t0), VertexAt(quad, s1, t0), VertexAt(quad, s1, t1),
                 VertexAt(quad, s0, t1));
}

// Slice positions along one side: 0, the end of the first border, the start of the second, 1.
std::array<float, 4> Cuts(float first, float second, float length) {
    const float total = first + second;
    // Borders that do not fit shrink by one common factor: 30 and 10 on a length of 20 become 15
    // and 5, giving cuts 0, 0.75, 0.75, 1 and an empty middle.
    if (total > length && total > 0) {
        first *= length / total;
        second *= length / total;
    }
    return {0, first / length, 1 - second / length, 1};
}

constexpr float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Top:
            return 0;
        case FillOrigin::Right:
            return 90;
        case FillOrigin::Bottom:
            return 180;
        case FillOrigin::Left:
            return 270;
    }
    return 0;
}

// The point where a ray from the centre at `degrees` (clockwise from up) leaves the unit square.
PointF SquareEdgePoint(float degrees) {
    const float radians = degrees * 3.14159265358979f / 180;
    const float dx = std::sin(radians);
    const float dy = -std::cos(radians);
    // The larger component meets the edge first, so it is scaled to half a side: 90 degrees gives
    // (1, 0.5), 45 degrees the corner (1, 0).
    const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
    return {0.5f + dx * reach, 0.5f + dy * reach};
}

void AppendRadial(Mesh& mesh, const ImageQuad& quad, const Fill& fill, float amount) {
    const float start = StartAngle(fill.origin);
    const float sweep = amount * 360;
    const float direction = fill.clockwise ? 1.0f : -1.0f;
    // Offsets along the sweep of the points the outline bends at: start, corners, end.
    std::vector<float> offsets{0};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Adding 720 keeps the argument positive, since fmod keeps the sign of its input. From
        // Right clockwise, the corners 45, 135, 225, 315 become 315, 45, 135, 225, hence the sort
        // below.
        float offset = std::fmod((corner - start) * direction + 720, 360.0f);
        // Corners exactly at the start or end are left out, as they would repeat a point and give
        // a triangle without area.
        if (offset > 0 && offset < sweep) {
            offsets.push_back(offset);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(sweep);

    // Indices count from the mesh's current size, so geometry already in it stays valid.
    const int centre = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back(VertexAt(quad, 0.5f, 0.5f));
    for (float offset : offsets) {
        const PointF p = SquareEdgePoint(start + offset * direction);
        mesh.vertices.push_back(VertexAt(quad, p.x, p.y));
    }
    // Outline point i is vertex centre + 1 + i, so each triangle joins points i - 1 and i to the
    // centre.
    for (std::size_t i = 1; i < offsets.size(); ++i) {
        const int a = centre + static_cast<int>(i);
        mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
    }
}

}  // namespace

Vertex VertexAt(const ImageQuad& quad, float s, float t) {
    // Corners run top-left, top-right, bottom-right, bottom-left; the bottom edge is therefore
    // read from c[3] to c[2].
    const auto& c = quad.corners;
    const PointF top = Lerp(c[0], c[1], s);
    const PointF bottom = Lerp(c[3], c[2], s);
    ColorF color = quad.tint;
    color.a *= quad.alpha;
    return {Lerp(top, bottom, t),
            {quad.uv.x + s * quad.uv.width, quad.uv.y + t * quad.uv.height},
            color};
}

void AppendQuad(Mesh& mesh, const ImageQuad& quad) {
    AddCell(mesh, quad, 0, 0, 1, 1);
}

void AppendSliced(Mesh& mesh, const ImageQuad& quad, PointF size, Borders borders, int textureWidth,
                  int textureHeight, float borderScale, bool fillCenter) {
    // Written as a negated comparison so that a NaN size is rejected too.
    if (!(size.x > 0) || !(size.y > 0) || textureWidth <= 0 || textureHeight <= 0) {
        return;
    }
    const auto xs = Cuts(borders.left * borderScale, borders.right * borderScale, size.x);
    const auto ys = Cuts(borders.top * borderScale, borders.bottom * borderScale, size.y);
    // Texture cuts, as fractions of the uv rectangle.
    const float uvWidth = quad.uv.width * textureWidth;
    const float uvHeight = quad.uv.height * textureHeight;
    if (uvWidth == 0 || uvHeight == 0) {
        return;
    }
    // These cuts ignore borderScale: borders of 8 on 32 texels cut at 0.25 and 0.75 however large
    // they are drawn.
    const std::array<float, 4> us{0, borders.left / uvWidth, 1 - borders.right / uvWidth, 1};
    const std::array<float, 4> vs{0, borders.top / uvHeight, 1 - borders.bottom / uvHeight, 1};

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!fillCenter && row == 1 && column == 1) {
                continue;
            }
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            auto vertex = [&](int i, int j) {
                Vertex v = VertexAt(quad, xs[i], ys[j]);
                // Replaces the uv from VertexAt, which would stretch the borders along with the
                // rectangle.
                v.uv = {quad.uv.x + us[i] * quad.uv.width, quad.uv.y + vs[j] * quad.uv.height};
                return v;
            };
            mesh.AddQuad(vertex(column, row), vertex(column + 1, row), vertex(column + 1, row + 1),
                         vertex(column, row + 1));
        }
    }
}

void AppendFilled(Mesh& mesh, const ImageQuad& quad, const Fill& fill) {
    // NaN counts as empty; clamp alone would let it through.
    const float amount = std::clamp(std::isnan(fill.amount) ? 0.0f : fill.amount, 0.0f, 1.0f);
    if (amount <= 0) {
        return;
    }
    switch (fill.method) {
        case FillMethod::Horizontal:
            // Any origin but Right fills from the left. An amount of 0.25 from Right shows s from
            // 0.75 to 1, uncovering the picture rather than squeezing it.
            if (fill.origin == FillOrigin::Right) {
                AddCell(mesh, quad, 1 - amount, 0, 1, 1);
            } else {
                AddCell(mesh, quad, 0, 0, amount, 1);
            }
            return;
        case FillMethod::Vertical:
            // Any origin but Top fills upwards from the bottom.
            if (fill.origin == FillOrigin::Top) {
                AddCell(mesh, quad, 0, 0, 1, amount);
            } else {
                AddCell(mesh, quad, 0, 1 - amount, 1, 1);
            }
            return;
        case FillMethod::Radial360:
            AppendRadial(mesh, quad, fill, amount);
            return;
    }
}

}  // namespace engine::render
