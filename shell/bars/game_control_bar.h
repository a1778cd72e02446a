#pragma once

#include <string>

#include "cards/spider/view/spider_table_canvas.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "shell/game/skipped_steps.h"

// The tool bar at the bottom of the game page: play menu, hint, magic wand, undo, auto-complete
// and settings. It reacts to the table: hint texts, the idle-hint and tutorial timers, the
// auto-complete offer and the failure flow when the deal has no move left. One per deal.
class GameControlBar final : public engine::Component {
public:
    enum class HintType { GuideHint = 0, AutoHint = 1, Hint = 2 };

    static constexpr float kHiddenY = -600;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kHintIconPeriod = 8;
    static constexpr float kFirstAutoHintDelay = 20;
    static constexpr float kAutoHintPeriod = 12;
    static constexpr float kGuideHintDelay = 5;
    // A theme item's flight reaches the play menu this long after it starts.
    static constexpr float kThemeArrivalDelay = 0.733f;
    static constexpr float kThemeAnimationSeconds = 0.35f;
    static constexpr float kLandscapeWidth = 1080;
    static constexpr float kLandscapeScale = 0.8f;

    engine::Ref<engine::RectTransform> m_rtContainerP;
    engine::Ref<engine::GameObject> m_goMagic;
    engine::Ref<engine::GameObject> m_goNewTag;
    engine::Ref<engine::GameObject> m_goHintStep;
    engine::Ref<engine::Button> m_buttonSetting;
    engine::Ref<engine::Button> m_buttonHint;
    engine::Ref<engine::Button> m_buttonMagic;
    engine::Ref<engine::Button> m_buttonPlay;
    engine::Ref<engine::Button> m_buttonUndo;
    engine::Ref<engine::Animator> m_animatorHint;
    engine::Ref<engine::GameObject> m_objUndoDisable;
    engine::Ref<engine::Button> m_buttonAutoWin;
    engine::Ref<engine::Button> m_buttonTestWin;
    engine::Ref<engine::Button> m_skipStarBoxProgress;
    engine::Ref<engine::Text> m_textHint;
    engine::Ref<engine::Text> m_gameID;
    engine::Ref<engine::GameObject> m_notificationBlock;
    engine::Ref<engine::Animator> m_themeCollectAni;
    engine::Ref<engine::GameObject> m_guideHintStep;
    engine::Ref<engine::Text> m_guideHintText;

    // Plays the wand; a coin price left pending is dropped when the table refuses the wand, so
    // a later wand, free or paid by video, is not charged for it.
    void CastMagic(CardGame::Spider::EMagicPosition position);

    int autoWinStatus() const { return m_autoWinStatus; }
    bool hintTimersRunning() const { return m_timerId != -1 || m_timerId1 != -1; }
    bool guideHintTimerRunning() const { return m_guideHintTimer != -1; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void FitOrientation(bool isPortrait);
    void Unsubscribe();
    void WireButtons();

    void OnMoveCallback();
    void RunFailureFlow();
    void ShowMagicWandDialog();
    // The wand's offer; taken, the wand plays from `position`; declined after a failure (any
    // position but the bar's own button), the game-over popup follows.
    void OfferMagic(bool isFailed, CardGame::Spider::EMagicPosition position);
    void ShowGameOverNotification();
    void OnGameOverAnswer(int type);
    void OnAutoCompleteAnswer(bool ok);
    void ShowMagicIcon();

    void OnHintCallback(HintType type);
    void ResetIconHint();
    void CancelHint();
    void ResetGuideHintState();
    void CancelGuideHint();
    void OnHintStepCallback(int currentStep, int totalSteps,
                            CardGame::Spider::UserSolutionType type);
    void OnHintStopCallback();
    void OnGuideHintShow(CardGame::Card* fromCard, CardGame::Card* toCard,
                         CardGame::Spider::UserSolutionType type);
    void OnGuideHintClose();
    void OnInvalidOperationCallback();
    void RefreshIconUndo();
    void RefreshAutoWinButton();
    void RefreshNewTag();

    void OnEvent(int key, const Vorn::EventParams& param);
    void OnMoveShow();
    void OnMoveHide();
    // A theme item flies to the play menu: its button bounces as the item arrives.
    void StartFlyThemeItem();
    void PlayThemeCollectionAni();
    void InstallAnimations();
    void OnRefreshSettings(const Vorn::EventParams& param);

    void OnClickUndo();
    void OnClickHint();
    void OnClickMagic();
    void OnClickAutoWin();
    void OnClickPlay();
    void OnClickSetting();
    void Restart(bool passTutorials);

    int m_guideHintTimer = -1;
    int m_timerId = -1;
    int m_timerId1 = -1;
    int m_timerId2 = -1;
    int m_themeTimer = -1;
    int m_themeEndTimer = -1;
    int m_autoWinStatus = 0;
    engine::Tween m_tweener;
    engine::Tween m_slide;

    engine::Ref<CardGame::Spider::SpiderTableCanvas> m_table;
    int m_hooks[8] = {};
    CardGame::OrientationSubscription m_orientation;
    bool m_magicStarted = false;
    bool m_listening = false;
    SkippedSteps m_skipped{"GameControlBar"};
};
