/*
 * Clones a text as its own child, stretches the clone over the parent's rectangle and fills it
 * with underscores. Awake has to find the text before Start passes it to CreateLink.
 */
#include "framework/widgets/ui_under_line.h"

#include <cmath>

#include "engine/core/rect_transform.h"
#include "engine/serialize/instantiate.h"

void UIUnderLine::Awake() {
    linkText = GetComponent<engine::Text>();
}

void UIUnderLine::Start() {
    CreateLink(linkText.get());
}

void UIUnderLine::CreateLink(engine::Text* text) {
    if (text == nullptr) {
        return;
    }
    auto* underline = engine::Instantiate(*text, text->transform());
    if (underline == nullptr) {
        return;
    }
    underline->gameObject()->SetName("Underline");
    if (engine::RectTransform* rect = underline->rectTransform()) {
        rect->SetLocalScale({1, 1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    underline->SetText("_");
    // Measured while the copy holds a single underscore: a text 85 wide with underscores 10 wide
    // gives 8.5 and so 8 of them.
    const float underscoreWidth = underline->preferredWidth();
    // Rounded to the nearest whole number, halves to the even one.
    const int count =
        underscoreWidth > 0
            ? static_cast<int>(std::nearbyint(text->preferredWidth() / underscoreWidth))
            : 1;
    if (count > 1) {
        underline->SetText(std::string(static_cast<size_t>(count), '_'));
    }
    // Cloning a text whose object carries this component copies the component too; it goes at
    // once, before its own Start could underline the underline.
    if (auto* copied = underline->gameObject()->GetComponent<UIUnderLine>()) {
        engine::Object::DestroyImmediate(copied);
    }
}
