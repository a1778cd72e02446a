/*
 * Runs the daily sign-in dialog: seven day cards, a claim button and an optional video that
 * multiplies today's coins. Show stores the day and close callback, and Start chooses buttons and
 * animations from the day's award multiple. A finished video only sets a flag and updates the
 * card; OnDoneClick records the sign-in and works out the coins in rewardNum, and PlayDialogClose
 * adds them to the player's balance and closes. TaskDailySign holds the lasting state, so the
 * multiple and the signed mark must be written before the dialog goes.
 */
#include "progression/signin/daily_sign_dialog.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/date_time.h"
#include "framework/event_system.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "framework/utils.h"
#include "framework/widgets/ui_parts.h"
#include "progression/guides/task_guide.h"
#include "progression/signin/button_daily_sign.h"
#include "progression/signin/task_daily_sign.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

using Vorn::SetShown;
using Vorn::SetText;

// Reports a gain to analytics only; the balance changes in PlayDialogClose.
void SendCoinEarn(int earn, const char* gainType) {
    TAData::Event::coin_earn event;
    event.earn = earn;
    event.gain_type = gainType;
    TAData::Event::Send(event);
}

// The time left until the next local midnight as hh:mm:ss.
std::string TimeToMidnight() {
    const Vorn::DateTime now = Vorn::DateTime::Now();
    // Rounds down to the start of today and adds a day. At 22:15:30 that leaves 6270 s, shown as
    // 01:44:30; at midnight itself it reads 24:00:00.
    const auto midnight =
        std::chrono::floor<std::chrono::days>(now.wallClock) + std::chrono::days(1);
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(midnight - now.wallClock);
    const long long s = left.count();
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

TaskDailySign* Task() {
    return TaskDailySign::S();
}

}  // namespace

// A collected day shows its total, an open one the base with a plus sign: with a base of 20 and a
// multiple of 2, "40" against "+20". The base and index are kept for SetRewardNum and the box
// animations. The coin picture follows the task's multiple, with the second one standing for a
// multiplied award.
void CardComponent::SetState(bool rewarded, int coinBase, int coinNum, int index) {
    if (engine::Image* check = m_duigou.get()) {
        check->SetEnabled(rewarded);
    }
    SetShown(m_unRewardedState, !rewarded);
    m_coinBase = coinBase;
    m_boxIndex = index;
    SetText(m_textRewardNum, rewarded ? std::to_string(coinNum) : "+" + std::to_string(coinBase));
    const int multiple = Task() != nullptr ? Task()->GetDailyAwardMultiple(index) : 0;
    SetShown(m_coin0, multiple < 2);
    SetShown(m_coin1, multiple > 1);
    SetText(m_textReward, "+" + std::to_string(coinBase));
}

void CardComponent::SetRewardNum(int reward) {
    SetShown(m_coin0, false);
    SetShown(m_coin1, true);
    if (engine::Animator* change = m_coinChangeAni.get()) {
        change->SetEnabled(true);
    }
    ShowCount(static_cast<float>(m_coinBase));
    // The tween's getter and setter share this value, and it has to outlive this call, hence the
    // shared pointer. It starts at the base, so the label counts up from the number already shown.
    auto shown = std::make_shared<float>(static_cast<float>(m_coinBase));
    const engine::Ref<CardComponent> self(this);
    engine::Tween::To([shown] { return *shown; },
                      [shown, self](float coins) {
                          *shown = coins;
                          if (CardComponent* card = self.get()) {
                              card->ShowCount(coins);
                          }
                      },
                      static_cast<float>(reward), kCountSeconds)
        .SetAliveCheck([self] { return self.get() != nullptr; });
}

void CardComponent::ShowCount(float coins) {
    // Fractions are cut off, so the count reaches the final number only when the tween arrives
    // there.
    const int shown = static_cast<int>(coins);
    SetText(m_textRewardNum, std::to_string(shown));
    SetText(m_textReward, "+" + std::to_string(shown));
}

void CardComponent::ShowRewardAni() {
    StartCoroutine(RewardAni());
}

// Plays the opening of today's card as a fixed timeline: the box starts after about 0.98 s and the
// last light comes on after about 2.52 s. WaitToShowBonusButton waits 3.217 s so that its buttons
// follow this; change the two together.
engine::Routine CardComponent::RewardAni() {
    SetShown(m_BlackMask, true);
    if (engine::Image* light = m_cardLight.get()) {
        light->gameObject()->SetActive(true);
    }
    SetShown(m_dayLight, true);
    co_await engine::WaitForSeconds{0.967f};
    SetShown(m_dayLight, false);
    co_await engine::WaitForSeconds{0.017f};
    SFXMgr::S().Effect(EffectSound::FillRCB);
    if (engine::Animator* box = m_box.get()) {
        box->Play("Box_" + std::to_string(m_boxIndex));
    }
    if (engine::Image* light = m_cardLight.get()) {
        engine::TweenFade(light, 0, 0.117f);
    }
    co_await engine::WaitForSeconds{0.617f};
    SetShown(m_light6, true);
    co_await engine::WaitForSeconds{0.8333f};
    SetShown(m_light1, true);
    co_await engine::WaitForSeconds{0.0167f};
    SetShown(m_light10, true);
    co_await engine::WaitForSeconds{0.067f};
    SetShown(m_light5, true);
}

void CardComponent::PlayBoxSignAni() {
    StartCoroutine(SignAni());
}

engine::Routine CardComponent::SignAni() {
    if (engine::Animator* box = m_box.get()) {
        // Box states are found by name, so day 3 needs a state called "Box_3Disappear" beside
        // "Box_3".
        box->Play("Box_" + std::to_string(m_boxIndex) + "Disappear");
    }
    if (engine::CanvasGroup* canvas = m_canvas.get()) {
        engine::TweenFade(canvas, 0, 0.002f);
    }
    SetShown(m_dayLight, false);
    // Gives the box 0.3 s to vanish before the check mark replaces the unclaimed look.
    // SignButtonClick allows 0.817 s from the start of this routine before it closes the dialog.
    co_await engine::WaitForSeconds{0.3f};
    SetShown(m_unRewardedState, false);
    if (engine::Image* check = m_duigou.get()) {
        check->SetEnabled(true);
    }
    if (engine::Animation* check = m_rewardAni.get()) {
        check->Play("Check");
    }
}

void CardComponent::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_rewardedState", &CardComponent::m_rewardedState)
        .Field("m_unRewardedState", &CardComponent::m_unRewardedState)
        .Field("m_duigou", &CardComponent::m_duigou)
        .Field("m_rewardAni", &CardComponent::m_rewardAni)
        .Field("m_textRewardNum", &CardComponent::m_textRewardNum)
        .Field("m_textReward", &CardComponent::m_textReward)
        .Field("m_dayLight", &CardComponent::m_dayLight)
        .Field("m_coin0", &CardComponent::m_coin0)
        .Field("m_coin1", &CardComponent::m_coin1)
        .Field("m_cardLight", &CardComponent::m_cardLight)
        .Field("m_box", &CardComponent::m_box)
        .Field("m_coinChangeAni", &CardComponent::m_coinChangeAni)
        .Field("m_light6", &CardComponent::m_light6)
        .Field("m_light1", &CardComponent::m_light1)
        .Field("m_light10", &CardComponent::m_light10)
        .Field("m_light5", &CardComponent::m_light5)
        .Field("m_canvas", &CardComponent::m_canvas)
        .Field("m_BlackMask", &CardComponent::m_BlackMask);
}

DailySignDialog* DailySignDialog::Show(int dayNO, Action callback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    DailySignDialog* opened = nullptr;
    // The lambda captures Show's locals by reference, so it must run before OpenUIDialog returns.
    // It hands over the day that Start depends on; the result stays null if the instance has no
    // DailySignDialog.
    UIMgr::S().OpenUIDialog(UIDialogName::DailySignDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<DailySignDialog>();
        if (opened != nullptr) {
            opened->currentDay = dayNO;
            opened->m_currentDailySignName = UIDialogName::DailySignDialog;
            opened->closeCallback = std::move(callback);
        }
    });
    return opened;
}

CardComponent* DailySignDialog::Card(int day) const {
    // Day 0 or a negative day wraps to a huge unsigned index, so the single bound check rejects it
    // along with days past the end.
    const auto index = static_cast<std::size_t>(day - 1);
    return index < m_cardComponents.size() ? m_cardComponents[index].get() : nullptr;
}

void DailySignDialog::Awake() {
    const engine::Vector2 canvas = Utils::GetCanvasSize();
    // Moves the layout by 150 units on very tall canvases only: 1080 × 2400 has a ratio of 2.22
    // and shifts, 1080 × 1920 has 1.78 and stays. The width test comes first to avoid dividing by
    // zero.
    if (engine::RectTransform* layout = m_layout.get();
        layout != nullptr && canvas.x > 0 && canvas.y / canvas.x > 2) {
        engine::Vector2 position = layout->anchoredPosition();
        position.y += 150;
        layout->SetAnchoredPosition(position);
    }
}

void DailySignDialog::Start() {
    TaskDailySign* task = Task();
    TAData::Event::Send(TAData::Event::panel(TAData::Event::panel::type::daily_sign));
    TAData::Event::Send(TAData::Event::function("dailySign", "in"));
    m_rewards = kRewards;
    m_videoMultiples = kVideoMultiples;
    isShowing = true;
    // Later code uses the day to index the reward and multiple tables, so a day outside 1 to 7
    // stops here, before any button is connected.
    if (task == nullptr || currentDay < 1 || currentDay > 7) {
        return;
    }
    DispalyDailyRewardInfo();

    SetShown(doneButton, false);
    SetShown(videoButton, false);
    SetShown(doneButtonNew, false);
    SetShown(videoButtonNew, false);
    for (const auto* button : {&doneButton, &doneButtonNew}) {
        if (engine::Button* b = button->get()) {
            b->onClick().AddListener(this, &DailySignDialog::OnDoneClick);
        }
    }
    for (const auto* button : {&videoButton, &videoButtonNew}) {
        if (engine::Button* b = button->get()) {
            b->onClick().AddListener(this, &DailySignDialog::OnVideoClick);
        }
    }
    for (const auto* button : {&m_buttonClose, &m_buttonFinish}) {
        if (engine::Button* b = button->get()) {
            b->onClick().AddListener(this, &DailySignDialog::onClickClose);
        }
    }
    // Until today is signed there is no close button, which also blocks the back key through
    // OnBackPressed.
    SetShown(m_buttonClose, task->GetTodayIsSigned());
    SetShown(m_buttonFinish, false);

    m_bHasVideo = task->HasVideoFunction();
    // While the first-video flag is set, the bonus is granted without showing an ad. The ad events
    // are therefore skipped and the video icons hidden further down.
    m_bAdGuide = task->firstVideo();
    if (!m_bAdGuide) {
        TAData::Event::Send(
            TAData::Event::ad_should_show(TaskDailySign::kVideoPlacement, "rewardedvideo"));
    }
    const int multiple = task->GetDailyAwardMultiple(currentDay);
    const std::string label = "×" + std::to_string(m_videoMultiples[DayIndex()]);
    SetText(m_textVideoButton, label);
    SetText(m_textVideoButtonNew, label);
    // Multiple 1 means signed but not multiplied: offer the video, or just the finish button if
    // there is none. Above 1 nothing is left to claim. Otherwise today is still open, and the
    // claim buttons come later from WaitToShowBonusButton.
    if (multiple == 1) {
        SetShown(m_buttonClose, true);
        if (m_bHasVideo || m_bAdGuide) {
            SetShown(videoButton, true);
            if (!m_bAdGuide) {
                TAData::Event::Send(
                    TAData::Event::reward_button_show(TaskDailySign::kVideoPlacement));
            }
        } else {
            SetShown(m_buttonFinish, true);
        }
    } else if (multiple > 1) {
        SetShown(m_buttonClose, true);
        SetShown(m_buttonFinish, true);
    } else {
        m_isFirstBonusTime = true;
    }
    for (const auto& icon : m_goVideoIcon) {
        SetShown(icon, !m_bAdGuide);
    }
    if (multiple == 0) {
        if (CardComponent* card = Card(currentDay)) {
            // As last sibling the card is drawn over its neighbours while its lights and mask
            // play.
            card->transform()->SetAsLastSibling();
            card->ShowRewardAni();
        }
        StartCoroutine(WaitToShowBonusButton());
    }
    if (engine::Text* refresh = m_textNextRefreshTime.get()) {
        refresh->gameObject()->SetActive(true);
    }
}

void DailySignDialog::Update() {
    if (engine::Text* refresh = m_textNextRefreshTime.get()) {
        const std::string caption = Loc::Get("NextRefreshDailyTime");
        if (AdaptMgr::isPortrait()) {
            refresh->SetText(caption + TimeToMidnight());
        } else {
            refresh->SetText(caption + "<color=#31B16C>\n" + TimeToMidnight() + "</color>");
        }
    }
}

void DailySignDialog::DispalyDailyRewardInfo() {
    TaskDailySign* task = Task();
    for (int day = 1; day <= 7; ++day) {
        CardComponent* card = Card(day);
        if (card == nullptr || task == nullptr) {
            continue;
        }
        const int multiple = task->GetDailyAwardMultiple(day);
        // Earlier days count as collected whatever their multiple, today only once its multiple is
        // set. On day 3 with multiple 0, cards 1 and 2 are ticked and card 3 stays open.
        const bool rewarded = day < currentDay || (day == currentDay && multiple != 0);
        card->SetState(rewarded, m_rewards[day - 1], m_rewards[day - 1] * multiple, day);
    }
}

engine::Routine DailySignDialog::WaitToShowBonusButton() {
    co_await engine::WaitForSeconds{3.217f};
    SetShown(doneButtonNew, true);
    co_await engine::WaitForSeconds{0.0667f};
    if (m_bHasVideo || m_bAdGuide) {
        SetShown(videoButtonNew, true);
        // The guide points at the free first video, so it starts only after that button is
        // visible.
        if (const TaskGuide* guide = TaskGuide::S(); guide != nullptr && m_bAdGuide) {
            guide->CheckAndShowSingleTimeGuide(kGuideTag, 0, false);
        }
    }
}

// Books today's sign-in and works out what is still owed; the coins themselves are added in
// PlayDialogClose. The buttons are hidden first, so the same claim can't be tapped twice.
void DailySignDialog::OnDoneClick() {
    TaskDailySign* task = Task();
    if (task == nullptr) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    SetShown(doneButton, false);
    SetShown(doneButtonNew, false);
    SetShown(m_buttonClose, false);
    const int coinsOfDay = m_rewards[DayIndex()];
    if (task->GetDailyAwardMultiple(currentDay) <= 0) {
        // Marks the plain award as collected. If a video was watched, the multiple is overwritten
        // below, and its extra share has already been reported when the video ended.
        task->SetDailyAwardMultiple(1, currentDay);
        SendCoinEarn(coinsOfDay, "dailybonus");
    }
    int coins = coinsOfDay;
    const bool signedToday = task->GetTodayIsSigned();
    if (m_bWatchVideoSuccess) {
        const int multiple = m_videoMultiples[DayIndex()];
        task->SetDailyAwardMultiple(multiple, currentDay);
        // If the day was signed before, its base has been paid and is taken off. With a base of 20
        // and a multiple of 3, a first claim pays 60 and a later video claim pays 40. This is why
        // signedToday is read before SetTodayIsSigned.
        coins = coinsOfDay * (multiple - (signedToday ? 1 : 0));
    }
    if (!signedToday) {
        task->SetTodayIsSigned(currentDay);
    }
    rewardNum = coins;
    if (m_isFirstBonusTime) {
        StartCoroutine(SignButtonClick());
    } else {
        PlayDialogClose();
    }
}

// Hides both buttons, lets the card play its sign animation, then closes about 0.95 s after the
// tap.
engine::Routine DailySignDialog::SignButtonClick() {
    SetShown(doneButtonNew, false);
    SetShown(videoButtonNew, false);
    co_await engine::WaitForSeconds{0.133f};
    if (CardComponent* card = Card(currentDay)) {
        card->PlayBoxSignAni();
    }
    co_await engine::WaitForSeconds{0.817f};
    PlayDialogClose();
}

void DailySignDialog::PlayDialogClose() {
    const UIDialogName name = m_currentDailySignName;
    // Holds its own copies of the callback and dialog name and never touches the dialog object, as
    // it may run later, when the coin animation has ended.
    auto finish = [callback = std::move(closeCallback), name]() mutable {
        UIMgr::S().CloseUIDialog(name);
        if (auto run = std::move(callback)) {
            run();
        }
    };
    closeCallback = nullptr;
    // Closing without a claim leaves rewardNum at 0, so nothing is paid and no coin animation is
    // awaited.
    if (rewardNum <= 0) {
        finish();
        return;
    }
    Player& player = DataMgr::S().player();
    // The balance is raised before the animation, so the coins do not depend on it finishing.
    // Clearing rewardNum afterwards keeps a second call from paying again.
    player.coins(player.coins() + rewardNum);
    const int coins = rewardNum;
    rewardNum = 0;
    // Shared so that the message's callback and the fallback below can both reach the one closing
    // action.
    auto shared = std::make_shared<decltype(finish)>(std::move(finish));
    const bool flown = Vorn::EventSystem::S().Send(
        UICommonMessage::RefreshCoins,
        {coins, engine::Vector3{}, UIMgr::Callback([shared] { (*shared)(); }), true});
    if (!flown) {
        // No coin bar shows the gain: the coins are booked, the dialog closes at once.
        (*shared)();
    }
}

void DailySignDialog::OnVideoClick() {
    // Set by videoDismiss once a bonus is granted; it blocks further taps while the button is
    // still on screen.
    if (m_bAnim) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    if (m_bAdGuide) {
        const int coinsOfDay = m_rewards[DayIndex()];
        const int multiple = m_videoMultiples[DayIndex()];
        // The first-time bonus takes the same path as a finished ad. videoDismiss clears
        // m_bAdGuide, and because the flag was set it sends no coin event of its own; the extra
        // share is reported here instead.
        videoDismiss(true);
        SendCoinEarn(coinsOfDay * (multiple - 1), "dailybonus");
        return;
    }
    ADMgr& ads = ADMgr::S();
    if (!ads.ShowVideoAD(TaskDailySign::kVideoPlacement, true)) {
        return;
    }
    TAData::Event::Send(TAData::Event::reward_ad_click(TaskDailySign::kVideoPlacement));
    ads.AddRewardVideoListener(
        TaskDailySign::kVideoPlacement,
        [self = engine::Ref<DailySignDialog>(this)](bool result, AdKinds::AdType) {
            if (DailySignDialog* dialog = self.get()) {
                dialog->videoDismiss(result);
            }
        });
}

// Grants the multiplied award but pays nothing yet: it sets the flag that OnDoneClick reads. A
// failed or cancelled video changes nothing, so the player can try again or claim the plain award.
void DailySignDialog::videoDismiss(bool result) {
    if (!result) {
        return;
    }
    m_bAnim = true;
    m_bWatchVideoSuccess = true;
    // With the close button gone, the player leaves through the claim button, so the bonus is not
    // lost.
    SetShown(m_buttonClose, false);
    const int coinsOfDay = m_rewards[DayIndex()];
    const int multiple = m_videoMultiples[DayIndex()];
    if (!m_bAdGuide) {
        // Only the extra share is reported, as the base has its own event: 20 coins at multiple 3
        // give 40 here and 20 in OnDoneClick.
        SendCoinEarn(coinsOfDay * (multiple - 1), "dailybonusvideo");
    }
    if (m_isFirstBonusTime) {
        // The dialog is passed as a parameter because a coroutine copies its parameters into its
        // frame, while captures would vanish with the temporary lambda. In this branch m_bAnim
        // stays set, and the claim button is already on screen.
        StartCoroutine([](DailySignDialog* self) -> engine::Routine {
            co_await engine::WaitForSeconds{0.23f};
            SetShown(self->videoButtonNew, false);
        }(this));
    } else {
        m_bAnim = false;
        SetShown(doneButton, true);
        SetShown(videoButton, false);
    }
    if (CardComponent* card = Card(currentDay)) {
        // The card counts up to the day's full total, even when the base was paid earlier and the
        // claim adds only the rest.
        card->SetRewardNum(coinsOfDay * multiple);
    }
    // Cleared only now, because the event check above still needs the old value. The task's flag
    // is cleared too, so the free bonus is used up.
    m_bAdGuide = false;
    if (TaskDailySign* task = Task()) {
        task->firstVideo(false);
    }
}

void DailySignDialog::onClickClose() {
    SFXMgr::S().Basic(BasicSound::Tap);
    PlayDialogClose();
}

void DailySignDialog::OnBackPressed() {
    // The back key works only while the close button is visible, so it can't skip an open claim.
    if (engine::Button* close = m_buttonClose.get();
        close != nullptr && close->gameObject()->activeSelf()) {
        onClickClose();
    }
}

void DailySignDialog::OnDestroy() {
    TAData::Event::Send(TAData::Event::function("dailySign", "out"));
    for (const auto* button : {&doneButton, &videoButton}) {
        if (engine::Button* b = button->get()) {
            b->onClick().RemoveAllListeners();
        }
    }
    isShowing = false;
    // Drops the placement's listener in case the dialog goes before a video result arrives.
    ADMgr::S().RemoveRewardVideoListener(TaskDailySign::kVideoPlacement);
    if (ButtonDailySign* button = ButtonDailySign::S()) {
        // The claim may have changed today's multiple, so the sign-in button redraws its tag and
        // day count.
        button->RefreshDailySignIcon();
    }
}

// Registers the template's parts by name. The day, close callback and dialog name are left out, as
// Show sets them on every opening.
void DailySignDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("doneButton", &DailySignDialog::doneButton)
        .Field("doneButtonNew", &DailySignDialog::doneButtonNew)
        .Field("videoButton", &DailySignDialog::videoButton)
        .Field("videoButtonNew", &DailySignDialog::videoButtonNew)
        .Field("m_textVideoButton", &DailySignDialog::m_textVideoButton)
        .Field("m_textVideoButtonNew", &DailySignDialog::m_textVideoButtonNew)
        .Field("m_goVideoIcon", &DailySignDialog::m_goVideoIcon)
        .Field("m_buttonClose", &DailySignDialog::m_buttonClose)
        .Field("m_textNextRefreshTime", &DailySignDialog::m_textNextRefreshTime)
        .Field("m_buttonFinish", &DailySignDialog::m_buttonFinish)
        .Field("m_cardComponents", &DailySignDialog::m_cardComponents)
        .Field("m_layout", &DailySignDialog::m_layout);
}
