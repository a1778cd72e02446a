#include "services/appservice/ry_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

engine::Rect RyUI::ToScreenRect(const engine::RectTransform* rcTrans) {
    // A canvas draws in screen space: its elements' world points are screen points.
    if (rcTrans == nullptr ||
        rcTrans->gameObject()->GetComponentInParent<engine::Canvas>() == nullptr) {
        return {};
    }
    // Bottom-left, top-left, top-right, bottom-right.
    const auto corners = rcTrans->GetWorldCorners();
    const engine::Vector3& topLeft = corners[1];
    const engine::Vector3& bottomRight = corners[3];
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}
