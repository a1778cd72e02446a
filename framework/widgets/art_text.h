#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

enum class ArtTextAlign { Center = 0, Left = 1, Right = 2 };

// One glyph of a sprite font.
struct ArtCharacter {
    engine::Ref<engine::Sprite> sprite;
    std::string character;
};

// A text drawn with one sprite per character: each character becomes a child made from the
// built-in template "artChar", laid out in a row from the glyphs' widths and gapX.
class ArtText : public engine::Component {
public:
    std::string mText;
    engine::Color mTextColor = engine::Color::white();
    ArtTextAlign align = ArtTextAlign::Center;
    float gapX = 0;
    // The glyph table; the first entry of a character wins.
    std::vector<ArtCharacter> artChars;

    const std::string& text() const { return mText; }
    // Rebuilds only when the text changes.
    void text(const std::string& value);
    engine::Color textColor() const { return mTextColor; }
    // Stores the colour and rebuilds.
    void textColor(engine::Color value);

    // Rebuilds the characters for `value`.
    void SetText(const std::string& value);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    const ArtCharacter* Find(const std::string& character) const;
};
