#include "engine/render/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::render {
namespace {

void ExpectNear(PointF actual, PointF expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// A 40 x 20 rectangle turned a quarter clockwise: its top edge runs down the screen.
const Corners kTurned{PointF{50, 10}, {50, 50}, {30, 50}, {30, 10}};

TEST(GeometryTest, SlicesFollowARotatedQuad) {
    Mesh mesh;
    AppendSliced(mesh, {kTurned}, {40, 20}, {4, 2, 4, 2}, 8, 8);
    ASSERT_EQ(mesh.indices.size(), 9u * 6);
    // The first cell is the top-left corner: four pixels along the top edge, two down the side.
    ExpectNear(mesh.vertices[0].position, {50, 10});
    ExpectNear(mesh.vertices[1].position, {50, 14});
    ExpectNear(mesh.vertices[2].position, {48, 14});
    ExpectNear(mesh.vertices[1].uv, {0.5f, 0});
    ExpectNear(mesh.vertices[2].uv, {0.5f, 0.25f});
}

TEST(GeometryTest, SlicesOfAUvRectangleCutInsideIt) {
    Mesh mesh;
    // The right half of a 16 x 8 texture, borders of two texels.
    AppendSliced(mesh, {CornersOf({0, 0, 20, 20}), {0.5f, 0, 0.5f, 1}}, {20, 20}, {2, 2, 2, 2}, 16,
                 8);
    ExpectNear(mesh.vertices[1].uv, {0.5f + 2.0f / 16, 0});
    ExpectNear(mesh.vertices[2].uv, {0.5f + 2.0f / 16, 2.0f / 8});
}

TEST(GeometryTest, FillsFollowARotatedQuad) {
    Mesh mesh;
    AppendFilled(mesh, {kTurned, {0, 0, 1, 1}, {1, 1, 1, 1}, 0.5f},
                 {FillMethod::Horizontal, FillOrigin::Left, 0.25f});
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ExpectNear(mesh.vertices[1].position, {50, 20});
    ExpectNear(mesh.vertices[1].uv, {0.25f, 0});
    EXPECT_FLOAT_EQ(mesh.vertices[1].color.a, 0.5f);

    // A radial fill is a fan around the centre ending where the amount says.
    mesh.Clear();
    AppendFilled(mesh, {CornersOf({0, 0, 10, 10})},
                 {FillMethod::Radial360, FillOrigin::Top, 0.375f});
    ExpectNear(mesh.vertices.front().position, {5, 5});
    ExpectNear(mesh.vertices[1].position, {5, 0});
    ExpectNear(mesh.vertices.back().position, {10, 10});
    EXPECT_EQ(mesh.indices.size(), 2u * 3);
}

TEST(GeometryTest, NoGeometryForNothingToShow) {
    Mesh mesh;
    AppendFilled(mesh, {CornersOf({0, 0, 10, 10})}, {FillMethod::Radial360, FillOrigin::Top, 0});
    AppendFilled(mesh, {CornersOf({0, 0, 10, 10})},
                 {FillMethod::Vertical, FillOrigin::Top, std::nanf("")});
    AppendSliced(mesh, {CornersOf({0, 0, 10, 10})}, {10, 0}, {1, 1, 1, 1}, 4, 4);
    AppendSliced(mesh, {CornersOf({0, 0, 10, 10}), {0, 0, 0, 1}}, {10, 10}, {1, 1, 1, 1}, 4, 4);
    EXPECT_TRUE(mesh.empty());
}

}  // namespace
}  // namespace engine::render
