/*
 * Asks the consent question on an overlay and passes the choice to a callback. The canvas doubles
 * as the open flag: Ask creates it and stores the callback, and Answered removes it before calling
 * back, so each question is answered once.
 */
#include "native/consent_prompt.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"

namespace native {

bool ConsentPrompt::Ask(Answer answer) {
    if (IsOpen()) {
        return false;
    }
    // The callback must be callable, as it is invoked without a test. A refused Ask returns above
    // and leaves the pending one in place.
    answer_ = std::move(answer);
    canvas_ = std::make_unique<OverlayCanvas>(kObjectName);
    engine::RectTransform* panel =
        OverlayCanvas::AddRect(canvas_->root(), "Panel", {0.5f, 0.5f}, {0, 0}, {920, 900});
    panel->gameObject()->AddComponent<engine::Image>()->SetColor(
        engine::Color::FromBytes(38, 44, 58));
    OverlayCanvas::AddText(panel, "Title", "Your privacy", 76, {0, 330}, {820, 120},
                           engine::FontStyle::Bold);
    OverlayCanvas::AddText(panel, "Message",
                           "Adverts keep this game free. May the adverts you see be chosen to "
                           "suit you? You can play either way.",
                           46, {0, 60}, {800, 360});
    OverlayCanvas::AddButton(panel, "Decline", "Decline", engine::Color::FromBytes(110, 110, 120),
                             {0.5f, 0.5f}, {-200, -300}, {340, 130}, [this] { Answered(false); });
    OverlayCanvas::AddButton(panel, "Accept", "Accept", engine::Color::FromBytes(56, 150, 84),
                             {0.5f, 0.5f}, {200, -300}, {340, 130}, [this] { Answered(true); });
    return true;
}

void ConsentPrompt::Answered(bool accepted) {
    if (!IsOpen()) {
        return;
    }
    canvas_.reset();
    // The callback is moved to a local and the member emptied before the call, so it may open a
    // new question through Ask without overwriting the function that is running.
    const Answer answer = std::move(answer_);
    answer_ = nullptr;
    answer(accepted);
}

}  // namespace native
