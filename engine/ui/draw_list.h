#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/box_grid.h"

namespace engine {

// A mesh as the screen shows it: vertices in screen pixels with their tint, and the pixels they
// can touch before any clip. Lists share it while it stays unchanged; it is written only while
// no list holds it.
struct ScreenMesh {
    render::Mesh mesh;
    render::PixelRect reach;

    // Sets the reach from the vertices.
    void Measure();
};

// One frame of the canvases as the renderer is asked to draw it: meshes in screen pixels, each
// with its texture, material and clip. Two lists compare equal when they would draw the same
// pixels, so a window can skip a frame that shows nothing new.
class UiDrawList {
public:
    void Clear(int screenWidth, int screenHeight, render::ColorF clear);
    // Adds a mesh already in screen pixels; `clip` is used when `clipped`.
    void Add(const render::Texture* texture, render::Material material, bool clipped,
             const render::RectF& clip, std::shared_ptr<const ScreenMesh> mesh);
    // Draws every mesh, in order, into the renderer's current target.
    void Draw(render::Renderer& renderer) const;
    // Draws, in order from the command at `first`, the triangles that can touch `region` (the
    // renderer's clip holds it).
    void DrawRegion(render::Renderer& renderer, const render::PixelRect& region,
                    std::size_t first = 0);
    // After Damage: the last command that draws every pixel of `region` opaque, so that what
    // lies below it there need not be drawn; size() when there is none.
    std::size_t CoveredFrom(const render::PixelRect& region) const;

    // The screen regions whose pixels differ between this list and `shown` (drawn last): for
    // each mesh that differs, the boxes of its old and new quads (of the whole mesh when it is
    // not made of quads), merged; a box that an unchanged mesh drawn later covers with opaque
    // pixels (dots falling behind a card) shows no change and is left out. False when the lists
    // differ in screen size, clear colour or the sequence of meshes: then the whole screen is to
    // be drawn.
    bool Damage(const UiDrawList& shown, std::vector<render::PixelRect>& regions) const;

    const render::ColorF& clearColor() const { return clear_; }
    std::size_t size() const { return commands_.size(); }

    bool operator==(const UiDrawList& other) const;

private:
    struct Command {
        const render::Texture* texture = nullptr;
        // Texture identity and content, for comparing with a list whose textures may be gone.
        std::uint64_t textureId = 0;
        std::uint64_t textureVersion = 0;
        render::Material material = render::Material::Normal;
        bool clipped = false;
        render::RectF clip;
        std::shared_ptr<const ScreenMesh> mesh;
        // Screen pixels the mesh can touch.
        render::PixelRect bounds;

        std::span<const render::Vertex> vertices() const { return mesh->mesh.vertices; }
        std::span<const int> indices() const { return mesh->mesh.indices; }
        bool SameAs(const Command& other) const;
        // The same meshes drawn the same way.
        bool DrawsAs(const Command& other) const;
    };

    int width_ = 0;
    int height_ = 0;
    render::ColorF clear_;
    std::vector<Command> commands_;
    // `reach` within the screen and the command's clip.
    render::PixelRect Bounded(const Command& command, const render::PixelRect& reach) const;
    // The screen pixels the command alone certainly draws opaque: a single axis-aligned quad of
    // an opaque colour, or of texels inside its texture's opaque rectangle; else empty.
    render::PixelRect OpaqueCover(const Command& command) const;
    // Adds the boxes of the command's quads to `regions`, but those the cover of an unchanged
    // command of `now` drawn after the command at `index` holds whole.
    void AddDamage(const Command& command, std::size_t index, const UiDrawList& now,
                   std::vector<render::PixelRect>& regions) const;

    // Made by Damage: which commands differ from the shown list, each command's cover (taken
    // from the shown list for an unchanged one) and a grid of them.
    mutable std::vector<char> changed_;
    mutable std::vector<render::PixelRect> covers_;
    mutable BoxGrid coverGrid_;
    mutable std::vector<int> foundCovers_;

    // Indices of the triangles that touch the region being drawn.
    std::vector<int> regionIndices_;
    // The boxes of a large mesh's triangles, made when a region first needs them: for each
    // command, one past the first of its boxes in triangleBoxes_ (0 while not made).
    struct TriangleBox {
        float x0 = 0;
        float y0 = 0;
        float x1 = 0;
        float y1 = 0;
        std::size_t firstIndex = 0;
    };
    const TriangleBox* TriangleBoxes(std::size_t command, std::size_t& count);
    std::vector<std::size_t> boxesStart_;
    std::vector<std::size_t> boxesCount_;
    std::vector<TriangleBox> triangleBoxes_;

    // The commands by the screen cells they cover, made when a region is first drawn.
    BoxGrid commandGrid_;
    bool commandGridBuilt_ = false;
    // A large mesh's triangles by cell, made with its triangle boxes: the index into
    // triangleGrids_ for each command (-1 while not made). Grids are kept from frame to frame.
    const BoxGrid& TriangleGrid(std::size_t command, const TriangleBox* boxes, std::size_t count);
    std::vector<int> triangleGridOf_;
    std::vector<BoxGrid> triangleGrids_;
    std::size_t triangleGridsUsed_ = 0;
    std::vector<render::PixelRect> scratchBoxes_;
    std::vector<int> foundCommands_;
    std::vector<int> foundTriangles_;
};

}  // namespace engine
