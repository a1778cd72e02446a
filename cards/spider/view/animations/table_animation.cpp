/*
 * Looks up a card view's captured status and plays a group's animations one after another. Each
 * member's finished callback advances the index and calls DoAnimation again, until the index
 * passes the last member and the group's own finished action is raised.
 */
#include "cards/spider/view/animations/table_animation.h"

#include <utility>

#include "cards/spider/view/spider_table_canvas.h"

namespace CardGame::Spider {

const CardUI::Status* TableAnimation::StatusOf(const std::vector<CardUI::Status>& byCardId,
                                               const CardUI& view) {
    if (view.cardInfo == nullptr || view.cardInfo->cardID < 0) {
        return nullptr;
    }
    const auto id = static_cast<size_t>(view.cardInfo->cardID);
    // The card's identity is the index: with 104 statuses, 103 is the last that can match, and an
    // empty entry counts as no status.
    return id < byCardId.size() && byCardId[id] != nullptr ? &byCardId[id] : nullptr;
}

void TableAnimationGroup::DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) {
    if (m_curAnimationIndex >= static_cast<int>(m_tableAnimations.size())) {
        if (finishedAction) {
            finishedAction();
        }
        return;
    }
    TableAnimation& member = *m_tableAnimations[static_cast<size_t>(m_curAnimationIndex)];
    member.DoAnimation(tableUI, WhileAlive([this, tableUI, finishedAction] {
                           ++m_curAnimationIndex;
                           DoAnimation(tableUI, finishedAction);
                       }));
}

void TableAnimationGroup::Cancel() {
    if (m_curAnimationIndex < static_cast<int>(m_tableAnimations.size())) {
        m_tableAnimations[static_cast<size_t>(m_curAnimationIndex)]->Cancel();
    }
}

}  // namespace CardGame::Spider
