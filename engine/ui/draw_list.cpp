/*
 * Records the draw commands of a UI frame and finds the pixel regions in which it differs from a
 * list shown before, so that a redraw can be kept to those. A list is filled by Clear and then
 * Add; Damage compares it with the shown one and leaves behind, for each command, the rectangle it
 * surely hides. CoveredFrom uses these covers to find where drawing a region may begin, and
 * DrawRegion draws the commands from there on. Grids and triangle boxes are built when first
 * needed and hold until the next Clear.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <span>
#include <type_traits>

#include "engine/render/rasterizer.h"

namespace engine {
namespace {

// Eight floats that fill the whole struct leave no padding, whose stray bytes would make equal
// vertices look different.
static_assert(std::is_trivially_copyable_v<render::Vertex> &&
                  sizeof(render::Vertex) == 8 * sizeof(float),
              "vertices are compared byte by byte");

// data() of an empty vector may be null, which memcmp must not be given even for zero bytes.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameRect(const render::RectF& a, const render::RectF& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Edges count as touching: a box that ends at x 10 touches one that starts there, so neighbours
// can merge.
bool Touches(const render::PixelRect& a, const render::PixelRect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

// Both boxes should be non-empty, since an empty one at the origin would stretch the result to it.
render::PixelRect Union(const render::PixelRect& a, const render::PixelRect& b) {
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// Screen coordinates beyond this are off any screen.
constexpr float kCoordinateLimit = 1 << 20;

// The whole pixels around a box in screen coordinates, grown by `margin` on each side.
render::PixelRect PixelBox(float x0, float y0, float x1, float y1, int margin) {
    // Clamped before the cast, because converting a float outside the range of int is undefined.
    // With a margin of 1, the span 10.3 to 20.2 becomes 9 to 22, a width of 13.
    const auto low = [margin](float v) {
        return static_cast<int>(std::floor(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))) -
               margin;
    };
    const auto high = [margin](float v) {
        return static_cast<int>(std::ceil(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))) +
               margin;
    };
    const int left = low(x0);
    const int top = low(y0);
    return {left, top, high(x1) - left, high(y1) - top};
}

// Meshes of this many triangles or more (the dots of a table, not a sliced card or a label) are
// searched through a grid of their triangles.
constexpr std::size_t kGridTriangles = 64;

// Widened before multiplying: boxes as wide and high as the coordinate limit allows would overflow
// an int.
long long Area(const render::PixelRect& r) {
    return static_cast<long long>(r.width) * r.height;
}

// Adds `box`, merging it with any region it touches when the merged box wastes little.
void AddRegion(std::vector<render::PixelRect>& regions, render::PixelRect box) {
    if (box.empty()) {
        return;
    }
    // A merge takes the old region out and starts over, since the grown box may touch regions
    // already passed. Each merge shortens the list, so this ends.
    for (std::size_t i = 0; i < regions.size();) {
        if (!Touches(regions[i], box)) {
            ++i;
            continue;
        }
        const render::PixelRect merged = Union(regions[i], box);
        // Allows a quarter more area plus 64 pixels. Two 10 by 10 boxes side by side merge, 200
        // against a limit of 314; two of 100 by 100 meeting at a corner do not, 40000 against
        // 25064. Regions kept apart this way may overlap.
        if (Area(merged) <= (Area(regions[i]) + Area(box)) * 5 / 4 + 64) {
            box = merged;
            regions[i] = regions.back();
            regions.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    regions.push_back(box);
}

// Four opaque corners of an axis-aligned rectangle, u following x alone and v following y alone,
// and two triangles over them that share a diagonal: together, the whole rectangle.
bool IsOpaqueRectangle(const render::Vertex* quad, const int* triangles) {
    // Counts how often each triangle uses each corner. Indices 0, 1, 2 and 0, 2, 3 give 1, 1, 1, 0
    // and 1, 0, 1, 1, so corners 0 and 2 are shared.
    int inFirst[4] = {};
    int inSecond[4] = {};
    for (int i = 0; i < 3; ++i) {
        if (triangles[i] < 0 || triangles[i] > 3 || triangles[i + 3] < 0 || triangles[i + 3] > 3) {
            return false;
        }
        ++inFirst[triangles[i]];
        ++inSecond[triangles[i + 3]];
    }
    int shared[2] = {};
    int sharedCount = 0;
    for (int v = 0; v < 4; ++v) {
        // Refuses a triangle that repeats a corner, a corner that neither triangle uses, and a
        // corner whose alpha is below 255 as a byte.
        if (inFirst[v] > 1 || inSecond[v] > 1 || inFirst[v] + inSecond[v] == 0 ||
            render::ChannelToByte(quad[v].color.a) != 255) {
            return false;
        }
        if (inFirst[v] == 1 && inSecond[v] == 1) {
            if (sharedCount == 2) {
                return false;
            }
            shared[sharedCount++] = v;
        }
    }
    if (sharedCount != 2) {
        return false;
    }
    int sameX = 0;
    int sameY = 0;
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            const render::Vertex& p = quad[a];
            const render::Vertex& q = quad[b];
            const bool alongX = p.position.x == q.position.x;
            const bool alongY = p.position.y == q.position.y;
            // Corners with the same x must agree in u, and those with the same y in v; OpaqueCover
            // relies on this to read one u for each side.
            if ((alongX && alongY) || (alongX && p.uv.x != q.uv.x) ||
                (alongY && p.uv.y != q.uv.y)) {
                return false;
            }
            sameX += alongX ? 1 : 0;
            sameY += alongY ? 1 : 0;
        }
    }
    // Four distinct corners: two pairs share an x, two share a y; the diagonal shares neither.
    const render::Vertex& d0 = quad[shared[0]];
    const render::Vertex& d1 = quad[shared[1]];
    // Triangles that share a side instead, such as 0, 1, 2 and 0, 1, 3, overlap and leave part of
    // the rectangle bare.
    return sameX == 2 && sameY == 2 && d0.position.x != d1.position.x &&
           d0.position.y != d1.position.y;
}

// The smallest box around vertices (at least one) in screen coordinates.
struct Extent {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
};

// Starts from the first vertex and not from zero, which would pull the origin into the box.
Extent ExtentOf(std::span<const render::Vertex> vertices) {
    Extent extent{vertices[0].position.x, vertices[0].position.y, vertices[0].position.x,
                  vertices[0].position.y};
    for (const render::Vertex& v : vertices.subspan(1)) {
        extent.x0 = std::min(extent.x0, v.position.x);
        extent.x1 = std::max(extent.x1, v.position.x);
        extent.y0 = std::min(extent.y0, v.position.y);
        extent.y1 = std::max(extent.y1, v.position.y);
    }
    return extent;
}

// The pixels vertices can touch: a pixel is drawn when its centre is inside, and one pixel of
// margin covers the rounding.
render::PixelRect Reach(std::span<const render::Vertex> vertices) {
    if (vertices.empty()) {
        return {};
    }
    const Extent extent = ExtentOf(vertices);
    return PixelBox(extent.x0, extent.y0, extent.x1, extent.y1, 1);
}

}  // namespace

// Has to run after the last change to the vertices and before the mesh is added, because Add
// derives the command's bounds from reach.
void ScreenMesh::Measure() {
    reach = Reach(mesh.vertices);
}

// The screen size set here trims the bounds of later Add calls, so it comes first. Emptying
// covers_ makes CoveredFrom find nothing until Damage has run for the new commands.
void UiDrawList::Clear(int screenWidth, int screenHeight, render::ColorF clear) {
    width_ = screenWidth;
    height_ = screenHeight;
    clear_ = clear;
    commands_.clear();
    boxesStart_.clear();
    boxesCount_.clear();
    triangleBoxes_.clear();
    commandGridBuilt_ = false;
    triangleGridOf_.clear();
    // The grids themselves stay, so their storage serves the next frame.
    triangleGridsUsed_ = 0;
    covers_.clear();
}

// The mesh must not be null. Commands are to be added before the first DrawRegion, whose command
// grid is built once after a Clear.
void UiDrawList::Add(const render::Texture* texture, render::Material material, bool clipped,
                     const render::RectF& clip, std::shared_ptr<const ScreenMesh> mesh) {
    Command command;
    command.texture = texture;
    if (texture != nullptr) {
        // Id and version are copied now, so that a texture whose content changes later compares as
        // different.
        command.textureId = texture->id();
        command.textureVersion = texture->contentVersion();
    }
    command.material = material;
    command.clipped = clipped;
    // An unused clip is zeroed, or leftover values would make two equal unclipped commands differ.
    command.clip = clipped ? clip : render::RectF{};
    command.mesh = std::move(mesh);
    command.bounds = Bounded(command, command.mesh->reach);
    commands_.push_back(std::move(command));
}

render::PixelRect UiDrawList::Bounded(const Command& command,
                                      const render::PixelRect& reach) const {
    // Trims a reach to the screen and to the pixels around the clip, so that damage is not
    // reported where the command cannot draw.
    if (reach.empty()) {
        return {};
    }
    const render::PixelRect box = reach.Intersect({0, 0, width_, height_});
    return command.clipped ? box.Intersect(render::PixelRect::Covering(command.clip)) : box;
}

void UiDrawList::Draw(render::Renderer& renderer) const {
    // List order is painting order: later commands go over earlier ones.
    for (const Command& command : commands_) {
        if (command.clipped) {
            renderer.PushClip(command.clip);
        }
        renderer.DrawTriangles(command.texture, command.vertices(), command.indices(),
                               command.material);
        if (command.clipped) {
            renderer.PopClip();
        }
    }
}

// Measures a command's triangles once and appends them to a store shared by all commands. The
// pointer holds until a call for another command makes that store grow, so use it before asking
// again.
const UiDrawList::TriangleBox* UiDrawList::TriangleBoxes(std::size_t index, std::size_t& count) {
    boxesStart_.resize(commands_.size(), 0);
    boxesCount_.resize(commands_.size(), 0);
    // Starts are stored plus one, so that 0 can mean not measured yet. If the first command
    // measured has 30 boxes it stores 1 and the next stores 31; a command without valid triangles
    // is not measured again either.
    if (boxesStart_[index] == 0) {
        const Command& command = commands_[index];
        const std::span<const render::Vertex> vertices = command.vertices();
        const std::span<const int> indices = command.indices();
        const std::size_t start = triangleBoxes_.size();
        const int vertexCount = static_cast<int>(vertices.size());
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            TriangleBox box;
            // Kept because skipped triangles break the link between a box's place and its indices.
            box.firstIndex = i;
            bool valid = true;
            for (std::size_t k = 0; k < 3; ++k) {
                const int at = indices[i + k];
                // A triangle with an index outside the vertices gets no box, so a partial redraw
                // leaves it out.
                if (at < 0 || at >= vertexCount) {
                    valid = false;
                    break;
                }
                const render::PointF p = vertices[static_cast<std::size_t>(at)].position;
                box.x0 = k == 0 ? p.x : std::min(box.x0, p.x);
                box.x1 = k == 0 ? p.x : std::max(box.x1, p.x);
                box.y0 = k == 0 ? p.y : std::min(box.y0, p.y);
                box.y1 = k == 0 ? p.y : std::max(box.y1, p.y);
            }
            if (valid) {
                triangleBoxes_.push_back(box);
            }
        }
        boxesStart_[index] = start + 1;
        boxesCount_[index] = triangleBoxes_.size() - start;
    }
    count = boxesCount_[index];
    return triangleBoxes_.data() + (boxesStart_[index] - 1);
}

// Gives a command a grid from the pool on first use; -1 marks one without. The reference is good
// until the pool grows, so it should be used at once.
const BoxGrid& UiDrawList::TriangleGrid(std::size_t command, const TriangleBox* boxes,
                                        std::size_t count) {
    triangleGridOf_.resize(commands_.size(), -1);
    if (triangleGridOf_[command] < 0) {
        if (triangleGridsUsed_ == triangleGrids_.size()) {
            triangleGrids_.emplace_back();
        }
        // Two pixels of margin: the region test below allows one, and the box its rounding.
        scratchBoxes_.clear();
        for (std::size_t t = 0; t < count; ++t) {
            const TriangleBox& box = boxes[t];
            scratchBoxes_.push_back(PixelBox(box.x0, box.y0, box.x1, box.y1, 2));
        }
        triangleGrids_[triangleGridsUsed_].Build(width_, height_, scratchBoxes_);
        triangleGridOf_[command] = static_cast<int>(triangleGridsUsed_++);
    }
    return triangleGrids_[static_cast<std::size_t>(triangleGridOf_[command])];
}

// Answers the topmost command whose cover holds the whole region, or the number of commands when
// there is none. That number is no start for DrawRegion, which would then skip everything. Covers
// that hide the region only together do not count.
std::size_t UiDrawList::CoveredFrom(const render::PixelRect& region) const {
    if (covers_.size() != commands_.size()) {
        return commands_.size();
    }
    coverGrid_.Find(region, foundCovers_);
    // Found in ascending order, so going backwards meets the topmost first: with a background at 0
    // and a card at 1 that both hold the region, the answer is 1.
    for (auto found = foundCovers_.rbegin(); found != foundCovers_.rend(); ++found) {
        if (covers_[static_cast<std::size_t>(*found)].Contains(region)) {
            return static_cast<std::size_t>(*found);
        }
    }
    return commands_.size();
}

// Pushes the clips of the commands but none for the region, and meshes may reach past it, so the
// caller has to confine the renderer if pixels outside must stay.
void UiDrawList::DrawRegion(render::Renderer& renderer, const render::PixelRect& region,
                            std::size_t first) {
    if (!commandGridBuilt_) {
        scratchBoxes_.clear();
        for (const Command& command : commands_) {
            scratchBoxes_.push_back(command.bounds);
        }
        commandGrid_.Build(width_, height_, scratchBoxes_);
        commandGridBuilt_ = true;
    }
    // The ascending answer keeps the painting order.
    commandGrid_.Find(region, foundCommands_);
    for (const int found : foundCommands_) {
        const auto c = static_cast<std::size_t>(found);
        if (c < first) {
            continue;
        }
        const Command& command = commands_[c];
        const render::PixelRect& bounds = command.bounds;
        // The grid tells only that a cell is shared; this tests for real overlap, with edges that
        // merely meet left out.
        if (bounds.empty() || bounds.x >= region.xMax() || region.x >= bounds.xMax() ||
            bounds.y >= region.yMax() || region.y >= bounds.yMax()) {
            continue;
        }
        if (command.clipped) {
            renderer.PushClip(command.clip);
        }
        const std::span<const render::Vertex> vertices = command.vertices();
        const std::span<const int> indices = command.indices();
        // Meshes inside the region, or with fewer than eight triangles, are drawn whole.
        if (region.Contains(bounds) || indices.size() < 24) {
            renderer.DrawTriangles(command.texture, vertices, indices, command.material);
        } else {
            // A large mesh (the particles of a whole table) mostly misses the region.
            regionIndices_.clear();
            std::size_t count = 0;
            const TriangleBox* boxes = TriangleBoxes(c, count);
            // Below the grid's threshold all boxes are listed and the test further down sifts
            // them.
            if (count >= kGridTriangles) {
                TriangleGrid(c, boxes, count).Find(region, foundTriangles_);
            } else {
                foundTriangles_.resize(count);
                std::iota(foundTriangles_.begin(), foundTriangles_.end(), 0);
            }
            // One pixel wider on each side, since a triangle's float box can round to a pixel
            // beside it.
            const float left = static_cast<float>(region.x) - 1;
            const float right = static_cast<float>(region.xMax()) + 1;
            const float top = static_cast<float>(region.y) - 1;
            const float bottom = static_cast<float>(region.yMax()) + 1;
            for (const int t : foundTriangles_) {
                const TriangleBox& box = boxes[t];
                if (box.x1 >= left && box.x0 <= right && box.y1 >= top && box.y0 <= bottom) {
                    // Triangles are taken in ascending order, so those that overlap inside one
                    // mesh blend as in a full draw.
                    regionIndices_.insert(
                        regionIndices_.end(),
                        indices.begin() + static_cast<std::ptrdiff_t>(box.firstIndex),
                        indices.begin() + static_cast<std::ptrdiff_t>(box.firstIndex) + 3);
                }
            }
            if (!regionIndices_.empty()) {
                renderer.DrawTriangles(command.texture, vertices, regionIndices_, command.material);
            }
        }
        if (command.clipped) {
            renderer.PopClip();
        }
    }
}

// Answers the pixels this command surely paints opaque, and an empty box whenever that cannot be
// shown. It may be too small, but too large a cover would let a needed redraw be skipped.
render::PixelRect UiDrawList::OpaqueCover(const Command& command) const {
    const std::span<const render::Vertex> vertices = command.vertices();
    const std::span<const int> indices = command.indices();
    if (vertices.size() != 4 || indices.size() != 6) {
        return {};
    }
    const render::Vertex* quad = vertices.data();
    if (!IsOpaqueRectangle(quad, indices.data())) {
        return {};
    }
    const auto [x0, y0, x1, y1] = ExtentOf(vertices);
    // Screen coordinates of the part drawn opaque, then the pixels whose centres lie inside it,
    // one pixel in from each side to stay clear of rounding.
    float left0 = x0;
    float left1 = x1;
    float top0 = y0;
    float top1 = y1;
    if (command.texture != nullptr) {
        const float width = static_cast<float>(command.texture->width());
        const float height = static_cast<float>(command.texture->height());
        float u0 = 0;
        float u1 = 0;
        float v0 = 0;
        float v1 = 0;
        // Two corners write each value, and IsOpaqueRectangle has made sure they agree. A mirrored
        // image gives u0 above u1.
        for (int i = 0; i < 4; ++i) {
            (quad[i].position.x == x0 ? u0 : u1) = quad[i].uv.x;
            (quad[i].position.y == y0 ? v0 : v1) = quad[i].uv.y;
        }
        // The texels the quad shows (its part of an atlas), and the opaque ones among them.
        const auto texel = [](float s, float size) {
            return std::clamp(s * size, -kCoordinateLimit, kCoordinateLimit);
        };
        // Minimum and maximum put a mirrored range in order; rounding outwards takes in texels
        // shown in part.
        const int areaX = static_cast<int>(std::floor(texel(std::min(u0, u1), width)));
        const int areaY = static_cast<int>(std::floor(texel(std::min(v0, v1), height)));
        const render::PixelRect texels = command.texture->OpaqueTexelsAround(
            {areaX, areaY, static_cast<int>(std::ceil(texel(std::max(u0, u1), width))) - areaX,
             static_cast<int>(std::ceil(texel(std::max(v0, v1), height))) - areaY});
        if (texels.empty()) {
            return {};
        }
        // Bilinear samples read the texel below and the one past it: both must be opaque.
        const auto span = [](float from, float to, float s0, float s1, float size, int first,
                             int end, float& low, float& high) {
            // Texel centres lie at halves, so after this shift a whole number is the centre of
            // that texel.
            const float t0 = s0 * size - 0.5f;
            const float t1 = s1 * size - 0.5f;
            // A side that shows a single coordinate throughout would divide by zero below.
            if (t0 == t1) {
                return false;
            }
            // Maps the centres of the first and last opaque texels back to the screen. For a quad
            // over x 0 to 100 showing 10 texels, of which 2 to 7 are opaque, t runs from -0.5 to
            // 9.5, and the sure part is 25 to 75.
            const float a = from + (static_cast<float>(first) - t0) / (t1 - t0) * (to - from);
            const float b = from + (static_cast<float>(end - 1) - t0) / (t1 - t0) * (to - from);
            // Mirrored coordinates swap a and b. The limits only tighten, so the part stays inside
            // the quad.
            low = std::max(low, std::min(a, b));
            high = std::min(high, std::max(a, b));
            return true;
        };
        if (!span(x0, x1, u0, u1, width, texels.x, texels.xMax(), left0, left1) ||
            !span(y0, y1, v0, v1, height, texels.y, texels.yMax(), top0, top1)) {
            return {};
        }
    }
    const auto first = [](float v) {
        return static_cast<int>(std::ceil(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))) + 1;
    };
    const auto end = [](float v) {
        return static_cast<int>(std::floor(std::clamp(v, -kCoordinateLimit, kCoordinateLimit))) - 1;
    };
    // With sides at 25 and 75 the cover starts at 26 and ends before 74, a width of 48.
    render::PixelRect cover{first(left0), first(top0), 0, 0};
    cover.width = end(left1) - cover.x;
    cover.height = end(top1) - cover.y;
    // A narrow quad can leave nothing: sides at 0 and 2 both give 1, so the width is 0.
    if (cover.empty()) {
        return {};
    }
    cover = cover.Intersect({0, 0, width_, height_});
    return command.clipped ? cover.Intersect(render::PixelRect::Covering(command.clip)) : cover;
}

// Adds the pixels of one changed command to the regions. Damage calls it on the shown list for
// where the command was and on the new one for where it is; covers and change flags come from
// `now` in both cases.
void UiDrawList::AddDamage(const Command& command, std::size_t index, const UiDrawList& now,
                           std::vector<render::PixelRect>& regions) const {
    const std::span<const render::Vertex> vertices = command.vertices();
    const auto add = [&](const render::PixelRect& box) {
        if (box.empty()) {
            return;
        }
        now.coverGrid_.Find(box, now.foundCovers_);
        for (const int found : now.foundCovers_) {
            const auto c = static_cast<std::size_t>(found);
            // Only a command above this one that is itself unchanged can hide the change, for it
            // hid the same pixels before. A cover that has just appeared or moved shows new pixels
            // of its own.
            if (c > index && !now.changed_[c] && now.covers_[c].Contains(box)) {
                return;
            }
        }
        AddRegion(regions, box);
    };
    // Judged by the counts alone: six indices for each four vertices are taken to mean that each
    // group of four is a quad of its own.
    const bool quads =
        vertices.size() % 4 == 0 && command.indices().size() == vertices.size() / 4 * 6;
    if (!quads) {
        add(command.bounds);
        return;
    }
    // Separate boxes keep quads that lie far apart from damaging all the space between them.
    for (std::size_t q = 0; q < vertices.size(); q += 4) {
        add(Bounded(command, Reach(vertices.subspan(q, 4))));
    }
}

// False means the lists cannot be compared command by command, so the regions say nothing and the
// whole screen needs drawing. True with no regions means there is nothing to redraw.
bool UiDrawList::Damage(const UiDrawList& shown, std::vector<render::PixelRect>& regions) const {
    regions.clear();
    if (width_ != shown.width_ || height_ != shown.height_ || clear_.r != shown.clear_.r ||
        clear_.g != shown.clear_.g || clear_.b != shown.clear_.b || clear_.a != shown.clear_.a ||
        commands_.size() != shown.commands_.size()) {
        return false;
    }
    changed_.assign(commands_.size(), 0);
    covers_.resize(commands_.size());
    // The shown list has covers only if Damage ran on it; otherwise they are worked out here.
    const bool shownCovers = shown.covers_.size() == commands_.size();
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        changed_[i] = !commands_[i].DrawsAs(shown.commands_[i]);
        // An unchanged command on a screen of the same size hides the same pixels, so its old
        // cover is taken over and the texture is not searched again.
        covers_[i] = changed_[i] || !shownCovers ? OpaqueCover(commands_[i]) : shown.covers_[i];
    }
    // The flags, covers and grid must be complete before the next loop, because AddDamage looks at
    // commands above the current one.
    coverGrid_.Build(width_, height_, covers_);
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (changed_[i]) {
            // Both places count: a card that moves uncovers its old pixels and paints new ones.
            shown.AddDamage(shown.commands_[i], i, *this, regions);
            AddDamage(commands_[i], i, *this, regions);
        }
    }
    return true;
}

// Compares the ids and versions recorded by Add, so the textures themselves are not read. Bounds
// are left out, as they follow from mesh, clip and screen.
bool UiDrawList::Command::SameAs(const Command& other) const {
    return textureId == other.textureId && textureVersion == other.textureVersion &&
           material == other.material && clipped == other.clipped && SameRect(clip, other.clip);
}

bool UiDrawList::Command::DrawsAs(const Command& other) const {
    // The cheap fields go first, so vertices are compared only when the rest agrees.
    if (!SameAs(other)) {
        return false;
    }
    // A shared mesh is not written while a list holds it.
    return mesh == other.mesh || (SameBytes(mesh->mesh.vertices, other.mesh->mesh.vertices) &&
                                  SameBytes(mesh->mesh.indices, other.mesh->mesh.indices));
}

// Uses the same tests as Damage but stops at the first difference. Grids, covers and other derived
// data do not count.
bool UiDrawList::operator==(const UiDrawList& other) const {
    if (width_ != other.width_ || height_ != other.height_ || clear_.r != other.clear_.r ||
        clear_.g != other.clear_.g || clear_.b != other.clear_.b || clear_.a != other.clear_.a ||
        commands_.size() != other.commands_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!commands_[i].DrawsAs(other.commands_[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
