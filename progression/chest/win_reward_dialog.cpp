/*
 * Plays the star gain after a win and, when the star fills the chest, opens it. Start shows the
 * count from before the win, then PlayAddStartAni scales the panel in and starts the star flight
 * and FillPhase. A filled chest also starts WaitToOpen, which runs beside the fill and puts the
 * chest dialog on top. Without a full chest FillEnd closes the dialog; with one, the
 * StarChestClose event does. Close is the single way out and hands control back to the caller of
 * Show.
 */
#include "progression/chest/win_reward_dialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "framework/widgets/ui_parts.h"
#include "progression/chest/star_chest_dialog.h"
#include "progression/chest/task_star_chest.h"
#include "services/analytics/ta_events.h"
#include "shell/home/home_buttons.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kFlightSeconds = 0.6F;
constexpr float kParticleDelay = 0.1F;
constexpr float kStartLightDelay = 0.55F;
constexpr float kLightEndX = 647;
constexpr float kPanelFadeDelay = 1.967F;

using Vorn::SetShown;

float Fill(int stars, int target) {
    // Keeps the bar within 0 to 1 and avoids dividing by a target of 0: 2 of 3 stars give about
    // 0.67.
    return target > 0 ? std::clamp(static_cast<float>(stars) / static_cast<float>(target), 0.F, 1.F)
                      : 0.F;
}

}  // namespace

WinRewardDialog* WinRewardDialog::Show(std::function<void()> callback) {
    WinRewardDialog* opened = nullptr;
    // The lambda captures locals by reference and its result is read right after, so it has to run
    // before OpenUIDialog returns. Without the component the callback is not stored, and the
    // caller has to act on the null result.
    UIMgr::S().OpenUIDialog(UIDialogName::WinRewardDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<WinRewardDialog>();
        if (opened != nullptr) {
            opened->m_pCloseCallBack = std::move(callback);
        }
    });
    return opened;
}

void WinRewardDialog::Start() {
    TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::star_add_effect));
    // Registered before anything can open the chest, so the end of the claiming is not missed.
    m_listening = Vorn::EventSystem::S().Register(UICommonMessage::StarChestClose,
                                                  {this, &WinRewardDialog::OnEvent});
    TaskStarChest* task = TaskStarChest::S();
    if (task == nullptr) {
        Close();
        return;
    }
    ShowCount(task->displayedStars(), task->targetStars());
    PlayAddStartAni();
}

void WinRewardDialog::OnDestroy() {
    // Unregisters only what was registered, with the same key and handler, and first asks whether
    // the event system still exists, as it may be gone at shutdown.
    if (m_listening && Vorn::EventSystem::Exists()) {
        Vorn::EventSystem::S().UnRegister(UICommonMessage::StarChestClose,
                                          {this, &WinRewardDialog::OnEvent});
    }
    m_listening = false;
}

void WinRewardDialog::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(UICommonMessage::StarChestClose)) {
        Close();
    }
}

void WinRewardDialog::ShowCount(int stars, int target) {
    if (engine::Text* count = m_textCount.get()) {
        count->SetText(std::to_string(stars) + " / " + std::to_string(target));
    }
    if (engine::Slider* bar = m_imageSliderBar.get()) {
        bar->SetValue(Fill(stars, target));
    }
}

void WinRewardDialog::PlayAddStartAni() {
    const TaskStarChest& task = *TaskStarChest::S();
    // Kept for later, because opening the chest raises the chest count and with it the value
    // targetStars returns.
    m_targetStarsNum = task.targetStars();
    m_endFill = Fill(task.realStars(), m_targetStarsNum);
    // Decided before the opening sets the stars to 0. With a target of 3, the win from 2 to 3
    // gives a full bar and true here.
    m_needToShowBoxOpen = task.realStars() == m_targetStarsNum;
    const bool challenge = task.bChallenge();
    engine::GameObject* panel = m_goDialog.get();
    if (panel == nullptr) {
        // Without a panel there is no scale tween to wait for, so the fill starts directly and no
        // star flies.
        StartCoroutine(FillPhase());
        return;
    }
    panel->transform()->SetLocalScale({0, 0, 1});
    engine::TweenScale(panel->transform(), 1.F, kScaleSeconds)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this, challenge] {
            // After a daily challenge game no star flies. Otherwise the flight has to start before
            // FillPhase, which chooses its timing branch by whether the star is active.
            if (!challenge) {
                StartStarFlight();
            }
            StartCoroutine(FillPhase());
        });
}

void WinRewardDialog::StartStarFlight() {
    engine::Transform* star = m_flyStar.get();
    engine::Transform* target = m_trSliderStar.get();
    if (star == nullptr || target == nullptr) {
        return;
    }
    // Without a mode button or its bar the star starts from the default position.
    engine::Vector3 start{};
    if (ButtonMode* mode = ButtonMode::S()) {
        if (engine::Transform* bar = mode->FinishAnimation()) {
            start = bar->position();
        }
    }
    star->SetPosition(start);
    star->gameObject()->SetActive(true);
    // The flight ends at 0.6 s, between the start light at 0.55 s and the start of the fill at
    // 0.767 s.
    engine::TweenMove(star, target->position(), kFlightSeconds)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([this] {
            if (engine::Transform* flown = m_flyStar.get()) {
                flown->gameObject()->SetActive(false);
            }
        });
}

engine::Routine WinRewardDialog::FillPhase() {
    SFXMgr::S().Effect(EffectSound::AddExp);
    if (m_needToShowBoxOpen) {
        // Started without waiting for it, so the chest opens while the bar is still filling.
        StartCoroutine(WaitToOpen());
    }
    if (m_flyStar.get() != nullptr && m_flyStar->gameObject()->activeSelf()) {
        co_await engine::WaitForSeconds{kParticleDelay};
        SetShown(m_flyStarParticle.get(), true);
        // Waits out the remaining 0.45 s, so both branches show the start light 0.55 s into the
        // phase; only the particles are extra.
        co_await engine::WaitForSeconds{kStartLightDelay - kParticleDelay};
    } else {
        co_await engine::WaitForSeconds{kStartLightDelay};
    }
    SetShown(m_startLight.get(), true);
    // Another 0.217 s brings the start of the fill to 0.767 s. The fill itself takes 0.583 s and
    // ends at about 1.35 s.
    co_await engine::WaitForSeconds{kFillDelay - kStartLightDelay};
    SetShown(m_progressIncreaseAni.get(), true);
    if (m_needToShowBoxOpen) {
        if (engine::Image* light = m_progressLight.get()) {
            light->gameObject()->SetActive(true);
            engine::TweenLocalMoveX(light->transform(), kLightEndX, kFillSeconds).SetDelay(0.3F);
            engine::TweenFade(light, 0.F, 0.133F).SetDelay(0.75F);
        }
    }
    if (engine::Slider* bar = m_imageSliderBar.get()) {
        engine::TweenValue(bar, m_endFill, kFillSeconds)
            .SetEase(engine::Ease::Linear)
            .OnComplete([this] { FillEnd(); });
    } else {
        // Without a bar there is no tween to report its end, so the final step is run directly.
        FillEnd();
    }
}

void WinRewardDialog::FillEnd() {
    SetShown(m_progressIncreaseAni.get(), false);
    if (m_progressLight.get() != nullptr) {
        SetShown(m_progressLight->gameObject(), false);
    }
    if (engine::GameObject* panel = m_goDialog.get()) {
        panel->transform()->SetLocalScale({1, 1, 1});
    }
    if (m_needToShowBoxOpen) {
        // Uses the kept target, since the chest may already be open and its counters reset. For
        // the second chest this shows "3 / 3", where the task would by now give "0 / 4". The
        // dialog then stays until StarChestClose arrives.
        ShowCount(m_targetStarsNum, m_targetStarsNum);
        return;
    }
    const TaskStarChest* task = TaskStarChest::S();
    if (task != nullptr) {
        ShowCount(task->realStars(), task->targetStars());
    }
    Close();
}

engine::Routine WinRewardDialog::WaitToOpen() {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    TaskStarChest* task = TaskStarChest::S();
    if (task == nullptr) {
        co_return;
    }
    // Has to come before the chest dialog is shown, which displays the contents of the chest
    // opened last.
    task->OpenOnce();
    // Set for any chest opened here, whatever it holds; its effect is the longer delay in Close.
    m_bThemeItem = true;
    engine::Vector3 boxStart{};
    if (engine::GameObject* icon = m_goStarBoxIcon.get()) {
        // The box of the chest dialog starts from the icon's place, so the position is read and
        // the icon hidden to avoid showing two boxes.
        boxStart = icon->transform()->position();
        icon->SetActive(false);
    }
    const bool opened = StarChestDialog::Show(boxStart, [] {
                            const TaskStarChest* chest = TaskStarChest::S();
                            // Looks at the contents when the chest dialog calls back, so the
                            // message is sent just for chests with a theme item.
                            if (chest != nullptr && chest->HoldsThemeItem()) {
                                Vorn::EventSystem::S().Send(UICommonMessage::FlyThemeItem);
                            }
                        }) != nullptr;
    if (!opened) {
        // No claiming will announce the chest's end: the coins are booked, the flow goes on.
        engine::Log::Error("WinRewardDialog: the star chest dialog cannot open");
        Close();
        co_return;
    }
    co_await engine::WaitForSeconds{kPanelFadeDelay};
    if (engine::GameObject* panel = m_goDialog.get()) {
        if (auto* group = panel->GetComponent<engine::CanvasGroup>()) {
            engine::TweenFade(group, 0.F, 0.25F);
        }
    }
}

void WinRewardDialog::Close() {
    // Close can be reached from the event, from FillEnd and from a failed opening; the flag keeps
    // a second call from starting another tween or calling back twice.
    if (m_closing) {
        return;
    }
    m_closing = true;
    auto finish = [this] {
        // The callback is moved into a local first, because closing may destroy this dialog and
        // nothing after it may read a member.
        auto callback = std::exchange(m_pCloseCallBack, nullptr);
        UIMgr::S().CloseUIDialog(UIDialogName::WinRewardDialog);
        if (callback) {
            callback();
        }
    };
    engine::GameObject* panel = m_goDialog.get();
    if (panel == nullptr) {
        finish();
        return;
    }
    engine::TweenScale(panel->transform(), 0.F, kScaleSeconds)
        .SetEase(engine::Ease::InBack)
        .SetDelay(m_bThemeItem ? 1.5F : 0.5F)
        .OnComplete(finish);
}

void WinRewardDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_imageSliderBar", &WinRewardDialog::m_imageSliderBar)
        .Field("m_trSliderStar", &WinRewardDialog::m_trSliderStar)
        .Field("m_textCount", &WinRewardDialog::m_textCount)
        .Field("m_goStarBoxIcon", &WinRewardDialog::m_goStarBoxIcon)
        .Field("m_goDialog", &WinRewardDialog::m_goDialog)
        .Field("m_flyStar", &WinRewardDialog::m_flyStar)
        .Field("m_flyStarParticle", &WinRewardDialog::m_flyStarParticle)
        .Field("m_progressIncreaseAni", &WinRewardDialog::m_progressIncreaseAni)
        .Field("m_progressLight", &WinRewardDialog::m_progressLight)
        .Field("m_startLight", &WinRewardDialog::m_startLight);
}
