/*
 * Gives the image its native size once, on waking, if there is one.
 */
#include "framework/widgets/ui_autosize_image.h"

#include "engine/ui/image.h"

void UIAutosizeImage::Awake() {
    if (auto* image = GetComponent<engine::Image>()) {
        image->SetNativeSize();
    }
}
