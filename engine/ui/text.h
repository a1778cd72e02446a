#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text drawn in its RectTransform: font by name, size in canvas units, alignment, line
// spacing, wrapping or overflow, best fit between a minimum and maximum size, rich-text tags and
// inline pictures for markers. Glyphs are drawn at the screen's pixel size, on whole pixels.
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) {
        if (text != text_) {
            text_ = std::move(text);
            SetVerticesDirty();
            SetLayoutDirty();
        }
    }
    const std::string& font() const { return font_; }
    void SetFont(std::string font) {
        font_ = std::move(font);
        SetVerticesDirty();
        SetLayoutDirty();
    }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) {
        fontSize_ = size;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) {
        fontStyle_ = style;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) {
        lineSpacing_ = spacing;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { SetMeshInput(alignment_, alignment); }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value) {
        richText_ = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool value) {
        bestFit_ = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    int resizeTextMinSize() const { return bestFitMin_; }
    void SetResizeTextMinSize(int size) {
        bestFitMin_ = size;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMaxSize(int size) {
        bestFitMax_ = size;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode) {
        horizontalOverflow_ = mode;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode) {
        verticalOverflow_ = mode;
        SetVerticesDirty();
        SetLayoutDirty();
    }

    bool snapsToPixels() const override { return true; }

    // Pictures drawn in place of markers such as "#coin#", one line high.
    void SetInlineSprite(const std::string& marker, Sprite* sprite);

    // The size the text is drawn at (the best fit when that is on).
    int fontSizeUsedForBestFit();
    // Lines broken inside a word as the text is drawn; best fit takes a smaller size first.
    int brokenWords();
    // In canvas units: the widest line unwrapped, and the height wrapped to the rectangle.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // What the text covers, in local units.
    Rect textBounds();

    static void Describe(TypeBuilder& type);

protected:
    void OnPopulateMesh(std::vector<GraphicBatch>& batches) override;
    bool MeshSourcesChanged() const override;

private:
    TextSettings SettingsFor(int size, bool wrap) const;
    float pixelsPerUnit() const;
    const TextLayoutResult& Layout();
    int ChooseSize(const Rect& rect) const;

    std::string text_;
    std::string font_ = "DejaVuSans";
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    std::vector<std::string> inlineMarkers_;
    std::vector<Ref<Sprite>> inlineSprites_;

    // The last layout and what it was made from.
    struct CacheKey {
        std::string text;
        std::string font;
        int size = 0;
        FontStyle style = FontStyle::Normal;
        float lineSpacing = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool rich = false;
        bool wrap = false;
        bool truncate = false;
        bool bestFit = false;
        int bestFitMin = 0;
        int bestFitMax = 0;
        float scale = 0;
        Rect rect;
        Color color;
        std::map<std::string, Sprite*> sprites;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey cacheKey_;
    bool cached_ = false;
    int usedSize_ = 0;
    TextLayoutResult layout_;
    bool missingLogged_ = false;
    // What the kept mesh was made with: the pixels per unit and the inline pictures still there.
    float meshScale_ = 0;
    std::size_t meshInlineSprites_ = 0;
    std::size_t LiveInlineSprites() const;
};

}  // namespace engine
