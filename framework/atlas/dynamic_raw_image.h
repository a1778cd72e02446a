#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "framework/atlas/dynamic_atlas.h"
#include "framework/atlas/dynamic_atlas_types.h"

namespace Ostra {

// The key of a texture in the atlas: "<bundle>/<texture name>", or the name alone without a
// bundle.
std::string AtlasTextureKey(const std::string& abName, const std::string& textureName);

// Shows a texture through the object's RawImage (added when missing) from a shared atlas page:
// the texture is placed under its key and the raw image shows the page through the texture's
// rectangle. It holds one reference to its current key and gives it back when it changes
// picture or is destroyed. In UI mode the texture is shown whole and the atlas is not used.
//
// The atlas must outlive the component (the atlas manager lives for the process).
class DynamicRawImage final : public engine::Component {
public:
    // Gives the key back also when the component never woke (its object was never active).
    ~DynamicRawImage() override;

    // Fixes the image when it has a texture, is fixed and has a fixed name.
    void OnPreDoImage();
    // Binds the atlas of `group` unless one is bound already.
    void SetGroup(DynamicAtlasGroup group);
    // Shows the raw image's current texture, without a bundle name.
    void SetImage();
    void SetImage(const std::shared_ptr<engine::render::Texture>& texture,
                  const std::string& abName);
    // The atlas's answer: the page and the texture's rectangle in it (origin top left), or
    // null and an empty rectangle, which blanks the image.
    void OnGetImageCallBack(const std::shared_ptr<engine::render::Texture>& tex, engine::Rect rect);
    // Gives the current key back to the atlas (its last release clears the cell with
    // `clearRange`); the key becomes empty.
    void RemoveImage(bool clearRange);

    float Alpha() const;
    // The raw image that shows the picture, added to the object when it has none.
    engine::RawImage* rawImage();
    const std::string& textureName() const { return m_TextureName; }
    DynamicAtlas* atlas() const { return m_Atlas; }
    DynamicAtlasGroup group() const { return m_Group; }

    bool isUseUI() const { return m_isUseUI; }
    void SetUseUI(bool useUI) { m_isUseUI = useUI; }

    bool isFixedImage = false;
    std::string fixedName;
    DynamicAtlasGroup atlasGroup = DynamicAtlasGroup::Size_1024;
    // Called after each picture the atlas delivers.
    std::function<void()> onCallBack;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_isUseUI = false;
    std::string m_TextureName;
    DynamicAtlasGroup m_Group = DynamicAtlasGroup::Size_1024;
    DynamicAtlas* m_Atlas = nullptr;
    engine::Ref<engine::RawImage> m_rawImage;
};

}  // namespace Ostra
