#pragma once

#include <optional>
#include <vector>

#include "cards/actions.h"
#include "cards/pile.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace CardGame {

class CardUI;

// The on-screen container of the card views of one model pile, bottom card first.
class PileUI : public engine::Component {
public:
    // The model pile shown, set by the table view.
    Pile* pileInfo = nullptr;
    ActionVoid<PileUI*> pileDidClickedCallback;

    // Empty until the first ClearCards or AddCard.
    const std::vector<engine::Ref<CardUI>>& cardUIs() const;

    // The pile view's own rectangle.
    engine::RectTransform* rectTransform() const {
        return dynamic_cast<engine::RectTransform*>(transform());
    }
    // The rectangle that stands for the pile to others.
    virtual engine::RectTransform* pileBaseUI() const = 0;
    virtual void ShowArea() = 0;
    virtual void HideArea() = 0;
    // Takes the card view into the pile and places it.
    virtual void AddCard(CardUI* cardUI) = 0;

    // Forgets the card views; they stay where they are.
    void ClearCards() { m_cards.emplace(); }
    void OnClickPile();

protected:
    void Start() override;
    virtual void OnStart() {}

    // Appends the view, re-parents it into `container` and redraws it at the table scale;
    // `atOrigin` first puts it at (0, 0), `keepWorld` keeps its place on screen instead.
    void TakeCard(CardUI* cardUI, engine::RectTransform* container, bool atOrigin, bool keepWorld);

private:
    std::optional<std::vector<engine::Ref<CardUI>>> m_cards;
};

}  // namespace CardGame
