/*
 * Shifts a dialog's content up on tall canvases: 1000 by 2001 moves it, 1000 by 2000 does not. A
 * null layout is ignored.
 */
#include "progression/rewards/reward_dialogs.h"

#include "framework/utils.h"

namespace RewardDialogs {

void RaiseOnTallScreen(engine::RectTransform* layout) {
    const engine::Vector2 canvas = Utils::GetCanvasSize();
    if (layout != nullptr && canvas.x > 0 && canvas.y > 2 * canvas.x) {
        engine::Vector2 position = layout->anchoredPosition();
        position.y += 150;
        layout->SetAnchoredPosition(position);
    }
}

}  // namespace RewardDialogs
