/*
 * Takes one round from its deal to the request for the next. Start hooks the table and the event
 * bus, fills the start queue and shows the round; the end of the deal animation pops the queue,
 * whose steps pop one another until it runs dry and the tool bars come up. The table reports its
 * animations by tag, and those tags open and release a counted input block. A won round passes
 * through a chain of dialogs, each started from the callback of the one before. OnDestroy takes
 * back the timers, hooks, listeners and openings that are still held.
 */
#include "shell/round/game_page.h"

#include <any>
#include <string>
#include <utility>

#include "bridge/haptic_mgr.h"
#include "bridge/vel_cb.h"
#include "bridge/vel_game_plugin.h"
#include "cards/data/data_mgr.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/s3_config.h"
#include "data/theme/theme.h"
#include "data/theme/theme_item.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/input/input_system.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "framework/timer.h"
#include "progression/challenge/level_up_dialog.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/signin/button_daily.h"
#include "progression/tasks/tasks_mgr.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/dialogs/best_score_dialog.h"
#include "shell/dialogs/result_dialog.h"
#include "shell/game/game_mgr.h"
#include "shell/game/skipped_steps.h"
#include "shell/home/home_buttons.h"
#include "shell/notifications/auto_complete_notification.h"
#include "shell/notifications/game_over_notification.h"
#include "shell/notifications/notification_mgr.h"
#include "shell/ui/control_block.h"
#include "shell/ui/ui_mgr.h"

using CardGame::Spider::Round;
using CardGame::Spider::SpiderTableCanvas;

namespace {

// The bottom banner of the game screen.
constexpr int kBannerPlacement = 1;

// Looked up afresh on each use; a missing manager and a missing table both come back as null, so
// callers test once.
SpiderTableCanvas* Table() {
    GameMgr* mgr = GameMgr::S();
    return mgr != nullptr ? mgr->playingTableUI.get() : nullptr;
}

Round* PlayingRound() {
    GameMgr* mgr = GameMgr::S();
    return mgr != nullptr ? mgr->playingRound() : nullptr;
}

std::optional<std::string> Extra(Round& round, const char* key) {
    return round.GetUserExtraInfo(key);
}

// Takes the id by reference and zeroes it even when the timer service is gone, so 0 keeps meaning
// "nothing pending" and a second call does nothing.
void CancelTimer(int& id) {
    if (id != 0) {
        if (Vorn::Timer* timer = Vorn::Timer::S()) {
            timer->Cancel(id);
        }
        id = 0;
    }
}

}  // namespace

void GamePage::Describe(engine::TypeBuilder& type) {
    UIPage::Describe(type);
    type.Field("m_gameStatusBar", &GamePage::m_gameStatusBar)
        .Field("m_gameControlBar", &GamePage::m_gameControlBar)
        .Field("m_trophyTrans", &GamePage::m_trophyTrans);
}

engine::Vector3 GamePage::trophyPos() const {
    if (m_trophyTrans.get() == nullptr) {
        DebugUtil::Warning("m_trophyTrans == null");
        return {};
    }
    return m_trophyTrans->position();
}

void GamePage::Awake() {
    // Released by the table once it has unfolded the round.
    ControlBlock::Show();
    // The opening made here is not in m_blockerOpenings, so HideBlocker cannot release it. This
    // flag tracks it instead until the deal starts or a resumed round is shown; if neither
    // happens, OnDestroy releases it.
    m_awaitingUnfold = true;
}

void GamePage::OnEnable() {
    s_instance = this;
}

void GamePage::Start() {
    s_instance = this;
    // Kept from before the round is played, so that the win flow can tell whether the level rose.
    m_gameStartedLevel = DataMgr::S().player().level();
    HapticMgr::S().Active(true);
    // The hooks and the queue have to be ready before ShowRound starts the deal: the deal's start
    // tag opens the block and its end tag pops the first queue step.
    SubscribeTable();
    RegisterListeners();
    StartAdverts();
    FillQueue();
    ShowRound();
}

void GamePage::SubscribeTable() {
    SpiderTableCanvas* table = Table();
    if (table == nullptr) {
        return;
    }
    // The table that received the hooks is remembered, so that they are removed from this same one
    // whatever GameMgr points to by then.
    m_table = table;
    m_moveHook = table->moveCallback.Add([this] { MoveCallback(); });
    m_startHook = table->animationStartCallback.Add(
        [this](const std::string& tag) { AnimationStartCallback(tag); });
    m_finishHook = table->animationFinishedCallback.Add(
        [this](const std::string& tag) { AnimationFinishedCallback(tag); });
}

void GamePage::UnsubscribeTable() {
    // Without a live table there is nothing to remove the hooks from; the ids and the reference
    // are reset all the same, which makes a repeated call do nothing.
    if (SpiderTableCanvas* table = m_table.get()) {
        table->moveCallback.Remove(m_moveHook);
        table->animationStartCallback.Remove(m_startHook);
        table->animationFinishedCallback.Remove(m_finishHook);
    }
    m_moveHook = m_startHook = m_finishHook = 0;
    m_table = nullptr;
}

// UnregisterListeners builds its own listener from the same object and method and lists the same
// five keys. The two lists must stay in step: a key missing there would leave the bus calling a
// destroyed page.
void GamePage::RegisterListeners() {
    Vorn::EventSystem& bus = Vorn::EventSystem::S();
    const Vorn::OnEvent listener(this, &GamePage::OnEvent);
    bus.Register(UIPageMessage::UIDialogDidShow, listener);
    bus.Register(UIPageMessage::UIDialogDidHide, listener);
    bus.Register(UIPageMessage::ShowAndHideGameToolBar, listener);
    bus.Register(DatasChangedMessage::RefreshStarBoxProgress, listener);
    bus.Register(UICommonMessage::FlyThemeItem, listener);
    m_listening = true;
}

void GamePage::UnregisterListeners() {
    // The flag covers a page whose Start never ran, and Exists keeps teardown from using a bus
    // that is already gone.
    if (!m_listening || !Vorn::EventSystem::Exists()) {
        return;
    }
    Vorn::EventSystem& bus = Vorn::EventSystem::S();
    const Vorn::OnEvent listener(this, &GamePage::OnEvent);
    bus.UnRegister(UIPageMessage::UIDialogDidShow, listener);
    bus.UnRegister(UIPageMessage::UIDialogDidHide, listener);
    bus.UnRegister(UIPageMessage::ShowAndHideGameToolBar, listener);
    bus.UnRegister(DatasChangedMessage::RefreshStarBoxProgress, listener);
    bus.UnRegister(UICommonMessage::FlyThemeItem, listener);
    m_listening = false;
}

void GamePage::StartAdverts() {
    if (ADMgr::S().AskForABanner(kBannerPlacement, false)) {
        ADMgr::S().ShowBanner(kBannerPlacement);
    } else {
        ADMgr::S().HideBanner();
    }
    S3Config& config = DataMgr::S().s3Config();
    Player& player = DataMgr::S().player();
    const int dayLimit = config.GetShowMoreGameDayLimit();
    // A limit of 0 or less turns the day check off. With a limit of 3, days() of 0 and 1 stop
    // here, while 2 gives 2 + 1 = 3 and goes on to the caching.
    if (dayLimit > 0 && player.days() + 1 < dayLimit) {
        return;
    }
    AdInfo& adInfo = DataMgr::S().adInfo();
    const int moreGameLevel = config.GetMoreGameStartCacheLevelLimit();
    // The flag is set along with the request, so later pages do not ask again while it stays set.
    // A level limit of 0 or less means no request; a limit of 5 waits until five wins are on
    // record. The banner below follows the same pattern.
    if (moreGameLevel > 0 && player.totalWinCount() >= moreGameLevel && !adInfo.isMoreGameCached) {
        adInfo.isMoreGameCached = true;
        VelCB::CacheMoreGames();
    }
    const int bannerLevel = config.GetBannerStartCacheLevelLimit();
    if (bannerLevel > 0 && player.totalWinCount() >= bannerLevel && !adInfo.isMoreBannerCached) {
        adInfo.isMoreBannerCached = true;
        VelCB::CacheBanner();
    }
}

void GamePage::FillQueue() {
    m_homeQueue = std::make_unique<Vel::PQueue>();
    GameInfo& info = DataMgr::S().gameInfo();
    // Priority decides the order, not the sequence of these calls. A first launch runs the 300
    // step and then the page step at 100; later pages run 200, 100 and 98. Clearing the shared
    // flag here is what sends the next page down the other branch.
    if (info.firstAppLaunch) {
        info.firstAppLaunch = false;
        m_homeQueue->EnQueue({kAppLaunchStep, 300, {}, false});
    } else {
        m_homeQueue->EnQueue({kBackToHomeStep, 200, {}, false});
        m_homeQueue->EnQueue({kRemainingAppLaunchStep, 98, {}, false});
    }
    m_homeQueue->EnQueue({kPageStep, 100, {}, false});
    // The handler holds a bare this, so both PageWillDisappearAnimated and OnDestroy clear it
    // before they drop the queue.
    m_homeQueue->eventMessage = [this](Vel::PQueue& queue, Vel::PQMessage& message) {
        OnQueueMessage(queue, message);
    };
}

void GamePage::ShowRound() {
    GameMgr* mgr = GameMgr::S();
    // The refresh goes out ahead of ShowGame, and the flag is cleared afterwards so that one
    // request leads to one reload.
    if (mgr != nullptr && mgr->needReloadTheme) {
        DataMgr::S().theme().SyncAllData();
        Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshTheme,
                                    {static_cast<int>(ThemeItem::ItemType::AllThemes)});
        Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshSettings);
        mgr->needReloadTheme = false;
    }
    if (TaskDailyChallenge* challenge = TaskDailyChallenge::S()) {
        challenge->ShowNotification();
    }
    // Without a manager the round counts as a new one.
    const bool resumed = mgr != nullptr && mgr->isResumedRound();
    if (SpiderTableCanvas* table = Table()) {
        table->ShowGame(!resumed);
    }
    if (resumed) {
        // The table releases the wake opening when it rebuilds the stored round.
        m_awaitingUnfold = false;
        // A resumed round goes to the tool bars directly instead of waiting for the queue to run
        // dry.
        StartToolBarStep();
    }
}

void GamePage::PageWillAppearAnimated(std::function<void()> finishedCallback) {
    // There is no entrance animation to wait for, so completion is reported at once.
    if (finishedCallback) {
        finishedCallback();
    }
}

void GamePage::PageWillDisappearAnimated(std::function<void()> finishedCallback) {
    // Once the queue is gone, a task flow that finishes late still reaches DeQueue but does
    // nothing there, so no tool bars are started for a page that is leaving.
    if (m_homeQueue != nullptr) {
        m_homeQueue->eventMessage = nullptr;
        m_homeQueue->Clear();
        m_homeQueue.reset();
    }
    if (finishedCallback) {
        finishedCallback();
    }
}

void GamePage::BackToHome(bool /*bDone*/) {
    // Stays on across the change of page; the end of the next DealCards animation switches it off.
    UIMgr::S().DisplayEffect(true);
    Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
}

void GamePage::DeQueue() {
    // The pop returns the step's handled flag, so a step that sets it must see to the next DeQueue
    // itself. On a first launch the launch step pops the page step from inside its own handler,
    // and that one finds the queue empty and starts the tool bar timer. The outer calls then get
    // true and add nothing.
    if (m_homeQueue != nullptr && !m_homeQueue->DeQueue()) {
        StartToolBarStep();
    }
}

void GamePage::OnQueueMessage(Vel::PQueue& /*queue*/, Vel::PQMessage& message) {
    // The flows' callbacks reach the page only while it lives.
    const engine::Ref<GamePage> self(this);
    auto next = [self] {
        if (GamePage* page = self.get()) {
            page->DeQueue();
        }
    };
    switch (message.id) {
        case kAppLaunchStep:
            // Left false, this would make the DeQueue that popped the step start the tool bars as
            // well, ahead of the remaining steps.
            message.handled = true;
            TasksMgr::S().ShowAppLaunchNotification();
            DeQueue();
            break;
        case kPageStep:
            message.handled = true;
            DeQueue();
            break;
        case kBackToHomeStep:
            message.handled = true;
            // The queue rests here until the flow calls next; the launch step above goes on
            // without waiting.
            TasksMgr::S().ShowBackToHomeNotification(next);
            break;
        case kRemainingAppLaunchStep:
            message.handled = true;
            TasksMgr::S().ShowRemainingAppLaunchNotifications(next);
            break;
        default:
            break;
    }
}

void GamePage::StartToolBarStep() {
    // Dropping an earlier timer means that reaching this step twice within the delay still shows
    // the bars once.
    CancelTimer(m_toolBarTimer);
    m_toolBarTimer = Vorn::Timer::S()->Post2Scale(
        [this](int) {
            // The id is spent once the timer fires, so it is zeroed before a later CancelTimer
            // could use it.
            m_toolBarTimer = 0;
            ShowToolBar();
        },
        kToolBarDelay);
}

void GamePage::ShowToolBar() {
    Vorn::EventSystem::S().Send(UICommonMessage::GameToolBarShow);
    ShowCollectionProgress();
    // Stays on for as long as the page lives; OnDestroy turns it off again.
    NotificationMgr::S().isRunning(true);
}

void GamePage::OnEvent(int key, const Vorn::EventParams& param) {
    Round* round = PlayingRound();
    switch (key) {
        case static_cast<int>(UIPageMessage::UIDialogDidShow):
            // Hints are dropped together with the pause, so none keeps running under the dialog.
            if (UIMgr::S().GetOpenedUIDialogCount() > 0 && round != nullptr) {
                round->Pause();
                Vorn::EventSystem::S().Send(UICommonMessage::GameToolBarHide);
                if (SpiderTableCanvas* table = Table()) {
                    table->CancelSpecifiedAnimation("Hint");
                    table->HideAutoHint();
                    table->CancelGuideHint(true);
                }
            }
            break;
        case static_cast<int>(UIPageMessage::UIDialogDidHide):
            // The number of open dialogs decides, not the single event: when one of two stacked
            // dialogs closes, the count is 1 and the round stays paused until the other closes
            // too.
            if (UIMgr::S().GetOpenedUIDialogCount() == 0 && round != nullptr) {
                round->Resume();
                Vorn::EventSystem::S().Send(UICommonMessage::GameToolBarShow);
            }
            break;
        case static_cast<int>(UIPageMessage::ShowAndHideGameToolBar):
            // The payload is checked first because any_cast to the wrong type throws; an event
            // without a bool is ignored.
            if (!param.empty() && param[0].type() == typeid(bool)) {
                const bool shown = std::any_cast<bool>(param[0]);
                if (GameStatusBar* bar = m_gameStatusBar.get()) {
                    bar->gameObject()->SetActive(shown);
                }
                ShowControlBar(shown);
            }
            break;
        case static_cast<int>(DatasChangedMessage::RefreshStarBoxProgress):
            ShowCollectionProgress();
            break;
        case static_cast<int>(UICommonMessage::FlyThemeItem):
            // Brings back the control bar alone; the status bar keeps its state.
            ShowControlBar(true);
            break;
        default:
            break;
    }
}

void GamePage::ShowCollectionProgress() {
    ButtonMode* mode = ButtonMode::S();
    const SpiderTableCanvas* table = Table();
    if (mode != nullptr && table != nullptr) {
        mode->UpdateProgress(table->collectionPlan());
    }
}

void GamePage::ShowControlBar(bool shown) {
    if (GameControlBar* bar = m_gameControlBar.get()) {
        bar->gameObject()->SetActive(shown);
    }
}

void GamePage::ShowBlocker(std::function<void()> clickAction) {
    // Openings have to go through here to be counted. One made straight on ControlBlock would be
    // missed by HideBlocker and by the loop in OnDestroy.
    ++m_blockerOpenings;
    ControlBlock::Show(std::move(clickAction));
}

void GamePage::HideBlocker() {
    // Only the page's own openings: an end without a start must not release another's.
    if (m_blockerOpenings > 0) {
        --m_blockerOpenings;
        ControlBlock::Hide();
    }
}

void GamePage::AnimationStartCallback(const std::string& tag) {
    if (tag == "DealCards") {
        // From here on the page answers for the counted opening below, which lasts until the
        // deal's end, and no longer for the one made in Awake.
        m_awaitingUnfold = false;
    }
    if (tag == "DealCards" || tag == "Hand" || tag == "Magic" || tag == "UserOperationSucceed") {
        ShowBlocker();
    } else if (tag == "Collection") {
        ShowBlocker();
        // Built for the early stages only; the analytics layer drops this kind.
        Round* round = PlayingRound();
        // The stage is one past the wins on record: nine wins give stage 10, the last one
        // reported, and ten give 11, which is skipped.
        const int stage = DataMgr::S().player().totalWinCount() + 1;
        if (round != nullptr && stage <= 10) {
            TAData::Event::pile_collection event;
            const SpiderTableCanvas* table = Table();
            // Turns the progress value into a number of piles out of 8 and cuts off the fraction:
            // 0.5 gives 4. Without a table it is 0.
            event.piles = static_cast<int>((table ? table->collectionPlan() : 0) * 8);
            event.stage_id = std::to_string(stage);
            event.game_mode = Extra(*round, "game_mode");
            event.game_id = Extra(*round, "game_id");
            event.game_type = Extra(*round, "game_type");
            TAData::Event::Send(event);
        }
    } else if (tag == "Win") {
        DebugUtil::Warning("GamePage.AnimationStartCallback");
        if (UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog) != nullptr) {
            UIMgr::S().CloseUIDialog(UIDialogName::ExitAskDialog);
        }
        // With no win on record the animation gets no blocker here, and so no click that could
        // skip it.
        if (DataMgr::S().player().totalWinCount() > 0) {
            const engine::Ref<GamePage> self(this);
            ShowBlocker([self] {
                Vorn::EventSystem::S().Send(UICommonMessage::SkipWinAnim);
                SpiderTableCanvas* table = Table();
                // The opening is released here only if the table says it cancelled the animation;
                // otherwise it waits for the animation's end to be reported.
                if (table != nullptr && table->CancelSpecifiedAnimation("Win")) {
                    if (GamePage* page = self.get()) {
                        page->HideBlocker();
                    }
                }
            });
        }
    }
    // Dealing is not a move; the other tags all count, and SendFirstMove filters out the repeats.
    if (tag != "DealCards") {
        SendFirstMove();
    }
}

void GamePage::SendFirstMove() {
    Player& player = DataMgr::S().player();
    Round* round = PlayingRound();
    // The mark is kept on the player rather than the page, so it outlasts the round. Without a
    // round the method leaves before setting it, and a later call can still send the event.
    if (player.first_move() || round == nullptr) {
        return;
    }
    player.first_move(true);
    TAData::Event::first_move event;
    event.stage_id = std::to_string(player.totalWinCount() + 1);
    event.game_mode = Extra(*round, "game_mode").value_or("");
    event.game_id = Extra(*round, "game_id");
    event.game_type = Extra(*round, "game_type");
    TAData::Event::Send(event);
}

void GamePage::AnimationFinishedCallback(const std::string& tag) {
    if (tag == "DealCards") {
        UIMgr::S().DisplayEffect(false);
        // The end of the deal sets the start queue going.
        DeQueue();
    } else if (tag == "Magic") {
        Player& player = DataMgr::S().player();
        // The price waits on the player until the animation has ended, so an unfinished one costs
        // nothing. With 200 coins and a price of 50 the player is set to 150, and AddCoins gets
        // -50. Zeroing the stored price afterwards keeps it from being charged twice.
        const int price = player.useCoinMagic;
        player.coins(player.coins() - price);
        UIMgr::S().AddCoins(-price, {}, nullptr, true);
        TAData::Event::Send(TAData::Event::coin_cost(price, "magic"));
        player.useCoinMagic = 0;
    } else if (tag == "Collection") {
        ShowCollectionProgress();
    } else if (tag == "Win") {
        DebugUtil::Warning("GamePage.AnimationFinishedCallback.Win.TopBarHide");
        CancelTimer(m_topBarTimer);
        m_topBarTimer = Vorn::Timer::S()->Post2Scale(
            [this](int) {
                m_topBarTimer = 0;
                Vorn::EventSystem::S().Send(UICommonMessage::TopBarHide);
            },
            kTopBarHideDelay);
    } else if (tag == "EndWin") {
        // The chosen win animation is dropped from the card data and the theme together, so that
        // neither keeps a choice the other has forgotten.
        CardGame::DataMgr::S().SetSpecifiedAnimationIndex(-1);
        DataMgr::S().theme().ClearSpecifiedWinAnimation();
    }
    // Reached for every tag, including EndWin, which opens nothing at its start; with no opening
    // held the call does nothing.
    HideBlocker();
}

void GamePage::MoveCallback() {
    Round* round = PlayingRound();
    if (round == nullptr) {
        return;
    }
    // OnWin hides the control bar itself, so a win does not depend on this branch having run
    // before.
    if (round->status() == Round::Status::Autocompleting) {
        if (ButtonMode* mode = ButtonMode::S()) {
            mode->bDisable = true;
        }
        if (ButtonDaily* daily = ButtonDaily::S()) {
            daily->bDisable = true;
        }
        ShowControlBar(false);
    } else if (round->status() == Round::Status::Win) {
        OnWin();
    }
}

void GamePage::OnWin() {
    DebugUtil::Log("GamePage.OnWin");
    // The manager records the win before the dialogs start, as their callbacks read the player's
    // level later on.
    if (GameMgr* mgr = GameMgr::S()) {
        mgr->Win();
    }
    HapticMgr::S().Active(false);
    ShowControlBar(false);
    ShowAddExpAndLevelUpUI();
}

void GamePage::ShowAddExpAndLevelUpUI() {
    DebugUtil::Log("GamePage.ShowAddExpAndLevelUpUI");
    // The callbacks of the win flow hold a Ref instead of this, because a dialog may outlast the
    // page; the chain then simply stops.
    const engine::Ref<GamePage> self(this);
    BestScoreDialog::Show(m_gameStartedLevel, [self] {
        GamePage* page = self.get();
        if (page == nullptr) {
            return;
        }
        const int level = DataMgr::S().player().level();
        // The level is read when the best-score dialog is done, not when it opens. A start at 4
        // that is still 4 goes straight to the tasks; a rise to 5 is reported and shown as 4 to 5
        // first.
        if (level == page->m_gameStartedLevel) {
            page->ShowTaskWinFlow();
            return;
        }
        VelGamePlugin::OnUserLevel(level);
        LevelUpDialog::Show(page->m_gameStartedLevel, level, [self] {
            // The dialog is closed even if the page is gone; only the next step needs the page.
            UIMgr::S().CloseUIDialog(UIDialogName::LevelUpDialog);
            if (GamePage* shown = self.get()) {
                shown->ShowTaskWinFlow();
            }
        });
    });
}

void GamePage::ShowTaskWinFlow() {
    const engine::Ref<GamePage> self(this);
    TasksMgr::S().ShowGameWinNotification([self] {
        if (GamePage* page = self.get()) {
            page->ShowResult();
        }
    });
}

void GamePage::ShowResult() {
    const engine::Ref<GamePage> self(this);
    // The flag is ignored: however the result ends, the next deal is requested.
    ResultDialog::Show([self](bool /*done*/) {
        if (GamePage* page = self.get()) {
            page->BackToHome(false);
        }
    });
}

void GamePage::Update() {
    // The touch count is tested before GetTouch(0), which needs at least one touch. Only the first
    // touch's opening frame dismisses the hints, and none does while game time stands still.
    if (engine::Time::timeScale() <= 0 || engine::Input::touchCount() == 0 ||
        engine::Input::GetTouch(0).phase != engine::TouchPhase::Began) {
        return;
    }
    if (SpiderTableCanvas* table = Table()) {
        table->CancelSpecifiedAnimation("Hint");
        table->CancelGuideHint(false);
        table->HideAutoHint();
    }
}

void GamePage::OnDestroy() {
    // Timers, listeners and table hooks go first, because their callbacks hold a bare pointer to
    // this page.
    CancelTimer(m_toolBarTimer);
    CancelTimer(m_topBarTimer);
    UnregisterListeners();
    UnsubscribeTable();
    // Openings whose animation never reported its end (the page was replaced mid-animation).
    while (m_blockerOpenings > 0) {
        HideBlocker();
    }
    // Replaced before the table unfolded this page's deal: that unfold never comes.
    if (m_awaitingUnfold) {
        m_awaitingUnfold = false;
        ControlBlock::Hide();
    }
    if (m_homeQueue != nullptr) {
        m_homeQueue->eventMessage = nullptr;
        m_homeQueue.reset();
    }
    GameOverNotification::Hide(false);
    AutoCompleteNotification::Hide(false);
    // A wand bought for a round that is replaced is not charged later.
    DataMgr::S().player().useCoinMagic = 0;
    if (NotificationMgr::Exists()) {
        NotificationMgr::S().isRunning(false);
    }
    // A replacing page may have taken the slot already, so it is cleared only when it still points
    // here.
    if (s_instance.get() == this) {
        s_instance = nullptr;
    }
}
