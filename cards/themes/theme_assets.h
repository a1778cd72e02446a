#pragma once

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/sprite.h"

namespace CardGame {

// A picture of a theme bundle. Shared: views keep it while they show it.
using Picture = std::shared_ptr<engine::Sprite>;

// The picture `assetName` of the bundle `abName`, read through CardGame::ResMgr; its texture is
// named "<abName>/<assetName>". Null when the bundle or the picture is missing.
Picture LoadThemePicture(const std::string& abName, const std::string& assetName);
// A prefab stored as a JSON text asset; null when missing or unreadable.
std::shared_ptr<const engine::Prefab> LoadThemePrefab(const std::string& abName,
                                                      const std::string& assetName);
// An animation clip stored as a JSON text asset; null when missing or unreadable.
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
