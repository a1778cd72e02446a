/*
 * Runs what the Spider table plays and lets the end of one animation choose the next game action.
 * Game operations change the round, record where the cards are, lay the table out again and hand
 * ShowAnimation a tagged animation; when it finishes, OnAnimationCompleteProcess reads the tag and
 * reloads, collects, checks for a win or ends the game. m_tableAnimation points at the animation
 * in the slot and m_wandAnimation at a wand that may run beside it, while m_animations owns both.
 * Finished and cancelled animations are only retired until Update destroys them, so their pointers
 * stay usable during the callbacks.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/spider/operations.h"
#include "cards/spider/view/animations/table_animation_collection.h"
#include "cards/spider/view/animations/table_animation_deal.h"
#include "cards/spider/view/animations/table_animation_hand.h"
#include "cards/spider/view/animations/table_animation_hint.h"
#include "cards/spider/view/animations/table_animation_magic.h"
#include "cards/spider/view/animations/table_animation_status_changed.h"
#include "cards/spider/view/animations/table_animation_win.h"
#include "cards/spider/view/animations/table_animation_wrong.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "cards/spider/view/view_parts.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "framework/event_system.h"
#include "framework/event_trigger.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "services/analytics/ta_events.h"
#include "shell/game/game_mgr.h"
#include "shell/ui/control_block.h"

namespace CardGame::Spider {

namespace {

constexpr float kStatusChangeDuration = 0.25f;
constexpr float kEndWinDuration = 0.355f;
constexpr float kDealDuration = 0.3f;
constexpr float kUnfoldWait = 0.2f;
constexpr int kWinProgressId = 9;

// OnAnimationCompleteProcess picks the follow-up by comparing these tags, so a tag spelled
// differently at a call site loses its next step.
constexpr const char* kTagSucceed = "UserOperationSucceed";
constexpr const char* kTagWrong = "UserOperationWrong";
constexpr const char* kTagHint = "Hint";
constexpr const char* kTagCollection = "Collection";
constexpr const char* kTagMagic = "Magic";

// Every flipped card, or every card of every pile a transfer fills, each once in order.
void CollectCardUIs(const Operation& operation, bool flips, const SpiderTableCanvas& canvas,
                    std::vector<CardUI*>& out) {
    // Cards without a view are skipped. The search drops repeats, since two transfers into one
    // pile would otherwise list its cards twice.
    const auto add = [&out, &canvas](const Card* card) {
        CardUI* view = canvas.GetCardUI(card->cardID);
        if (view != nullptr && std::find(out.begin(), out.end(), view) == out.end()) {
            out.push_back(view);
        }
    };
    if (const auto* group = dynamic_cast<const OperationGroup*>(&operation)) {
        for (const auto& inner : group->operations()) {
            CollectCardUIs(*inner, flips, canvas, out);
        }
    } else if (const auto* flip = dynamic_cast<const OperationFlip*>(&operation)) {
        if (flips) {
            add(flip->card());
        }
    } else if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(&operation)) {
        // Takes the target pile as it stands now, with cards that lay there before the transfer,
        // so the result depends on when this is called.
        if (!flips) {
            for (const Card* card : transfer->to()->cards) {
                add(card);
            }
        }
    }
}

// Only the exact text "true" counts as pending; an absent entry or "false" does not.
bool IsMagicPending(Round& round) {
    return round.GetUserExtraInfo("DoMagic") == std::optional<std::string>("true");
}

}  // namespace

std::vector<CardUI*> SpiderTableCanvas::GetCardUIs(const Step& step, bool flips) const {
    // One list goes through all operations of the step, so duplicates are dropped across
    // operations and not just within one.
    std::vector<CardUI*> views;
    for (const auto& operation : step.operations) {
        CollectCardUIs(*operation, flips, *this, views);
    }
    return views;
}

// Covers the hint, animation and deal piles too, because UnfoldCards empties every pile listed
// here before it gathers the cards for the deal. The pointers are borrowed from the canvas.
std::vector<PileUI*> SpiderTableCanvas::AllPileViews() const {
    std::vector<PileUI*> piles;
    for (const auto& pile : m_goCollectionPiles) {
        piles.push_back(pile.get());
    }
    for (const auto& pile : m_goTableauPiles) {
        piles.push_back(pile.get());
    }
    for (const auto& pile : m_goHandPile) {
        piles.push_back(pile.get());
    }
    piles.insert(piles.end(),
                 {m_goHintPile.get(), m_goAnimationPile.get(), m_goDealCardsPile.get()});
    return piles;
}

// ---- the slot ----

void SpiderTableCanvas::ShowAnimation(TableAnimationPtr animation, bool cancelCurrent) {
    // Without cancelCurrent the previous animation loses the slot but plays on, and its finish
    // still runs the follow-up of its own tag.
    if (cancelCurrent) {
        CancelCurrentAnimation(true);
    }
    if (GameMgr::FirstStepGuidePassed()) {
        CancelGuideHint(false);
    }
    // The slot is filled before DoAnimation, since an animation that finishes at once runs the
    // callback inside that call and has to find itself there to empty the slot.
    TableAnimation* started = m_animations.Keep(std::move(animation));
    m_tableAnimation = started;
    const std::string tag = started->tag();
    animationStartCallback(tag);
    started->DoAnimation(this, [this, started, tag] {
        m_animations.Retire(started);
        animationFinishedCallback(tag);
        // A wand that ran beside a later animation leaves that one in the slot.
        if (m_tableAnimation == started) {
            m_tableAnimation = nullptr;
        }
        // Runs after the slot is emptied. Otherwise a follow-up that starts another animation
        // would first cancel this one, which has already finished.
        OnAnimationCompleteProcess(started, tag);
    });
}

void SpiderTableCanvas::Update() {
    // Finished and cancelled animations are destroyed here, outside their own callbacks.
    m_animations.DestroyRetired();
}

// Leaves m_tableAnimation to the caller. The wand pointer is dropped before Cancel, so code
// reached from there no longer finds this animation as the wand.
void SpiderTableCanvas::CancelProcess(TableAnimation& animation) {
    if (&animation == m_wandAnimation) {
        m_wandAnimation = nullptr;
    }
    if (animation.tag() == kTagHint) {
        hintStopCallback();
    }
    animation.Cancel();
    m_animations.Retire(&animation);
}

void SpiderTableCanvas::CancelCurrentAnimation(bool bCancelGuideHint) {
    // The wand plays on beside whatever starts now.
    if (m_tableAnimation != nullptr && m_tableAnimation != m_wandAnimation) {
        CancelProcess(*m_tableAnimation);
        // A win's cancel finishes it, and what follows may already hold the slot: it plays on.
        m_tableAnimation = nullptr;
    }
    // Until the first-step guide is passed, the idle frame and the guide hint both stay as they
    // are, whatever the argument says.
    if (GameMgr::FirstStepGuidePassed()) {
        HideAutoHint();
        if (bCancelGuideHint) {
            CancelGuideHint(false);
        }
    }
}

// Returns true only if the slot held an animation with this tag that is not the wand. The idle
// frame and the guide hint are left alone, unlike in CancelCurrentAnimation.
bool SpiderTableCanvas::CancelSpecifiedAnimation(const std::string& tag) {
    if (m_tableAnimation == nullptr || m_tableAnimation->tag() != tag ||
        m_tableAnimation == m_wandAnimation) {
        return false;
    }
    CancelProcess(*m_tableAnimation);
    m_tableAnimation = nullptr;
    return true;
}

void SpiderTableCanvas::OnAnimationCompleteProcess(TableAnimation* animation,
                                                   const std::string& tag) {
    if (tag == kTagSucceed) {
        CheckAutoCompleteAndWin();
    } else if (tag == kTagWrong) {
        moveCallback();
    } else if (tag == kTagHint) {
        OnHintFinished(animation);
    } else if (tag == "Shuffle" || tag == "Undo") {
        Reload();
    } else if (tag == "Hand") {
        Reload();
        moveCallback();
    } else if (tag == "Win") {
        // The win ends in two stages: the cards first move back to the table layout under
        // "EndWin", and only when that finishes does EndGame release the round.
        if (m_gameRound != nullptr && m_gameRound->EndWinAnimation()) {
            DoRealCardUIStatusChangedAnimation(kEndWinDuration, "EndWin");
        }
    } else if (tag == "EndWin") {
        EndGame();
        moveCallback();
    } else if (tag == "DealCards") {
        Reload();
        ShowGameTriggerGuide();
    } else if (tag == kTagCollection) {
        // The gathering started by MagicCollect carries this tag too, so the wand pointer is
        // cleared when that is what finished. A plain collection leaves a wand running beside it
        // untouched.
        if (animation == m_wandAnimation) {
            m_wandAnimation = nullptr;
        }
        if (m_gameRound != nullptr) {
            // Turned off only after the gathering has played, because UnfoldCards starts the wand
            // again while the entry is still "true".
            if (IsMagicPending(*m_gameRound)) {
                m_gameRound->SetUserExtraInfo("DoMagic", "false");
            }
            m_gameRound->RefreshStatus(false);
            CheckAutoCompleteAndWin();
        }
    } else if (tag == kTagMagic) {
        MagicCollect();
    }
}

// ---- status changes ----

void SpiderTableCanvas::DoRealCardUIStatusChangedAnimation(float duration, const std::string& tag,
                                                           bool bDrag) {
    // Animates from the present card positions to those the round asks for. The statuses recorded
    // before Reload are the start and those saved in the views after it are the end; recording
    // later would make both the same.
    m_realCardUIStatus.clear();
    RecordCardStatuses();
    Reload();
    // After a drag the cards settle at once: no animation starts, so no tag follow-up runs.
    if (bDrag) {
        return;
    }
    SaveCardStatuses();
    std::vector<CardUI::Status> from = std::move(m_realCardUIStatus);
    m_realCardUIStatus.clear();
    // An empty tag becomes the success tag, which leads into CheckAutoCompleteAndWin once the
    // cards have arrived.
    ShowAnimation(std::make_unique<TableAnimationRealCardsUIStatusChanged>(
                      tag.empty() ? std::string(kTagSucceed) : tag, std::move(from), duration),
                  true);
}

// Appends in the order of m_realCardUIs without clearing. The list has to be empty beforehand, or
// its entries no longer line up with the views.
void SpiderTableCanvas::RecordCardStatuses() {
    for (const auto& view : m_realCardUIs) {
        m_realCardUIStatus.push_back(view->GetCurrentUIStatus());
    }
}

void SpiderTableCanvas::SaveCardStatuses() {
    for (const auto& view : m_realCardUIs) {
        view->SaveCurrentUIStatus();
    }
}

// Leaves the start statuses in m_realCardUIStatus for the caller, which passes them to an
// animation or throws them away.
void SpiderTableCanvas::RefreshCardStatus() {
    RecordCardStatuses();
    Reload();
    SaveCardStatuses();
}

// ---- what the table plays ----

void SpiderTableCanvas::MoveAndCollect() {
    // Marked first, because ShowAnimation takes the guide hint away only once the first-step guide
    // counts as passed.
    GameMgr::FirstStepGuidePassed(true);
    m_realCardUIStatus.clear();
    RefreshCardStatus();
    std::vector<TableAnimationPtr> animations;
    animations.push_back(std::make_unique<TableAnimationRealCardsUIStatusChanged>(
        std::string(), m_realCardUIStatus, kStatusChangeDuration));
    std::string tag = kTagSucceed;
    // Asked after the cards were laid out, so the first animation ends at the layout of the move
    // alone and the collection plays from there.
    if (const Round::UserStepPtr collect = m_gameRound->CheckCollect()) {
        animations.push_back(std::make_unique<TableAnimationCollection>(
            std::string(), std::make_shared<std::vector<CardUI*>>(GetCardUIs(*collect, false)),
            false));
        // The parts have empty tags and only the group's tag decides what follows. With a
        // completed run, the finish refreshes the round's status before it looks for a win.
        tag = kTagCollection;
    }
    m_realCardUIStatus.clear();
    ShowAnimation(std::make_unique<TableAnimationGroup>(tag, std::move(animations)), true);
    SFXMgr::S().Game(GameSound::Move);
}

void SpiderTableCanvas::HandAndCollect() {
    const Round::UserStepPtr step = m_gameRound->OnPileClick();
    // A null step means that the click dealt nothing, so the method leaves before the guide, the
    // cards or the sound are touched.
    if (step == nullptr) {
        return;
    }
    GameMgr::FirstStepGuidePassed(true);
    const std::vector<CardUI*> dealt = GetCardUIs(*step, true);
    m_realCardUIStatus.clear();
    RecordCardStatuses();
    Reload();
    // Reload shows the dealt cards as the round has them. They are turned face down before the
    // save, so the saved status is the dealt position with the back showing.
    for (CardUI* view : dealt) {
        view->SetFaceUp(false);
    }
    SaveCardStatuses();
    std::vector<TableAnimationPtr> animations;
    animations.push_back(
        std::make_unique<TableAnimationHand>(std::string(), dealt, m_realCardUIStatus));
    if (const Round::UserStepPtr collect = m_gameRound->CheckCollect()) {
        animations.push_back(std::make_unique<TableAnimationCollection>(
            std::string(), std::make_shared<std::vector<CardUI*>>(GetCardUIs(*collect, false)),
            false));
    }
    m_realCardUIStatus.clear();
    // The tag is the same with or without a collection, so the finish reloads the table and calls
    // moveCallback again.
    ShowAnimation(std::make_unique<TableAnimationGroup>("Hand", std::move(animations)), true);
    invalidOperationCallback();
    SFXMgr::S().Game(GameSound::DealCards2);
    moveCallback();
}

void SpiderTableCanvas::CheckAutoCompleteAndWin() {
    if (m_gameRound == nullptr) {
        return;
    }
    // Collecting comes before the status. The method returns once a collection starts, and the end
    // of that animation refreshes the status and calls here again, so several complete runs are
    // taken one after another.
    if (const Round::UserStepPtr collect = m_gameRound->CheckCollect()) {
        ShowAnimation(
            std::make_unique<TableAnimationCollection>(
                kTagCollection, std::make_shared<std::vector<CardUI*>>(GetCardUIs(*collect, false)),
                false),
            true);
        return;
    }
    switch (m_gameRound->status()) {
        case Round::Status::Win:
            if (m_gameRound->ShowWinAnimation()) {
                DonWinAnimation();
            }
            break;
        case Round::Status::Autocompleting:
            // Makes one step and plays it under the success tag, whose follow-up is this method.
            // Autocompletion goes on in this way, one animation at a time, until a step fails or
            // the status changes.
            if (m_gameRound->DoAutoCompleteStep()) {
                SFXMgr::S().Game(GameSound::Move);
                DoRealCardUIStatusChangedAnimation(kStatusChangeDuration, kTagSucceed);
            }
            break;
        default:
            // "Move" has no branch in OnAnimationCompleteProcess, so the chain stops here. With
            // the success tag this case would call itself again after each animation.
            DoRealCardUIStatusChangedAnimation(kStatusChangeDuration, "Move");
            break;
    }
    moveCallback();
}

void SpiderTableCanvas::Undo() {
    if (m_gameRound == nullptr || isWandRunning()) {
        return;
    }
    if (m_gameRound->Undo()) {
        DoRealCardUIStatusChangedAnimation(kStatusChangeDuration, "Undo");
        moveCallback();
    }
    // Sent even when the round had nothing to undo, but not when the call was turned away above.
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshStarBoxProgress);
}

void SpiderTableCanvas::AutoComplete() {
    GameMgr::S()->SaveGame(false);
    // The order of the conditions counts: the round has to accept autocompletion before the first
    // step is made. Later steps come from CheckAutoCompleteAndWin.
    if (m_gameRound != nullptr && !isWandRunning() && m_gameRound->AutoComplete() &&
        m_gameRound->DoAutoCompleteStep()) {
        SFXMgr::S().Game(GameSound::Move);
        DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
        moveCallback();
    }
}

void SpiderTableCanvas::Magic(EMagicPosition position) {
    if (m_gameRound == nullptr || isWandRunning() || m_iscardDragging) {
        return;
    }
    GameMgr::S()->SaveGame(false);
    const Card* card = m_gameRound->CanMagic(position);
    if (card == nullptr) {
        return;
    }
    const engine::Vector3 where = GetCardUI(card->cardID)->transform()->position();
    auto wand = std::make_unique<TableAnimationExternal>(kTagMagic, std::vector<std::any>{where});
    // Set before the start: if the wand finished at once, MagicCollect would already have cleared
    // the pointer, and setting it afterwards would bring back a finished animation. An animation
    // already under way is not cancelled.
    m_wandAnimation = wand.get();
    ShowAnimation(std::move(wand), false);
    invalidOperationCallback();
}

void SpiderTableCanvas::MagicCollect() {
    if (m_gameRound == nullptr) {
        return;
    }
    m_wandAnimation = nullptr;
    m_gameRound->AddMagicNum();
    const Round::UserStepPtr step = m_gameRound->UseMagicTest();
    if (step == nullptr) {
        return;
    }
    // The gathered run lies in the collection pile the last transfer filled.
    auto cards = std::make_shared<std::vector<CardUI*>>(GetCardUIs(*step, false));
    std::vector<TableAnimationPtr> animations;
    // Both parts hold the same list, not copies of it, and play as one group.
    animations.push_back(std::make_unique<TableAnimationMagic>(std::string(), cards));
    animations.push_back(std::make_unique<TableAnimationCollection>(std::string(), cards, true));
    auto collection = std::make_unique<TableAnimationGroup>(kTagCollection, std::move(animations));
    // The gathering takes over the wand's place, so animations started later do not cancel it. The
    // raw pointer is taken before ownership moves into ShowAnimation.
    TableAnimation* started = collection.get();
    ShowAnimation(std::move(collection), true);
    // Still running unless it finished at once.
    if (m_animations.IsRunning(started)) {
        m_wandAnimation = started;
    }
    invalidOperationCallback();
}

void SpiderTableCanvas::DonWinAnimation() {
    DebugUtil::Log("SpiderTableCanvas.DonWinAnimation");
    Reload();
    AnimationTheme* theme = DataMgr::S().GetUsingAnimationTheme();
    std::shared_ptr<engine::AnimationClip> clip = theme != nullptr ? theme->resource() : nullptr;
    // Without a theme, or with a theme that has no clip, TableAnimationWinFall plays. Both use the
    // "Win" tag and so end the same way.
    if (clip != nullptr) {
        ShowAnimation(std::make_unique<TableAnimationWin>("Win", clip), true);
    } else {
        ShowAnimation(std::make_unique<TableAnimationWinFall>("Win"), true);
    }
    TAData::Event::Send(TAData::Event::game_progress_record(kWinProgressId));
}

void SpiderTableCanvas::EndGame() {
    if (m_gameRound == nullptr || m_gameRound->table() == nullptr) {
        return;
    }
    // Changed in the model, not in the views, so that the Reload inside the next status change
    // lays every card face down.
    for (int i = 0; i < Table::kCardCount; ++i) {
        m_gameRound->table()->GetCard(i)->faceUp = false;
    }
    // Started while the round is still set. If it finishes after the round is gone, its follow-up
    // stops at the null check in CheckAutoCompleteAndWin.
    DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
    m_gameRound->Stop();
    SetGameRound(nullptr);
}

void SpiderTableCanvas::TestWinDirectly() {
    DebugUtil::Log("SpiderTableCanvas.TestWinDirectly");
    if (m_gameRound == nullptr) {
        return;
    }
    m_gameRound->Victory();
    // Nothing is collected here; the tag is used because its follow-up refreshes the status and
    // then runs the win check.
    DoRealCardUIStatusChangedAnimation(kStatusChangeDuration, kTagCollection);
    GameMgr::FirstLevelGuidePassed(true);
    GameMgr::FirstStepGuidePassed(true);
    CancelGuideHint(false);
}

void SpiderTableCanvas::DoRealCardOperationErrorAnimation(CardUI* cardUI, float duration) {
    // No start statuses are recorded, since the round has not changed: the reload puts the cards
    // back and the save makes those places their resting state.
    Reload();
    SaveCardStatuses();
    ShowAnimation(std::make_unique<TableAnimationUserOperationWrong>(kTagWrong, cardUI, duration),
                  true);
}

// Gives progress from 0 to 1 in eighths: three piles of 13 cards give 3 * 0.125 = 0.375, and a
// pile of 12 adds nothing. The factor fits eight piles and has to change together with kPileCount.
float SpiderTableCanvas::collectionPlan() const {
    if (m_gameRound == nullptr || m_gameRound->table() == nullptr) {
        return 0;
    }
    if (m_gameRound->status() == Round::Status::Win) {
        return 1;
    }
    int full = 0;
    for (int i = 0; i < Collection::kPileCount; ++i) {
        if (m_gameRound->table()->collection[i].cards.size() == 13) {
            ++full;
        }
    }
    return static_cast<float>(full) * 0.125f;
}

// ---- showing the game ----

void SpiderTableCanvas::ShowGame(bool animated) {
    ShowAll();
    if (!GameMgr::FirstStepGuidePassed()) {
        EventTriggerSystem::EventTriggerManager::S().InitFirstStepGuideTrigger(
            [this] { GuideHint(); });
    }
    // The posted call holds this canvas, which is why OnDestroy cancels the timer.
    m_unfoldTimer.Post([this, animated] { UnfoldCards(animated); }, kUnfoldWait);
}

void SpiderTableCanvas::HideGame() {
    // Has to come first, because CancelCurrentAnimation passes over the wand.
    FinishWandAtOnce();
    CancelCurrentAnimation(true);
    HideAll();
}

void SpiderTableCanvas::FinishWandAtOnce() {
    TableAnimation* wand = m_wandAnimation;
    if (wand == nullptr) {
        return;
    }
    // True while the wand itself plays, when the round has not gathered the run yet. In the later
    // stage the tag is "Collection" and MagicCollect has already done it, so gathering again would
    // count it twice.
    const bool gathered = wand->tag() == kTagMagic;
    if (m_tableAnimation == wand) {
        m_tableAnimation = nullptr;
    }
    CancelProcess(*wand);
    if (m_gameRound == nullptr) {
        return;
    }
    // The run still waits in the animation pile: it goes to its collection pile now.
    if (gathered) {
        m_gameRound->AddMagicNum();
        m_gameRound->UseMagicTest();
    }
    if (IsMagicPending(*m_gameRound)) {
        m_gameRound->SetUserExtraInfo("DoMagic", "false");
    }
    m_gameRound->RefreshStatus(false);
}

void SpiderTableCanvas::UnfoldCards(bool animated) {
    if (!animated) {
        Reload();
        ControlBlock::Hide();
        Round* current = GameMgr::S()->playingRound();
        // An unfinished wand is started again in place of the win check, which then follows when
        // its collection ends.
        if (current != nullptr && IsMagicPending(*current)) {
            if (SpiderTableCanvas* table = GameMgr::S()->playingTableUI.get()) {
                table->Magic(EMagicPosition::None);
            }
        } else {
            CheckAutoCompleteAndWin();
        }
        ShowGameTriggerGuide();
        return;
    }
    // All views are gathered face down in the deal pile and recorded there, which makes that pile
    // the starting point of the deal.
    for (PileUI* pile : AllPileViews()) {
        pile->ClearCards();
    }
    for (const auto& pile : m_goTableauPiles) {
        pile->SetForceRelayout(false);
    }
    for (const auto& view : m_realCardUIs) {
        m_goDealCardsPile->AddCard(view.get());
        view->SetMovable(false);
    }
    m_realCardUIStatus.clear();
    for (const auto& view : m_realCardUIs) {
        view->SetFaceUp(false);
        m_realCardUIStatus.push_back(view->GetCurrentUIStatus());
    }
    Reload();
    // Reload lays the cards out as the round has them, so face and movability are set again before
    // the target is saved. The reload after "DealCards" brings back the real faces.
    for (const auto& view : m_realCardUIs) {
        view->SetFaceUp(false);
        view->SaveCurrentUIStatus();
        view->SetMovable(false);
    }
    ControlBlock::Hide();
    std::vector<CardUI::Status> from = std::move(m_realCardUIStatus);
    m_realCardUIStatus.clear();
    ShowAnimation(
        std::make_unique<TableAnimationDealCards>("DealCards", kDealDuration, std::move(from)),
        true);
    SFXMgr::S().Game(GameSound::DealCards);
}

// ---- the dimming mask ----

void SpiderTableCanvas::SwitchLight(bool on, float duration, ActionVoid<> finished) {
    SwitchDimmingMask(m_imageNLFakeMaskLight.get(), on, duration, std::move(finished));
}

// ---- destruction ----

void SpiderTableCanvas::OnDestroy() {
    // These listeners are dropped before the running animation is cancelled, so a cancel that
    // leads to a finish cannot reach them.
    moveCallback.Clear();
    invalidOperationCallback.Clear();
    hintStepCallback.Clear();
    hintStopCallback.Clear();
    m_unfoldTimer.Cancel();
    m_wandAnimation = nullptr;
    if (m_tableAnimation != nullptr) {
        m_tableAnimation->Cancel();
        m_tableAnimation = nullptr;
    }
    // Comes last, once both raw pointers into the collection have been cleared.
    m_animations.Clear();
}

}  // namespace CardGame::Spider
