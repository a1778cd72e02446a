/*
 * Plays one turn of the prize wheel and pays the prize. Awake fixes amounts and weights, Start
 * hides the later parts, and the spin click starts SpinStartAni, which draws the segment and sets
 * the target angle. From there two clocks run side by side: Update turns the wheel, while the
 * coroutine waits fixed times before revealing the award and the buttons. Claiming goes through
 * ButtonBonus_Click to videoDismiss and BonusGain, with or without an ad. Every way of closing
 * ends in PlayDialogClose, which takes effect once.
 */
#include "progression/rewards/lucky_spin_dialog.h"
#include "framework/widgets/ui_parts.h"
#include "progression/rewards/reward_dialogs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tweens.h"
#include "framework/timer.h"
#include "progression/rewards/lucky_spin_guide.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

using Vorn::SetShown;

// Reports a claimed prize; the gain type keeps free guide claims ("spin") apart from those earned
// with a video ("spinvideo").
void SendCoinEarn(int earn, const char* gainType) {
    TAData::Event::coin_earn event;
    event.earn = earn;
    event.gain_type = gainType;
    TAData::Event::Send(event);
}

// The loop sound's three runs of ticks: every 0.3 s four times, then every 0.167 s fourteen
// times, then every 0.2 s twice.
struct SoundRun {
    float every;
    int ticks;
};
// Together the runs last 4 × 0.3 + 14 × 0.167 + 2 × 0.2 = 3.938 s, just under the wheel's 4.05 s,
// so the ticking ends about when the wheel does. Change these along with kSpinTime.
constexpr SoundRun kSoundRuns[] = {{0.3f, 4}, {0.167f, 14}, {0.2f, 2}};

}  // namespace

// The callback may be null and assigned later through the returned pointer, as ButtonSpin does,
// provided PlayDialogClose has not taken it yet.
LuckySpinDialog* LuckySpinDialog::Show(int adId, CloseCallback closeCallback) {
    return RewardDialogs::Open<LuckySpinDialog>(UIDialogName::InGameSpinDialog, [&](auto& dialog) {
        dialog.videoADID = adId;
        dialog.closeCallback = std::move(closeCallback);
    });
}

void LuckySpinDialog::Awake() {
    RewardDialogs::RaiseOnTallScreen(m_layout.get());
    m_bonusNum = LuckySpinPrizes::kBonusNum;
    // The weights are taken once, from the claim count at opening; the claim made in this dialog
    // raises the count for later wheels and leaves this draw alone.
    m_weights = LuckySpinPrizes::WeightsOf(LuckySpinPrizes::ClaimCount());
    std::vector<engine::Keyframe> keys;
    for (const engine::Vector2& key : m_spinCurve) {
        keys.push_back({key.x, key.y});
    }
    // A curve needs two keys to span the turn; with fewer, a plain ease from 0 to 1 stands in.
    m_curve = keys.size() >= 2 ? engine::AnimationCurve(std::move(keys))
                               : engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The size is read from m_spinCurve because keys may have been moved from by now.
    if (m_spinCurve.size() >= 2) {
        m_curve.SetTangents(engine::TangentPreset::Smooth);
    }
}

void LuckySpinDialog::Start() {
    TAData::Event::Send(TAData::Event::function("luckySpin", "in"));
    PrepareReward();
    // All of this must be hidden before DialogOpenAni starts, since that coroutine shows some of
    // the same parts again. The close button stays hidden until the award is out, which also
    // blocks the back key.
    for (engine::Button* button :
         {m_buttonSpinNow.get(), m_buttonBonus.get(), m_buttonClose.get()}) {
        SetShown(button, false);
    }
    for (const auto* part : {&m_titleAni, &m_LuckySpinAni, &m_Ligh1, &m_star, &m_Light1_2,
                             &m_getParticle, &m_displayCoin}) {
        SetShown(*part, false);
    }
    SetShown(m_openAward.get(), false);
    StartCoroutine(DialogOpenAni());
    if (LuckySpinGuide::IsWorking()) {
        // The guide state is remembered for the whole dialog: the claim is then free, so the marks
        // that announce a video go.
        m_bAdGuide = true;
        SetShown(m_videoIcon, false);
        SetShown(m_videoSpace, false);
        CentreBonusLabel();
    }
    Vorn::SetOnlyClick(m_buttonSpinNow.get(), this, &LuckySpinDialog::ButtonSpinNow_Click);
    Vorn::SetOnlyClick(m_buttonBonus.get(), this, &LuckySpinDialog::ButtonBonus_Click);
    Vorn::SetOnlyClick(m_buttonClose.get(), this, &LuckySpinDialog::ButtonClose_Click);
}

void LuckySpinDialog::CentreBonusLabel() {
    // The label stands aside for the video mark; without the mark it takes the middle.
    engine::Transform* label =
        m_buttonBonus != nullptr ? m_buttonBonus->transform()->Find("Label") : nullptr;
    // A missing button or label leaves a null pointer, the cast of which is null too, and nothing
    // is moved.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(label)) {
        rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
    }
}

void LuckySpinDialog::PrepareReward() {
    // Entry k of the segment list gets prize k, the same index that is later drawn. The loop stops
    // at the shorter list, and a picture number outside the sprites, negative ones included after
    // the cast, gives a null sprite.
    for (std::size_t k = 0; k < m_spinComponents.size() && k < m_bonusNum.size(); ++k) {
        if (SpinComponent* segment = m_spinComponents[k].get()) {
            const int picture = LuckySpinPrizes::CoinPicture(m_bonusNum[k]);
            engine::Sprite* sprite = static_cast<std::size_t>(picture) < m_coinSprites.size()
                                         ? m_coinSprites[static_cast<std::size_t>(picture)].get()
                                         : nullptr;
            segment->SetReward(sprite, m_bonusNum[k], static_cast<int>(k));
            SetShown(segment->m_roundRed, false);
        }
    }
}

// The spin button arrives 0.033 + 0.067 = 0.1 s after the title.
engine::Routine LuckySpinDialog::DialogOpenAni() {
    SetShown(m_titleAni, true);
    co_await engine::WaitForSeconds{0.033f};
    SetShown(m_LuckySpinAllAni, true);
    StartCoroutine(BlinkBulbs());
    co_await engine::WaitForSeconds{0.067f};
    SetShown(m_buttonSpinNow.get(), true);
}

// The bulbs of the rim blink slowly while the wheel waits and quickly while it turns; they
// stay lit once it stopped.
engine::Routine LuckySpinDialog::BlinkBulbs() {
    bool lit = true;
    // The status is looked at once per wait, so a change of pace or the stop can take up to one
    // wait to show.
    while (m_wheelStatus != WheelStatus::Stop) {
        if (engine::Image* bulbs = m_bulbAni.get()) {
            bulbs->SetColor({1, 1, 1, lit ? 1.0f : 0.35f});
        }
        lit = !lit;
        const bool turning =
            m_wheelStatus == WheelStatus::SpeedUp || m_wheelStatus == WheelStatus::LoopRoating;
        co_await engine::WaitForSeconds{turning ? 0.12f : 0.5f};
    }
}

// The back key counts only while the close button is visible, so a running spin or a claim in
// progress cannot be left this way.
void LuckySpinDialog::OnBackPressed() {
    engine::Button* close = m_buttonClose.get();
    if (close == nullptr || !close->gameObject()->activeSelf()) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    PlayDialogClose();
}

void LuckySpinDialog::PlayDialogClose() {
    if (m_closing) {
        return;
    }
    // Set before the closing animation, so that a second tap or a late coin callback cannot close
    // the dialog twice.
    m_closing = true;
    // The callback is moved out of the dialog into the lambda, which uses no member afterwards:
    // closing may destroy the dialog before the callback runs.
    OnDialogClose([callback = std::exchange(closeCallback, nullptr)] {
        UIMgr::S().CloseUIDialog(UIDialogName::InGameSpinDialog);
        if (callback) {
            callback();
        }
    });
}

int LuckySpinDialog::GetBonusIndex() const {
    return LuckySpinPrizes::Draw(m_weights);
}

// Before the draw the index is -1 and the amount is 0.
int LuckySpinDialog::bonusAmount() const {
    return m_bonusIndex >= 0 && m_bonusIndex < LuckySpinPrizes::kSegmentCount
               ? m_bonusNum[static_cast<std::size_t>(m_bonusIndex)]
               : 0;
}

void LuckySpinDialog::ButtonSpinNow_Click() {
    // Allows one spin per dialog. The index is not drawn until 0.117 s after the click, so hiding
    // the button below covers the gap.
    if (m_bonusIndex >= 0) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    SetShown(m_buttonSpinNow.get(), false);
    StartCoroutine(SpinStartAni());
}

void LuckySpinDialog::StartLoopSounds() {
    m_soundTimers.push_back(PostSoundRun(0));
}

// Each run of ticks starts the next one at its last tick.
int LuckySpinDialog::PostSoundRun(std::size_t index) {
    const SoundRun run = kSoundRuns[index];
    auto tick = [self = engine::Ref<LuckySpinDialog>(this), index, run](int count) {
        SFXMgr::S().Effect(EffectSound::SpinLoop);
        LuckySpinDialog* dialog = self.get();
        // The count passed to the tick reaches run.ticks at the last one, which starts the next
        // run. A dialog that has gone ends the chain here.
        if (dialog != nullptr && count == run.ticks && index + 1 < std::size(kSoundRuns)) {
            dialog->m_soundTimers.push_back(dialog->PostSoundRun(index + 1));
        }
    };
    Vorn::Timer* timer = Vorn::Timer::S();
    return timer != nullptr ? timer->Post2Scale(tick, run.every, run.ticks) : -1;
}

engine::Routine LuckySpinDialog::SpinStartAni() {
    co_await engine::WaitForSeconds{0.117f};
    SetShown(m_LuckySpinAni, true);
    SetShown(m_Ligh1, true);
    // The result is settled before the wheel moves; the animation merely leads to it.
    m_bonusIndex = GetBonusIndex();
    m_wheelStatus = WheelStatus::SpeedUp;
    // The target is nine full turns plus the segment's offset plus 2 degrees too far. For index 2
    // that is -3240 - 144 - 2 = -3386, and Update then eases back to -3384.
    m_spinAngel = kRestAngle - kSegmentAngle * static_cast<float>(m_bonusIndex) - kSettleAngle;
    StartLoopSounds();
    // The turn (4.05 s) and the settling (0.5 s) take 4.55 s, so the star appears on a wheel at
    // rest. A longer spin or settle time needs a longer wait here.
    co_await engine::WaitForSeconds{5.083f};
    SetShown(m_star, true);
    co_await engine::WaitForSeconds{0.35f};
    SetShown(m_Light1_2, true);
    co_await engine::WaitForSeconds{0.067f};
    // The blinking may have ended on its dim phase; its loop is over by now, so full brightness
    // lasts.
    if (engine::Image* bulbs = m_bulbAni.get()) {
        bulbs->SetColor(engine::Color::white());
    }
    co_await engine::WaitForSeconds{0.017f};

    SFXMgr::S().Effect(EffectSound::SpinStop);
    const int amount = bonusAmount();
    if (SpinComponent* segment = m_spinComponents[static_cast<std::size_t>(m_bonusIndex)].get()) {
        segment->PlayRewardAni();
    }
    if (engine::GameObject* coin = m_displayCoin.get()) {
        if (auto* image = coin->GetComponent<engine::Image>()) {
            // The cast turns a negative picture number into a huge one, so this single comparison
            // rejects both ends.
            const auto picture = static_cast<std::size_t>(LuckySpinPrizes::CoinPicture(amount));
            if (picture < m_coinSprites.size()) {
                image->SetSprite(m_coinSprites[picture].get());
            }
        }
    }
    if (engine::Text* text = m_textDisplayCoin.get()) {
        text->SetText(std::to_string(amount));
    }
    co_await engine::WaitForSeconds{0.083f};

    SetShown(m_getParticle, true);
    co_await engine::WaitForSeconds{1.334f};
    SetShown(m_displayCoin, true);
    co_await engine::WaitForSeconds{0.749f};
    SetShown(m_openAward.get(), true);
    SetShown(m_getParticle, true);
    co_await engine::WaitForSeconds{0.533f};

    SetShown(m_mask.get(), false);
    SetShown(m_buttonBonus.get(), true);
    // A guide claim involves no ad, so it stays out of the ad figures. Otherwise the chance is
    // reported regardless, and the button showing only if a video is ready.
    if (!m_bAdGuide) {
        TAData::Event::Send(TAData::Event::ad_should_show(videoADID, "rewardedvideo"));
        if (ADMgr::S().AskForAVideo(videoADID, false)) {
            TAData::Event::Send(TAData::Event::reward_button_show(videoADID));
        }
    }
    SetShown(m_buttonClose.get(), true);
    // Comes after the bonus and close buttons are visible.
    LuckySpinGuide::CheckAndShow();
}

// Advances the wheel each frame while it is turning; SpinStartAni starts this through
// m_wheelStatus, and reaching the end stops it.
void LuckySpinDialog::Update() {
    if (m_wheelStatus != WheelStatus::SpeedUp && m_wheelStatus != WheelStatus::LoopRoating) {
        return;
    }
    engine::RectTransform* wheel = m_rotate.get();
    // Clamped to the spin time, so the last step evaluates the curve at exactly 1 even after a
    // long frame.
    m_timeCount = std::min(m_timeCount + engine::Time::deltaTime(), m_spinTime);
    if (wheel != nullptr) {
        wheel->SetLocalEulerAngles(
            {0, 0, m_curve.Evaluate(m_timeCount / m_spinTime) * m_spinAngel});
    }
    if (m_timeCount >= m_spinTime) {
        if (wheel != nullptr) {
            // Swings back over the extra 2 degrees onto the segment.
            engine::TweenLocalRotate(wheel, {0, 0, m_spinAngel + kSettleAngle}, kSettleTime);
        }
        m_timeCount = 0;
        m_wheelStatus = WheelStatus::Stop;
    }
}

void LuckySpinDialog::ButtonBonus_Click() {
    engine::Button* bonus = m_buttonBonus.get();
    if (bonus == nullptr || !bonus->interactable()) {
        return;
    }
    // Disabled at once, so that further taps during the fade are turned away by the check above.
    bonus->SetInteractable(false);
    if (auto* group = bonus->gameObject()->GetComponent<engine::CanvasGroup>()) {
        engine::TweenFade(group, 0, 0.2f);
    }
    SetShown(m_buttonClose.get(), false);
    SFXMgr::S().Basic(BasicSound::Tap);
    if (m_bAdGuide) {
        const int earn = 2 * bonusAmount();
        // A guide claim takes the path of a successful video without showing one. The flag is
        // still set inside videoDismiss, which therefore sends no "spinvideo" event, and "spin" is
        // sent here instead.
        videoDismiss(true, AdKinds::AdType::RewardedVideo);
        SendCoinEarn(earn, "spin");
        return;
    }
    // If no video can be shown, the dialog closes and pays nothing.
    if (!ADMgr::S().ShowVideoAD(videoADID, true)) {
        ButtonClose_Click();
        return;
    }
    TAData::Event::Send(TAData::Event::reward_ad_click(videoADID));
    // Tells OnDestroy that there is a listener to remove.
    m_listeningVideo = true;
    ADMgr::S().AddRewardVideoListener(
        videoADID, [self = engine::Ref<LuckySpinDialog>(this)](bool result, AdKinds::AdType type) {
            if (LuckySpinDialog* dialog = self.get()) {
                dialog->videoDismiss(result, type);
            }
        });
}

void LuckySpinDialog::videoDismiss(bool result, AdKinds::AdType /*type*/) {
    // An unfinished video closes the dialog without a prize.
    if (!result) {
        ButtonClose_Click();
        return;
    }
    if (isWatchedVideo) {
        return;
    }
    // Guards against paying twice if the result arrives again; ButtonSpin also reads it to decide
    // whether to return.
    isWatchedVideo = true;
    LuckySpinPrizes::RaiseClaimCount();
    if (m_bAdGuide) {
        LuckySpinGuide::ForceFinish();
    }
    StartCoroutine(BonusGain());
    if (!m_bAdGuide) {
        SendCoinEarn(2 * bonusAmount(), "spinvideo");
    }
    // Cleared last, because the guide and analytics branches above depend on it.
    m_bAdGuide = false;
}

engine::Routine LuckySpinDialog::BonusGain() {
    const int amount = bonusAmount();
    const int prize = 2 * amount;
    Player& player = DataMgr::S().player();
    // The coins are booked before the first wait, so the balance does not depend on the animation
    // running to its end.
    player.coins(player.coins() + prize);
    co_await engine::WaitForSeconds{0.5f};
    if (engine::Text* text = m_textDisplayCoin.get()) {
        engine::Ref<engine::Text> ref(text);
        // The getter and setter share this value, which outlives the coroutine step. With an
        // amount of 50 the text counts from 50 to 100 in 0.7 s, rounded to whole coins.
        auto shown = std::make_shared<float>(static_cast<float>(amount));
        engine::Tween::To([shown] { return *shown; },
                          [shown, ref](float value) {
                              *shown = value;
                              if (engine::Text* live = ref.get()) {
                                  live->SetText(std::to_string(std::lround(value)));
                              }
                          },
                          static_cast<float>(prize), 0.7f)
            .SetEase(engine::Ease::Linear)
            .SetTarget(text);
    }
    if (engine::GameObject* coin = m_displayCoin.get()) {
        engine::TweenPunchScale(coin->transform(), {0.2f, 0.2f, 0}, 0.4f);
    }
    co_await engine::WaitForSeconds{1.6f};
    if (engine::GameObject* coin = m_displayCoin.get()) {
        engine::TweenScale(coin->transform(), 0.6f, 0.2f);
    }
    if (engine::CanvasGroup* award = m_openAward.get()) {
        engine::TweenFade(award, 0, 0.2f);
    }
    // The dialog is made invisible but stays open until the coin callback closes it.
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(0);
    }
    UIMgr::S().AddCoins(
        prize, engine::Vector3{},
        [self = engine::Ref<LuckySpinDialog>(this)] {
            if (LuckySpinDialog* dialog = self.get()) {
                dialog->PlayDialogClose();
            }
        },
        true);
}

void LuckySpinDialog::ButtonClose_Click() {
    SFXMgr::S().Basic(BasicSound::Tap);
    PlayDialogClose();
}

void LuckySpinDialog::OnDestroy() {
    TAData::Event::Send(TAData::Event::function("luckySpin", "out"));
    // Pending ticks would otherwise go on sounding after the dialog is gone.
    if (Vorn::Timer* timer = Vorn::Timer::S()) {
        for (const int id : m_soundTimers) {
            timer->Cancel(id);
        }
    }
    m_soundTimers.clear();
    engine::TweenManager::KillTarget(m_textDisplayCoin.get());
    // Removed only if a video was actually started, and while the ad manager still exists.
    if (m_listeningVideo && ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(videoADID);
    }
    if (SFXMgr::Exists()) {
        SFXMgr::S().Stop();
        SFXMgr::S().Basic(BasicSound::CloseDialog);
    }
}

// Registers the scene references and the spin curve after the base's fields. Run state such as
// m_bonusIndex is left out and starts from the defaults in the class.
void LuckySpinDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_titleAni", &LuckySpinDialog::m_titleAni)
        .Field("m_LuckySpinAllAni", &LuckySpinDialog::m_LuckySpinAllAni)
        .Field("m_buttonSpinNow", &LuckySpinDialog::m_buttonSpinNow)
        .Field("m_buttonClose", &LuckySpinDialog::m_buttonClose)
        .Field("m_buttonBonus", &LuckySpinDialog::m_buttonBonus)
        .Field("m_rotate", &LuckySpinDialog::m_rotate)
        .Field("m_coinSprites", &LuckySpinDialog::m_coinSprites)
        .Field("m_spinComponents", &LuckySpinDialog::m_spinComponents)
        .Field("m_LuckySpinAni", &LuckySpinDialog::m_LuckySpinAni)
        .Field("m_Ligh1", &LuckySpinDialog::m_Ligh1)
        .Field("m_star", &LuckySpinDialog::m_star)
        .Field("m_Light1_2", &LuckySpinDialog::m_Light1_2)
        .Field("m_bulbAni", &LuckySpinDialog::m_bulbAni)
        .Field("m_getParticle", &LuckySpinDialog::m_getParticle)
        .Field("m_openAward", &LuckySpinDialog::m_openAward)
        .Field("m_displayCoin", &LuckySpinDialog::m_displayCoin)
        .Field("m_textDisplayCoin", &LuckySpinDialog::m_textDisplayCoin)
        .Field("m_videoIcon", &LuckySpinDialog::m_videoIcon)
        .Field("m_videoSpace", &LuckySpinDialog::m_videoSpace)
        .Field("m_spinCurve", &LuckySpinDialog::m_spinCurve)
        .Field("m_mask", &LuckySpinDialog::m_mask)
        .Field("m_layout", &LuckySpinDialog::m_layout);
}
