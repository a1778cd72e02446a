/*
 * Runs the control bar of a game in play: button clicks, table callbacks and broadcast messages
 * become calls on the current round and table, and the round's status decides which buttons and
 * hint timers are active. Start hooks the bar up and OnDestroy undoes it. OnMoveCallback is the
 * hub, which restarts the hint timers, offers auto complete or enters the failure flow, whose
 * dialogs answer back into CastMagic, OfferMagic or Restart. Hints asked for by clicks, timers and
 * messages all pass through OnHintCallback. Dialog callbacks hold a reference to the bar and check
 * it, as the bar may be gone by the time of the answer.
 */
#include "shell/bars/game_control_bar.h"

#include <any>
#include <string>

#include "bridge/haptic_mgr.h"
#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/messages.h"
#include "framework/timer.h"
#include "framework/widgets/ui_parts.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/chest/task_star_chest.h"
#include "services/ab/ab_test_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/bars/control_bar_clips.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/game/game_mgr.h"
#include "shell/home/home_dialog.h"
#include "shell/home/setting_dialog.h"
#include "shell/notifications/auto_complete_notification.h"
#include "shell/notifications/game_over_notification.h"
#include "shell/ui/ui_mgr.h"

using CardGame::Spider::EMagicPosition;
using CardGame::Spider::Round;
using CardGame::Spider::SpiderTableCanvas;
using CardGame::Spider::UserSolutionType;

namespace {

// Looked up anew on each call, so the bar follows whichever round is being played. Null without a
// manager or a round, which callers have to check.
Round* CurrentRound() {
    GameMgr* mgr = GameMgr::S();
    return mgr != nullptr ? mgr->playingRound() : nullptr;
}

SpiderTableCanvas* Table() {
    GameMgr* mgr = GameMgr::S();
    return mgr != nullptr ? mgr->playingTableUI.get() : nullptr;
}

bool AbTestOn() {
    return ABTestMgr::S().IsVersionOn_14_0_3_B();
}

using Vorn::SetShown;

// In this bar -1 marks an idle timer. The id is reset along with the cancel because the starting
// code tests for -1 before it posts a new timer.
void CancelTimer(int& id) {
    if (id != -1 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(id);
        id = -1;
    }
}

// Subscribe and Unsubscribe both walk this list, so an entry added here is registered and removed
// in step. It also needs a case in OnEvent, or it is ignored there.
constexpr int kMessages[] = {
    static_cast<int>(DatasChangedMessage::RefreshSettings),
    static_cast<int>(UICommonMessage::GameToolBarShow),
    static_cast<int>(UICommonMessage::GameToolBarHide),
    static_cast<int>(UICommonMessage::AutoOrFailNotifationOpen),
    static_cast<int>(UICommonMessage::StartFlyThemeItem),
};

}  // namespace

void GameControlBar::Start() {
    // Comes before OnMoveCallback and OnHintStopCallback, which can already play states on the
    // hint animator.
    InstallAnimations();
    Subscribe();
    WireButtons();
    SetShown(m_buttonTestWin.get(), TorJni::IsTestOn("TestWin"));
    SetShown(m_skipStarBoxProgress.get(), TorJni::IsTestOn("TestSkip"));
    // Called by hand to match the bar to a round already under way, as the table's callback
    // reports later moves.
    OnMoveCallback();
    if (engine::Text* id = m_gameID.get(); id != nullptr && GameMgr::S() != nullptr) {
        id->SetText(GameMgr::S()->GameID());
    }
    // The magic button is there from the start once the player has failed before; until then
    // ShowMagicIcon reveals it at the first failure.
    SetShown(m_goMagic.get(), DataMgr::S().player().failedTimes());
    RefreshNewTag();
    if (engine::RectTransform* container = m_rtContainerP.get()) {
        // The bar starts out of place at its hidden height and slides in when GameToolBarShow
        // arrives.
        container->SetAnchoredPosition({0, kHiddenY});
    }
    SetShown(m_notificationBlock.get(), false);
    OnHintStopCallback();
    m_orientation.Subscribe([this](bool isPortrait) { FitOrientation(isPortrait); });
    // The subscription above follows later turns of the screen; this call fits the bar to the
    // present one.
    FitOrientation(AdaptMgr::isPortrait());
}

void GameControlBar::InstallAnimations() {
    // A controller that the animator already carries is kept, so the built-in clips are a
    // fallback.
    if (engine::Animator* hint = m_animatorHint.get();
        hint != nullptr && hint->runtimeAnimatorController() == nullptr) {
        hint->SetRuntimeAnimatorController(ControlBarClips::Hint());
    }
    if (engine::Animator* themes = m_themeCollectAni.get()) {
        if (themes->runtimeAnimatorController() == nullptr) {
            themes->SetRuntimeAnimatorController(ControlBarClips::Themes());
        }
        // Kept off between flights; PlayThemeCollectionAni switches it on and the end timer in
        // StartFlyThemeItem switches it off again.
        themes->SetEnabled(false);
    }
}

void GameControlBar::FitOrientation(bool isPortrait) {
    auto* root = dynamic_cast<engine::RectTransform*>(transform());
    if (root == nullptr) {
        return;
    }
    // In landscape the bar is a smaller pad in the middle of the bottom edge, below the columns.
    root->SetAnchorMin({isPortrait ? 0.0f : 0.5f, 0});
    root->SetAnchorMax({isPortrait ? 1.0f : 0.5f, 0});
    // The size delta is added to the distance between the anchors. In portrait they span 0 to 1,
    // so 0 gives the parent's full width; in landscape both sit at 0.5, so the delta is the width
    // itself. The height is kept.
    root->SetSizeDelta({isPortrait ? 0.0f : kLandscapeWidth, root->sizeDelta().y});
    const float scale = isPortrait ? 1.0f : kLandscapeScale;
    root->SetLocalScale({scale, scale, 1});
}

void GameControlBar::Subscribe() {
    if (SpiderTableCanvas* table = Table()) {
        // Remembers which table was hooked, because Table() may return a different one by the time
        // Unsubscribe runs. Each index in m_hooks must match the same callback there.
        m_table = table;
        m_hooks[0] = table->moveCallback.Add([this] { OnMoveCallback(); });
        m_hooks[1] =
            table->hintStepCallback.Add([this](int step, int count, UserSolutionType type) {
                OnHintStepCallback(step, count, type);
            });
        m_hooks[2] = table->hintStopCallback.Add([this] { OnHintStopCallback(); });
        m_hooks[3] = table->guideHintShowCallback.Add(
            [this](CardGame::Card* from, CardGame::Card* to, UserSolutionType type) {
                OnGuideHintShow(from, to, type);
            });
        m_hooks[4] = table->guideHintStopCallback.Add([this] { OnGuideHintClose(); });
        m_hooks[5] = table->guideHIntResetCall.Add([this] { ResetGuideHintState(); });
        m_hooks[6] = table->invalidOperationCallback.Add([this] { OnInvalidOperationCallback(); });
        m_hooks[7] = table->animationStartCallback.Add([this](const std::string& tag) {
            if (tag == "Magic") {
                // CastMagic clears this flag before it calls the table and reads it right after,
                // so a start reported during that call is how it learns that the magic was
                // accepted.
                m_magicStarted = true;
            }
        });
    }
    const Vorn::OnEvent listener(this, &GameControlBar::OnEvent);
    for (int message : kMessages) {
        Vorn::EventSystem::S().Register(message, listener);
    }
    m_listening = true;
}

// Leaves m_table null and m_listening false, so a second call does nothing.
void GameControlBar::Unsubscribe() {
    if (SpiderTableCanvas* table = m_table.get()) {
        table->moveCallback.Remove(m_hooks[0]);
        table->hintStepCallback.Remove(m_hooks[1]);
        table->hintStopCallback.Remove(m_hooks[2]);
        table->guideHintShowCallback.Remove(m_hooks[3]);
        table->guideHintStopCallback.Remove(m_hooks[4]);
        table->guideHIntResetCall.Remove(m_hooks[5]);
        table->invalidOperationCallback.Remove(m_hooks[6]);
        table->animationStartCallback.Remove(m_hooks[7]);
    }
    m_table = nullptr;
    // Asks whether the event system still exists before reaching for it, as the bar may be
    // destroyed during shutdown.
    if (m_listening && Vorn::EventSystem::Exists()) {
        // Built from the same object and method as in Subscribe, so it stands for the listener
        // registered there.
        const Vorn::OnEvent listener(this, &GameControlBar::OnEvent);
        for (int message : kMessages) {
            Vorn::EventSystem::S().UnRegister(message, listener);
        }
    }
    m_listening = false;
}

void GameControlBar::WireButtons() {
    Vorn::SetOnlyClick(m_buttonPlay.get(), this, &GameControlBar::OnClickPlay);
    Vorn::SetOnlyClick(m_buttonHint.get(), this, &GameControlBar::OnClickHint);
    Vorn::SetOnlyClick(m_buttonMagic.get(), this, &GameControlBar::OnClickMagic);
    Vorn::SetOnlyClick(m_buttonUndo.get(), this, &GameControlBar::OnClickUndo);
    Vorn::SetOnlyClick(m_buttonAutoWin.get(), this, &GameControlBar::OnClickAutoWin);
    Vorn::SetOnlyClick(m_buttonSetting.get(), this, &GameControlBar::OnClickSetting);
    if (engine::Button* win = m_buttonTestWin.get()) {
        win->onClick().AddListener([] {
            HapticMgr::S().Active(false);
            if (SpiderTableCanvas* table = Table()) {
                table->TestWinDirectly();
            }
        });
    }
    if (engine::Button* skip = m_skipStarBoxProgress.get()) {
        skip->onClick().AddListener([] {
            if (TaskStarChest* chest = TaskStarChest::S()) {
                // Leaves the chest one star short of its goal: with a target of 10 the count
                // becomes 9.
                chest->realStars(chest->targetStars() - 1);
            }
        });
    }
}

// ---- table changes ----

void GameControlBar::OnMoveCallback() {
    // With no round there is nothing to complete, so the button and any open offer are taken away,
    // and the hint timers are left as they are.
    Round* round = CurrentRound();
    if (round == nullptr) {
        SetShown(m_buttonAutoWin.get(), false);
        AutoCompleteNotification::Hide(true);
        return;
    }
    const Round::Status status = round->status();
    // The button stays hidden before the offer is made (0) and while it is open (1). It appears
    // once the offer has been answered (2), so the two do not compete.
    SetShown(m_buttonAutoWin.get(),
             status == Round::Status::Autocompletable && m_autoWinStatus == 2);
    if (status != Round::Status::Failed) {
        GameOverNotification::Hide(true);
    } else {
        // The failure flow is skipped when DoMagic is set to something other than "false"; a
        // missing entry counts as "false".
        const auto doMagic = round->GetUserExtraInfo("DoMagic");
        if (!doMagic.has_value() || *doMagic == "false") {
            RunFailureFlow();
        }
    }
    // Each move in a running round restarts the wait for an automatic hint. In other states both
    // kinds of hint timer are stopped.
    if (status == Round::Status::Playing) {
        ResetIconHint();
        RefreshIconUndo();
    } else {
        CancelHint();
        CancelGuideHint();
    }
    if (status == Round::Status::Autocompletable) {
        // m_autoWinStatus goes from 0, not offered, to 1, offer open, to 2, answered. No method
        // here sets it back to 0, so one bar makes the offer once.
        if (m_autoWinStatus == 0) {
            m_autoWinStatus = 1;
            const engine::Ref<GameControlBar> self(this);
            AutoCompleteNotification::Show([self](bool ok) {
                if (GameControlBar* bar = self.get()) {
                    bar->OnAutoCompleteAnswer(ok);
                }
            });
        }
        return;
    }
    // Past this point an offer is still open although the round can no longer be auto completed,
    // so the offer is withdrawn.
    if (m_autoWinStatus != 1) {
        return;
    }
    AutoCompleteNotification::Hide(true);
}

void GameControlBar::OnAutoCompleteAnswer(bool ok) {
    // Set for a yes and a no alike: after a refusal the player can still start auto complete from
    // the button.
    m_autoWinStatus = 2;
    Round* round = CurrentRound();
    // The round may have changed while the offer was open, so its status is checked again before
    // the table acts.
    const bool completable = round != nullptr && round->status() == Round::Status::Autocompletable;
    if (ok && completable) {
        HapticMgr::S().Active(false);
        if (SpiderTableCanvas* table = Table()) {
            table->AutoComplete();
        }
    }
    RefreshAutoWinButton();
}

// Does not look at m_autoWinStatus, unlike OnMoveCallback, because its caller has just set it to
// 2.
void GameControlBar::RefreshAutoWinButton() {
    Round* round = CurrentRound();
    SetShown(m_buttonAutoWin.get(),
             round != nullptr && round->status() == Round::Status::Autocompletable);
}

void GameControlBar::ShowMagicIcon() {
    SetShown(m_goMagic.get(), true);
    // Stores that the player has failed once. Later bars read it in Start to show the button, and
    // RunFailureFlow reads it to choose its dialog.
    DataMgr::S().player().failedTimes(true);
}

void GameControlBar::RunFailureFlow() {
    // Read before anything else, since ShowMagicIcon below sets the same flag and would make a
    // first failure look like a repeated one.
    const bool failedBefore = DataMgr::S().player().failedTimes();
    // With the test on, the player's first failure offers the wand and later ones go straight to
    // the game over choice.
    if (AbTestOn()) {
        if (failedBefore) {
            ShowGameOverNotification();
        } else {
            ShowMagicWandDialog();
        }
        if (!failedBefore) {
            // Needed in this branch because ShowMagicWandDialog skips the icon while the test is
            // on.
            ShowMagicIcon();
        }
        return;
    }
    if (!failedBefore) {
        ShowMagicIcon();
    }
    Round* round = CurrentRound();
    // With the test off the choice is made per round: a count of 0 offers the wand, and from 1 on
    // a failure leads to the game over choice.
    if (round != nullptr && round->magicWandCount != 0) {
        ShowGameOverNotification();
    } else {
        ShowMagicWandDialog();
    }
}

void GameControlBar::ShowMagicWandDialog() {
    if (!AbTestOn() && !DataMgr::S().player().failedTimes()) {
        ShowMagicIcon();
    }
    if (Round* round = CurrentRound()) {
        // Counts offers, not casts. A declined wand counts too, so with the test off the next
        // failure in this round is not met with the same dialog.
        ++round->magicWandCount;
    }
    OfferMagic(true, EMagicPosition::Big);
}

void GameControlBar::OfferMagic(bool isFailed, EMagicPosition position) {
    const engine::Ref<GameControlBar> self(this);
    MagicWandDialog::Show(isFailed, [self, position](bool use) {
        GameControlBar* bar = self.get();
        if (bar == nullptr) {
            return;
        }
        if (use) {
            // Logo is the position used by the bar's own magic button, where declining simply
            // returns to the game. For the other positions the round has failed, so declining
            // leads to the game over choice.
            bar->CastMagic(position);
        } else if (position != EMagicPosition::Logo) {
            bar->ShowGameOverNotification();
        }
    });
}

void GameControlBar::ShowGameOverNotification() {
    const engine::Ref<GameControlBar> self(this);
    GameOverNotification::Show([self](GameOverNotification::SpiderType type) {
        if (GameControlBar* bar = self.get()) {
            bar->OnGameOverAnswer(static_cast<int>(type));
        }
    });
}

void GameControlBar::OnGameOverAnswer(int type) {
    switch (static_cast<GameOverNotification::SpiderType>(type)) {
        case GameOverNotification::SpiderType::Replay:
            Restart(false);
            break;
        case GameOverNotification::SpiderType::Magic:
            // With the test on, choosing magic casts it at once. Otherwise the wand dialog comes
            // first, and declining it there brings this notification back.
            if (AbTestOn()) {
                CastMagic(EMagicPosition::Banner);
            } else {
                OfferMagic(false, EMagicPosition::Banner);
            }
            break;
        case GameOverNotification::SpiderType::Close:
            break;
    }
}

void GameControlBar::CastMagic(EMagicPosition position) {
    SpiderTableCanvas* table = Table();
    // Cleared before the call so that a start noted for an earlier wand is not taken for this one.
    // Without a table it stays false and counts as a refusal.
    m_magicStarted = false;
    if (table != nullptr) {
        table->Magic(position);
    }
    if (!m_magicStarted) {
        // Refused: a price chosen for this wand must not be taken by a later one.
        DataMgr::S().player().useCoinMagic = 0;
    }
}

void GameControlBar::Restart(bool passTutorials) {
    if (GameMgr* mgr = GameMgr::S()) {
        const TaskDailyChallenge* challenge = TaskDailyChallenge::S();
        // A daily challenge is restarted as a challenge; other games restart as random ones.
        if (challenge != nullptr && challenge->isChallengeGame()) {
            mgr->RestartChallengeGame();
        } else {
            mgr->RestartRandomGame();
        }
    }
    // True when the restart comes from the play menu, which ends the tutorials. A replay after a
    // failure leaves the guide flags as they are.
    if (passTutorials) {
        GameMgr::FirstStepGuidePassed(true);
        GameMgr::FirstLevelGuidePassed(true);
    }
    UIMgr::S().ReplaceUIPage(UIPageName::GamePage, true, nullptr);
}

// ---- hints ----

void GameControlBar::OnHintCallback(HintType type) {
    Round* round = CurrentRound();
    SpiderTableCanvas* table = Table();
    if (round == nullptr || table == nullptr) {
        return;
    }
    // A failed round has no move to show. A hint that the player or the guide asked for is still
    // counted and turns into the game over choice or a wand offer, while an automatic one opens no
    // dialog.
    if (round->status() == Round::Status::Failed) {
        if (type != HintType::AutoHint) {
            round->AddHintNum();
            if (AbTestOn() || round->magicWandCount != 0) {
                ShowGameOverNotification();
            } else {
                OfferMagic(false, EMagicPosition::Big);
            }
        }
        CancelHint();
        return;
    }
    switch (type) {
        case HintType::GuideHint:
            table->GuideHint();
            break;
        case HintType::AutoHint:
            table->AutoHint();
            break;
        case HintType::Hint:
            // A requested hint replaces a guide hint still on the table. In a round that has not
            // failed, this is the one kind that adds to the hint count.
            table->CancelGuideHint(true);
            round->AddHintNum();
            table->Hint();
            break;
    }
}

void GameControlBar::ResetIconHint() {
    // Cancelling comes before the checks, so timers already running stop even when auto hints are
    // off or the first level guide is not passed, and no new ones start.
    CancelHint();
    if (!GameMgr::FirstLevelGuidePassed() || !DataMgr::S().settings().autoHint()) {
        return;
    }
    Vorn::Timer* timer = Vorn::Timer::S();
    if (timer == nullptr) {
        return;
    }
    // Three timers work together: this one keeps pulsing the bulb, m_timerId1 gives the first
    // automatic hint after a delay, and m_timerId2, started by it, repeats the hint from then on.
    if (m_timerId == -1) {
        m_timerId = timer->Post2Scale(
            [this](int) {
                if (engine::Animator* animator = m_animatorHint.get()) {
                    animator->Play("HintIcon", 0, 0);
                }
            },
            kHintIconPeriod, -1);
    }
    if (m_timerId1 == -1) {
        m_timerId1 = timer->Post2Scale(
            [this](int) {
                // This timer has just fired, so its id is dropped before the hint call, which can
                // reach CancelHint.
                m_timerId1 = -1;
                OnHintCallback(HintType::AutoHint);
                // Tested again because the hint call above may already have led to a running
                // repeat timer, and two would double the hints.
                if (m_timerId2 == -1 && Vorn::Timer::S() != nullptr) {
                    m_timerId2 = Vorn::Timer::S()->Post2Scale(
                        [this](int) { OnHintCallback(HintType::AutoHint); }, kAutoHintPeriod, -1);
                }
            },
            kFirstAutoHintDelay);
    }
}

void GameControlBar::CancelHint() {
    CancelTimer(m_timerId);
    CancelTimer(m_timerId1);
    CancelTimer(m_timerId2);
    if (engine::Animator* animator = m_animatorHint.get()) {
        // Returns the bulb to rest at once, even in the middle of a pulse.
        animator->Play("HintDefault", 0, 0);
    }
}

void GameControlBar::ResetGuideHintState() {
    // The reverse of the check in ResetIconHint: guide hints are scheduled until the first level
    // guide is passed, automatic hints after that.
    if (GameMgr::FirstLevelGuidePassed()) {
        return;
    }
    CancelGuideHint();
    if (DataMgr::S().settings().autoHint() && Vorn::Timer::S() != nullptr) {
        m_guideHintTimer = Vorn::Timer::S()->Post2Scale(
            [this](int) {
                // Dropped first, so that a reset reached from the hint call does not cancel a
                // timer that has already fired.
                m_guideHintTimer = -1;
                OnHintCallback(HintType::GuideHint);
            },
            kGuideHintDelay);
    }
}

void GameControlBar::CancelGuideHint() {
    CancelTimer(m_guideHintTimer);
}

void GameControlBar::OnHintStepCallback(int currentStep, int totalSteps, UserSolutionType type) {
    if (CurrentRound() == nullptr) {
        return;
    }
    SetShown(m_goHintStep.get(), true);
    // Makes way for the step box; OnHintStopCallback brings the button back if it is still due.
    SetShown(m_buttonAutoWin.get(), false);
    engine::Text* text = m_textHint.get();
    if (text == nullptr) {
        return;
    }
    switch (type) {
        case UserSolutionType::MoveCards:
            // Steps count from zero and are shown from one: step 0 of 3 reads "1/3".
            text->SetText(Loc::Get("Move") + " : " + std::to_string(currentStep + 1) + "/" +
                          std::to_string(totalSteps));
            break;
        case UserSolutionType::EmptyPile:
            text->SetText(Loc::Get("Move a card to an empty stack"));
            break;
        case UserSolutionType::Draw:
            text->SetText(Loc::Get("Draw"));
            break;
        default:
            break;
    }
}

void GameControlBar::OnHintStopCallback() {
    SetShown(m_goHintStep.get(), false);
    if (GameMgr::S() != nullptr && CurrentRound() != nullptr) {
        ResetIconHint();
        Round* round = CurrentRound();
        // The same rule as in OnMoveCallback, so ending a hint does not show the button before the
        // offer has been answered.
        SetShown(m_buttonAutoWin.get(),
                 round->status() == Round::Status::Autocompletable && m_autoWinStatus == 2);
    }
}

void GameControlBar::OnGuideHintShow(CardGame::Card* fromCard, CardGame::Card* toCard,
                                     UserSolutionType type) {
    // Stops a tween still running from an earlier show or close, so that two do not drive the same
    // scale.
    m_tweener.Kill();
    if (CurrentRound() == nullptr) {
        return;
    }
    engine::GameObject* box = m_guideHintStep.get();
    if (box != nullptr) {
        box->SetActive(true);
        m_tweener = engine::TweenScaleX(box->transform(), 1, 0.1f);
    }
    if (engine::Button* autoWin = m_buttonAutoWin.get()) {
        // Shrunk to nothing instead of hidden, because OnMoveCallback may switch the button's
        // visibility while the guide is up. OnGuideHintClose restores the scale.
        autoWin->transform()->SetLocalScale({0, 0, 0});
    }
    engine::Text* text = m_guideHintText.get();
    if (text == nullptr) {
        return;
    }
    // Wraps a card's localized description in yellow color tags; a null card gives empty tags.
    const auto rank = [](const CardGame::Card* card) {
        return "<color=#FFFF00>" +
               (card != nullptr
                    ? card->GetDesc3([](const std::string& key) { return Loc::Get(key); })
                    : std::string()) +
               "</color>";
    };
    switch (type) {
        case UserSolutionType::MoveCards: {
            std::string format = Loc::Get("MoveGuide");
            const std::string from = rank(fromCard);
            const std::string to = rank(toCard);
            // Each mark is three characters long, hence the 3. A text such as "Put {0} on {1}"
            // gets both descriptions, and a mark that a translation lacks is passed over.
            for (const auto& [mark, value] : {std::pair{"{0}", from}, std::pair{"{1}", to}}) {
                if (const auto at = format.find(mark); at != std::string::npos) {
                    format.replace(at, 3, value);
                }
            }
            text->SetText(format);
            break;
        }
        case UserSolutionType::Draw:
            text->SetText(Loc::Get("DealGuide"));
            break;
        case UserSolutionType::EmptyPile:
            text->SetText(Loc::Get("Move a card to an empty stack"));
            break;
        default:
            break;
    }
}

void GameControlBar::OnGuideHintClose() {
    m_tweener.Kill();
    if (engine::GameObject* box = m_guideHintStep.get()) {
        m_tweener = engine::TweenScaleX(box->transform(), 0, 0.1f);
        box->SetActive(false);
    }
    // Closing one guide hint starts the wait for the next, provided the first level guide is still
    // running and auto hints are on.
    ResetGuideHintState();
    if (engine::Button* autoWin = m_buttonAutoWin.get()) {
        autoWin->transform()->SetLocalScale({1, 1, 1});
    }
}

void GameControlBar::OnInvalidOperationCallback() {
    Round* round = CurrentRound();
    // A rejected move counts as activity too: in a running round it restarts the wait for an
    // automatic hint.
    if (round != nullptr && round->status() == Round::Status::Playing) {
        ResetIconHint();
    } else {
        CancelHint();
        CancelGuideHint();
    }
}

void GameControlBar::RefreshIconUndo() {
    Round* round = CurrentRound();
    if (round == nullptr) {
        return;
    }
    const bool canUndo = round->CanUndo_RefreshUndoIcon();
    if (engine::Button* undo = m_buttonUndo.get()) {
        undo->SetInteractable(canUndo);
    }
    SetShown(m_objUndoDisable.get(), !canUndo);
}

void GameControlBar::RefreshNewTag() {
    // Needs at least three wins: a count of 2 keeps the tag hidden and 3 shows it while the
    // setting is on. OnClickSetting uses the same bound.
    SetShown(m_goNewTag.get(),
             DataMgr::S().settings().settingNewTag() && DataMgr::S().player().totalWinCount() > 2);
}

// ---- messages ----

void GameControlBar::OnEvent(int key, const Vorn::EventParams& param) {
    switch (key) {
        case static_cast<int>(DatasChangedMessage::RefreshSettings):
            OnRefreshSettings(param);
            break;
        case static_cast<int>(UICommonMessage::GameToolBarShow):
            OnMoveShow();
            break;
        case static_cast<int>(UICommonMessage::GameToolBarHide):
            OnMoveHide();
            break;
        case static_cast<int>(UICommonMessage::StartFlyThemeItem):
            StartFlyThemeItem();
            break;
        case static_cast<int>(UICommonMessage::AutoOrFailNotifationOpen):
            // Anything but exactly one bool is ignored; any_cast would throw on another type.
            if (param.size() == 1 && param[0].type() == typeid(bool)) {
                SetShown(m_notificationBlock.get(), std::any_cast<bool>(param[0]));
            }
            break;
        default:
            break;
    }
}

void GameControlBar::StartFlyThemeItem() {
    Vorn::Timer* timer = Vorn::Timer::S();
    if (timer == nullptr) {
        return;
    }
    // A new item restarts both timers. An end timer left from the previous item would switch the
    // animator off in the middle of the new bounce.
    CancelTimer(m_themeTimer);
    CancelTimer(m_themeEndTimer);
    m_themeTimer = timer->Post2Scale(
        [this](int) {
            m_themeTimer = -1;
            PlayThemeCollectionAni();
        },
        kThemeArrivalDelay);
    // Measured from the same moment as the first timer, so the arrival delay is part of it and the
    // bounce gets its full length.
    m_themeEndTimer = timer->Post2Scale(
        [this](int) {
            m_themeEndTimer = -1;
            if (engine::Animator* done = m_themeCollectAni.get()) {
                done->SetEnabled(false);
            }
        },
        kThemeArrivalDelay + kThemeAnimationSeconds);
}

void GameControlBar::PlayThemeCollectionAni() {
    if (engine::Animator* animator = m_themeCollectAni.get()) {
        // The animator rests disabled, so it is switched on before the state is played from its
        // beginning.
        animator->SetEnabled(true);
        animator->Play("Themes", 0, 0);
    }
}

void GameControlBar::OnMoveShow() {
    ResetIconHint();
    // Before the first guided step is done the hint comes at once, without the delay that
    // ResetGuideHintState would add.
    if (!GameMgr::FirstStepGuidePassed() && DataMgr::S().settings().autoHint()) {
        OnHintCallback(HintType::GuideHint);
    }
    // Show and hide share m_slide, so a quick change of direction stops the old slide and
    // continues from where the bar is.
    m_slide.Kill();
    if (engine::RectTransform* container = m_rtContainerP.get()) {
        m_slide = engine::TweenAnchorPos(container, {0, 0}, kSlideSeconds).OnComplete([this] {
            RefreshIconUndo();
        });
    }
}

void GameControlBar::OnMoveHide() {
    CancelHint();
    if (SpiderTableCanvas* table = Table()) {
        // Also clears a guide hint already on the table, which stopping the hint timers would not
        // do.
        table->CancelGuideHint(true);
    }
    m_slide.Kill();
    if (engine::RectTransform* container = m_rtContainerP.get()) {
        m_slide = engine::TweenAnchorPosY(container, kHiddenY, kSlideSeconds);
    }
}

void GameControlBar::OnRefreshSettings(const Vorn::EventParams& param) {
    RefreshNewTag();
    // The tag above is refreshed for all settings changes; the rest is for the Hint setting. The
    // empty check must come first, as param[0] is read next.
    if (param.empty() || param[0].type() != typeid(int) ||
        std::any_cast<int>(param[0]) != static_cast<int>(CardGame::Setting::Type::Hint)) {
        return;
    }
    ResetIconHint();
    // Switched off, a guide hint on the table is removed. Switched on, the guide hints at once
    // before the first step is passed, or after the usual delay within the first level. Past both
    // guides, ResetIconHint above has done all that is needed.
    if (!DataMgr::S().settings().autoHint()) {
        if (SpiderTableCanvas* table = Table()) {
            table->CancelGuideHint(true);
        }
    } else if (!GameMgr::FirstStepGuidePassed()) {
        OnHintCallback(HintType::GuideHint);
    } else if (!GameMgr::FirstLevelGuidePassed()) {
        ResetGuideHintState();
    }
}

// ---- buttons ----

void GameControlBar::OnClickUndo() {
    SFXMgr::S().Game(GameSound::Hint);
    if (SpiderTableCanvas* table = Table()) {
        table->Undo();
    }
}

void GameControlBar::OnClickHint() {
    // Both waits start over so that an older timer does not bring its own hint right after this
    // one. The first level flag decides which of the two is actually scheduled.
    ResetIconHint();
    ResetGuideHintState();
    OnHintCallback(HintType::Hint);
}

void GameControlBar::OnClickMagic() {
    OfferMagic(false, EMagicPosition::Logo);
}

void GameControlBar::OnClickAutoWin() {
    HapticMgr::S().Active(false);
    if (SpiderTableCanvas* table = Table()) {
        table->AutoComplete();
    }
}

void GameControlBar::OnClickPlay() {
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::play));
    const engine::Ref<GameControlBar> self(this);
    HomeDialog::Show(
        [] {
            // A new game touches global state alone, so this callback needs no bar. The restart
            // callback below calls into the bar and therefore checks its reference.
            Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
            GameMgr::FirstStepGuidePassed(true);
            GameMgr::FirstLevelGuidePassed(true);
        },
        [self] {
            if (GameControlBar* bar = self.get()) {
                bar->Restart(true);
            }
        });
}

void GameControlBar::OnClickSetting() {
    // Opening the settings before the third win leaves the tag pending, so it can still appear
    // once it is due.
    if (DataMgr::S().player().totalWinCount() > 2) {
        DataMgr::S().settings().settingNewTag(false);
        SetShown(m_goNewTag.get(), false);
    }
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::settings));
}

// ---- life ----

void GameControlBar::OnDisable() {
    // Stops the automatic hints alone; guide and theme timers run on until they fire or OnDestroy
    // cancels them.
    CancelHint();
}

void GameControlBar::OnDestroy() {
    // These timers and the slide's completion call capture the bar, so they are stopped before it
    // goes, and the table and event hooks are removed last.
    CancelHint();
    CancelTimer(m_themeTimer);
    CancelTimer(m_themeEndTimer);
    CancelGuideHint();
    m_tweener.Kill();
    m_slide.Kill();
    Unsubscribe();
}

void GameControlBar::Describe(engine::TypeBuilder& type) {
    type.Field("m_rtContainerP", &GameControlBar::m_rtContainerP)
        .Field("m_goMagic", &GameControlBar::m_goMagic)
        .Field("m_goNewTag", &GameControlBar::m_goNewTag)
        .Field("m_goHintStep", &GameControlBar::m_goHintStep)
        .Field("m_buttonSetting", &GameControlBar::m_buttonSetting)
        .Field("m_buttonHint", &GameControlBar::m_buttonHint)
        .Field("m_buttonMagic", &GameControlBar::m_buttonMagic)
        .Field("m_buttonPlay", &GameControlBar::m_buttonPlay)
        .Field("m_buttonUndo", &GameControlBar::m_buttonUndo)
        .Field("m_animatorHint", &GameControlBar::m_animatorHint)
        .Field("m_themeCollectAni", &GameControlBar::m_themeCollectAni)
        .Field("m_objUndoDisable", &GameControlBar::m_objUndoDisable)
        .Field("m_buttonAutoWin", &GameControlBar::m_buttonAutoWin)
        .Field("m_buttonTestWin", &GameControlBar::m_buttonTestWin)
        .Field("m_skipStarBoxProgress", &GameControlBar::m_skipStarBoxProgress)
        .Field("m_textHint", &GameControlBar::m_textHint)
        .Field("m_gameID", &GameControlBar::m_gameID)
        .Field("m_notificationBlock", &GameControlBar::m_notificationBlock)
        .Field("m_guideHintStep", &GameControlBar::m_guideHintStep)
        .Field("m_guideHintText", &GameControlBar::m_guideHintText);
}
