#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {
class Sprite;
}

namespace Ostra {

// Page sizes of the runtime atlas; the value is the side of a square page in pixels.
enum class DynamicAtlasGroup { Size_1024 = 1024 };

// A rectangle in page pixels. Page pixels and texture coordinates both count from the page's
// top-left corner, so a pixel rectangle divided by the page size is its uv rectangle.
struct IntegerRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return x + width; }
    constexpr int top() const { return y + height; }
    // Whether `inner` lies inside this rectangle, edges included.
    constexpr bool Contains(const IntegerRectangle& inner) const {
        return inner.x >= x && inner.y >= y && inner.right() <= right() && inner.top() <= top();
    }
    // For diagnostics: "x0_y:0_width:10_height10_top:10_right10".
    std::string ToString() const;
    bool operator==(const IntegerRectangle&) const = default;
};

// (xMin, yMin, xMax, yMax) of a normalised rectangle.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    bool operator==(const Vector4&) const = default;
};

using OnCallBackTexRect =
    std::function<void(const std::shared_ptr<engine::render::Texture>& texture, engine::Rect rect)>;
using OnCallBackSprite = std::function<void(engine::Sprite* sprite)>;

// One texture held in a page.
struct SaveTextureData {
    int texIndex = -1;
    int referenceCount = 0;
    std::shared_ptr<engine::render::Texture> texture;
    engine::Rect uv_rect;
    Vector4 uv_vector;
    IntegerRectangle used_area;
    Vector4 clear_vector;
};

// One pending request for a key.
struct GetTextureData {
    std::string name;
    OnCallBackTexRect callback;
    OnCallBackSprite getSpriteCallBack;
};

struct DynamicAtlasHelper {
    static constexpr Vector4 ToVector4(engine::Rect rect) {
        return {rect.xMin(), rect.yMin(), rect.xMax(), rect.yMax()};
    }
};

struct ListExtension {
    // Removes and returns the last element; a default value when the list is empty.
    template <class T>
    static T Pop(std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }
};

}  // namespace Ostra
