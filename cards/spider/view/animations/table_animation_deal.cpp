/*
 * Plays the deal of a new game. DoAnimation lists the views in dealing order and sends each from
 * its captured status with a growing delay. OnCardArrived counts the arrivals and starts the turn
 * of face-up cards, and OnCardFlipped counts the turns down again. Both lead to FinishWhenSettled,
 * which raises the finish.
 */
#include "cards/spider/view/animations/table_animation_deal.h"

#include <utility>

#include "cards/spider/table.h"
#include "cards/spider/view/spider_table_canvas.h"

namespace CardGame::Spider {

TableAnimationDealCards::TableAnimationDealCards(std::string tag, float duration,
                                                 std::vector<CardUI::Status> uiStatusFrom)
    : TableAnimation(std::move(tag)),
      m_animationDuration(duration),
      m_uiStatusFrom(std::move(uiStatusFrom)) {}

void TableAnimationDealCards::DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) {
    using Type = SpiderRegion::Type;
    m_finishedAction = std::move(finishedAction);
    m_cardUIs.clear();
    // The card count is an upper bound for the height of a column; columns shorter than the
    // current row are skipped.
    for (size_t row = 0; row < static_cast<size_t>(Table::kCardCount); ++row) {
        for (int i = 0; i < Tableau::kPileCount; ++i) {
            const PileUI* pile = tableUI->GetPileUI(Type::Tableau, i);
            if (pile != nullptr && row < pile->cardUIs().size()) {
                m_cardUIs.push_back(pile->cardUIs()[row]);
            }
        }
    }
    for (int i = Hand::kPileCount - 1; i >= 0; --i) {
        const PileUI* pile = tableUI->GetPileUI(Type::Hand, i);
        if (pile == nullptr || pile->cardUIs().empty()) {
            continue;
        }
        m_cardUIs.push_back(pile->cardUIs().back());
        for (size_t k = 0; k + 1 < pile->cardUIs().size(); ++k) {
            if (CardUI* hidden = pile->cardUIs()[k].get()) {
                hidden->transform()->SetPosition(kParkingPosition);
            }
        }
    }

    float delay = 0;
    // The loop walks a copy because OnCardArrived can run inside it and raise the finish, whose
    // receiver may reach m_cardUIs.
    const std::vector<engine::Ref<CardUI>> views = m_cardUIs;
    for (const auto& ref : views) {
        CardUI* view = ref.get();
        if (view == nullptr) {
            continue;
        }
        delay += m_animationDelay;
        const CardUI::Status* from = StatusOf(m_uiStatusFrom, *view);
        // A view without a captured status has nowhere to fly from and counts as arrived at once,
        // though its 0.03 s step is already used.
        if (from == nullptr) {
            OnCardArrived(view);
            continue;
        }
        view->DoChangeUIStatusAnimation(
            *from, tableUI->transContainer(), m_animationDuration,
            WhileAlive([this](CardUI* arrived) { OnCardArrived(arrived); }), delay);
    }
}

void TableAnimationDealCards::OnCardArrived(CardUI* cardUI) {
    ++m_curUpCount;
    if (cardUI->cardInfo == nullptr || !cardUI->cardInfo->faceUp) {
        FinishWhenSettled();
        return;
    }
    // Counted before the turn starts, so a turn that ended at once would still find its entry to
    // take off.
    ++m_flipping;
    TurnFaceUp(*cardUI, m_animationDuration, WhileAlive([this](CardUI*) { OnCardFlipped(); }));
}

void TableAnimationDealCards::OnCardFlipped() {
    --m_flipping;
    FinishWhenSettled();
}

void TableAnimationDealCards::FinishWhenSettled() {
    // Arrivals alone are not enough: the last card may have landed while face-up cards are still
    // turning.
    if (m_curUpCount == static_cast<int>(m_cardUIs.size()) && m_flipping == 0) {
        RaiseOnce(m_finishedAction);
    }
}

void TableAnimationDealCards::Cancel() {
    StopWhereTheyAre(m_cardUIs);
    m_finishedAction = nullptr;
}

}  // namespace CardGame::Spider
