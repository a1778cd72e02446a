/*
 * Opens the play menu, animates it in and runs the choice the player makes. Show hands both
 * callbacks to the dialog as it opens; Start binds the buttons, starts the slide and leaves the
 * popping objects to a coroutine one frame later. Each way out goes through Close, which first
 * drops the message subscription. While the menu is enabled it holds the static TopBar::bShow at
 * false.
 */
#include "shell/home/home_dialog.h"

#include <utility>

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/messages.h"
#include "services/analytics/ta_events.h"
#include "shell/bars/top_bar.h"
#include "shell/ui/control_block.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kPopStep = 0.15f;
constexpr float kPopDuration = 0.3f;
constexpr float kSlideDuration = 0.3f;
// The main button block starts this far down and slides to y = 0.
constexpr float kSlideStartY = -872;

}  // namespace

void HomeDialog::Show(Callback newDealCallback, Callback restartCallback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // The callbacks are moved into the hook, which then owns them and doesn't depend on Show's
    // parameters living on. Inside it they are const, so the dialog gets copies.
    UIMgr::S().OpenUIDialog(UIDialogName::HomeDialog,
                            [newDeal = std::move(newDealCallback),
                             restart = std::move(restartCallback)](engine::GameObject* instance) {
                                if (auto* dialog = instance->GetComponent<HomeDialog>()) {
                                    dialog->m_newDealCallback = newDeal;
                                    dialog->m_restartCallback = restart;
                                }
                            });
}

std::vector<float> HomeDialog::PopDelays(const std::vector<bool>& active) {
    std::vector<float> delays;
    float total = 0;
    for (const bool shown : active) {
        // The step is added before the delay is stored, so the first active object already waits
        // 0.15 s. An inactive one repeats the running total: active, inactive, active gives 0.15,
        // 0.15, 0.30. The result has one entry per input, so indexes match.
        if (shown) {
            total += kPopStep;
        }
        delays.push_back(total);
    }
    return delays;
}

void HomeDialog::Start() {
    TAData::Event::Send(TAData::Event::function("home", "in"));
    // Buttons absent from the layout are skipped, so a variant of the menu may leave some out.
    const auto bind = [this](engine::Button* button, void (HomeDialog::*handler)()) {
        if (button != nullptr) {
            button->onClick().AddListener(this, handler);
        }
    };
    bind(m_buttonNewGame.get(), &HomeDialog::OnClickNewGame);
    bind(m_buttonRestart.get(), &HomeDialog::OnClickRestart);
    bind(m_buttonClose.get(), &HomeDialog::OnClickClose);
    // A tap on the mask does the same as the close button.
    bind(m_buttonMask.get(), &HomeDialog::OnClickClose);
    if (engine::Button* migration = m_buttonDataMigration.get()) {
        migration->gameObject()->SetActive(false);
    }
    if (engine::RectTransform* main = m_rtMainButton.get()) {
        // Set before the tween starts, so the slide runs from the low position and not from where
        // the layout left the block.
        main->SetAnchoredPosition({0, kSlideStartY});
        engine::TweenAnchorPosY(main, 0, kSlideDuration);
    }
    if (engine::RectTransform* skin = m_rtCloseBtnSkinLanscape.get()) {
        engine::TweenLocalRotate(skin, {0, 0, 45}, 0.1333f);
    }
    // Shrunk to nothing here because the pop tweens only start a frame later; otherwise the
    // objects would show at full size first.
    for (const auto& object : m_goAnimations) {
        if (engine::GameObject* pop = object.get()) {
            pop->transform()->SetLocalScale({0, 0, 1});
        }
    }
    StartCoroutine(PopInLater());
    Vorn::EventSystem::S().Register(UICommonMessage::HomePageHide,
                                    Vorn::OnEvent(this, &HomeDialog::OnEvent));
    m_listening = true;
}

// Reached from both Close and OnDestroy. The flag lets only the first call unregister, and none if
// Start never ran.
void HomeDialog::StopListening() {
    if (m_listening) {
        Vorn::EventSystem::S().UnRegister(UICommonMessage::HomePageHide,
                                          Vorn::OnEvent(this, &HomeDialog::OnEvent));
        m_listening = false;
    }
}

engine::Routine HomeDialog::PopInLater() {
    // Whether an object is active is read a frame after Start, so whatever is switched on or off
    // during the opening frame is counted.
    co_await engine::NextFrame{};
    std::vector<bool> active;
    for (const auto& object : m_goAnimations) {
        // A missing object counts as inactive but still takes its place, which keeps the delays in
        // step with m_goAnimations.
        active.push_back(object.get() != nullptr && object->activeInHierarchy());
    }
    const std::vector<float> delays = PopDelays(active);
    for (size_t i = 0; i < m_goAnimations.size(); ++i) {
        if (engine::GameObject* pop = m_goAnimations[i].get()) {
            // Inactive objects are scaled up as well, so one that is switched on later is not
            // stuck at scale zero.
            engine::TweenScale(pop->transform(), {1, 1, 1}, kPopDuration).SetDelay(delays[i]);
        }
    }
}

// While the menu shows, coin gains inside it fly to its own bar, not the page's top bar.
void HomeDialog::OnEnable() {
    TopBar::bShow = false;
}

void HomeDialog::OnDisable() {
    // Sets true outright, not the value found in OnEnable.
    TopBar::bShow = true;
}

void HomeDialog::OnDestroy() {
    StopListening();
}

// When the page below hides, the menu goes with it, closing sound included.
void HomeDialog::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(UICommonMessage::HomePageHide)) {
        OnClickClose();
    }
}

void HomeDialog::OnBackPressed() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    Close();
}

void HomeDialog::Close() {
    // Done before the dialog is closed, so a HomePageHide sent during the closing can't lead back
    // into Close.
    StopListening();
    TAData::Event::Send(TAData::Event::function("home", "out"));
    UIMgr::S().CloseUIDialog(UIDialogName::HomeDialog);
}

void HomeDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    Close();
}

// The menu closes before the callback runs: the callback may replace the page below it. The
// blocker guards the switch; the new page holds its own, so this opening ends with the callback
// (a counted opening left open would block input for good).
void HomeDialog::Choose(const Callback& callback, int progressId) {
    SFXMgr::S().Basic(BasicSound::Tap);
    TAData::Event::Send(TAData::Event::game_progress_record(progressId));
    ControlBlock::Show();
    // The parameter refers to a member of this dialog, which may be gone after Close. The local
    // copy keeps the action alive, and nothing below Close touches the dialog.
    Callback action = callback;
    Close();
    if (action) {
        action();
    }
    ControlBlock::Hide();
}

void HomeDialog::OnClickNewGame() {
    // The number only goes to the analytics record, where it tells this choice from the restart's
    // 13.
    Choose(m_newDealCallback, 14);
}

void HomeDialog::OnClickRestart() {
    Choose(m_restartCallback, 13);
}

void HomeDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_goAnimations", &HomeDialog::m_goAnimations)
        .Field("m_rtMainButton", &HomeDialog::m_rtMainButton)
        .Field("m_rtCloseBtnSkinLanscape", &HomeDialog::m_rtCloseBtnSkinLanscape)
        .Field("m_buttonNewGame", &HomeDialog::m_buttonNewGame)
        .Field("m_buttonRestart", &HomeDialog::m_buttonRestart)
        .Field("m_buttonClose", &HomeDialog::m_buttonClose)
        .Field("m_buttonMask", &HomeDialog::m_buttonMask)
        .Field("m_buttonDataMigration", &HomeDialog::m_buttonDataMigration)
        .Method("OnClickNewGame", &HomeDialog::OnClickNewGame)
        .Method("OnClickRestart", &HomeDialog::OnClickRestart)
        .Method("OnClickClose", &HomeDialog::OnClickClose);
}
