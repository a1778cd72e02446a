/*
 * Holds a marker on a followed transform through a per-frame callback posted to the timer service.
 * SetVisible posts the callback, and StopStepping cancels it on hiding or destruction; the stored
 * timer id links the two, with -1 for no callback.
 */
#include "cards/spider/view/spider_guide_hint.h"

#include "engine/core/game_object.h"
#include "framework/timer.h"

namespace CardGame::Spider {

void SpiderGuideHint::SetVisible(bool visible) {
    m_visible = visible;
    if (!visible) {
        StopStepping();
        gameObject()->SetActive(false);
        follow = nullptr;
        return;
    }
    if (follow != nullptr) {
        MoveToFollowed();
        gameObject()->SetActive(true);
    }
    // Showing an already visible marker must not post a second callback.
    if (m_stepTimerId < 0) {
        if (Vorn::Timer* timer = Vorn::Timer::S()) {
            m_stepTimerId = timer->Post2Update(
                [self = engine::Ref<SpiderGuideHint>(this)](float /*deltaTime*/) {
                    // The callback holds a reference instead of a bare this, and a tick that finds
                    // it null does nothing.
                    if (SpiderGuideHint* marker = self.get()) {
                        marker->Step();
                    }
                });
        }
    }
}

void SpiderGuideHint::Step() {
    // The callback keeps running without a target, so a card set later is picked up on the next
    // tick.
    if (follow == nullptr) {
        return;
    }
    MoveToFollowed();
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
}

void SpiderGuideHint::MoveToFollowed() {
    const engine::Vector3 target = follow->position();
    if (transform()->position() != target) {
        transform()->SetPosition(target);
    }
}

void SpiderGuideHint::StopStepping() {
    // Through the registry, so that a timer service already gone is not made again.
    if (Vorn::Timer::TimeItem* item = Vorn::Timer::TimeItem::GetTimeItemByID(m_stepTimerId)) {
        item->Cancel();
    }
    m_stepTimerId = -1;
}

void SpiderGuideHint::OnDestroy() {
    StopStepping();
}

}  // namespace CardGame::Spider
