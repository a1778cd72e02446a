#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "shell/ui/base_dialog.h"

// After every win: the star chest's bar, a star flying from the mode button into it and the bar
// filling by one star. When that star fills the chest, the chest opens in the star chest dialog
// on top and this dialog waits for the claiming to end (StarChestClose).
class WinRewardDialog final : public BaseDialog {
public:
    static constexpr float kScaleSeconds = 0.3F;
    static constexpr float kFillDelay = 0.767F;
    static constexpr float kFillSeconds = 0.583F;

    engine::Ref<engine::Slider> m_imageSliderBar;
    engine::Ref<engine::Transform> m_trSliderStar;
    engine::Ref<engine::Text> m_textCount;
    engine::Ref<engine::GameObject> m_goStarBoxIcon;
    engine::Ref<engine::GameObject> m_goDialog;
    engine::Ref<engine::Transform> m_flyStar;
    engine::Ref<engine::GameObject> m_flyStarParticle;
    engine::Ref<engine::GameObject> m_progressIncreaseAni;
    engine::Ref<engine::Image> m_progressLight;
    engine::Ref<engine::GameObject> m_startLight;
    std::function<void()> m_pCloseCallBack;
    bool m_bThemeItem = false;

    // Null when the dialog cannot open.
    static WinRewardDialog* Show(std::function<void()> callback);
    // Shrinks the panel, closes and calls back; once.
    void Close();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);
    void ShowCount(int stars, int target);
    void PlayAddStartAni();
    void StartStarFlight();
    engine::Routine FillPhase();
    void FillEnd();
    engine::Routine WaitToOpen();

    int m_targetStarsNum = 1;
    float m_endFill = 0;
    bool m_needToShowBoxOpen = false;
    bool m_listening = false;
    bool m_closing = false;
};
