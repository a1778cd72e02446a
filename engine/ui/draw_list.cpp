#include "engine/ui/draw_list.h"

#include <cstring>
#include <span>
#include <type_traits>

namespace engine {
namespace {

static_assert(std::is_trivially_copyable_v<render::Vertex> &&
                  sizeof(render::Vertex) == 8 * sizeof(float),
              "vertices are compared byte by byte");

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameRect(const render::RectF& a, const render::RectF& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void UiDrawList::Clear(int screenWidth, int screenHeight, render::ColorF clear) {
    width_ = screenWidth;
    height_ = screenHeight;
    clear_ = clear;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void UiDrawList::Add(const render::Texture* texture, render::Material material, bool clipped,
                     const render::RectF& clip, const std::vector<render::Vertex>& vertices,
                     const std::vector<int>& indices) {
    Command command;
    command.texture = texture;
    if (texture != nullptr) {
        command.textureId = texture->id();
        command.textureVersion = texture->contentVersion();
    }
    command.material = material;
    command.clipped = clipped;
    command.clip = clipped ? clip : render::RectF{};
    command.firstVertex = vertices_.size();
    command.vertexCount = vertices.size();
    command.firstIndex = indices_.size();
    command.indexCount = indices.size();
    commands_.push_back(command);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
}

void UiDrawList::Draw(render::Renderer& renderer) const {
    for (const Command& command : commands_) {
        if (command.clipped) {
            renderer.PushClip(command.clip);
        }
        renderer.DrawTriangles(
            command.texture, std::span(vertices_).subspan(command.firstVertex, command.vertexCount),
            std::span(indices_).subspan(command.firstIndex, command.indexCount), command.material);
        if (command.clipped) {
            renderer.PopClip();
        }
    }
}

bool UiDrawList::Command::SameAs(const Command& other) const {
    return textureId == other.textureId && textureVersion == other.textureVersion &&
           material == other.material && clipped == other.clipped && SameRect(clip, other.clip) &&
           vertexCount == other.vertexCount && indexCount == other.indexCount;
}

bool UiDrawList::operator==(const UiDrawList& other) const {
    if (width_ != other.width_ || height_ != other.height_ || clear_.r != other.clear_.r ||
        clear_.g != other.clear_.g || clear_.b != other.clear_.b || clear_.a != other.clear_.a ||
        commands_.size() != other.commands_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!commands_[i].SameAs(other.commands_[i])) {
            return false;
        }
    }
    return SameBytes(vertices_, other.vertices_) && SameBytes(indices_, other.indices_);
}

}  // namespace engine
