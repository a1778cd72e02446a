/*
 * Plays three changes of the table: cards gliding to new places, the opening deal, and the shake
 * that refuses a tap. The deal sends cards out one after another, turns the face-up ones as they
 * land, and ends when the last turn is done. The shake temporarily chains the cards above the
 * tapped one to it and must undo that chain when it ends, is cancelled or is destroyed.
 */
#include "klondike/view/animations/table_animation_moves.h"

#include <utility>

#include "data/sound/sfx_mgr.h"
#include "klondike/table.h"
#include "klondike/view/solitaire_table_canvas.h"

namespace CardGame::Solitaire {

namespace {

constexpr float kArrivalTail = 0.01f;

}  // namespace

// ---- status change ----

TableAnimationRealCardsUIStatusChanged::TableAnimationRealCardsUIStatusChanged(
    std::string tag, std::vector<CardUI::Status> from, float animationDuration)
    : StatusChangeTableAnimation(std::move(tag), std::move(from), animationDuration,
                                 Table::kCardCount, kArrivalTail) {}

std::vector<engine::Ref<CardUI>> TableAnimationRealCardsUIStatusChanged::MovedCardUIs(
    const SolitaireTableCanvas& tableUI) const {
    // The hand is included because draws and recycles move cards out of it and into it.
    return PlayedCardUIs(tableUI, true);
}

// ---- deal ----

TableAnimationLicensing::TableAnimationLicensing(std::string tag, float animationDuration,
                                                 std::vector<CardUI::Status> uiStatusFrom)
    : TableAnimation(std::move(tag)),
      m_animationDuration(animationDuration),
      m_uiStatusFrom(std::move(uiStatusFrom)) {}

void TableAnimationLicensing::DoAnimation(SolitaireTableCanvas* tableUI,
                                          ActionVoid<> finishedAction) {
    m_finishedAction = std::move(finishedAction);
    float delay = 0;
    // The hand is left out, so only cards dealt to the other piles fly.
    for (const auto& ref : PlayedCardUIs(*tableUI, false)) {
        CardUI* view = ref.get();
        const CardUI::Status* from = view != nullptr ? StatusOf(m_uiStatusFrom, *view) : nullptr;
        if (from == nullptr) {
            continue;
        }
        // OnTurned compares against this total, so it has to be complete before the first turn
        // ends. A fresh deal gives 7, one for each tableau pile.
        if (view->cardInfo->faceUp) {
            ++m_upMaxCount;
        }
        // Raised before use, so the first card waits one delay, the second two, and so on. Views
        // skipped above take no turn in the sequence.
        delay += m_animationDelay;
        view->DoChangeUIStatusAnimation(*from, tableUI->transContainer(), m_animationDuration,
                                        WhileAlive([this](CardUI* card) { OnLanded(card); }),
                                        delay);
    }
}

void TableAnimationLicensing::OnLanded(CardUI* cardUI) {
    // Uses the same face-up test as the count in DoAnimation; the two must agree or the totals
    // would not meet.
    if (cardUI->cardInfo == nullptr || !cardUI->cardInfo->faceUp) {
        return;
    }
    TurnFaceUp(*cardUI, m_animationDuration, WhileAlive([this](CardUI*) { OnTurned(); }));
}

void TableAnimationLicensing::OnTurned() {
    ++m_curUpCount;
    // With 7 face-up cards, the first six turns only count and the seventh ends the deal.
    if (m_curUpCount == m_upMaxCount) {
        Cancel();
    }
}

void TableAnimationLicensing::Cancel() {
    // Serves the normal end as well as an early stop, so the finished action is raised from one
    // place.
    RaiseOnce(m_finishedAction);
}

// ---- refusal shake ----

TableAnimationUserOperationWrong::TableAnimationUserOperationWrong(std::string tag, CardUI* card,
                                                                   float animationDuration)
    : TableAnimation(std::move(tag)), m_cardUI(card), m_animationDuration(animationDuration) {}

TableAnimationUserOperationWrong::~TableAnimationUserOperationWrong() {
    // Destroying the object in mid-shake would otherwise leave the cards parented to one another.
    Cancel();
}

void TableAnimationUserOperationWrong::DoAnimation(SolitaireTableCanvas* tableUI,
                                                   ActionVoid<> finishedAction) {
    SFXMgr::S().Game(GameSound::Error);
    CardUI* tapped = m_cardUI.get();
    if (tapped == nullptr) {
        return;
    }
    const Pile* pile = tapped->cardInfo != nullptr ? tapped->cardInfo->pile : nullptr;
    // Only in a tableau column can a tapped card have others lying on it that must shake along.
    const bool inColumn =
        pile != nullptr && SolitaireRegion::Is(*pile, SolitaireRegion::Type::Tableau);
    m_animatedCards = WithCardsAbove(
        m_cardUI,
        inColumn ? tableUI->GetPileUI(SolitaireRegion::Type::Tableau, pile->index()) : nullptr);
    // The cards above ride on the one below them.
    for (size_t i = 1; i < m_animatedCards.size(); ++i) {
        m_animatedCards[i]->transform()->SetParent(m_animatedCards[i - 1]->transform(), true);
    }
    // Only the tapped card is shaken; the parenting above carries the others with it.
    tapped->DoShakeAnimation(m_animationDuration,
                             WhileAlive([this, finished = std::move(finishedAction)] {
                                 if (finished) {
                                     finished();
                                 }
                                 // Runs after the finished action, which is possible because the
                                 // table never destroys the animation from inside its callbacks.
                                 // If that action has already cancelled the shake, this call finds
                                 // no cards and returns.
                                 Cancel();
                             }));
}

void TableAnimationUserOperationWrong::Cancel() {
    if (m_animatedCards.empty()) {
        return;
    }
    // The list is emptied before any view is touched, so a nested Cancel returns at once. The
    // local copy keeps the references until the loop is done.
    const std::vector<engine::Ref<CardUI>> chain = std::move(m_animatedCards);
    m_animatedCards.clear();
    if (chain.front() != nullptr) {
        chain.front()->CancelAnimation(true);
    }
    // Starts at 1 because the tapped card was handled above; the rest only followed it and need
    // their own state back.
    for (size_t i = 1; i < chain.size(); ++i) {
        if (chain[i] != nullptr) {
            chain[i]->RevertToRealStatus();
        }
    }
    m_cardUI = nullptr;
}

}  // namespace CardGame::Solitaire
