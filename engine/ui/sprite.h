#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

class AssetBundle;

// Nine-slice borders in texture pixels.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

// A rectangle of a texture to draw, with nine-slice borders and a pivot. The rectangle is in
// texture pixels from the texture's top-left corner; the pivot is a fraction of the rectangle
// from its bottom-left corner.
class Sprite final : public Object {
    struct Key {};

public:
    Sprite(Key, std::shared_ptr<render::Texture> texture, Rect rect, Vector2 pivot,
           SpriteBorder border);

    // The whole texture when `rect` is empty. A null texture gives a sprite that draws nothing.
    static std::unique_ptr<Sprite> Create(std::shared_ptr<render::Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, SpriteBorder border = {},
                                          std::string name = {});

    const std::shared_ptr<render::Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    SpriteBorder border() const { return border_; }
    // The rectangle as texture coordinates (0..1, origin top left); empty without a texture.
    Rect uv() const;

private:
    std::shared_ptr<render::Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    SpriteBorder border_;
};

// Owns sprites loaded from PNG files and bundle pictures, one per name. A picture that cannot be
// read is logged once and gives null.
class SpriteLibrary {
public:
    Sprite* LoadFile(const std::filesystem::path& path, SpriteBorder border = {});
    // The picture `name` of `bundle`, kept as "<bundleName>/<name>".
    Sprite* LoadFromBundle(AssetBundle& bundle, const std::string& bundleName,
                           const std::string& name, SpriteBorder border = {});
    // Takes ownership; replaces a sprite of the same name.
    Sprite* Add(std::unique_ptr<Sprite> sprite);
    Sprite* Find(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, bool> failed_;
};

}  // namespace engine
