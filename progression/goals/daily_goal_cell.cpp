/*
 * Fills one goal row, flies its token during a claim and acts on its Go button. DailyGoalDialog
 * sets topBarExpImage and calls SetCellData when it builds the row; for a claim it then calls
 * DoCellClaimBonusAnimation and waits for the callback before going on. Go leads to the challenge
 * dialog, a rewarded video or a new game, depending on the type that SetCellData stored. A video
 * that ends with a positive result comes back through OnVideoDismiss, which pays coins and has the
 * daily goals processed.
 */
#include "progression/goals/daily_goal_cell.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "framework/event_system.h"
#include "framework/timer.h"
#include "framework/widgets/ui_parts.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "services/analytics/ta_events.h"
#include "shell/bars/tokens_fly_effect.h"
#include "shell/game/game_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Amount handed to the token flight; nothing in this code adds it to a balance.
constexpr int kTaskTokens = 100;
// Used by OnVideoDismiss only when GameDefines::S() is null; otherwise the value from the game
// defines counts.
constexpr int kWatchAdReward = 100;
constexpr float kTokenDelay = 0.05F;

using Vorn::SetShown;

// Called as the last step on both ways out to play, after the new game was requested or the
// challenge dialog was shown.
void CloseGoalAndHome() {
    UIMgr::S().CloseUIDialog(UIDialogName::DailyGoalDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::HomeDialog);
}

}  // namespace

// Can run again on the same row, since each part is set anew. A type without a goal leaves the
// row's widgets as they were, though m_eDailyGoalType has changed by then.
void DailyGoalCell::SetCellData(TaskDailyGoals::DailyGoalType type, bool isAutoOpen,
                                bool isFinishTask, int reward) {
    m_eDailyGoalType = type;
    const TaskDailyGoals* task = TaskDailyGoals::S();
    const TaskDailyGoals::Goal* goal = task != nullptr ? task->GetDailyGoalByType(type) : nullptr;
    if (goal == nullptr) {
        return;
    }
    if (engine::Text* text = m_textTaskReward.get()) {
        text->gameObject()->SetActive(reward > 0);
        text->SetText("+" + std::to_string(reward));
    }
    // Go is hidden in an auto-opened dialog, where claims may be playing, and on a finished goal.
    // Old listeners are dropped first, or a second SetCellData would make one tap start two
    // actions.
    if (engine::Button* go = m_buttonGo.get()) {
        go->gameObject()->SetActive(!isAutoOpen && !isFinishTask);
        go->onClick().RemoveAllListeners();
        go->onClick().AddListener(this, &DailyGoalCell::OnClickButtonGo);
    }
    SetShown(m_imageFinish.get(), isFinishTask);
    // Goal types count from 1 and the sprite list from 0, so type 3 takes sprite 2. A type outside
    // the list keeps the picture that is already there.
    const int icon = static_cast<int>(type) - 1;
    if (engine::Image* picture = m_imageGoalIcon.get();
        picture != nullptr && icon >= 0 && icon < static_cast<int>(m_spriteGoalIcons.size())) {
        picture->SetSprite(m_spriteGoalIcons[static_cast<std::size_t>(icon)].get());
    }
    if (engine::Text* content = m_textTaskContent.get()) {
        std::string text = Loc::Get(goal->title);
        // Swaps only the first "{0}", three characters long, for the target count; a translation
        // without the placeholder is shown unchanged.
        if (const auto at = text.find("{0}"); at != std::string::npos) {
            text.replace(at, 3, std::to_string(goal->conditionValue));
        }
        content->SetText(text);
    }
    if (engine::Text* condition = m_textTaskCondition.get()) {
        condition->SetText(std::to_string(goal->progress()) + "/" +
                           std::to_string(goal->conditionValue));
    }
    // The text above shows raw numbers, but the bar is held to 0 to 1: progress 7 of 5 reads "7/5"
    // and fills the bar to 1 instead of 1.4. The casts keep 2 of 5 at 0.4 rather than an integer
    // 0, and a target of 0 gives an empty bar without dividing.
    if (engine::Slider* bar = m_sliderTaskCondition.get()) {
        bar->SetValue(goal->conditionValue > 0
                          ? std::clamp(static_cast<float>(goal->progress()) /
                                           static_cast<float>(goal->conditionValue),
                                       0.F, 1.F)
                          : 0.F);
    }
    // Go stays usable whatever AskForAVideo answers, because OnClickButtonGo starts a game when no
    // video can be shown.
    if (type == TaskDailyGoals::DailyGoalType::PlayOrWatchVideo) {
        TAData::Event::Send(TAData::Event::ad_should_show(kVideoPlacement, "rewardedvideo"));
        if (ADMgr::S().AskForAVideo(kVideoPlacement, false)) {
            TAData::Event::Send(TAData::Event::reward_button_show(kVideoPlacement));
        }
    }
}

// Marks the row finished at once and sends the token off kTokenDelay later. The callback receives
// a duration, which DailyGoalDialog uses for its bar.
void DailyGoalCell::DoCellClaimBonusAnimation(ArrivedCallback expFlyArrivedCallback) {
    m_expFlyArrivedCallback = std::move(expFlyArrivedCallback);
    SetShown(m_imageFinish.get(), true);
    if (engine::Text* text = m_textTaskReward.get()) {
        text->gameObject()->SetActive(false);
    }
    Vorn::Timer::S()->Post2Scale(
        [self = engine::Ref<DailyGoalCell>(this)](int) {
            // The row may be gone when the timer fires; then the claim sequence ends here and the
            // callback isn't called.
            DailyGoalCell* cell = self.get();
            if (cell == nullptr) {
                return;
            }
            auto arrived = cell->m_expFlyArrivedCallback;
            engine::Image* icon = cell->m_imageTaskRewardIcon.get();
            engine::Image* target = cell->topBarExpImage.get();
            TokensFlyEffect* flight = nullptr;
            if (icon != nullptr && target != nullptr) {
                const auto* rect = dynamic_cast<const engine::RectTransform*>(target->transform());
                flight = TokensFlyEffect::Show(
                    TokensFlyEffect::TextType::TASK, kTaskTokens, cell->m_spriteExp.get(),
                    icon->transform()->position(), target->transform(),
                    rect != nullptr ? rect->rect().size() : engine::Vector2{}, nullptr, arrived,
                    {0, 0}, EffectSound::None, true);
            }
            // Without an icon, a target or a flight nothing would report the arrival, and the
            // dialog would wait forever for its next claim step. The callback is therefore called
            // directly, with kRemainDuration as the bar's time.
            if (flight == nullptr && arrived) {
                arrived(TokensFlyEffect::kRemainDuration);
            }
        },
        kTokenDelay);
}

// Both guide flags are set before StartNewGame is sent, so a handler that reads them finds them
// set.
void DailyGoalCell::StartPlay() {
    GameMgr::FirstLevelGuidePassed(true);
    GameMgr::FirstStepGuidePassed(true);
    Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
    CloseGoalAndHome();
}

void DailyGoalCell::OnClickButtonGo() {
    SFXMgr::S().Basic(BasicSound::Tap);
    switch (m_eDailyGoalType) {
        case TaskDailyGoals::DailyGoalType::Challenge:
            UIDailyChallengeDialog::Show(-1, nullptr);
            CloseGoalAndHome();
            break;
        case TaskDailyGoals::DailyGoalType::PlayOrWatchVideo:
            // The listener is added only once ShowVideoAD has accepted; a refusal falls back to
            // starting a game, so the tap still leads somewhere.
            if (ADMgr::S().ShowVideoAD(kVideoPlacement, false)) {
                ADMgr::S().AddRewardVideoListener(
                    kVideoPlacement,
                    [self = engine::Ref<DailyGoalCell>(this)](bool result, ADMgr::AdType adType) {
                        if (DailyGoalCell* cell = self.get()) {
                            cell->OnVideoDismiss(result, adType);
                        }
                    });
                // Tells OnDestroy that there is a listener to remove.
                m_listening = true;
                TAData::Event::Send(TAData::Event::reward_ad_click(kVideoPlacement));
            } else {
                StartPlay();
            }
            break;
        default:
            StartPlay();
            break;
    }
}

// A false result pays nothing and leaves the dialog open.
void DailyGoalCell::OnVideoDismiss(bool result, ADMgr::AdType /*adType*/) {
    if (!result) {
        return;
    }
    // Closing the dialog can take this row with it, so everything below works on locals, constants
    // and singletons, not on members.
    UIMgr::S().CloseUIDialog(UIDialogName::DailyGoalDialog);
    const GameDefines* defines = GameDefines::S();
    const int reward = defines != nullptr ? defines->kWatchAdReward : kWatchAdReward;
    Player& player = DataMgr::S().player();
    // The balance is changed here, and AddCoins gets the same amount afterwards. Keep both on one
    // `reward`, as the analytics event reports it too.
    player.coins(player.coins() + reward);
    UIMgr::S().AddCoins(reward, {}, nullptr, true);
    TAData::Event::coin_earn earned;
    earned.earn = reward;
    earned.gain_type = "dailytaskvideo";
    TAData::Event::Send(earned);
    if (TaskDailyGoals* task = TaskDailyGoals::S()) {
        task->ProcessDailyGoals(1.5F, nullptr);
    }
}

void DailyGoalCell::OnDestroy() {
    // Removal goes by placement, not by row, so a row that added no listener must not ask for it.
    // Exists() comes first because the ad manager may already be gone when the game shuts down.
    if (m_listening && ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(kVideoPlacement);
    }
    m_listening = false;
}

// topBarExpImage is not listed since it belongs to the dialog, whose MakeRows hands it to each
// row.
void DailyGoalCell::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_textTaskContent", &DailyGoalCell::m_textTaskContent)
        .Field("m_textTaskCondition", &DailyGoalCell::m_textTaskCondition)
        .Field("m_textTaskReward", &DailyGoalCell::m_textTaskReward)
        .Field("m_sliderTaskCondition", &DailyGoalCell::m_sliderTaskCondition)
        .Field("m_imageTaskRewardIcon", &DailyGoalCell::m_imageTaskRewardIcon)
        .Field("m_imageGoalIcon", &DailyGoalCell::m_imageGoalIcon)
        .Field("m_spriteGoalIcons", &DailyGoalCell::m_spriteGoalIcons)
        .Field("m_buttonGo", &DailyGoalCell::m_buttonGo)
        .Field("m_imageFinish", &DailyGoalCell::m_imageFinish)
        .Field("m_spriteExp", &DailyGoalCell::m_spriteExp);
}
