#pragma once

#include <array>
#include <vector>

#include "cards/setting.h"
#include "cards/spider/round.h"
#include "cards/spider/table.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/spider_piles.h"
#include "cards/themes/themes.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace CardGame::Spider {

// The Spider table screen: the 104 card views and the pile views of every region, rebuilt from
// the bound round. The views are laid out on the portrait reference canvas: the collection
// piles at the left and the stock at the right of the top strip, the ten tableau columns
// across the area below.
class SpiderTableCanvas final : public engine::Component {
public:
    // The table under `parent`, filling it.
    static SpiderTableCanvas* Create(engine::Transform* parent);

    Round* gameRound() const { return m_gameRound; }
    // Binds a round, which must outlive the binding: card view i shows table card i.
    void SetGameRound(Round* round);

    // Rebuilds every pile view from the model; nothing without a round.
    void Reload();

    // Tableau, Hand and Collection: view `pileIndex` of that kind; Hint, Animation and
    // DealCards: their single view whatever the index; null otherwise.
    PileUI* GetPileUI(SpiderRegion::Type type, int pileIndex) const;
    CardUI* GetCardUI(int cardIndex) const;
    engine::Transform* transContainer() const { return m_transContainer.get(); }

    // Shows or hides every card view and pile area.
    void ShowAll();
    void HideAll();

    // Raised when a tap or a drag start is refused or only rearranges a pile.
    ActionVoid<> invalidOperationCallback;
    // Raised after every step the player's input applied.
    ActionVoid<Round::UserStepPtr> moveCallback;

    // Redraws what a theme change touches: card faces and backs, or the tableau areas.
    void ReloadTheme(Theme::Type type);
    // Card size redraws the cards and lays the columns out again.
    void ReloadSetting(Setting::Type type);

    // Canvas units per screen pixel for the drag handles, from the screen's size and the
    // reference resolution.
    static float DragPixelScale(float width, float height, engine::Vector2 reference);

    // Input from the card and pile views.
    void OnCardDidClicked(CardUI* cardUI);
    void OnCardWillDraged(CardUI* cardUI);
    void OnCardDidDraged(CardUI* cardUI);
    void OnPileDidClicked(PileUI* pileUI);
    bool isCardDragging() const { return m_iscardDragging; }

protected:
    void Start() override;

private:
    // Sizes the top strip and the tableau area and places the two ends of the top strip.
    void SetTableCanvasSize();
    void AddCards(PileUI& view, const Pile& pile, bool movable);
    // Shows the table as the model stands after an applied step, with any run it completed
    // collected.
    void FollowStep(const Round::UserStepPtr& step);
    SpiderTableauPile* TableauViewOf(const Pile* pile) const;
    void RaiseInvalidOperation();
    // Card views first, then the areas of collection, tableau, stock, hint, animation and
    // deal piles.
    void SetAllShown(bool shown);

    Round* m_gameRound = nullptr;
    engine::Ref<engine::RectTransform> m_topAreaRect;
    engine::Ref<engine::RectTransform> m_bottomAreaRect;
    engine::Ref<engine::RectTransform> m_topLeftRect;
    engine::Ref<engine::RectTransform> m_topRightRect;
    engine::Ref<engine::Transform> m_transContainer;
    std::array<engine::Ref<SpiderTableauPile>, Tableau::kPileCount> m_goTableauPiles;
    std::array<engine::Ref<SpiderCollectionPile>, Collection::kPileCount> m_goCollectionPiles;
    std::array<engine::Ref<SpiderHandPile>, Hand::kPileCount> m_goHandPile;
    engine::Ref<SpiderHintPile> m_goHintPile;
    engine::Ref<SpiderAnimationPile> m_goAnimationPile;
    engine::Ref<SpiderDealCardsPile> m_goDealCardsPile;
    std::vector<engine::Ref<CardUI>> m_realCardUIs;
    engine::Ref<PileUI> m_dragPile;
    bool m_iscardDragging = false;
};

}  // namespace CardGame::Spider
