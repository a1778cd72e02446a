/*
 * Keeps the list of card views in a pile and passes clicks on to a callback; concrete piles add
 * their cards through TakeCard, each with its own container and placement.
 */
#include "cards/spider/view/pile_ui.h"

#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/view_parts.h"
#include "engine/ui/selectable.h"

namespace CardGame {

const std::vector<engine::Ref<CardUI>>& PileUI::cardUIs() const {
    static const std::vector<engine::Ref<CardUI>> kNone;
    return m_cards ? *m_cards : kNone;
}

void PileUI::Start() {
    // A pile whose button sits on another object has to connect OnClickPile itself.
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick().AddListener(this, &PileUI::OnClickPile);
    }
    OnStart();
}

void PileUI::OnClickPile() {
    if (pileDidClickedCallback) {
        pileDidClickedCallback(this);
    }
}

void PileUI::TakeCard(CardUI* cardUI, engine::RectTransform* container, bool atOrigin,
                      bool keepWorld) {
    if (!m_cards) {
        m_cards.emplace();
    }
    m_cards->emplace_back(cardUI);
    if (atOrigin) {
        cardUI->SetPosition(0, 0);
    }
    cardUI->transform()->SetParent(container, keepWorld);
    cardUI->ReloadCard(nullptr, nullptr);
    // Written after the re-parenting, so even a card that keeps its world place takes the
    // container's rotation and the table scale.
    cardUI->transform()->SetLocalRotation(engine::Quaternion::identity());
    cardUI->transform()->SetLocalScale(engine::Vector3::one() * TableCardScale());
}

}  // namespace CardGame
