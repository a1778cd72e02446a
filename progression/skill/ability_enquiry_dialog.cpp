/*
 * Asks for the player's card-game experience and hands control on through a stored callback. Show
 * opens the dialog, takes away an input blocker that was up and remembers it; the three buttons
 * wired in Start lead to Answer. Answer stores the ability, gives the blocker back and closes the
 * dialog before it runs the callback. If the dialog can't be opened, Show itself restores the
 * blocker and runs the callback.
 */
#include "progression/skill/ability_enquiry_dialog.h"

#include <array>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "services/analytics/ta_events.h"
#include "shell/game/game_mgr.h"
#include "shell/ui/control_block.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Indexed by the ability passed to Answer, so the order must match the numbers the OnClick methods
// send: 0 is "beginner", 2 is "high".
constexpr std::array<const char*, 3> kExperience = {"beginner", "middle", "high"};

}  // namespace

AbilityEnquiryDialog* AbilityEnquiryDialog::Show(CloseCallback closeCallback) {
    // Read before Hide below, which would otherwise change the count this depends on.
    const bool blocked =
        UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock) > 0;
    ControlBlock::Hide();
    AbilityEnquiryDialog* opened = nullptr;
    // The lambda captures locals by reference and `opened` is read right after the call, so it has
    // to run before OpenUIDialog returns. The callback is moved out only when the component is
    // found; otherwise it is still here for the fallback.
    UIMgr::S().OpenUIDialog(UIDialogName::AbilityEnquiryDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<AbilityEnquiryDialog>();
        if (opened != nullptr) {
            opened->closeCallback = std::move(closeCallback);
            opened->m_tookBlocker = blocked;
        }
    });
    if (opened == nullptr) {
        // Nothing to ask with: the round starts all the same.
        if (blocked) {
            ControlBlock::Show();
        }
        if (closeCallback) {
            closeCallback();
        }
    }
    return opened;
}

void AbilityEnquiryDialog::Start() {
    const std::array<std::pair<engine::Ref<engine::Button>*, void (AbilityEnquiryDialog::*)()>, 3>
        buttons = {{{&buttonNever, &AbilityEnquiryDialog::OnClickNever},
                    {&buttonIHave, &AbilityEnquiryDialog::OnClickIHave},
                    {&buttonOften, &AbilityEnquiryDialog::OnClickOften}}};
    for (const auto& [button, click] : buttons) {
        // A button reference that is not set is skipped; the others still get their listener.
        if (engine::Button* b = button->get()) {
            b->onClick().AddListener(this, click);
        }
    }
}

void AbilityEnquiryDialog::Answer(int ability) {
    SFXMgr::S().Basic(BasicSound::Tap);
    DataMgr::S().player().playerAbility(ability);
    // Abilities 1 and 2 mark both guides as passed; 0 leaves the guide flags as they are.
    if (ability > 0) {
        GameMgr::FirstLevelGuidePassed(true);
        GameMgr::FirstStepGuidePassed(true);
    }
    TAData::Event::Send(TAData::Event::game_exp(kExperience[static_cast<std::size_t>(ability)]));
    if (m_tookBlocker) {
        ControlBlock::Show();
        m_tookBlocker = false;
    }
    // The callback moves into the closure, so it no longer depends on this dialog's field. It runs
    // after CloseUIDialog.
    OnDialogClose([callback = std::move(closeCallback)] {
        UIMgr::S().CloseUIDialog(UIDialogName::AbilityEnquiryDialog);
        if (callback) {
            callback();
        }
    });
    // A moved-from std::function has an unspecified state; this makes it definitely empty.
    closeCallback = nullptr;
}

void AbilityEnquiryDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("buttonNever", &AbilityEnquiryDialog::buttonNever)
        .Field("buttonIHave", &AbilityEnquiryDialog::buttonIHave)
        .Field("buttonOften", &AbilityEnquiryDialog::buttonOften)
        .Method("OnClickNever", &AbilityEnquiryDialog::OnClickNever)
        .Method("OnClickIHave", &AbilityEnquiryDialog::OnClickIHave)
        .Method("OnClickOften", &AbilityEnquiryDialog::OnClickOften);
}
