/*
 * Plays a win banner from its appearance to its fade-out, then reports back to the caller of Show.
 * Setup stores the callback, listens for two messages, picks the headline and starts PlayAppear;
 * when that sequence ends, SendRefreshExpEvent hands over the experience together with
 * flyTokenCallback. Two flags gate the end and may be set in either order: bTweenAnimEnd by that
 * callback, bWinAnimEnd by the TopBarHide message. TryClose waits for both, plays the closing
 * sequence and leads to Close. A skip cancels what is pending and sets both flags through
 * skipWinAnimCallback.
 */
#include "shell/dialogs/best_score_dialog.h"

#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "data/defines/game_defines.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "framework/timer.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Seconds. The appearance takes 0.6 + 0.3 + 0.6 = 1.5 up to the hand-over, the closing 0.3 + 0.3 =
// 0.6.
constexpr float kFadeIn = 0.6f;
constexpr float kScaleIn = 0.3f;
constexpr float kHold = 0.6f;
constexpr float kScaleOut = 0.3f;
constexpr float kFadeOut = 0.3f;
// The landscape top bar slides in only now, so the tokens wait for it.
constexpr float kLandscapeHandOverDelay = 0.4f;

// Accepts null, so an unassigned reference is skipped; TransformOf passes null through for the
// same reason.
void SetScale(engine::Transform* transform, float scale) {
    if (transform != nullptr) {
        transform->SetLocalScale({scale, scale, scale});
    }
}

engine::Transform* TransformOf(engine::Component* component) {
    return component != nullptr ? component->transform() : nullptr;
}

}  // namespace

void BestScoreDialog::Show(int lastLevel, ShowWinCallback showWinCallback) {
    DebugUtil::Log("BestScoreDialog.Show");
    // The lambda refers to Show's own parameters, so it is valid only while Show is still running.
    UIMgr::S().OpenUIDialog(UIDialogName::BestScoreDialog, [&](engine::GameObject* instance) {
        if (auto* dialog = instance->GetComponent<BestScoreDialog>()) {
            dialog->Setup(lastLevel, std::move(showWinCallback));
        }
    });
}

// The order of the tests is the priority: the day's first win hides any record, and an all-time
// score hides the records of the day. Only the win-of-the-day row carries a bonus; the last row is
// the fallback, so there is always a headline.
BestScoreDialog::Headline BestScoreDialog::ChooseHeadline(const Player& player, Record& record,
                                                          int winExp, int maxLevel) {
    const int wins = player.dailyWinCount();
    const int suit = record.lastRound();
    if (wins == 1) {
        return {Loc::Get("TodayFirstWin"), 0};
    }
    if (record.GetTotalRecord(true, suit).scoreNew) {
        return {Loc::Get("Highest Score in History"), 0};
    }
    const Record::TotalRecord& today = record.GetTotalRecord(false, suit);
    if (today.scoreNew) {
        return {Loc::Get("Highest Score Today"), 0};
    }
    if (today.movesNew) {
        return {Loc::Get("Fewest Moves Today"), 0};
    }
    if (today.timeNew) {
        return {Loc::Get("Shortest Time Today"), 0};
    }
    // Matches wins 5, 10, 20, 30 and so on, but not 15. The wins > 0 test is needed because 0 % 10
    // is also 0. At maxLevel or above the row is skipped, and its bonus with it.
    if (player.level() < maxLevel && (wins == 5 || (wins > 0 && wins % 10 == 0))) {
        return {Vorn::Log::Format(Loc::Get("Win of the day"), {std::to_string(wins)}), winExp};
    }
    return {Loc::Get("Congratulations You Won"), 0};
}

void BestScoreDialog::Setup(int lastLevel, ShowWinCallback showWinCallback) {
    m_pShowWinCallback = std::move(showWinCallback);
    m_lastLevel = lastLevel;
    TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::win_animation));
    // OnDestroy undoes both registrations and relies on m_listening to know that they were made.
    Vorn::EventSystem::S().Register(UICommonMessage::TopBarHide,
                                    Vorn::OnEvent(this, &BestScoreDialog::OnEvent));
    Vorn::EventSystem::S().Register(UICommonMessage::SkipWinAnim,
                                    Vorn::OnEvent(this, &BestScoreDialog::OnEvent));
    m_listening = true;

    // The callbacks are handed to other code and can run after this dialog is gone, so they hold a
    // Ref and test it before touching a member.
    const engine::Ref<BestScoreDialog> self(this);
    flyTokenCallback = [self] {
        DebugUtil::Warning("===== BestScoreDialog.flyTokenCallback ===== 222");
        if (BestScoreDialog* dialog = self.get()) {
            dialog->bTweenAnimEnd = true;
            dialog->TryClose();
        }
    };
    // Sets both flags at once, because after a skip neither the token flight nor the TopBarHide
    // message is waited for.
    skipWinAnimCallback = [self] {
        if (BestScoreDialog* dialog = self.get()) {
            dialog->bWinAnimEnd = true;
            dialog->bTweenAnimEnd = true;
            dialog->TryClose();
        }
    };

    // Both start at scale zero so that PlayAppear can grow them to 1.
    SetScale(m_goExpScaleArea.get(), 0);
    SetScale(TransformOf(m_textSpecialWin.get()), 0);
    const GameDefines* defines = GameDefines::S();
    const int winExp = defines != nullptr ? defines->kWinExp : 10;
    const int maxLevel = defines != nullptr ? defines->kMaxLevel : 2520;
    Player& player = DataMgr::S().player();
    const Headline headline = ChooseHeadline(player, DataMgr::S().record(), winExp, maxLevel);
    if (engine::Text* text = m_textSpecialWin.get()) {
        text->SetText(headline.text);
    }
    // With the fallback winExp of 10, a plain win shows +10 and the fifth win of the day shows
    // +20. Only the bonus is added to the player's total here, not the base amount.
    m_nExp = winExp + headline.bonus;
    if (headline.bonus != 0) {
        player.totalExp(player.totalExp() + headline.bonus);
    }
    if (engine::Text* text = m_textExp.get()) {
        text->SetText("+" + std::to_string(m_nExp));
    }
    PlayAppear();
}

// Makes the background transparent, fades it in, grows the banner and headline together, holds,
// and then hands the experience over: 1.5 seconds after the start in portrait, 1.9 in landscape
// because of the extra delay.
void BestScoreDialog::PlayAppear() {
    if (engine::Image* bg = m_imageBg.get()) {
        engine::Color color = bg->color();
        color.a = 0;
        bg->SetColor(color);
    }
    const engine::Ref<BestScoreDialog> self(this);
    m_seq = engine::Sequence::Create();
    m_seq.Append(engine::TweenFade(m_imageBg.get(), 1, kFadeIn))
        .Append(engine::TweenScale(m_goExpScaleArea.get(), 1.0f, kScaleIn)
                    .SetEase(engine::Ease::OutBack))
        .Join(engine::TweenScale(TransformOf(m_textSpecialWin.get()), 1.0f, kScaleIn)
                  .SetEase(engine::Ease::OutBack))
        .AppendInterval(kHold)
        .SetAliveCheck([self] { return self.get() != nullptr; })
        .OnComplete([self] {
            BestScoreDialog* dialog = self.get();
            if (dialog == nullptr) {
                return;
            }
            DebugUtil::Log("BestScoreDialog.m_seq.OnComplete");
            if (AdaptMgr::isPortrait()) {
                dialog->SendRefreshExpEvent();
                return;
            }
            // The id is kept so that a skip or the dialog's destruction can cancel the timer; 0
            // means that none is pending.
            dialog->m_handOverTimer = Vorn::Timer::S()->Post2Scale(
                [self](int) {
                    if (BestScoreDialog* late = self.get()) {
                        // Cleared before the send, so nothing run from it tries to cancel a timer
                        // that has already fired.
                        late->m_handOverTimer = 0;
                        late->SendRefreshExpEvent();
                    }
                },
                kLandscapeHandOverDelay);
        });
    // In portrait the bar is called in while the banner is still appearing; in landscape
    // SendRefreshExpEvent does it just before the tokens.
    if (AdaptMgr::isPortrait()) {
        Vorn::EventSystem::S().Send(UICommonMessage::TopBarShow);
    }
    SFXMgr::S().Effect(EffectSound::FillRCB);
}

void BestScoreDialog::SendRefreshExpEvent() {
    DebugUtil::Log("BestScoreDialog.SendRefreshExpEvent");
    if (!AdaptMgr::isPortrait()) {
        Vorn::EventSystem::S().Send(UICommonMessage::TopBarShow);
    }
    // Keeps its default value when m_trPos is unassigned; the message is sent all the same, since
    // its callback is needed for closing.
    engine::Vector3 start;
    if (engine::Transform* pos = m_trPos.get()) {
        start = pos->position();
    }
    Vorn::EventSystem::S().Send(UICommonMessage::RefreshExp, {m_nExp, start, flyTokenCallback});
}

// Both registrations share this handler, so the key tells the messages apart.
void BestScoreDialog::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(UICommonMessage::TopBarHide)) {
        TopBarHide();
    } else if (key == static_cast<int>(UICommonMessage::SkipWinAnim)) {
        SkipWinAnim();
    }
}

// The top bar's hide message counts as the end of the win animation. If the token flight is still
// running, TryClose returns and flyTokenCallback closes later.
void BestScoreDialog::TopBarHide() {
    DebugUtil::Warning("===== BestScoreDialog.TopBarHide ===== 111");
    bWinAnimEnd = true;
    TryClose();
}

// Ignored after an earlier skip, or once both flags are set, as the regular closing has then
// begun.
void BestScoreDialog::SkipWinAnim() {
    if (!m_bSkip || (bWinAnimEnd && bTweenAnimEnd)) {
        return;
    }
    DebugUtil::Warning("BestScoreDialog.Kill");
    // Left running, the sequence or the timer would still send its own RefreshExp after the skip.
    m_seq.Kill();
    if (m_handOverTimer != 0) {
        Vorn::Timer::S()->Cancel(m_handOverTimer);
        m_handOverTimer = 0;
    }
    Vorn::EventSystem::S().Send(UICommonMessage::CloseTokensFlyEffect);
    // Carries just the callback, unlike the normal message with amount, start position and
    // callback. m_bSkip is cleared after the send because TryClose refuses once it is false; a
    // callback run inside the send still gets through.
    Vorn::EventSystem::S().Send(UICommonMessage::RefreshExp, {skipWinAnimCallback});
    m_bSkip = false;
}

// Called whenever a flag is set, and goes on only when both are. m_closing keeps a further call
// from restarting the closing sequence.
void BestScoreDialog::TryClose() {
    if (!m_bSkip || !bWinAnimEnd || !bTweenAnimEnd || m_closing) {
        return;
    }
    m_closing = true;
    DebugUtil::Warning("===== BestScoreDialog.TryClose ===== ");
    const engine::Ref<BestScoreDialog> self(this);
    // The member is reused for the closing sequence, so the earlier one is stopped first and
    // OnDestroy has a single sequence to kill.
    m_seq.Kill();
    m_seq = engine::Sequence::Create();
    m_seq
        .Append(engine::TweenScale(m_goExpScaleArea.get(), 0.0f, kScaleOut)
                    .SetEase(engine::Ease::InBack))
        .Join(engine::TweenScale(TransformOf(m_textSpecialWin.get()), 0.0f, kScaleOut)
                  .SetEase(engine::Ease::InBack))
        .Append(engine::TweenFade(m_imageBg.get(), 0, kFadeOut))
        .SetAliveCheck([self] { return self.get() != nullptr; })
        .OnComplete([self] {
            if (BestScoreDialog* dialog = self.get()) {
                dialog->Close();
            }
        });
}

void BestScoreDialog::Close() {
    DebugUtil::Warning("===== BestScoreDialog.Close ===== ");
    // Emptying the member first means the callback runs at most once, even if Close is entered
    // again from inside it. It runs before the dialog is closed.
    ShowWinCallback callback = std::exchange(m_pShowWinCallback, nullptr);
    if (callback) {
        callback();
    }
    UIMgr::S().CloseUIDialog(UIDialogName::BestScoreDialog);
}

// The timer service may be null here, so it is tested before the cancel. When the application is
// quitting, the messages are not unregistered.
void BestScoreDialog::OnDestroy() {
    m_seq.Kill();
    if (m_handOverTimer != 0 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(m_handOverTimer);
    }
    if (m_listening && !m_bApplicationQuit) {
        Vorn::EventSystem::S().UnRegister(UICommonMessage::TopBarHide,
                                          Vorn::OnEvent(this, &BestScoreDialog::OnEvent));
        Vorn::EventSystem::S().UnRegister(UICommonMessage::SkipWinAnim,
                                          Vorn::OnEvent(this, &BestScoreDialog::OnEvent));
    }
}

void BestScoreDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_imageBg", &BestScoreDialog::m_imageBg)
        .Field("m_textSpecialWin", &BestScoreDialog::m_textSpecialWin)
        .Field("m_goExpScaleArea", &BestScoreDialog::m_goExpScaleArea)
        .Field("m_textExp", &BestScoreDialog::m_textExp)
        .Field("m_buttonSkip", &BestScoreDialog::m_buttonSkip)
        .Field("m_trPos", &BestScoreDialog::m_trPos);
}
