#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/assets/bundle_asset_resolver.h"
#include "engine/render/texture.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/sprite.h"
#include "framework/singleton.h"

namespace CardGame {

// A picture of a theme bundle. Shared: views keep it while they show it.
using Picture = std::shared_ptr<engine::Sprite>;

// The picture `assetName` of the bundle `abName`, read through CardGame::ResMgr; its texture is
// named "<abName>/<assetName>". Null when the bundle or the picture is missing. Every call makes
// a new picture, but while a view still holds one of the same name they share its texture.
Picture LoadThemePicture(const std::string& abName, const std::string& assetName);

// The textures of theme pictures that some picture still holds, by name.
class ThemeTextures : public Vorn::TSingleton<ThemeTextures> {
public:
    std::shared_ptr<engine::render::Texture> Find(const std::string& name);
    void Keep(const std::string& name, const std::shared_ptr<engine::render::Texture>& texture);

private:
    std::map<std::string, std::weak_ptr<engine::render::Texture>> m_textures;
};
// The assets that theme prefabs and clips name (pictures, particle settings, clips), read from
// the card game's bundles and kept for the process.
class ThemeAssetResolver : public Vorn::TSingleton<ThemeAssetResolver> {
public:
    ThemeAssetResolver();
    const engine::AssetResolver& resolver() const { return m_resolver; }

private:
    engine::BundleAssetResolver m_resolver;
};

// A prefab stored as a JSON text asset, its asset names resolved from the card game's bundles;
// null when missing or unreadable.
std::shared_ptr<const engine::Prefab> LoadThemePrefab(const std::string& abName,
                                                      const std::string& assetName);
// An animation clip stored as a JSON text asset, as the prefabs; null when missing or unreadable.
std::shared_ptr<engine::AnimationClip> LoadThemeClip(const std::string& abName,
                                                     const std::string& assetName);

// An asset kept after its first successful load; a load that finds nothing keeps nothing, so
// the next call tries again.
template <class T>
class Cached {
public:
    template <class Load>
    const T& Get(Load&& load) {
        if (!m_value) {
            m_value = load();
        }
        return m_value;
    }

private:
    T m_value;
};

using CachedPicture = Cached<Picture>;

}  // namespace CardGame
