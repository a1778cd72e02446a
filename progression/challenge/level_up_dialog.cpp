/*
 * Shows a level-up as a trophy that flies from the game page to its place in the dialog while the
 * background darkens. Show opens the dialog and Setup fills in the texts, wires the button and
 * starts PlayIntro, which runs a chain of trophy tweens beside a separate sequence of timed cues.
 * A tap goes to OnClickDone, which plays the exit and then runs the caller's callback. Delayed
 * steps reach the dialog through a checked reference, and OnDestroy stops the sequence and the
 * timer that is still noted.
 */
#include "progression/challenge/level_up_dialog.h"

#include <string>
#include <utility>

#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/event_system.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "framework/timer.h"
#include "framework/widgets/ui_parts.h"
#include "services/analytics/ta_events.h"
#include "shell/round/game_page.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kToStart = 0.0167f;
constexpr float kMaskDelay = 0.033f;
constexpr float kMaskFade = 0.217f;
constexpr float kMaskAlpha = 0.85f;
constexpr float kTrophyFlight = 0.383f;
constexpr float kBurstDelay = 0.0167f;
constexpr float kSoundAt = 0.35f;
constexpr float kTapFrom = 0.083f;
// The later cues build on the earlier ones: the tap text starts at 0.467 seconds and the lights at
// 1.247, so moving kTapFrom shifts both.
constexpr float kTapTextAt = kTapFrom + 0.384f;
constexpr float kTapTextFade = 0.533f;
constexpr float kLightsAt = kTapTextAt + 0.78f;
constexpr float kExitFade = 0.217f;

using Vorn::SetText;

// Changes only the alpha and keeps the colour. A missing graphic is ignored, so callers can pass
// an unset reference.
void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic != nullptr) {
        engine::Color color = graphic->color();
        color.a = alpha;
        graphic->SetColor(color);
    }
}

}  // namespace

// As the callback is captured by reference and moved on, the lambda has to run before Show
// returns.
void LevelUpDialog::Show(int from, int to, Callback finishedCallback) {
    DebugUtil::Log("LevelUpDialog.Show");
    UIMgr::S().OpenUIDialog(UIDialogName::LevelUpDialog, [&](engine::GameObject* instance) {
        if (auto* dialog = instance->GetComponent<LevelUpDialog>()) {
            dialog->Setup(from, to, std::move(finishedCallback));
        }
    });
}

// Notes the flight's destination in world space, which PlayIntro uses once the trophy has been put
// at its start.
void LevelUpDialog::Awake() {
    if (engine::Transform* end = m_endTrophy.get()) {
        endPos = end->position();
    }
}

void LevelUpDialog::Setup(int from, int to, Callback finishedCallback) {
    m_fromLevel = from;
    m_toLevel = to;
    m_closeCallback = std::move(finishedCallback);
    TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::level_up));
    TAData::Event::Send(TAData::Event::function("levelUp", "in"));
    SetText(m_textLevels.get(), std::to_string(to));
    SetText(m_textLevelMask.get(), std::to_string(to));
    SetText(m_textLastLevel.get(), std::to_string(from));
    SetText(m_levelText.get(), Loc::Get("Level") + " " + std::to_string(to));
    if (engine::Button* done = m_buttonDone.get()) {
        // Clearing first keeps a repeated Setup from adding a second listener.
        done->onClick().RemoveAllListeners();
        done->onClick().AddListener(this, &LevelUpDialog::OnClickDone);
        // Taps are refused until the intro reaches kTapFrom, which switches the button on again.
        done->SetInteractable(false);
    }
    PlayIntro();
}

void LevelUpDialog::PlayIntro() {
    SetAlpha(m_imageMask.get(), 0);
    SetAlpha(m_tapToContinueAni.get(), 0);
    if (engine::GameObject* burst = m_levelUpAni.get()) {
        burst->SetActive(false);
    }
    if (engine::GameObject* lights = m_lights.get()) {
        lights->SetActive(false);
    }
    engine::Vector3 start;
    // Without a game page the flight begins at the default vector.
    if (const GamePage* page = GamePage::S()) {
        start = page->trophyPos();
    }
    const engine::Ref<LevelUpDialog> self(this);
    const auto alive = [self] { return self.get() != nullptr; };
    engine::Transform* trophy = m_lastTrophy.get();
    engine::TweenMove(trophy, start, kToStart).OnComplete([self, trophy] {
        LevelUpDialog* dialog = self.get();
        if (dialog == nullptr) {
            return;
        }
        // The fade starts 0.033 seconds after the trophy is in place and is over well before the
        // trophy lands.
        engine::TweenFade(dialog->m_imageMask.get(), kMaskAlpha, kMaskFade).SetDelay(kMaskDelay);
        engine::TweenMove(trophy, dialog->endPos, kTrophyFlight).OnComplete([self] {
            LevelUpDialog* shown = self.get();
            if (shown == nullptr) {
                return;
            }
            // The id is kept so that OnDestroy can cancel the timer, and set back to 0 once it has
            // fired.
            shown->m_exitTimer = Vorn::Timer::S()->Post2Scale(
                [self](int) {
                    if (LevelUpDialog* late = self.get()) {
                        late->m_exitTimer = 0;
                        if (engine::GameObject* burst = late->m_levelUpAni.get()) {
                            burst->SetActive(true);
                        }
                    }
                },
                kBurstDelay);
        });
    });
    m_intro = engine::Sequence::Create();
    m_intro.InsertCallback(kSoundAt, [] { SFXMgr::S().Effect(EffectSound::LevelUp); })
        .InsertCallback(kTapFrom,
                        [self] {
                            Vorn::EventSystem::S().Send(UICommonMessage::TopBarHide);
                            if (LevelUpDialog* dialog = self.get()) {
                                if (engine::Button* done = dialog->m_buttonDone.get()) {
                                    done->SetInteractable(true);
                                }
                            }
                        })
        .InsertCallback(kTapTextAt,
                        [self] {
                            if (LevelUpDialog* dialog = self.get()) {
                                engine::TweenFade(dialog->m_tapToContinueAni.get(), kMaskAlpha,
                                                  kTapTextFade);
                            }
                        })
        .InsertCallback(kLightsAt,
                        [self] {
                            if (LevelUpDialog* dialog = self.get()) {
                                if (engine::GameObject* lights = dialog->m_lights.get()) {
                                    lights->SetActive(true);
                                }
                            }
                        })
        .SetAliveCheck(alive);
}

void LevelUpDialog::OnClickDone() {
    // The button stays interactable during the exit, so the flag is what stops a second tap from
    // starting it again.
    if (clickClose) {
        return;
    }
    clickClose = true;
    SFXMgr::S().Basic(BasicSound::Tap);
    engine::TweenFade(m_imageMask.get(), 0, kExitFade);
    engine::TweenFade(m_tapToContinueAni.get(), 0, kExitFade);
    if (engine::GameObject* burst = m_levelUpAni.get()) {
        auto* animator = burst->GetComponent<engine::Animator>();
        // An animator without the exit state is treated like no animator: the burst is scaled away
        // instead, over the same time the closing timer waits.
        if (animator != nullptr && animator->HasState(0, kExitState)) {
            animator->Play(kExitState);
        } else {
            engine::TweenScale(burst->transform(), 0.0f, kExitDuration)
                .SetEase(engine::Ease::InBack);
        }
    }
    if (engine::Transform* trophy = m_lastTrophy.get()) {
        engine::TweenScale(trophy, 0.0f, kExitDuration).SetEase(engine::Ease::InBack);
    }
    const engine::Ref<LevelUpDialog> self(this);
    m_exitTimer = Vorn::Timer::S()->Post2Scale(
        [self](int) {
            LevelUpDialog* dialog = self.get();
            if (dialog == nullptr) {
                return;
            }
            dialog->m_exitTimer = 0;
            // The callback is taken out of the dialog before it runs. It can therefore run only
            // once, and as a local it stays valid even if it destroys the dialog. This method does
            // not call CloseUIDialog itself.
            if (Callback callback = std::exchange(dialog->m_closeCallback, nullptr)) {
                callback();
            }
        },
        kExitDuration);
}

// An id of 0 means no timer is noted. The timer service is checked too, since it may be gone
// already when the dialog is destroyed. The event sent here is the counterpart of the "in" event
// from Setup.
void LevelUpDialog::OnDestroy() {
    m_intro.Kill();
    if (m_exitTimer != 0 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(m_exitTimer);
    }
    TAData::Event::Send(TAData::Event::function("levelUp", "out"));
}

void LevelUpDialog::Describe(engine::TypeBuilder& type) {
    // The base fields are described first; without this call the dialog's type would lack them.
    BaseDialog::Describe(type);
    type.Field("m_buttonDone", &LevelUpDialog::m_buttonDone)
        .Field("m_textLevels", &LevelUpDialog::m_textLevels)
        .Field("m_textLevelMask", &LevelUpDialog::m_textLevelMask)
        .Field("m_textLastLevel", &LevelUpDialog::m_textLastLevel)
        .Field("m_levelText", &LevelUpDialog::m_levelText)
        .Field("m_lastTrophy", &LevelUpDialog::m_lastTrophy)
        .Field("m_endTrophy", &LevelUpDialog::m_endTrophy)
        .Field("m_levelUpAni", &LevelUpDialog::m_levelUpAni)
        .Field("m_tapToContinueAni", &LevelUpDialog::m_tapToContinueAni)
        .Field("m_imageMask", &LevelUpDialog::m_imageMask)
        .Field("m_lights", &LevelUpDialog::m_lights);
}
