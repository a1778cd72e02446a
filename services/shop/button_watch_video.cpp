/*
 * Runs the button that pays coins for watching a rewarded video, on the home screen or in a game.
 * Active decides whether the button may take part at all, and ShowButton then picks between the
 * ready face, the countdown face and hidden. Update refreshes the state about once a second, and
 * changes in ad fill, the spin button and a no-ads purchase feed into the same methods. m_isActive
 * gates the timer and the fill events, while m_isCoolDown remembers the last known cooldown so
 * that its end can be noticed. A tap shows the video, and videoDismiss pays the reward.
 */
#include "services/shop/button_watch_video.h"

#include <cstdio>
#include <string>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/messages.h"
#include "framework/widgets/ui_parts.h"
#include "progression/goals/task_daily_goals.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "services/iap/iap_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr const char* kFunctionId = "FreeCoins";
constexpr float kDailyGoalsDelay = 1.5f;

// An unset or destroyed part counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& part) {
    const engine::GameObject* live = part.get();
    return live != nullptr && live->activeSelf();
}

}  // namespace

// Minutes and seconds within the hour; full hours are dropped. 3725 s leaves 125 and reads
// "02:05", and 3600 s reads "00:00". The callers pass positive values, which keeps the text at
// five characters, well inside the buffer.
std::string ButtonWatchVideo::CountdownText(int seconds) {
    const int inHour = seconds % 3600;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", inHour / 60, inHour % 60);
    return text;
}

// The ad id is chosen here and not in Start because Active needs it, and OnEnable can call Active.
void ButtonWatchVideo::Awake() {
    const bool home = position == Position::Home;
    m_adId = home ? kHomeAdId : kGameAdId;
    m_originalSizeDelta = home ? engine::Vector2{200, 220} : engine::Vector2{180, 180};
}

void ButtonWatchVideo::Start() {
    // The lambda holds a Ref, so a fill change that arrives after the button has gone does
    // nothing. The returned id is what OnDestroy needs to remove the listener.
    m_adFillCallbackId = ADMgr::S().AddAdFillChangedListener(
        [self = engine::Ref<ButtonWatchVideo>(this)](AdKinds::AdType type) {
            if (ButtonWatchVideo* button = self.get()) {
                button->OnAdFillChanged(type);
            }
        });
    Vorn::EventSystem& events = Vorn::EventSystem::S();
    // Only the game button follows purchases, since owning no-ads hides that one and leaves the
    // home button. The game button gets its first Active call from OnEnable, the home button at
    // the end of its branch here.
    if (position == Position::Game) {
        IAPMgr::S().eventPurchaseSuccessed.Add(this, &ButtonWatchVideo::OnIapPurchaseSuccessed);
        m_purchaseSubscribed = true;
        events.Register(UICommonMessage::GameSpinButtonWillAppear,
                        {this, &ButtonWatchVideo::OnLuckySpinButtonAppear});
        events.Register(UICommonMessage::GameSpinButtonWillDisappear,
                        {this, &ButtonWatchVideo::OnLuckySpinButtonDisappear});
    } else {
        events.Register(UICommonMessage::HomeSpinButtonWillAppear,
                        {this, &ButtonWatchVideo::OnLuckySpinButtonAppear});
        events.Register(UICommonMessage::HomeSpinButtonWillDisappear,
                        {this, &ButtonWatchVideo::OnLuckySpinButtonDisappear});
        Active(false);
    }
    if (engine::Button* content = m_buttonContent.get()) {
        content->onClick().AddListener(this, &ButtonWatchVideo::OnClickButton);
    }
    m_started = true;
}

void ButtonWatchVideo::OnEnable() {
    if (position == Position::Game) {
        Active(false);
    }
}

void ButtonWatchVideo::OnDisable() {
    if (position == Position::Game) {
        CancelInvoke();
    }
}

// Undoes Start, and is skipped when Start never ran because there is no valid listener id then.
// Keys and handlers must match those registered in Start for each position.
void ButtonWatchVideo::OnDestroy() {
    if (!m_started) {
        return;
    }
    // The managers may be destroyed before the button, so each is asked for only while it exists.
    if (ADMgr::Exists()) {
        ADMgr::S().RemoveAdFillChangedListener(m_adFillCallbackId);
    }
    if (Vorn::EventSystem::Exists()) {
        Vorn::EventSystem& events = Vorn::EventSystem::S();
        const bool home = position == Position::Home;
        events.UnRegister(home ? UICommonMessage::HomeSpinButtonWillAppear
                               : UICommonMessage::GameSpinButtonWillAppear,
                          {this, &ButtonWatchVideo::OnLuckySpinButtonAppear});
        events.UnRegister(home ? UICommonMessage::HomeSpinButtonWillDisappear
                               : UICommonMessage::GameSpinButtonWillDisappear,
                          {this, &ButtonWatchVideo::OnLuckySpinButtonDisappear});
    }
    CancelInvoke();
    if (m_purchaseSubscribed && IAPMgr::Exists()) {
        IAPMgr::S().eventPurchaseSuccessed.Remove(this, &ButtonWatchVideo::OnIapPurchaseSuccessed);
    }
}

void ButtonWatchVideo::Active(bool animated) {
    // The level the player is on now: with an opening level of 5, three wins give 4 and keep the
    // button away, four wins give 5 and allow it.
    const int level = DataMgr::S().player().totalWinCount() + 1;
    if (level < ADMgr::S().adConfig.GetAdOpenLevelConfig(m_adId) ||
        (position == Position::Game && TorJni::IsIAPNoAD())) {
        Disappear(false);
        m_isActive = false;
        return;
    }
    m_isActive = true;
    ShowButton(animated, false);
}

// A cooldown outranks everything, even forceShow, which only stands in for a missing video. The
// red hint is set from ready, so a forced button without a video carries none.
void ButtonWatchVideo::ShowButton(bool animated, bool forceShow) {
    const int left = ADMgr::S().GetCoolDownTime(m_adId);
    m_isCoolDown = left > 0;
    bool ready = false;
    if (!m_isCoolDown) {
        Vorn::SetShown(m_goWatchVideoEnable, true);
        Vorn::SetShown(m_goWatchVideoDisable, false);
        PlayAnimation();
        ready = ADMgr::S().AskForAVideo(m_adId, false);
        // Sent whether or not a video is ready, so it counts the chances to show one;
        // reward_button_show below counts only those that lead to a button.
        TAData::Event::Send(TAData::Event::ad_should_show(m_adId, "rewardedvideo"));
        if (ready || forceShow) {
            TAData::Event::Send(TAData::Event::reward_button_show(m_adId));
            // A button already on screen is left as it is and does not play its entrance again.
            if (isShow() && Shown(m_goWatchVideoEnable)) {
                return;
            }
            Appear(animated);
            if (engine::Button* content = m_buttonContent.get()) {
                content->SetInteractable(true);
            }
        } else {
            Disappear(false);
            ready = false;
        }
    } else {
        Appear(false);
        Vorn::SetShown(m_goWatchVideoEnable, false);
        Vorn::SetShown(m_goWatchVideoDisable, true);
        if (engine::Text* countdown = m_textCountdown.get()) {
            countdown->gameObject()->SetActive(true);
        }
        // Fills in the countdown at once instead of leaving old text until the next tick of
        // Update.
        RefreshButton();
    }
    Vorn::SetShown(m_goRedHint, ready);
}

void ButtonWatchVideo::RefreshButton() {
    const int left = ADMgr::S().GetCoolDownTime(m_adId);
    const bool wasCoolDown = m_isCoolDown;
    m_isCoolDown = left > 0;
    // The flag was set and the time has run out, so the countdown face gives way to a full new
    // decision. ShowButton stores the new flag itself, which keeps the two methods from calling
    // each other without end.
    if (wasCoolDown && !m_isCoolDown) {
        ShowButton(false, false);
        return;
    }
    if (!m_isCoolDown) {
        return;
    }
    if (engine::Text* countdown = m_textCountdown.get()) {
        countdown->SetText(CountdownText(left));
    }
}

// Takes the button out of play until the next Active: with m_isActive cleared, neither the timer
// nor a fill change can bring it back.
void ButtonWatchVideo::Freeze(bool animated) {
    m_timer = 0;
    m_isActive = false;
    Disappear(animated);
    ADMgr::S().RemoveRewardVideoListener(m_adId);
}

void ButtonWatchVideo::Update() {
    RewardEntryButton::Update();
    if (!m_isActive) {
        return;
    }
    m_timer += engine::Time::deltaTime();
    if (m_timer >= 1) {
        // Set to zero and not reduced by 1. The small drift does no harm, as the time left is read
        // from ADMgr on each refresh and never counted down here.
        m_timer = 0;
        RefreshButton();
    }
}

void ButtonWatchVideo::OnClickButton() {
    // The countdown face may still be tapped, but starts nothing.
    if (m_isCoolDown) {
        return;
    }
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::game_video_100));
    TAData::Event::Send(TAData::Event::function(kFunctionId, "in"));
    TAData::Event::Send(TAData::Event::reward_ad_click(m_adId));
    SFXMgr::S().Basic(BasicSound::Tap);
    if (ADMgr::S().ShowVideoAD(m_adId, true)) {
        ADMgr::S().AddRewardVideoListener(m_adId, this, &ButtonWatchVideo::videoDismiss);
        // Shows the countdown face straight away if starting the video has begun a cooldown.
        ShowButton(false, false);
        RefreshButton();
        return;
    }
    // No video could be shown. m_isActive stays set, so a later fill change can bring the button
    // back. The "out" event is sent here because videoDismiss, which sends it after a video, will
    // not follow.
    Disappear(true);
    ADMgr::S().RemoveRewardVideoListener(m_adId);
    TAData::Event::Send(TAData::Event::function(kFunctionId, "out"));
}

void ButtonWatchVideo::videoDismiss(bool result, AdKinds::AdType /*adType*/) {
    // A video that ends without a reward skips to the "out" event and pays nothing.
    if (result) {
        const int reward = GameDefines::Value(&GameDefines::kWatchAdReward);
        Player& player = DataMgr::S().player();
        // The player's stored balance is raised before UIMgr is told of the coins.
        player.coins(player.coins() + reward);
        UIMgr::S().AddCoins(reward, {0, 0, 0}, nullptr, true);
        TAData::Event::coin_earn earned;
        earned.earn = reward;
        earned.gain_type = "coinvideo";
        TAData::Event::Send(earned);
        if (position == Position::Home) {
            if (TaskDailyGoals* goals = TaskDailyGoals::S()) {
                goals->ProcessDailyGoals(kDailyGoalsDelay, nullptr);
            }
        }
    }
    TAData::Event::Send(TAData::Event::function(kFunctionId, "out"));
}

// The kind of ad does not matter, because ShowButton asks about its own ad id again.
void ButtonWatchVideo::OnAdFillChanged(AdKinds::AdType /*type*/) {
    if (m_isActive) {
        ShowButton(true, false);
    }
}

// The spin button and this one take turns: it freezes when the other is about to appear and goes
// through Active when that one leaves. Hidden buttons ignore both messages; the game button
// catches up in OnEnable.
void ButtonWatchVideo::OnLuckySpinButtonAppear(int /*key*/, const Vorn::EventParams& /*param*/) {
    if (gameObject()->activeInHierarchy()) {
        Freeze(true);
    }
}

void ButtonWatchVideo::OnLuckySpinButtonDisappear(int /*key*/, const Vorn::EventParams& /*param*/) {
    if (gameObject()->activeInHierarchy()) {
        Active(true);
    }
}

void ButtonWatchVideo::OnIapPurchaseSuccessed(const IAPData& data) {
    if (dynamic_cast<const IAPNoADBundle*>(&data) == nullptr) {
        return;
    }
    IAPMgr::S().eventPurchaseSuccessed.Remove(this, &ButtonWatchVideo::OnIapPurchaseSuccessed);
    // Tells OnDestroy that the purchase event has already been let go.
    m_purchaseSubscribed = false;
    Freeze(true);
}

void ButtonWatchVideo::Relayout() {
    engine::Transform* parent = transform()->parent();
    // In landscape the grandparent's layout is rebuilt immediately, so its new sizes are in place
    // before the base class does its own relayout.
    if (parent != nullptr && parent->parent() != nullptr && !AdaptMgr::isPortrait()) {
        if (auto* grand = parent->parent()->gameObject()->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grand);
        }
    }
    RewardEntryButton::Relayout();
}

void ButtonWatchVideo::Describe(engine::TypeBuilder& type) {
    RewardEntryButton::Describe(type);
    type.Field("m_goWatchVideoEnable", &ButtonWatchVideo::m_goWatchVideoEnable)
        .Field("m_goWatchVideoDisable", &ButtonWatchVideo::m_goWatchVideoDisable)
        .Field("m_textCountdown", &ButtonWatchVideo::m_textCountdown)
        .Field("m_goRedHint", &ButtonWatchVideo::m_goRedHint);
}
