#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "shell/ui/base_dialog.h"

// Asks a new player once how much card-game experience they have. The answer is stored as the
// player's ability; experienced players skip the first-round guides. An answer is the only way
// on: no close button, and the back key does nothing.
class AbilityEnquiryDialog final : public BaseDialog {
public:
    using CloseCallback = std::function<void()>;

    engine::Ref<engine::Button> buttonNever;
    engine::Ref<engine::Button> buttonIHave;
    engine::Ref<engine::Button> buttonOften;
    CloseCallback closeCallback;

    static AbilityEnquiryDialog* Show(CloseCallback closeCallback);

    void OnClickNever() { Answer(0); }
    void OnClickIHave() { Answer(1); }
    void OnClickOften() { Answer(2); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    void Answer(int ability);

    // The input blocker this dialog took away, given back with the answer.
    bool m_tookBlocker = false;
};
