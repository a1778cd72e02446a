/*
 * Shows the day's goals and plays the claims of those that are finished but unclaimed. Awake takes
 * a snapshot of these goals and of the counts; Start draws the state before the claim, then books
 * all claims at once and starts the animation. From there each step calls the next: PlayNextClaim,
 * the row's token flight, OnTokenArrived, OpenChest, the reward dialog, OnChestDone and back to
 * PlayNextClaim. m_animationIndex says which claim is playing and moves on only in OnChestDone.
 * After the last claim the coins are shown and the dialog closes.
 */
#include "progression/goals/daily_goal_dialog.h"

#include <cstdio>
#include <string>
#include <utility>

#include "bridge/vel_game_plugin.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/serialize/instantiate.h"
#include "engine/ui/ui_tweens.h"
#include "framework/event_system.h"
#include "framework/timer.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/goals/button_daily_goal.h"
#include "progression/goals/daily_goal_reward_dialog.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

// After the token arrives: the bar's wait, then the box's tint, then the chest.
constexpr float kBoxTintDelay = 0.138F + 0.36F;
constexpr float kBoxTintSeconds = 0.1F;
// Added to the template's height to get the distance from one row to the next.
constexpr float kRowGap = 24;

// Year, month and day with leading zeros: ten characters for a four-digit year, which fit the
// buffer with their terminator.
std::string TodayText() {
    const auto today = TaskDailyChallenge::Today();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    return text;
}

// Null for an index outside the list, so box lists of different lengths are never read past their
// end.
engine::Sprite* SpriteAt(const std::vector<engine::Ref<engine::Sprite>>& sprites, int index) {
    return index >= 0 && index < static_cast<int>(sprites.size())
               ? sprites[static_cast<std::size_t>(index)].get()
               : nullptr;
}

}  // namespace

// Returns null if the dialog or its component can't be had; closeCallback is then dropped without
// being called.
DailyGoalDialog* DailyGoalDialog::Show(bool autoOpen, float /*delayTime*/,
                                       std::function<void()> closeCallback) {
    DailyGoalDialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::DailyGoalDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<DailyGoalDialog>();
        if (opened != nullptr) {
            // Combined with "or" because Awake may have set the flag for waiting goals; a caller
            // passing false must not bring back the close button during claims.
            opened->m_autoOpen = opened->m_autoOpen || autoOpen;
            opened->m_closeCallback = std::move(closeCallback);
        }
    });
    return opened;
}

// The lists and counts stay fixed for the dialog's life. Later code relies on that: m_finishCount
// keeps meaning the goals claimed before this dialog, even after Claim has marked more.
void DailyGoalDialog::Awake() {
    if (const TaskDailyGoals* task = TaskDailyGoals::S()) {
        m_unclaimedDailyGoals = task->unclaimedDailyGoals();
        m_finishCount = task->finishedAndClaimedCount();
        m_goalCount = static_cast<int>(task->GetAllDailyGoals().size());
    }
    if (!m_unclaimedDailyGoals.empty()) {
        m_autoOpen = true;
    }
}

// The order matters: bar, boxes and rows read the claimed state, so they come before Claim.
// Otherwise the waiting goals would show as finished before their animation has played.
void DailyGoalDialog::Start() {
    TAData::Event::Send(TAData::Event::function("dailyGoals", "in"));
    if (engine::Button* close = m_buttonClose.get()) {
        close->gameObject()->SetActive(!m_autoOpen);
        close->onClick().AddListener(this, &DailyGoalDialog::onClickClose);
    }
    ADMgr::S().PauseBbanner();
    if (engine::Slider* bar = m_sliderActive.get()) {
        // Starts at the goals claimed earlier, for example 1 of 3 at 0.33; OnTokenArrived moves it
        // up one goal at a time.
        bar->SetValue(m_goalCount > 0
                          ? static_cast<float>(m_finishCount) / static_cast<float>(m_goalCount)
                          : 0.F);
    }
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    ShowBoxes();
    MakeRows();
    if (m_unclaimedDailyGoals.empty()) {
        return;
    }
    // Flags and coins are booked before the first animation, so leaving halfway through costs the
    // player nothing.
    Claim();
    Vorn::Timer::S()->Post2Scale(
        [self = engine::Ref<DailyGoalDialog>(this)](int) {
            if (DailyGoalDialog* dialog = self.get()) {
                dialog->PlayNextClaim();
            }
        },
        kShowingDelayTime);
}

// Ends the banner pause begun in Start. The Exists() check keeps a shutdown from reaching for an
// ad manager that is gone.
void DailyGoalDialog::OnDestroy() {
    TAData::Event::Send(TAData::Event::function("dailyGoals", "out"));
    if (ADMgr::Exists()) {
        ADMgr::S().ResumeBbanner();
    }
}

// Finds a named child of a chest box on every call. A bad index, an empty slot, a missing child or
// a child without an image all give null, so callers have to check.
engine::Image* DailyGoalDialog::BoxPart(int index, const char* part) const {
    if (index < 0 || index >= static_cast<int>(m_goRewardBoxs.size())) {
        return nullptr;
    }
    engine::GameObject* box = m_goRewardBoxs[static_cast<std::size_t>(index)].get();
    engine::Transform* found = box != nullptr ? box->transform()->Find(part) : nullptr;
    return found != nullptr ? found->gameObject()->GetComponent<engine::Image>() : nullptr;
}

// With 1 goal claimed earlier and 1 waiting, box 0 shows open, box 1 gets its open picture but
// stays closed until OnChestDone, and box 2 stays closed without an open picture being set.
void DailyGoalDialog::ShowBoxes() {
    const int waiting = static_cast<int>(m_unclaimedDailyGoals.size());
    for (int a = 0; a < static_cast<int>(m_goRewardBoxs.size()); ++a) {
        if (engine::Image* base = BoxPart(a, "ImageBox")) {
            base->SetSprite(SpriteAt(m_resDailyGoalBox, a));
        }
        engine::Image* open = BoxPart(a, "ImageBoxOpen");
        engine::Image* closed = BoxPart(a, "ImageBoxClose");
        const bool claimedEarlier = a < m_finishCount;
        if (open != nullptr) {
            if (a < waiting + m_finishCount) {
                open->SetSprite(SpriteAt(m_resDailyGoalBoxOpen, a));
            }
            open->gameObject()->SetActive(claimedEarlier);
        }
        if (closed != nullptr) {
            closed->SetSprite(SpriteAt(m_resDailyGoalBoxClose, a));
            closed->gameObject()->SetActive(!claimedEarlier);
        }
        if (engine::Image* canOpen = BoxPart(a, "ImageBoxCanOpen")) {
            canOpen->gameObject()->SetActive(false);
        }
    }
}

// Clones the template once per goal and hides the template at the end. PlayNextClaim finds a row
// as goalID - 1 in m_cells, so the goals have to come in goalID order from 1.
void DailyGoalDialog::MakeRows() {
    const TaskDailyGoals* task = TaskDailyGoals::S();
    engine::GameObject* rowTemplate = m_goTaskCell.get();
    engine::GameObject* content = m_goTaskCellContent.get();
    if (task == nullptr || rowTemplate == nullptr || content == nullptr) {
        return;
    }
    const std::vector<int> rewards = task->ClaimRewards();
    std::size_t index = 0;
    for (const auto& [type, goal] : task->GetAllDailyGoals()) {
        engine::GameObject* row = engine::Instantiate(*rowTemplate, content->transform());
        auto* cell = row != nullptr ? row->GetComponent<DailyGoalCell>() : nullptr;
        if (cell == nullptr) {
            continue;
        }
        auto* rect = dynamic_cast<engine::RectTransform*>(row->transform());
        const auto* templateRect = dynamic_cast<engine::RectTransform*>(rowTemplate->transform());
        if (rect != nullptr && templateRect != nullptr) {
            // Rows are stacked downwards from the template's place: with a height of 120 the step
            // is 144, putting the rows at 0, -144 and -288.
            const float step = templateRect->sizeDelta().y + kRowGap;
            rect->SetAnchoredPosition(templateRect->anchoredPosition() +
                                      engine::Vector2{0, -step * static_cast<float>(index)});
        }
        // Has to be set before a claim plays, as it is the target of the row's token flight.
        cell->topBarExpImage = m_imageTopExp.get();
        cell->SetCellData(type, m_autoOpen, goal->isFinishedAndClaimed(),
                          index < rewards.size() ? rewards[index] : 0);
        row->SetActive(true);
        m_cells.emplace_back(cell);
        ++index;
    }
    rowTemplate->SetActive(false);
}

// Each claim counts with its chest level, the number of goals claimed by then. With 1 claimed
// earlier and 2 waiting the levels are 2 and 3, so ClaimReward gets 5. It reads only values fixed
// in Awake, so Claim and PlayNextClaim arrive at the same amount.
int DailyGoalDialog::ClaimedAmount() const {
    int sum = 0;
    for (int i = 0; i < static_cast<int>(m_unclaimedDailyGoals.size()); ++i) {
        sum += m_finishCount + i + 1;
    }
    return TaskDailyGoals::ClaimReward(sum);
}

// Must run once per dialog: a second call would pay the same amount again.
void DailyGoalDialog::Claim() {
    for (TaskDailyGoals::Goal* goal : m_unclaimedDailyGoals) {
        goal->isClaimed(true);
    }
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + ClaimedAmount());
}

void DailyGoalDialog::PlayNextClaim() {
    // All claims have played, or the last chest has just closed. Claim has already changed the
    // balance, so this only passes the amount to AddCoins and analytics; the dialog closes when
    // AddCoins calls back.
    if (m_animationIndex >= static_cast<int>(m_unclaimedDailyGoals.size())) {
        const int amount = ClaimedAmount();
        UIMgr::S().AddCoins(
            amount, {},
            [self = engine::Ref<DailyGoalDialog>(this)] {
                if (DailyGoalDialog* dialog = self.get()) {
                    dialog->CloseDialog();
                }
            },
            true);
        TAData::Event::coin_earn earned;
        earned.earn = amount;
        earned.gain_type = "dailytask";
        TAData::Event::Send(earned);
        return;
    }
    const TaskDailyGoals::Goal* goal =
        m_unclaimedDailyGoals[static_cast<std::size_t>(m_animationIndex)];
    const int row = goal->goalID - 1;
    // The JSON is put together by hand, which works without escaping because both values hold only
    // digits and dashes.
    VelGamePlugin::OnGameEvent("daily_task", R"({"task_id":")" + std::to_string(goal->goalID) +
                                                 R"(","task_day":")" + TodayText() + R"("})");
    DailyGoalCell* cell = row >= 0 && row < static_cast<int>(m_cells.size())
                              ? m_cells[static_cast<std::size_t>(row)].get()
                              : nullptr;
    // Without a row there is no token to wait for; the step goes on as if it had arrived, with a
    // bar time of 0.
    if (cell == nullptr) {
        OnTokenArrived(0);
        return;
    }
    cell->DoCellClaimBonusAnimation([self = engine::Ref<DailyGoalDialog>(this)](float duration) {
        if (DailyGoalDialog* dialog = self.get()) {
            dialog->OnTokenArrived(duration);
        }
    });
}

// `c` is the chest of this claim, counted from 0. With 1 goal claimed earlier, the first claim has
// c = 1, moves the bar to 2 of 3 and opens the second chest.
void DailyGoalDialog::OnTokenArrived(float duration) {
    SFXMgr::S().Effect(EffectSound::AddDailyGoalExp);
    const int c = m_finishCount + m_animationIndex;
    if (engine::GameObject* glow = m_progressGlow.get()) {
        glow->SetActive(true);
    }
    if (engine::Slider* bar = m_sliderActive.get(); bar != nullptr && m_goalCount > 0) {
        engine::TweenValue(bar, static_cast<float>(c + 1) / static_cast<float>(m_goalCount),
                           duration)
            .OnComplete([self = engine::Ref<DailyGoalDialog>(this)] {
                if (DailyGoalDialog* dialog = self.get()) {
                    if (engine::GameObject* glow = dialog->m_progressGlow.get()) {
                        glow->SetActive(false);
                    }
                }
            });
    }
    // The chest waits a fixed time, not the bar's `duration`, so a longer bar movement can still
    // be running when it opens.
    Vorn::Timer::S()->Post2Scale(
        [self = engine::Ref<DailyGoalDialog>(this), c](int) {
            if (DailyGoalDialog* dialog = self.get()) {
                dialog->OpenChest(c);
            }
        },
        kBoxTintDelay);
}

// Chests count from 0 here and levels from 1 in the reward dialog, hence index + 1. The chain
// continues even if that dialog can't open, since its Show then runs the callback itself.
void DailyGoalDialog::OpenChest(int index) {
    for (const char* part : {"ImageBox", "ImageBoxClose"}) {
        if (engine::Image* image = BoxPart(index, part)) {
            engine::TweenColor(image, engine::Color{1, 1, 1, 1}, kBoxTintSeconds);
        }
    }
    DailyGoalRewardDialog::Show(index + 1, [self = engine::Ref<DailyGoalDialog>(this), index] {
        if (DailyGoalDialog* dialog = self.get()) {
            dialog->OnChestDone(index);
        }
    });
}

void DailyGoalDialog::OnChestDone(int index) {
    if (engine::Image* open = BoxPart(index, "ImageBoxOpen")) {
        open->gameObject()->SetActive(true);
    }
    if (engine::Image* closed = BoxPart(index, "ImageBoxClose")) {
        closed->gameObject()->SetActive(false);
    }
    // Has to come before PlayNextClaim, which would otherwise play the same claim again.
    ++m_animationIndex;
    PlayNextClaim();
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshTaskProcess);
}

// Reached from the close button, the back key and the end of the claims. m_closed lets only the
// first call through, so the closing runs once.
void DailyGoalDialog::CloseDialog() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    if (ButtonDailyGoal* button = ButtonDailyGoal::S()) {
        button->RefreshDailyIcon();
    }
    // The callback is moved into the lambda, which holds nothing of the dialog and so still works
    // after the dialog is destroyed. It runs last, when the close request and the refresh message
    // are out.
    OnDialogClose([callback = std::exchange(m_closeCallback, nullptr)] {
        UIMgr::S().CloseUIDialog(UIDialogName::DailyGoalDialog);
        Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshTaskProcess);
        if (callback) {
            callback();
        }
    });
}

void DailyGoalDialog::onClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    CloseDialog();
}

// Back is ignored in an auto-opened dialog, matching the hidden close button.
void DailyGoalDialog::OnBackPressed() {
    if (!m_autoOpen) {
        onClickClose();
    }
}

// Lists the references only; counts, rows and flags are built at run time by Awake, Show and
// MakeRows.
void DailyGoalDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_goTaskCell", &DailyGoalDialog::m_goTaskCell)
        .Field("m_goTaskCellContent", &DailyGoalDialog::m_goTaskCellContent)
        .Field("m_buttonClose", &DailyGoalDialog::m_buttonClose)
        .Field("m_sliderActive", &DailyGoalDialog::m_sliderActive)
        .Field("m_goRewardBoxs", &DailyGoalDialog::m_goRewardBoxs)
        .Field("m_resDailyGoalBox", &DailyGoalDialog::m_resDailyGoalBox)
        .Field("m_resDailyGoalBoxOpen", &DailyGoalDialog::m_resDailyGoalBoxOpen)
        .Field("m_resDailyGoalBoxClose", &DailyGoalDialog::m_resDailyGoalBoxClose)
        .Field("m_imageTopExp", &DailyGoalDialog::m_imageTopExp)
        .Field("m_progressGlow", &DailyGoalDialog::m_progressGlow);
}
