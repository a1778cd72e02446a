/*
 * Shows a texture through a RawImage by way of a shared atlas page. SetImage turns the request
 * into a key, gives back the previous key, binds an atlas if needed and asks it for the texture;
 * the answer comes through OnGetImageCallBack, which sets the page and the uv rectangle.
 * m_TextureName records the one key held at the atlas, and RemoveImage returns it. In UI mode
 * SetImage sets the texture directly and asks the atlas for nothing.
 */
#include "framework/atlas/dynamic_raw_image.h"

#include "engine/core/game_object.h"
#include "framework/atlas/dynamic_atlas_mgr.h"

namespace Ostra {

std::string AtlasTextureKey(const std::string& abName, const std::string& textureName) {
    return abName.empty() ? textureName : abName + "/" + textureName;
}

void DynamicRawImage::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_isUseUI", &DynamicRawImage::m_isUseUI)
        .Field("isFixedImage", &DynamicRawImage::isFixedImage)
        .Field("fixedName", &DynamicRawImage::fixedName)
        .Field("atlasGroup", &DynamicRawImage::atlasGroup);
}

DynamicRawImage::~DynamicRawImage() {
    // OnDestroy may have returned the key already; RemoveImage then finds it empty and releases
    // nothing twice.
    RemoveImage(true);
}

engine::RawImage* DynamicRawImage::rawImage() {
    // Looked up on first use and cached. Without a game object the result stays null, so callers
    // check it.
    if (m_rawImage == nullptr && gameObject() != nullptr) {
        engine::RawImage* image = GetComponent<engine::RawImage>();
        m_rawImage = image != nullptr ? image : gameObject()->AddComponent<engine::RawImage>();
    }
    return m_rawImage.get();
}

void DynamicRawImage::Awake() {
    OnPreDoImage();
}

void DynamicRawImage::OnDestroy() {
    RemoveImage(true);
}

void DynamicRawImage::OnPreDoImage() {
    engine::RawImage* image = rawImage();
    if (image != nullptr && image->texture() != nullptr && isFixedImage && !fixedName.empty()) {
        SetGroup(atlasGroup);
        SetImage();
    }
}

void DynamicRawImage::SetGroup(DynamicAtlasGroup group) {
    // The first binding stays, so a key is given back to the same atlas that took it.
    if (m_Atlas != nullptr) {
        return;
    }
    m_Group = group;
    m_Atlas = &DynamicAtlasMgr::S().GetDynamicAtlas(group);
}

void DynamicRawImage::SetImage() {
    if (engine::RawImage* image = rawImage()) {
        // The local pointer keeps the texture alive while the call below may replace it on the raw
        // image.
        const auto texture = image->texture();
        SetImage(texture, std::string());
    }
}

void DynamicRawImage::SetImage(const std::shared_ptr<engine::render::Texture>& texture,
                               const std::string& abName) {
    if (m_isUseUI) {
        if (engine::RawImage* image = rawImage()) {
            image->SetTexture(texture);
            image->SetUvRect({0, 0, 1, 1});
        }
        return;
    }
    if (isFixedImage) {
        return;
    }
    std::string key = AtlasTextureKey(abName, texture ? texture->name() : std::string());
    // An unchanged key returns early, since a second request would take a reference that the
    // single release in RemoveImage does not cover.
    if (key == m_TextureName) {
        return;
    }
    if (!m_TextureName.empty()) {
        RemoveImage(true);
    }
    if (m_Atlas == nullptr) {
        SetGroup(atlasGroup);
    }
    // Stored before the request, so the key is already in place if the atlas answers within the
    // call.
    m_TextureName = std::move(key);
    m_Atlas->SetTexture(
        texture.get(), m_TextureName,
        OnCallBackTexRect([this](const std::shared_ptr<engine::render::Texture>& tex,
                                 engine::Rect rect) { OnGetImageCallBack(tex, rect); }));
}

void DynamicRawImage::OnGetImageCallBack(const std::shared_ptr<engine::render::Texture>& tex,
                                         engine::Rect rect) {
    engine::RawImage* image = rawImage();
    if (image == nullptr) {
        return;
    }
    // With y 0 from the top and height 0.25, the uv y becomes 1 - 0 - 0.25 = 0.75.
    image->SetTexture(tex);
    // The raw image counts its uv rectangle from the bottom left.
    image->SetUvRect(tex ? engine::Rect{rect.x, 1 - rect.y - rect.height, rect.width, rect.height}
                         : rect);
    if (onCallBack) {
        onCallBack();
    }
}

void DynamicRawImage::RemoveImage(bool clearRange) {
    if (m_Atlas == nullptr) {
        return;
    }
    if (!m_TextureName.empty()) {
        m_Atlas->RemoveTexture(m_TextureName, clearRange);
    }
    m_TextureName.clear();
}

// Being const, this only looks for a raw image and does not add one; without one it reports fully
// opaque.
float DynamicRawImage::Alpha() const {
    const engine::RawImage* image =
        m_rawImage != nullptr ? m_rawImage.get() : GetComponent<engine::RawImage>();
    return image != nullptr ? image->color().a : 1.0f;
}

}  // namespace Ostra
