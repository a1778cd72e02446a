/*
 * Turns taps, drags, drops and game commands on the solitaire table into calls on m_gameRound,
 * then plays the sound, haptics and animation that suit the step the round reports. A handler that
 * makes a move lets the round change first and starts the status animation for the views
 * afterwards. Control comes back through OnAnimationCompleteProcess, where the tag of the ended
 * animation decides what follows: an auto-complete step, the next hint, the deal, the win show or
 * the end of the game. Taps, drops and auto-complete share m_collectionSoundCombo, which chooses
 * the next collection sound.
 */
#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "bridge/haptic_mgr.h"
#include "cards/data/data_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "klondike/operations.h"
#include "klondike/view/animations/table_animation_hints.h"
#include "klondike/view/animations/table_animation_moves.h"
#include "klondike/view/animations/table_animation_win.h"
#include "klondike/view/solitaire_table_canvas.h"

namespace CardGame::Solitaire {

namespace {

using engine::Vector2;
using Type = SolitaireRegion::Type;

constexpr float kStatusChangeDuration = 0.25f;
constexpr float kFoldDuration = 0.35f;
constexpr float kEndWinDuration = 0.355f;
constexpr float kDealDuration = 0.3f;
constexpr float kErrorDuration = 0.4f;
// Length of the run of GameSound values, starting at CollectionComb1, that Collected cycles
// through. The enum has to keep that many collection sounds in a row.
constexpr int kCollectionSounds = 10;

// An animation that ends under this tag leads to CheckAutoCompleteAndWin, which takes the next
// auto-complete step or starts the win show.
constexpr const char* kTagSucceed = "UserOperationSucceed";

// The pile a drop moves the cards to: its transfer's, or the last transfer's of a group.
Pile* DropTarget(const Operation& operation) {
    if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(&operation)) {
        return &transfer->to();
    }
    if (const auto* group = dynamic_cast<const OperationGroup*>(&operation)) {
        const auto& members = group->operations();
        // Searched from the back so that the last transfer decides: for transfers to A and then to
        // B the result is B.
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(it->get())) {
                return &transfer->to();
            }
        }
    }
    // Null means that no transfer was found; the drop search then passes over the operation.
    return nullptr;
}

// A transfer onto a foundation, looked for in the operation or among a group's members.
const OperationPileTrans* FoundationTransfer(const Operation& operation) {
    if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(&operation)) {
        return SolitaireRegion::Is(transfer->to(), Type::Foundation) ? transfer : nullptr;
    }
    if (const auto* group = dynamic_cast<const OperationGroup*>(&operation)) {
        // The search goes depth first through nested groups, and the first foundation transfer in
        // member order is returned.
        for (const auto& member : group->operations()) {
            if (const OperationPileTrans* found = FoundationTransfer(*member)) {
                return found;
            }
        }
    }
    return nullptr;
}

// True when the rectangles share some area. A width or height may be negative, so low and high
// sort the two edges first: x 10 with width -4 spans 6 to 10. The comparisons are strict, so
// rectangles that merely touch along an edge do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const auto low = [](float origin, float size) { return std::min(origin, origin + size); };
    const auto high = [](float origin, float size) { return std::max(origin, origin + size); };
    return low(a.x, a.width) < high(b.x, b.width) && low(b.x, b.width) < high(a.x, a.width) &&
           low(a.y, a.height) < high(b.y, b.height) && low(b.y, b.height) < high(a.y, a.height);
}

// Adding half of a signed size to the origin gives the middle in either direction, so the edges
// need no sorting here: x 10 with width -4 has its centre at 8.
float CentreDistance(const engine::Rect& a, const engine::Rect& b) {
    return Vector2::Distance({a.x + a.width / 2, a.y + a.height / 2},
                             {b.x + b.width / 2, b.y + b.height / 2});
}

void PlayMove() {
    SFXMgr::S().Game(GameSound::Move);
}

}  // namespace

// ---- move feedback ----

void SolitaireTableCanvas::PlayCollectionEffect(const Step& step) {
    // Only the first foundation transfer of the step counts: the return ends the search even when
    // that pile has no SolitaireFoundationPile view.
    for (const auto& operation : step.operations) {
        if (const OperationPileTrans* transfer = FoundationTransfer(*operation)) {
            if (auto* view = dynamic_cast<SolitaireFoundationPile*>(
                    GetPileUI(Type::Foundation, transfer->to().index()))) {
                view->PlayCollectionEffect();
            }
            return;
        }
    }
}

void SolitaireTableCanvas::Collected(const Step& step) {
    PlayCollectionEffect(step);
    // The remainder keeps the sound inside the run: combo 0 plays the first sound, 9 the tenth,
    // and 12 the third again, since 12 % 10 is 2.
    SFXMgr::S().Game(static_cast<GameSound>(m_collectionSoundCombo % kCollectionSounds +
                                            static_cast<int>(GameSound::CollectionComb1)));
    ++m_collectionSoundCombo;
}

// Reads the step back from the round, so it has to be called after DoAutoCompleteStep has
// succeeded and before another step is applied. A last step that is missing or is not a ComStep
// gives no feedback.
void SolitaireTableCanvas::PlayAutoCompleteFeedback() {
    const auto* step = dynamic_cast<const ComStep*>(m_gameRound->lastStep());
    if (step == nullptr) {
        return;
    }
    switch (step->solutionType) {
        case ComSolutionType::TableauToFoundation:
        case ComSolutionType::WasteToFoundation:
        // This swap counts as a collection too: it plays and advances the combo, while the pile
        // effect appears only if one of its operations transfers cards to a foundation.
        case ComSolutionType::TableauSwapComplex:
            Collected(*step);
            break;
        case ComSolutionType::TableauSwapSingle:
        case ComSolutionType::WasteToTableau:
        case ComSolutionType::FoundationBackflow:
            PlayMove();
            m_collectionSoundCombo = 0;
            break;
        // These two leave the combo alone, so collections before and after a draw continue the
        // same run of sounds.
        case ComSolutionType::Draw:
        case ComSolutionType::WasteToHand:
            PlayMove();
            break;
    }
}

// ---- taps, drags and drops ----

void SolitaireTableCanvas::OnCardDidClicked(CardUI* card) {
    if (m_gameRound == nullptr || card == nullptr || card->cardInfo == nullptr) {
        return;
    }
    // Null means that the tap asks for nothing, and a running animation is left to go on. A
    // refused tap is a step of type NoSolution instead, which gets the error animation below.
    const UserStep* step = m_gameRound->CardClicked(*card->cardInfo);
    if (step == nullptr) {
        return;
    }
    const UserSolutionType type = step->solutionType;
    CancelCurrentAnimation();
    if (type == UserSolutionType::NoSolution) {
        DoRealCardOperationErrorAnimation(*step, kErrorDuration);
        invalidOperationCallback();
    } else {
        DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
        moveCallback();
    }
    switch (type) {
        case UserSolutionType::TableauToFoundation:
        case UserSolutionType::WasteToFoundation:
            Collected(*step);
            break;
        case UserSolutionType::TableauSwap:
        case UserSolutionType::WasteToTableau:
            PlayMove();
            HapticMgr::S().Occurre(HapticType::Tap);
            // A move onto a column breaks the run, so the next collected card starts again with
            // the first sound.
            m_collectionSoundCombo = 0;
            break;
        case UserSolutionType::FoundationToTableau:
        case UserSolutionType::Draw:
        case UserSolutionType::WasteToHand:
            PlayMove();
            HapticMgr::S().Occurre(HapticType::Tap);
            break;
        case UserSolutionType::NoSolution:
            PlayMove();
            break;
    }
}

// Saves the status of the views after the reload, then animates the tapped card as a wrong move.
// That card comes from an OperationError at the front of the step; if the step is empty, starts
// with another operation or names a card without a view, the method ends with no animation.
void SolitaireTableCanvas::DoRealCardOperationErrorAnimation(const UserStep& step, float duration) {
    Reload(true);
    for (const auto& view : m_realCardUIs) {
        view->SaveCurrentUIStatus();
    }
    const auto* error = step.operations.empty()
                            ? nullptr
                            : dynamic_cast<const OperationError*>(step.operations.front().get());
    CardUI* tapped = error != nullptr ? GetCardUI(error->card().index()) : nullptr;
    if (tapped == nullptr) {
        return;
    }
    ShowAnimation(
        std::make_unique<TableAnimationUserOperationWrong>("UserOperationWrong", tapped, duration),
        true);
}

// The given card, then the views that follow it in its column: dragging B in a column A, B, C, D
// gives B, C, D. A card outside the tableau, or one not found among its column's views, goes
// alone. The card must not be null, and it is always the first element, so callers may use front()
// freely.
std::vector<CardUI*> SolitaireTableCanvas::DragChain(CardUI* card) const {
    std::vector<CardUI*> chain{card};
    const Pile* pile = card->cardInfo != nullptr ? card->cardInfo->pile : nullptr;
    if (pile == nullptr || !SolitaireRegion::Is(*pile, Type::Tableau)) {
        return chain;
    }
    const PileUI* column = GetPileUI(Type::Tableau, pile->index());
    if (column == nullptr) {
        return chain;
    }
    const auto& views = column->cardUIs();
    const auto at = std::find(views.begin(), views.end(), engine::Ref<CardUI>(card));
    if (at != views.end()) {
        for (auto it = at + 1; it != views.end(); ++it) {
            chain.push_back(it->get());
        }
    }
    return chain;
}

void SolitaireTableCanvas::OnCardWillDraged(CardUI* card) {
    if (m_gameRound == nullptr || card == nullptr) {
        return;
    }
    CancelCurrentAnimation();
    const std::vector<CardUI*> chain = DragChain(card);
    // The first card hangs on m_transContainer and each later one on the card before it, so moving
    // the first carries the whole chain along.
    chain.front()->transform()->SetParent(m_transContainer.get(), true);
    for (size_t i = 1; i < chain.size(); ++i) {
        chain[i]->transform()->SetParent(chain[i - 1]->transform(), true);
    }
    invalidOperationCallback();
}

// Finds the move that a drop stands for. The round offers its manual solutions for the card, and
// the step whose target lies nearest to the dropped card, among those that overlap it on screen,
// is applied. Without an overlap the cards go back.
void SolitaireTableCanvas::OnCardDidDraged(CardUI* card) {
    if (m_gameRound == nullptr || card == nullptr || card->cardInfo == nullptr) {
        return;
    }
    CancelCurrentAnimation();
    std::vector<std::unique_ptr<UserStep>> steps =
        m_gameRound->GetCardManualSolutions(*card->cardInfo);
    const engine::Rect cardRect = RectTransToScreenPos(*card->rectTransform());
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    // Keeps the nearest overlapping candidate together with the index of its step. On a tie the
    // earlier one stays, because the comparison is strict: distances 40, 25 and 25 leave the
    // second.
    const auto consider = [&](const engine::RectTransform* candidate, int index) {
        if (candidate == nullptr) {
            return;
        }
        const engine::Rect rect = RectTransToScreenPos(*candidate);
        if (!Overlap(rect, cardRect)) {
            return;
        }
        const float distance = CentreDistance(rect, cardRect);
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const auto& operation : steps[i]->operations) {
            const Pile* target = DropTarget(*operation);
            if (target == nullptr) {
                continue;
            }
            const auto index = static_cast<int>(i);
            if (SolitaireRegion::Is(*target, Type::Foundation)) {
                if (const PileUI* view = GetPileUI(Type::Foundation, target->index())) {
                    consider(view->pileBaseUI(), index);
                }
            } else if (SolitaireRegion::Is(*target, Type::Tableau)) {
                if (const PileUI* view = GetPileUI(Type::Tableau, target->index())) {
                    // A column offers its base and also each of its card views, so a drop on the
                    // lower cards of a long column counts even when it does not reach the base. A
                    // foundation is measured by its base alone.
                    consider(view->pileBaseUI(), index);
                    for (const auto& cardView : view->cardUIs()) {
                        consider(cardView != nullptr ? cardView->rectTransform() : nullptr, index);
                    }
                }
            }
        }
    }
    // The index is still -1 when the round offered no steps or when no target overlapped the card.
    if (best < 0) {
        RevertCardToOriginalPile(card);
        return;
    }
    DoDragEndAnimation(card, std::move(steps[static_cast<size_t>(best)]));
}

void SolitaireTableCanvas::DoDragEndAnimation(CardUI* card, std::unique_ptr<UserStep> step) {
    // Read now, because the step is moved into ApplyStep and the pointer is empty afterwards.
    const UserSolutionType type = step->solutionType;
    if (!m_gameRound->ApplyStep(std::move(step))) {
        RevertCardToOriginalPile(card);
        return;
    }
    DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
    moveCallback();
    switch (type) {
        case UserSolutionType::TableauToFoundation:
        case UserSolutionType::WasteToFoundation:
            // The local step has been given away, so the collection effect works from the round's
            // last step.
            if (const SolitaireStep* applied = m_gameRound->lastStep()) {
                Collected(*applied);
            }
            break;
        case UserSolutionType::TableauSwap:
        case UserSolutionType::WasteToTableau:
            PlayMove();
            m_collectionSoundCombo = 0;
            break;
        default:
            PlayMove();
            break;
    }
}

// The round has not changed after a failed drop, so the ordinary status animation serves to take
// back the card and the chain dragged with it. That is why the card itself is not used.
void SolitaireTableCanvas::RevertCardToOriginalPile(CardUI* /*card*/) {
    DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
}

// PileClicked is tested last, so it runs only with a round and a pile to work on. When it returns
// false, a running animation is not cancelled.
void SolitaireTableCanvas::OnPileDidClicked(PileUI* pile) {
    if (m_gameRound == nullptr || pile == nullptr || pile->pileInfo == nullptr ||
        !m_gameRound->PileClicked(*pile->pileInfo)) {
        return;
    }
    CancelCurrentAnimation();
    DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
    moveCallback();
}

// ---- game operations ----

void SolitaireTableCanvas::ShowGame(bool /*animated*/) {
    m_collectionSoundCombo = 0;
    ShowAllCardsAndPiles();
    // The opening has two parts: this fold, and the deal that UnfoldCards starts once an animation
    // tagged StartedFold has ended.
    DoRealCardUIStatusChangedAnimation(kFoldDuration, "StartedFold", true);
}

void SolitaireTableCanvas::HideGame() {
    CancelCurrentAnimation();
    ForceFold();
    HideAllCardsAndPiles();
}

// The tag decides the follow-up: when an "Undo" animation ends the table is reloaded, with no
// check for auto-complete or a win.
void SolitaireTableCanvas::Undo() {
    if (m_gameRound != nullptr && m_gameRound->Undo()) {
        DoRealCardUIStatusChangedAnimation(kStatusChangeDuration, "Undo");
        moveCallback();
    }
}

// Has the same follow-up as Undo, a plain reload when the tagged animation ends.
void SolitaireTableCanvas::Shuffle() {
    if (m_gameRound != nullptr && m_gameRound->Shuffle()) {
        DoRealCardUIStatusChangedAnimation(kStatusChangeDuration, "Shuffle");
        moveCallback();
    }
}

// The move callback is not called here. It waits, with the status animation, until the "Magic"
// animation has ended.
void SolitaireTableCanvas::Magic() {
    if (m_gameRound != nullptr && m_gameRound->Magic()) {
        DoMagicExternalAnimation();
    }
}

// Hands the animation the position of the target card's view. The list stays empty when the last
// step is not a MagicStep, has no target or its card has no view, and the animation is shown all
// the same.
void SolitaireTableCanvas::DoMagicExternalAnimation() {
    const auto* step = dynamic_cast<const MagicStep*>(m_gameRound->lastStep());
    std::vector<std::any> info;
    if (step != nullptr && step->targetCard != nullptr) {
        if (const CardUI* view = GetCardUI(step->targetCard->index())) {
            info.emplace_back(view->transform()->position());
        }
    }
    ShowAnimation(std::make_unique<TableAnimationExternal>("Magic", std::move(info)), false);
}

// Puts the round into auto-complete and takes the first step at once. Later steps come from
// CheckAutoCompleteAndWin as animations end.
void SolitaireTableCanvas::AutoComplete() {
    if (m_gameRound != nullptr && m_gameRound->AutoComplete() &&
        m_gameRound->DoAutoCompleteStep()) {
        PlayAutoCompleteFeedback();
        DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
        moveCallback();
    }
}

void SolitaireTableCanvas::EndGame() {
    if (m_gameRound == nullptr) {
        return;
    }
    m_gameRound->Stop();
    // Cleared before the animation starts, so that handlers which test for a round do nothing from
    // here on.
    m_gameRound = nullptr;
    // The views still refer to the round's cards, so the cards can be turned face down through
    // them before the fold below reads their state. Views without a card are passed over.
    for (const auto& view : m_realCardUIs) {
        if (view->cardInfo != nullptr) {
            view->cardInfo->faceUp = false;
        }
    }
    DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
    // The fold has read the cards; the round's owner may free them now.
    BindRound();
}

void SolitaireTableCanvas::TestWinDirectly() {
    if (m_gameRound == nullptr) {
        return;
    }
    m_gameRound->TestWinDirectly();
    DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
    moveCallback();
}

// ---- what follows an animation ----

void SolitaireTableCanvas::OnAnimationCompleteProcess(TableAnimation* animation) {
    const std::string& tag = animation->tag();
    if (tag == kTagSucceed) {
        CheckAutoCompleteAndWin();
    } else if (tag == "Hint") {
        if (m_gameRound == nullptr) {
            return;
        }
        // A hint animation carries its own step number, and the next hint is asked for with that
        // number plus one: after step 2 comes DoHintAnimation(3).
        if (const auto* card = dynamic_cast<const TableAnimationHintCard*>(animation)) {
            DoHintAnimation(card->hintStep() + 1);
        } else if (const auto* hand = dynamic_cast<const TableAnimationHintHandPile*>(animation)) {
            DoHintAnimation(hand->hintStep() + 1);
        }
    } else if (tag == "Shuffle" || tag == "Undo") {
        Reload(true);
    } else if (tag == "Win") {
        // The win show closes in two stages: the end of "Win" starts the "EndWin" animation, and
        // the round is given up only when that one has ended too.
        if (m_gameRound != nullptr && m_gameRound->EndWinAnimation()) {
            DoRealCardUIStatusChangedAnimation(kEndWinDuration, "EndWin");
        }
    } else if (tag == "EndWin") {
        EndGame();
        moveCallback();
    } else if (tag == "StartedFold") {
        UnfoldCards();
    } else if (tag == "Licensing") {
        // The deal has ended. The check is made here as well, so a round that is already
        // auto-completing goes on without waiting for a move.
        Reload(true);
        CheckAutoCompleteAndWin();
    } else if (tag == "Magic") {
        DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
        moveCallback();
    }
}

// Takes at most one auto-complete step for each call and returns, so every step gets its own
// animation and the win is looked at only when no step was taken. With three steps left, three
// calls apply one each and a fourth can start the win show.
void SolitaireTableCanvas::CheckAutoCompleteAndWin() {
    if (m_gameRound == nullptr) {
        return;
    }
    if (m_gameRound->status() == Round::Status::Autocompleting &&
        m_gameRound->DoAutoCompleteStep()) {
        PlayAutoCompleteFeedback();
        DoRealCardUIStatusChangedAnimation(kStatusChangeDuration);
        moveCallback();
        return;
    }
    if (m_gameRound->status() == Round::Status::Win && m_gameRound->ShowWinAnimation()) {
        DonWinAnimation();
    }
}

void SolitaireTableCanvas::UnfoldCards() {
    if (m_gameRound == nullptr) {
        return;
    }
    // The views are bound to the current round before any status is recorded, so both loops work
    // on the new round's cards.
    BindRound();
    m_realCardUIStatus.clear();
    for (const auto& view : m_realCardUIs) {
        view->SetFaceUp(false);
        // Recorded before the reload below, so the list holds each view as it was in the fold,
        // face down. The deal animation receives this list.
        m_realCardUIStatus.push_back(view->GetCurrentUIStatus());
    }
    Reload(true);
    for (const auto& view : m_realCardUIs) {
        // Set again because the reload comes after the first loop. The cards stay face down and
        // cannot be moved while the deal runs.
        view->SetFaceUp(false);
        view->SaveCurrentUIStatus();
        view->SetMovable(false);
    }
    ShowAnimation(std::make_unique<TableAnimationLicensing>("Licensing", kDealDuration,
                                                            std::move(m_realCardUIStatus)),
                  true);
    // A moved-from vector has unspecified contents, so clearing it brings the member back to a
    // known empty state.
    m_realCardUIStatus.clear();
    SFXMgr::S().Game(GameSound::DealCards);
}

// Plays the clip of the animation theme in use, or the fall animation when there is no theme or
// the theme has no clip. Both carry the tag "Win", so the same follow-up runs after either.
void SolitaireTableCanvas::DonWinAnimation() {
    Reload(true);
    AnimationTheme* theme = DataMgr::S().GetUsingAnimationTheme();
    std::shared_ptr<engine::AnimationClip> clip = theme != nullptr ? theme->resource() : nullptr;
    if (clip != nullptr) {
        ShowAnimation(std::make_unique<TableAnimationWin>("Win", std::move(clip)), true);
    } else {
        ShowAnimation(std::make_unique<TableAnimationWinFall>("Win"), true);
    }
}

}  // namespace CardGame::Solitaire
