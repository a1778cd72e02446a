/*
 * Shows possible moves in three ways: a sequence of hint animations, an idle frame around the run
 * to move, and the first-game tutorial. All three take their moves from the round's HintMoves. In
 * the sequence, DoHintAnimation plays one index and OnHintFinished starts the next after each card
 * hint. A card move is played with ghost cards, whose end position is found by applying the move
 * to the round and reverting it within the same call. The tutorial waits for two separate signals
 * and then presents only the first move.
 */
#include <vector>

#include "cards/spider/operations.h"
#include "cards/spider/steps.h"
#include "cards/spider/view/animations/table_animation_hint.h"
#include "cards/spider/view/spider_guide_hint.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "cards/spider/view/view_parts.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "shell/game/game_mgr.h"

namespace CardGame::Spider {

namespace {

constexpr float kHintCardDuration = 0.8f;
constexpr float kHintPileDuration = 3.0f;
// Has to equal the hint tag used in the canvas's animation code, where cancelling and finishing
// compare against it.
constexpr const char* kTagHint = "Hint";
// How much wider and taller than the run a hint outline is.
constexpr float kOutlineExtraWidth = 12;
constexpr float kOutlineExtraHeight = 7;

const OperationPileTrans* AsTransfer(const Operation& operation) {
    return dynamic_cast<const OperationPileTrans*>(&operation);
}

// The step's first operation when it is a transfer, or every transfer inside it when it is a
// group.
std::vector<OperationPileTrans*> TransfersOf(const Step& step) {
    std::vector<OperationPileTrans*> transfers;
    if (step.operations.empty()) {
        return transfers;
    }
    Operation& first = *step.operations.front();
    if (auto* transfer = dynamic_cast<OperationPileTrans*>(&first)) {
        transfers.push_back(transfer);
    } else if (const auto* group = dynamic_cast<const OperationGroup*>(&first)) {
        for (const auto& inner : group->operations()) {
            // Groups inside the group are not searched. The pointers are non-const because
            // DoHintAnimation applies and reverts a transfer, and they last only as long as the
            // step.
            if (auto* transfer = dynamic_cast<OperationPileTrans*>(inner.get())) {
                transfers.push_back(transfer);
            }
        }
    }
    return transfers;
}

// The step's first operation when it is a transfer, or the first operation of its first group
// when that is one.
const OperationPileTrans* FirstTransfer(const Step& step) {
    if (step.operations.empty()) {
        return nullptr;
    }
    const Operation& first = *step.operations.front();
    if (const auto* transfer = AsTransfer(first)) {
        return transfer;
    }
    const auto* group = dynamic_cast<const OperationGroup*>(&first);
    if (group != nullptr && !group->operations().empty()) {
        // Stricter than TransfersOf: a group that opens with another kind of operation gives null
        // here, even if a transfer follows.
        return AsTransfer(*group->operations().front());
    }
    return nullptr;
}

}  // namespace

// ---- the hint sequence ----

void SpiderTableCanvas::Hint() {
    if (m_gameRound == nullptr || isWandRunning() || m_gameRound->HintMoves().empty()) {
        return;
    }
    SFXMgr::S().Game(GameSound::Hint);
    // Only the first hint starts here; the others follow from OnHintFinished.
    DoHintAnimation(0);
    moveCallback();
}

// Returns false when there is no round or the index is out of range, which tells OnHintFinished
// that the sequence is over. With three hints, index 2 is the last and index 3 returns false.
bool SpiderTableCanvas::DoHintAnimation(int index) {
    if (m_gameRound == nullptr) {
        return false;
    }
    const std::vector<Round::UserStepPtr> hints = m_gameRound->HintMoves();
    const int count = static_cast<int>(hints.size());
    if (index < 0 || index >= count) {
        return false;
    }
    CancelCurrentAnimation(true);
    m_realCardUIStatus.clear();
    // Called for its reload and save only. The recorded statuses are dropped, since a card hint
    // moves ghosts and not the real cards.
    RefreshCardStatus();
    m_realCardUIStatus.clear();
    const UserStep& step = *hints[static_cast<size_t>(index)];
    hintStepCallback(index, count, step.solutionType);
    const bool first = index == 0;
    const bool last = index == count - 1;

    if (step.solutionType == UserSolutionType::Draw) {
        // The slot was already cleared above, so ShowAnimation is told not to cancel again; the
        // same holds for the other hints below.
        ShowAnimation(std::make_unique<TableAnimationHintHandPile>(kTagHint, index, first, last,
                                                                   kHintPileDuration),
                      false);
        return true;
    }
    if (step.solutionType == UserSolutionType::EmptyPile) {
        ShowAnimation(
            std::make_unique<TableAnimationHintEmptyPile>(kTagHint, index, kHintPileDuration),
            false);
        return true;
    }
    const std::vector<OperationPileTrans*> transfers = TransfersOf(step);
    // A step without a transfer gives the ghosts nothing to show, so the sequence moves on to the
    // next index.
    if (transfers.empty()) {
        DoHintAnimation(index + 1);
        return true;
    }
    OperationPileTrans& transfer = *transfers.front();
    const int length = transfer.moveLength();
    ShowFakeCard(*transfer.from(), length, true);
    std::vector<CardUI::Status> from;
    for (const auto& ghost : m_fakeCards.shown()) {
        from.push_back(ghost->GetCurrentUIStatus());
    }
    // The ghosts end where the moved cards would lie.
    transfer.Apply();
    // The real views follow the applied move so that the ghosts can copy their new places. Revert
    // and the second Reload then restore the round and the views, so no path may leave between
    // Apply and Revert.
    Reload();
    ShowFakeCard(*transfer.to(), length, false);
    transfer.Revert();
    Reload();
    for (const auto& ghost : m_fakeCards.shown()) {
        ghost->SaveCurrentUIStatus();
    }
    ShowAnimation(std::make_unique<TableAnimationHintCard>(kTagHint, index, std::move(from), first,
                                                           last, kHintCardDuration),
                  false);
    return true;
}

void SpiderTableCanvas::OnHintFinished(TableAnimation* animation) {
    if (m_gameRound == nullptr) {
        return;
    }
    const auto* card = dynamic_cast<const TableAnimationHintCard*>(animation);
    // Only a card hint leads on to another. The cast gives null for the draw and empty-pile hints,
    // so the sequence ends after them.
    if (card != nullptr && DoHintAnimation(card->hintStep() + 1)) {
        return;
    }
    hintStopCallback();
}

// ---- ghost cards ----

void SpiderTableCanvas::ShowFakeCard(const Pile& pile, int length, bool bNew) {
    // With bNew a fresh set of ghosts is made. Without it the ghosts already shown are posed
    // again, so their start and end statuses belong to the same cards.
    if (bNew) {
        m_fakeCards.ShowNew(*m_goHintPile, length,
                            [this] { return CardUI::Create(m_goHintPile->pileBaseUI()); });
    }
    m_fakeCards.CopyTop(pile, length, [this](const Card& card) { return GetCardUI(card.cardID); });
}

void SpiderTableCanvas::ClearFakeCards() {
    m_fakeCards.Clear(*m_goHintPile);
}

// ---- the idle hint ----

void SpiderTableCanvas::AutoHint() {
    if (m_gameRound == nullptr || m_iscardDragging || m_tableAnimation != nullptr) {
        return;
    }
    const std::vector<Round::UserStepPtr> hints = m_gameRound->HintMoves();
    if (hints.empty()) {
        return;
    }
    const UserStep& step = *hints.front();
    // Other kinds of move are played as a normal hint. A card move only gets a still frame, which
    // does not take the animation slot and stays until HideAutoHint.
    if (step.solutionType != UserSolutionType::MoveCards) {
        DoHintAnimation(0);
    } else if (const OperationPileTrans* transfer = FirstTransfer(step)) {
        if (m_goAutoHint != nullptr) {
            m_goAutoHint->SetActive(true);
            PlaceHintFrame(*m_goAutoHint->GetComponent<engine::RectTransform>(), *transfer->from(),
                           transfer->moveLength());
        }
    }
    moveCallback();
}

void SpiderTableCanvas::HideAutoHint() {
    if (m_goAutoHint != nullptr) {
        m_goAutoHint->SetActive(false);
    }
}

engine::GameObject* SpiderTableCanvas::autoHintFrame() const {
    return m_goAutoHint.get();
}

void SpiderTableCanvas::PlaceHintFrame(engine::RectTransform& frame, const Pile& source,
                                       int count) {
    // An empty pile has no top card to stand on, so the frame keeps its earlier place and size.
    if (source.cards.empty()) {
        return;
    }
    const CardUI* top = GetCardUI(source.cards.back()->cardID);
    const SpiderTableauPile* column = TableauViewOf(&source);
    // A pile without a tableau view counts as having no spacing, so the outline covers a single
    // card whatever the count.
    const float face = column != nullptr ? column->faceInterval() : 0;
    const engine::Vector2 card = DefaultCardSize() * TableCardScale();
    frame.SetSizeDelta(card);
    frame.SetPosition(top->transform()->position());
    if (frame.childCount() == 0) {
        return;
    }
    // The outline grows upwards from the top card over the whole run.
    auto* outline = frame.GetChild(0)->gameObject()->GetComponent<engine::RectTransform>();
    outline->SetAnchorMin({0.5f, 0});
    outline->SetAnchorMax({0.5f, 0});
    outline->SetPivot({0.5f, 0});
    // Half of the extra height goes below the card, 3.5 of 7, which leaves the same margin above
    // the run.
    outline->SetAnchoredPosition({0, -kOutlineExtraHeight / 2});
    // For a card of 100 by 140, a spacing of 30 and three cards, the outline is 112 wide and 140 +
    // 60 + 7 = 207 high.
    outline->SetSizeDelta({card.x + kOutlineExtraWidth,
                           card.y + face * static_cast<float>(count - 1) + kOutlineExtraHeight});
}

// ---- the first-game tutorial ----

void SpiderTableCanvas::GuideHint() {
    if (GameMgr::FirstLevelGuidePassed()) {
        return;
    }
    // GuideHint and ShowGameTriggerGuide each set their own flag and then try to start, so the
    // tutorial begins with whichever comes second.
    m_shownBar = true;
    TriggerGuide();
}

void SpiderTableCanvas::ShowGameTriggerGuide() {
    if (GameMgr::FirstLevelGuidePassed()) {
        return;
    }
    m_shownGame = true;
    TriggerGuide();
}

void SpiderTableCanvas::TriggerGuide() {
    if (!m_shownBar || !m_shownGame || m_gameRound == nullptr) {
        return;
    }
    if (m_iscardDragging) {
        guideHIntResetCall();
        return;
    }
    // Checked before PerformOneHintStepAnimation, which takes the front of the list without
    // looking.
    if (m_gameRound->HintMoves().empty()) {
        guideHintShowCallback(nullptr, nullptr, UserSolutionType::NoSolution);
        return;
    }
    PerformOneHintStepAnimation();
}

void SpiderTableCanvas::PerformOneHintStepAnimation() {
    const std::vector<Round::UserStepPtr> hints = m_gameRound->HintMoves();
    const UserStep& step = *hints.front();
    const UserSolutionType kind = step.solutionType;
    // The guide hint is taken down only for moves that do not use it; for a card move it is placed
    // anew below.
    CancelCurrentAnimation(kind == UserSolutionType::Draw || kind == UserSolutionType::EmptyPile);
    if (kind == UserSolutionType::Draw) {
        ShowAnimation(std::make_unique<TableAnimationHintHandPile>(
                          kTagHint, 0, true, hints.size() == 1, kHintPileDuration),
                      false);
        guideHintShowCallback(nullptr, nullptr, kind);
        return;
    }
    if (kind == UserSolutionType::EmptyPile) {
        ShowAnimation(std::make_unique<TableAnimationHintEmptyPile>(kTagHint, 0, kHintPileDuration),
                      false);
        guideHintShowCallback(nullptr, nullptr, kind);
        return;
    }
    const OperationPileTrans* transfer = FirstTransfer(step);
    if (transfer == nullptr || transfer->from()->cards.empty() || m_goGuideHint == nullptr) {
        return;
    }
    const Pile& source = *transfer->from();
    const auto moved = static_cast<int>(source.cards.size()) - transfer->moveLength();
    // The lowest card of the moving run: with 7 cards in the pile and 3 to move, that is index 4.
    // The clamp keeps the index at 0 if the length exceeds the pile.
    Card* fromCard = source.cards[static_cast<size_t>(std::max(moved, 0))];
    // An empty target pile is reported to the listener as a null card.
    Card* toCard = transfer->to()->cards.empty() ? nullptr : transfer->to()->cards.back();
    if (!guideHintShowCallback.empty()) {
        guideHintShowCallback(fromCard, toCard, UserSolutionType::MoveCards);
    }
    PlaceHintFrame(*m_goGuideHint->gameObject()->GetComponent<engine::RectTransform>(), source,
                   transfer->moveLength());
    // The hint is tied to the same top card that the frame was just placed on.
    m_goGuideHint->follow = GetCardUI(source.cards.back()->cardID)->transform();
    m_goGuideHint->SetVisible(true);
}

void SpiderTableCanvas::CancelGuideHint(bool forceClose) {
    // Until the first-step guide is passed, only forceClose can take the hint down.
    if (!forceClose && !GameMgr::FirstStepGuidePassed()) {
        return;
    }
    if (m_goGuideHint != nullptr) {
        m_goGuideHint->SetVisible(false);
    }
    // Called even if no guide was showing, and twice when ShowAnimation also cancels the current
    // animation, so listeners have to accept repeats.
    guideHintStopCallback();
}

}  // namespace CardGame::Spider
