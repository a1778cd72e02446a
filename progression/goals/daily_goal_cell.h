#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "progression/goals/task_daily_goals.h"
#include "services/ads/ad_mgr.h"

// One goal row of the goal dialog: the goal's text, progress and what its claim pays, a Go
// button while it is open, the finished mark once done; in the claim it flies a task token into
// the day's bar.
class DailyGoalCell final : public engine::Component {
public:
    using ArrivedCallback = std::function<void(float duration)>;

    static constexpr int kVideoPlacement = 28;

    engine::Ref<engine::Text> m_textTaskContent;
    engine::Ref<engine::Text> m_textTaskCondition;
    engine::Ref<engine::Text> m_textTaskReward;
    engine::Ref<engine::Slider> m_sliderTaskCondition;
    engine::Ref<engine::Image> m_imageTaskRewardIcon;
    // The goal's picture, by goal type 1 to 3.
    engine::Ref<engine::Image> m_imageGoalIcon;
    std::vector<engine::Ref<engine::Sprite>> m_spriteGoalIcons;
    engine::Ref<engine::Button> m_buttonGo;
    engine::Ref<engine::GameObject> m_imageFinish;
    engine::Ref<engine::Sprite> m_spriteExp;
    engine::Ref<engine::Image> topBarExpImage;
    TaskDailyGoals::DailyGoalType m_eDailyGoalType = TaskDailyGoals::DailyGoalType::None;

    // `reward`: the coins its claim pays; 0 hides the amount (a goal claimed already).
    void SetCellData(TaskDailyGoals::DailyGoalType type, bool isAutoOpen, bool isFinishTask,
                     int reward);
    void DoCellClaimBonusAnimation(ArrivedCallback expFlyArrivedCallback);
    void OnClickButtonGo();
    void OnVideoDismiss(bool result, ADMgr::AdType adType);

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;

private:
    void StartPlay();

    ArrivedCallback m_expFlyArrivedCallback;
    bool m_listening = false;
};
