#pragma once

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// The level-up screen of the win flow: the level badge flies in from the experience bar over
// a dark backdrop, the new level shows, and the first tap after a short lock plays the exit and
// calls back. The caller closes it; the back key does nothing.
class LevelUpDialog final : public BaseDialog {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kExitState = "LevelUp_2";
    // Seconds from the done tap to the callback.
    static constexpr float kExitDuration = 0.3f;

    engine::Ref<engine::Button> m_buttonDone;
    engine::Ref<engine::Text> m_textLevels;
    engine::Ref<engine::Text> m_textLevelMask;
    engine::Ref<engine::Text> m_textLastLevel;
    engine::Ref<engine::Text> m_levelText;
    engine::Ref<engine::Transform> m_lastTrophy;
    engine::Ref<engine::Transform> m_endTrophy;
    // The burst behind the badge; its animator, when it has one, plays the exit state.
    engine::Ref<engine::GameObject> m_levelUpAni;
    engine::Ref<engine::Text> m_tapToContinueAni;
    engine::Ref<engine::Image> m_imageMask;
    engine::Ref<engine::GameObject> m_lights;

    static void Show(int from, int to, Callback finishedCallback);

    void OnClickDone();
    bool tapTaken() const { return clickClose; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Setup(int from, int to, Callback finishedCallback);
    void PlayIntro();

    int m_fromLevel = 0;
    int m_toLevel = 0;
    Callback m_closeCallback;
    bool clickClose = false;
    engine::Vector3 endPos;
    engine::Sequence m_intro;
    int m_exitTimer = 0;
};
