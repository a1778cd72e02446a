#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// The chest picture of a goal claim, by level 1 to 3, with what that claim paid.
class DailyGoalsChestBehaviour final : public engine::Component {
public:
    engine::Ref<engine::Image> m_imageBox;
    engine::Ref<engine::Image> m_imageBoxOpen;
    engine::Ref<engine::Image> m_imageBoxClose;
    engine::Ref<engine::Image> m_imageBoxCloseLock;
    // Base, open, closed and locked chest of levels 1 to 3: base 1-3, open 1-3, closed 1-3,
    // locked 1-3.
    std::vector<engine::Ref<engine::Sprite>> m_resBoxs;
    engine::Ref<engine::Text> m_textPicReward;
    int reward = 0;
    int chestLevel = 1;

    void SetChestLevel(int level);

    static void Describe(engine::TypeBuilder& type);
};

// The chest opened for one claimed goal; Done goes on with the next claim. The back key does
// nothing.
class DailyGoalRewardDialog final : public BaseDialog {
public:
    engine::Ref<engine::Button> m_buttonDone;
    engine::Ref<DailyGoalsChestBehaviour> m_goBonusBox;
    int chestLevel = 1;

    static DailyGoalRewardDialog* Show(int level, std::function<void()> doneCallback);

    void SetChestLevel(int level);
    void SetDoneCallBackData(std::function<void()> doneCallback);
    void OnClickDone();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    std::function<void()> m_clickDoneCallBack;
};
