#include "cards/spider/view/animations/table_animation_status_changed.h"

#include <utility>

#include "cards/spider/table.h"
#include "cards/spider/view/spider_table_canvas.h"

namespace CardGame::Spider {

TableAnimationRealCardsUIStatusChanged::TableAnimationRealCardsUIStatusChanged(
    std::string tag, std::vector<CardUI::Status> uiStatusFrom, float duration)
    : TableAnimation(std::move(tag)),
      m_animationDuration(duration),
      m_uiStatusFrom(std::move(uiStatusFrom)) {}

void TableAnimationRealCardsUIStatusChanged::DoAnimation(SpiderTableCanvas* tableUI,
                                                         ActionVoid<> finishedAction) {
    const float duration = ScaledBySpeed(m_animationDuration);
    for (int id = 0; id < Table::kCardCount; ++id) {
        const CardUI* view = tableUI->GetCardUI(id);
        if (view == nullptr || view->cardInfo == nullptr) {
            if (finishedAction) {
                finishedAction();
            }
            return;
        }
    }

    m_cardFinishedCount = 0;
    m_finishedAction = std::move(finishedAction);
    m_tableUI = tableUI;
    m_cardUIs.clear();
    using Type = SpiderRegion::Type;
    const auto collect = [this, tableUI](Type type, int count) {
        for (int i = 0; i < count; ++i) {
            if (const PileUI* pile = tableUI->GetPileUI(type, i)) {
                m_cardUIs.insert(m_cardUIs.end(), pile->cardUIs().begin(), pile->cardUIs().end());
            }
        }
    };
    collect(Type::Hand, Hand::kPileCount);
    collect(Type::Collection, Collection::kPileCount);
    collect(Type::Tableau, Tableau::kPileCount);
    collect(Type::DealCards, 1);

    // A copy: a card view may answer at once.
    const std::vector<engine::Ref<CardUI>> views = m_cardUIs;
    for (const auto& ref : views) {
        CardUI* view = ref.get();
        const CardUI::Status* from = view != nullptr ? StatusOf(m_uiStatusFrom, *view) : nullptr;
        if (from == nullptr) {
            OnCardArrived();
            continue;
        }
        view->DoChangeUIStatusAnimation(*from, tableUI->transContainer(), duration,
                                        WhileAlive([this](CardUI*) { OnCardArrived(); }), 0);
    }
}

void TableAnimationRealCardsUIStatusChanged::OnCardArrived() {
    ++m_cardFinishedCount;
    if (m_cardFinishedCount == Table::kCardCount) {
        RaiseOnce(m_finishedAction);
    }
}

void TableAnimationRealCardsUIStatusChanged::Cancel() {
    if (m_tableUI == nullptr) {
        return;
    }
    StopWhereTheyAre(m_cardUIs);
    m_tableUI = nullptr;
    m_uiStatusFrom.clear();
    m_finishedAction = nullptr;
}

}  // namespace CardGame::Spider
