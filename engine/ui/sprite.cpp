/*
 * Builds sprites from textures and keeps them in a library under string keys. Both loaders look
 * for a stored sprite first, then for a remembered failure, and only then decode the picture.
 * Success goes through Create and Add, failure into failed_, so neither outcome is worked out
 * twice for a key. Callers get bare pointers while the map keeps ownership.
 */
#include "engine/ui/sprite.h"

#include <cstdint>
#include <span>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"

namespace engine {

Sprite::Sprite(Key, std::shared_ptr<render::Texture> texture, Rect rect, Vector2 pivot,
               SpriteBorder border)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), border_(border) {}

std::unique_ptr<Sprite> Sprite::Create(std::shared_ptr<render::Texture> texture, Rect rect,
                                       Vector2 pivot, SpriteBorder border, std::string name) {
    // A 64 by 32 texture with an empty rect gives {0, 0, 64, 32}. This has to run before the
    // texture is moved into the sprite.
    if (texture != nullptr && (rect.width <= 0 || rect.height <= 0)) {
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    if (name.empty() && texture != nullptr) {
        name = texture->name();
    }
    auto sprite = std::make_unique<Sprite>(Key{}, std::move(texture), rect, pivot, border);
    sprite->SetName(std::move(name));
    return sprite;
}

Rect Sprite::uv() const {
    if (texture_ == nullptr || texture_->width() <= 0 || texture_->height() <= 0) {
        return {};
    }
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    // A 32 by 32 rectangle at x 64, y 0 of a 128 by 128 texture gives {0.5, 0, 0.25, 0.25}.
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Sprite* SpriteLibrary::Add(std::unique_ptr<Sprite> sprite) {
    if (sprite == nullptr) {
        return nullptr;
    }
    Sprite* added = sprite.get();
    // Assigning over an existing entry destroys the old sprite, so pointers handed out for it end
    // here.
    sprites_[sprite->name()] = std::move(sprite);
    return added;
}

Sprite* SpriteLibrary::Find(const std::string& name) const {
    const auto found = sprites_.find(name);
    return found != sprites_.end() ? found->second.get() : nullptr;
}

Sprite* SpriteLibrary::LoadFile(const std::filesystem::path& path, SpriteBorder border) {
    const std::string name = path.string();
    if (Sprite* known = Find(name)) {
        return known;
    }
    if (failed_.contains(name)) {
        return nullptr;
    }
    auto texture = render::Texture::LoadPngFile(path);
    if (texture == nullptr) {
        failed_[name] = true;
        return nullptr;
    }
    // The path is passed as the sprite's name because Add files it under that name, where the Find
    // above looks.
    return Add(Sprite::Create(std::move(texture), {}, {0.5f, 0.5f}, border, name));
}

Sprite* SpriteLibrary::LoadFromBundle(AssetBundle& bundle, const std::string& bundleName,
                                      const std::string& name, SpriteBorder border) {
    const std::string key = bundleName + "/" + name;
    if (Sprite* known = Find(key)) {
        return known;
    }
    if (failed_.contains(key)) {
        return nullptr;
    }
    const auto bytes = bundle.LoadPicture(name);
    std::shared_ptr<render::Texture> texture;
    if (bytes.has_value()) {
        texture = render::Texture::FromPng(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), key);
    } else {
        Log::Error("No picture \"" + name + "\" in the bundle " + bundleName);
    }
    // Reached both for a picture absent from the bundle and for bytes that did not decode.
    if (texture == nullptr) {
        failed_[key] = true;
        return nullptr;
    }
    return Add(Sprite::Create(std::move(texture), {}, {0.5f, 0.5f}, border, key));
}

}  // namespace engine
