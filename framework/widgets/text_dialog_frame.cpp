/*
 * Passes three animation events on to callbacks through one shared helper. Describe registers the
 * handlers by name but not the callbacks, which are set from code.
 */
#include "framework/widgets/text_dialog_frame.h"

namespace {

void Run(const std::function<void()>& callback) {
    // Calling an empty std::function throws, so an event that nobody listens to does nothing.
    if (callback) {
        callback();
    }
}

}  // namespace

void TextDialogFrame::FrameEventAppearFinished() {
    Run(frameEventAppearFinished);
}

void TextDialogFrame::FrameEventDisappearFinished() {
    Run(frameEventDisappearFinished);
}

void TextDialogFrame::FrameEventCollapseFinished() {
    Run(frameEventCollapseFinished);
}

void TextDialogFrame::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Method("FrameEventAppearFinished", &TextDialogFrame::FrameEventAppearFinished)
        .Method("FrameEventDisappearFinished", &TextDialogFrame::FrameEventDisappearFinished)
        .Method("FrameEventCollapseFinished", &TextDialogFrame::FrameEventCollapseFinished);
}
