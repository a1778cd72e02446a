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

void TableAnimationExternal::DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) {
    m_tableUI = tableUI;
    const auto& play = tableUI->playExternalAnimationDelegate;
    // The owner may report the end late; by then this animation may be gone.
    const auto finished = WhileAlive([finishedAction] {
        if (finishedAction) {
            finishedAction();
        }
    });
    if (play && play(tag(), finished, m_otherInfo)) {
        return;
    }
    if (finishedAction) {
        finishedAction();
    }
}

void TableAnimationExternal::Cancel() {
    if (m_tableUI == nullptr) {
        return;
    }
    if (m_tableUI->stopExternalAnimationDelegate) {
        m_tableUI->stopExternalAnimationDelegate(tag());
    } else {
        m_otherInfo.clear();
    }
    m_tableUI = nullptr;
}

}  // namespace CardGame::Spider
