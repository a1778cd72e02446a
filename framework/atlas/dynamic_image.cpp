/*
 * Connects a UI image to a runtime atlas by requesting its sprite's texture under a key. Fixed
 * images do so in Awake with fixedName, others whenever SetImage is given a sprite and a bundle
 * name.
 */
#include "framework/atlas/dynamic_image.h"

#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/atlas/dynamic_raw_image.h"

namespace Ostra {

void DynamicImage::Describe(engine::TypeBuilder& type) {
    engine::Image::Describe(type);
    type.Field("isFixedImage", &DynamicImage::isFixedImage)
        .Field("fixedName", &DynamicImage::fixedName)
        .Field("atlasGroup", &DynamicImage::atlasGroup);
}

void DynamicImage::Awake() {
    OnPreDoImage();
}

void DynamicImage::OnPreDoImage() {
    if (sprite() != nullptr && isFixedImage && !fixedName.empty()) {
        SetGroup(atlasGroup);
        SetImage();
    }
}

void DynamicImage::SetGroup(DynamicAtlasGroup group) {
    // The first group chosen stays; later calls change neither the atlas nor m_Group.
    if (m_Atlas != nullptr) {
        return;
    }
    m_Group = group;
    m_Atlas = &DynamicAtlasMgr::S().GetDynamicAtlas(group);
}

void DynamicImage::SetImage() {
    engine::Sprite* current = sprite();
    m_DefaultSprite = current;
    m_SpriteName = fixedName;
    if (m_Atlas == nullptr) {
        SetGroup(atlasGroup);
    }
    m_Atlas->SetTexture(
        current != nullptr ? current->texture().get() : nullptr, m_SpriteName,
        OnCallBackSprite([this](engine::Sprite* given) { OnGetSpriteCallBack(given); }));
}

void DynamicImage::SetImage(engine::Sprite* sprite, const std::string& abName) {
    if (isFixedImage) {
        return;
    }
    const engine::render::Texture* texture = sprite != nullptr ? sprite->texture().get() : nullptr;
    std::string key = AtlasTextureKey(abName, texture != nullptr ? texture->name() : std::string());
    // Repeating the current key returns early, so it does not add another reference in the atlas.
    if (key == m_SpriteName) {
        return;
    }
    if (m_Atlas == nullptr) {
        SetGroup(atlasGroup);
    }
    // The key is stored before the request because the callback can run inside SetTexture.
    m_SpriteName = std::move(key);
    m_Atlas->SetTexture(texture, m_SpriteName, OnCallBackSprite([this](engine::Sprite* given) {
                            OnGetSpriteCallBack(given);
                        }));
}

// The atlas calls this only when it refuses a texture, passing null, so the image then loses its
// sprite.
void DynamicImage::OnGetSpriteCallBack(engine::Sprite* sprite) {
    SetSprite(sprite);
    m_DefaultSprite = sprite;
}

void DynamicImage::RemoveImage(bool /*clearRange*/) {
    if (m_Atlas != nullptr) {
        m_SpriteName.clear();
    }
}

void DynamicClick::Awake() {
    // Both fields must be set before the base Awake, which reads them at once. Instances using the
    // same atlas share the entry "click".
    isFixedImage = true;
    fixedName = "click";
    DynamicImage::Awake();
}

}  // namespace Ostra
