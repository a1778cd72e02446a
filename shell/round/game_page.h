#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "framework/event_system.h"
#include "shell/bars/game_control_bar.h"
#include "shell/bars/game_status_bar.h"
#include "shell/game/skipped_steps.h"
#include "shell/round/pqueue.h"
#include "shell/ui/base_dialog.h"

// The page that shows the round in play: a new one for every deal. It runs the start queue of
// the task engine's flows after the deal, blocks input while table animations run, pauses the
// round while a dialog is open and runs the win flow up to the next deal.
class GamePage final : public UIPage {
public:
    // The start-queue steps: id and priority.
    static constexpr int kAppLaunchStep = 3;
    static constexpr int kBackToHomeStep = 10;
    static constexpr int kPageStep = 4;
    static constexpr int kRemainingAppLaunchStep = 11;
    // Seconds from the end of the queue to the tool bars.
    static constexpr float kToolBarDelay = 0.1f;
    // Seconds of game time from the end of the win animation to hiding the top bar.
    static constexpr float kTopBarHideDelay = 0.2f;

    engine::Ref<GameStatusBar> m_gameStatusBar;
    engine::Ref<GameControlBar> m_gameControlBar;
    // The anchor of the trophy's fly target; optional.
    engine::Ref<engine::Transform> m_trophyTrans;

    // The page in play, or null.
    static GamePage* S() { return s_instance.get(); }
    // The trophy anchor's world position; zero (with a warning) when the template has none.
    engine::Vector3 trophyPos() const;

    void PageWillAppearAnimated(std::function<void()> finishedCallback) override;
    void PageDidAppear() override {}
    void PageWillDisappearAnimated(std::function<void()> finishedCallback) override;
    void PageDidDisappear() override {}

    // Asks the game scene for the next graded deal; the back key waits for its deal animation.
    void BackToHome(bool bDone);

    // Runs the next start-queue step; once none is left (or one is not handled), the tool bars.
    void DeQueue();

    int gameStartedLevel() const { return m_gameStartedLevel; }
    const Vel::PQueue* homeQueue() const { return m_homeQueue.get(); }
    // The blocker openings of this page still waiting for their animation's end.
    int blockerOpenings() const { return m_blockerOpenings; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SubscribeTable();
    void UnsubscribeTable();
    void RegisterListeners();
    void UnregisterListeners();
    void StartAdverts();
    void FillQueue();
    void ShowRound();

    void OnEvent(int key, const Vorn::EventParams& param);
    void OnQueueMessage(Vel::PQueue& queue, Vel::PQMessage& message);
    void AnimationStartCallback(const std::string& tag);
    void AnimationFinishedCallback(const std::string& tag);
    void MoveCallback();
    void StartToolBarStep();
    void ShowToolBar();

    void OnWin();
    void ShowAddExpAndLevelUpUI();
    void ShowTaskWinFlow();
    void ShowResult();

    void ShowControlBar(bool shown);
    // The mode button's bar follows the deal's collected runs.
    void ShowCollectionProgress();
    void ShowBlocker(std::function<void()> clickAction = {});
    void HideBlocker();
    void SendFirstMove();

    static inline engine::Ref<GamePage> s_instance;

    engine::Ref<CardGame::Spider::SpiderTableCanvas> m_table;
    int m_gameStartedLevel = 0;
    std::unique_ptr<Vel::PQueue> m_homeQueue;
    int m_blockerOpenings = 0;
    // The wake opening, until the table's unfold releases it.
    bool m_awaitingUnfold = false;
    int m_toolBarTimer = 0;
    int m_topBarTimer = 0;
    int m_moveHook = 0;
    int m_startHook = 0;
    int m_finishHook = 0;
    bool m_listening = false;
    SkippedSteps m_skipped{"GamePage"};
};
