/*
 * Loads theme pictures, prefabs and animation clips from the bundles that ResMgr provides. A
 * picture first looks for a live texture in ThemeTextures and decodes the PNG only when there is
 * none, then wraps the texture in a new sprite. Prefabs and clips are read as JSON text, and the
 * assets they name are found through the one resolver of ThemeAssetResolver. A missing asset gives
 * null, which callers have to check.
 */
#include "cards/themes/theme_assets.h"

#include <optional>
#include <span>

#include "cards/data/res_mgr.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/serialize/object_builder.h"

namespace CardGame {

namespace {

std::optional<std::string> LoadJsonText(const std::string& abName, const std::string& assetName) {
    auto text = ResMgr::S().LoadAsset<TextAsset>(abName, assetName);
    if (!text) {
        // No value stands for a missing asset, which keeps it apart from one whose text is empty.
        return std::nullopt;
    }
    return std::move(text->text);
}

}  // namespace

ThemeAssetResolver::ThemeAssetResolver()
    : m_resolver([](const std::string& abName) { return ResMgr::S().GetBundle(abName); }) {}

std::shared_ptr<engine::render::Texture> ThemeTextures::Find(const std::string& name) {
    const auto found = m_textures.find(name);
    if (found == m_textures.end()) {
        return nullptr;
    }
    // The map holds weak pointers, so it keeps no texture alive. If the last holder is gone, lock
    // gives null, the entry is dropped and the caller loads the texture again.
    auto texture = found->second.lock();
    if (!texture) {
        m_textures.erase(found);
    }
    return texture;
}

void ThemeTextures::Keep(const std::string& name,
                         const std::shared_ptr<engine::render::Texture>& texture) {
    // Find clears only the name it is asked for; this sweep removes the dead entries of names
    // nobody asks for again.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second.expired(); });
    m_textures[name] = texture;
}

Picture LoadThemePicture(const std::string& abName, const std::string& assetName) {
    // The bundle is part of the key, so pictures of the same name in two bundles do not share a
    // texture.
    const std::string name = abName + "/" + assetName;
    auto texture = ThemeTextures::S().Find(name);
    if (!texture) {
        const auto picture = ResMgr::S().LoadAsset<PictureAsset>(abName, assetName);
        if (!picture) {
            return nullptr;
        }
        texture = engine::render::Texture::FromPng(
            std::span(reinterpret_cast<const std::uint8_t*>(picture->png.data()),
                      picture->png.size()),
            name);
        if (!texture) {
            return nullptr;
        }
        // Has to come before the move below, which leaves `texture` empty. From then on the sprite
        // holds the texture, and the kept entry lasts as long as some holder does.
        ThemeTextures::S().Keep(name, texture);
    }
    return engine::Sprite::Create(std::move(texture), {}, {0.5f, 0.5f}, {}, name);
}

std::shared_ptr<const engine::Prefab> LoadThemePrefab(const std::string& abName,
                                                      const std::string& assetName) {
    const auto text = LoadJsonText(abName, assetName);
    if (!text) {
        return nullptr;
    }
    return engine::Prefab::FromText(*text, abName + "/" + assetName + ".json",
                                    &ThemeAssetResolver::S().resolver());
}

std::shared_ptr<engine::AnimationClip> LoadThemeClip(const std::string& abName,
                                                     const std::string& assetName) {
    const auto text = LoadJsonText(abName, assetName);
    if (!text) {
        return nullptr;
    }
    const std::string fileName = abName + "/" + assetName + ".json";
    // Text that cannot be loaded as a clip is logged and becomes null, like a missing asset;
    // exceptions other than LoadError pass on to the caller.
    try {
        return engine::AnimationClip::FromJson(engine::serialize::ParseJson(*text, fileName),
                                               fileName, &ThemeAssetResolver::S().resolver());
    } catch (const engine::serialize::LoadError& error) {
        engine::Log::Error(error.what());
        return nullptr;
    }
}

}  // namespace CardGame
