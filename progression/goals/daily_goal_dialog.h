#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "progression/goals/daily_goal_cell.h"
#include "progression/goals/task_daily_goals.h"
#include "shell/ui/base_dialog.h"

// The day's goals with their progress, the day's bar with one chest per claimed goal and a Go
// button on each open goal. With finished goals waiting it claims them all at once, pays the
// coins, plays one claim per goal (token flight, bar, chest reward dialog) and closes itself.
class DailyGoalDialog final : public BaseDialog {
public:
    static constexpr float kShowingDelayTime = 0.4F;

    engine::Ref<engine::GameObject> m_goTaskCell;
    engine::Ref<engine::GameObject> m_goTaskCellContent;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Slider> m_sliderActive;
    std::vector<engine::Ref<engine::GameObject>> m_goRewardBoxs;
    std::vector<engine::Ref<engine::Sprite>> m_resDailyGoalBox;
    std::vector<engine::Ref<engine::Sprite>> m_resDailyGoalBoxOpen;
    std::vector<engine::Ref<engine::Sprite>> m_resDailyGoalBoxClose;
    engine::Ref<engine::Image> m_imageTopExp;
    // Shown while the day's bar grows.
    engine::Ref<engine::GameObject> m_progressGlow;

    // `delayTime` is not used: the claims always start after kShowingDelayTime.
    static DailyGoalDialog* Show(bool autoOpen, float delayTime,
                                 std::function<void()> closeCallback);

    void CloseDialog();
    void onClickClose();
    void OnBackPressed() override;
    bool autoOpen() const { return m_autoOpen; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowBoxes();
    void MakeRows();
    void Claim();
    void PlayNextClaim();
    void OnTokenArrived(float duration);
    void OpenChest(int index);
    void OnChestDone(int index);
    // The coins of the goals claimed in this dialog.
    int ClaimedAmount() const;
    engine::Image* BoxPart(int index, const char* part) const;

    std::vector<TaskDailyGoals::Goal*> m_unclaimedDailyGoals;
    int m_finishCount = 0;
    int m_goalCount = 0;
    int m_animationIndex = 0;
    std::vector<engine::Ref<DailyGoalCell>> m_cells;
    bool m_autoOpen = false;
    bool m_closed = false;
    std::function<void()> m_closeCallback;
};
