/*
 * Turns a string into a row of sprite children. Changes made through the text and colour setters
 * end in SetText, which destroys the children and builds new ones from the glyph table and the
 * template. A new align or gapX written to the fields shows only at the next rebuild.
 */
#include "framework/widgets/art_text.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "framework/widgets/built_in_resources.h"
#include "framework/widgets/text_characters.h"

void ArtText::Start() {
    SetText(mText);
}

void ArtText::text(const std::string& value) {
    if (value != mText) {
        SetText(value);
    }
}

void ArtText::textColor(engine::Color value) {
    mTextColor = value;
    SetText(mText);
}

const ArtCharacter* ArtText::Find(const std::string& character) const {
    for (const ArtCharacter& glyph : artChars) {
        if (glyph.character == character) {
            return &glyph;
        }
    }
    return nullptr;
}

void ArtText::SetText(const std::string& value) {
    mText = value;
    // Every child of this object goes, whoever made it. The destruction has to be immediate,
    // because the loop ends only when the child count falls to zero.
    while (transform()->childCount() > 0) {
        engine::Object::DestroyImmediate(transform()->GetChild(0)->gameObject());
    }
    const std::vector<std::string> characters = SplitCharacters(mText);
    const auto length = static_cast<float>(characters.size());
    const auto prefab = BuiltInResources::LoadPrefab(BuiltInResources::kArtChar);
    for (size_t i = 0; i < characters.size(); ++i) {
        const ArtCharacter* glyph = Find(characters[i]);
        // A character without a glyph is skipped but still counts in length and keeps its index,
        // so it leaves a gap in the row.
        if (glyph == nullptr || prefab == nullptr) {
            continue;
        }
        engine::GameObject* made = prefab->Instantiate();
        auto* image = made != nullptr ? made->GetComponent<engine::Image>() : nullptr;
        auto* rect = made != nullptr ? made->GetComponent<engine::RectTransform>() : nullptr;
        if (image == nullptr || rect == nullptr) {
            engine::Object::DestroyImmediate(made);
            continue;
        }
        image->SetSprite(glyph->sprite.get());
        image->SetNativeSize();
        image->SetColor(mTextColor);
        // Read after SetNativeSize, so that it is the sprite's width and not the template's.
        const float width = rect->rect().width;
        const float total = (width + gapX) * length - gapX;
        // Three characters of width 10 with gapX 2 total 34; centred, the offset is 17 and their
        // middles lie at -12, 0 and 12.
        const float offset = align == ArtTextAlign::Center  ? total * 0.5f
                             : align == ArtTextAlign::Right ? total
                                                            : 0.0f;
        const auto index = static_cast<float>(i);
        made->transform()->SetParent(transform(), false);
        made->transform()->SetLocalPosition({(index + 0.5f) * width + gapX * index - offset, 0, 0});
    }
}

void ArtText::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("mText", &ArtText::mText)
        .Field("mTextColor", &ArtText::mTextColor)
        .Field("align", &ArtText::align)
        .Field("gapX", &ArtText::gapX);
}
