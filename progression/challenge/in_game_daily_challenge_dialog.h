#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "progression/challenge/challenge_cell.h"
#include "progression/challenge/ui_daily_challenge_theme_changer.h"
#include "progression/challenge/ui_daily_challenge_trophy_image.h"

// Celebrates a won daily challenge over the table: the month's calendar, the crown stamped on
// the won day, the medal bar one further, and the month's trophy when the win reached 10, 20
// or every medal of the month. It closes itself; the back key passes it by.
class InGameDailyChallengeDialog final : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::GameObject> m_goCell;
    engine::Ref<engine::GridLayoutGroup> m_trGrid;
    engine::Ref<engine::Text> m_monthly;
    engine::Ref<engine::GameObject> m_goLight;
    engine::Ref<engine::GameObject> m_goCrow;
    engine::Ref<engine::GameObject> m_goTodayCrow;
    // The marks at 10 and 20 medals.
    std::vector<engine::Ref<engine::RectTransform>> m_rtLine;
    // Bronze, silver, gold.
    std::vector<engine::Ref<engine::Transform>> m_trTrophy;
    engine::Ref<engine::GameObject> m_goContent;
    engine::Ref<engine::Slider> m_sliderJd;
    engine::Ref<engine::Text> m_textHzNum;
    engine::Ref<engine::Text> m_textMaxmedal;
    engine::Ref<engine::GameObject> m_firework_1;
    engine::Ref<engine::GameObject> m_firework_2;
    engine::Ref<engine::GameObject> m_firework_3;
    engine::Ref<engine::GameObject> m_firework;
    engine::Ref<engine::GameObject> m_frame;
    // Paints the month's background, picture, medal-bar background and frame light.
    engine::Ref<UIDailyChallengeThemeChanger> m_theme;
    std::vector<engine::Ref<UIDailyChallengeTrophyImage>> uIDailyChallengeTrophyImages;

    static void Show(Action callCall);
    void CloseDialog();

    bool isDestroy() const { return m_isDestroy; }
    ChallengeCell* selectedCell() const { return m_selectedCell.get(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InitTheme();
    engine::Routine Completion();
    void LayOutGrid();
    void StampSequence();
    void TrophyAnimation();
    bool Gone() const { return m_isDestroy; }

    bool m_isDestroy = false;
    engine::Ref<ChallengeCell> m_selectedCell;
    Action m_callCall;
};
