#include "cards/spider/view/spider_guide_hint.h"

#include "engine/core/game_object.h"

namespace CardGame::Spider {

void SpiderGuideHint::SetVisible(bool visible) {
    m_visible = visible;
    if (!visible) {
        gameObject()->SetActive(false);
        follow = nullptr;
        return;
    }
    if (follow != nullptr) {
        MoveToFollowed();
        gameObject()->SetActive(true);
    }
}

void SpiderGuideHint::MoveToFollowed() {
    const engine::Vector3 target = follow->position();
    if (transform()->position() != target) {
        transform()->SetPosition(target);
    }
}

void SpiderGuideHint::LateUpdate() {
    // Runs only while the marker is shown.
    if (follow != nullptr) {
        MoveToFollowed();
    }
}

}  // namespace CardGame::Spider
