#pragma once

#include <string>

#include "engine/core/rect_transform.h"
#include "engine/ui/text.h"

namespace spider_app {

// Laid out at the size it is drawn at (its best fit's when it has one), a wrapping text must fit
// the height of its box and one that overflows sideways the width. Empty when it fits, else a
// line that starts with `at`.
inline std::string TextOverflow(engine::Text& text, const std::string& at) {
    const auto* rect = static_cast<engine::RectTransform*>(text.transform());
    const engine::Rect box = rect->rect();
    if (box.width <= 0 || box.height <= 0) {
        return {};
    }
    const int size = text.fontSizeUsedForBestFit();
    const bool bestFit = text.resizeTextForBestFit();
    const int fontSize = text.fontSize();
    text.SetResizeTextForBestFit(false);
    text.SetFontSize(size);
    std::string fault;
    const float slack = 2;
    if (text.horizontalOverflow() == engine::HorizontalWrapMode::Overflow) {
        if (text.preferredWidth() > box.width + slack) {
            fault = "\n" + at + ": " + std::to_string(text.preferredWidth()) + " wide in " +
                    std::to_string(box.width);
        }
    } else if (text.verticalOverflow() == engine::VerticalWrapMode::Truncate &&
               text.preferredHeight() > box.height + slack) {
        fault = "\n" + at + ": " + std::to_string(text.preferredHeight()) + " high in " +
                std::to_string(box.height);
    }
    text.SetFontSize(fontSize);
    text.SetResizeTextForBestFit(bestFit);
    return fault;
}

}  // namespace spider_app
