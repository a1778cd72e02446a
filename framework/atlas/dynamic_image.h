#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "framework/atlas/dynamic_atlas.h"
#include "framework/atlas/dynamic_atlas_types.h"

namespace Ostra {

// A sprite image that places its sprite's texture in the atlas under a key and keeps showing
// its own sprite; only a refused texture changes the picture (it clears it). It does not give
// its key back, not even when destroyed.
class DynamicImage : public engine::Image {
public:
    // Fixes the image when it has a sprite, is fixed and has a fixed name.
    void OnPreDoImage();
    // Binds the atlas of `group` unless one is bound already.
    void SetGroup(DynamicAtlasGroup group);
    // Remembers the current sprite as the default and places its texture under the fixed name.
    void SetImage();
    void SetImage(engine::Sprite* sprite, const std::string& abName);
    // The atlas's answer to a refused texture (no sprite): shown and made the default.
    void OnGetSpriteCallBack(engine::Sprite* sprite);
    // Forgets the current key; the atlas entry is kept.
    void RemoveImage(bool clearRange);

    float Alpha() const { return color().a; }
    const std::string& spriteName() const { return m_SpriteName; }
    engine::Sprite* defaultSprite() const { return m_DefaultSprite.get(); }
    DynamicAtlas* atlas() const { return m_Atlas; }
    DynamicAtlasGroup group() const { return m_Group; }

    bool isFixedImage = false;
    std::string fixedName;
    DynamicAtlasGroup atlasGroup = DynamicAtlasGroup::Size_1024;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    std::string m_SpriteName;
    DynamicAtlasGroup m_Group = DynamicAtlasGroup::Size_1024;
    DynamicAtlas* m_Atlas = nullptr;
    engine::Ref<engine::Sprite> m_DefaultSprite;
};

// The pressed-state picture: fixed under the key "click".
class DynamicClick final : public DynamicImage {
public:
    static void Describe(engine::TypeBuilder& type) { DynamicImage::Describe(type); }

protected:
    void Awake() override;
};

// The disabled-state picture.
class DynamicDisable final : public DynamicImage {
public:
    static void Describe(engine::TypeBuilder& type) { DynamicImage::Describe(type); }
};

}  // namespace Ostra
