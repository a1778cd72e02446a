#include "cards/spider/view/spider_table_canvas.h"

#include <algorithm>
#include <string>

#include "cards/spider/view/view_parts.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"

namespace CardGame::Spider {

namespace {

using engine::Vector2;

// Fallbacks while there are no game defines.
constexpr Vector2 kDefaultCardSize{108, 167};
constexpr int kDefaultTopHeight = 183;
// Horizontal steps between the stacked collection and stock piles of the top strip.
constexpr float kCollectionStep = 28;
constexpr float kStockStep = 22;
constexpr float kEndMargin = 4;

Vector2 CardSize() {
    const GameDefines* defines = GameDefines::S();
    return defines != nullptr ? defines->defaultCardSize : kDefaultCardSize;
}

int TopHeight() {
    const GameDefines* defines = GameDefines::S();
    return defines != nullptr ? defines->areaTopHeight : kDefaultTopHeight;
}

}  // namespace

SpiderTableCanvas* SpiderTableCanvas::Create(engine::Transform* parent) {
    engine::RectTransform* rect = MakeFillingRect("SpiderTableCanvas", parent);
    engine::RectTransform* top =
        MakeViewRect("TopArea", rect, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    engine::RectTransform* bottom = MakeFillingRect("BottomArea", rect);
    engine::RectTransform* topLeft =
        MakeViewRect("TopLeft", top, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::RectTransform* topRight =
        MakeViewRect("TopRight", top, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    auto* canvas = rect->gameObject()->AddComponent<SpiderTableCanvas>();
    canvas->m_topAreaRect = top;
    canvas->m_bottomAreaRect = bottom;
    canvas->m_topLeftRect = topLeft;
    canvas->m_topRightRect = topRight;

    for (int i = 0; i < Collection::kPileCount; ++i) {
        SpiderCollectionPile* pile = SpiderCollectionPile::Create(topLeft);
        pile->rectTransform()->SetAnchoredPosition({kCollectionStep * static_cast<float>(i), 0});
        canvas->m_goCollectionPiles[static_cast<size_t>(i)] = pile;
    }
    // Pile 0 deals first: it lies rightmost and on top.
    for (int i = Hand::kPileCount - 1; i >= 0; --i) {
        SpiderHandPile* pile = SpiderHandPile::Create(topRight);
        pile->rectTransform()->SetAnchoredPosition({-kStockStep * static_cast<float>(i), 0});
        canvas->m_goHandPile[static_cast<size_t>(i)] = pile;
    }
    canvas->m_goDealCardsPile = SpiderDealCardsPile::Create(topRight);
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        SpiderTableauPile* pile = SpiderTableauPile::Create(bottom, {0, 0});
        engine::RectTransform* pileRect = pile->rectTransform();
        const float width = 1.0f / Tableau::kPileCount;
        pileRect->SetAnchorMin({width * static_cast<float>(i), 0});
        pileRect->SetAnchorMax({width * static_cast<float>(i + 1), 1});
        pileRect->SetPivot({0.5f, 1});
        canvas->m_goTableauPiles[static_cast<size_t>(i)] = pile;
    }
    canvas->m_goAnimationPile = SpiderAnimationPile::Create(rect);
    canvas->m_goHintPile = SpiderHintPile::Create(rect);
    canvas->m_transContainer = MakeFillingRect("DragContainer", rect);

    for (int i = 0; i < Table::kCardCount; ++i) {
        canvas->m_realCardUIs.emplace_back(CardUI::Create(rect));
    }
    canvas->SetTableCanvasSize();
    return canvas;
}

void SpiderTableCanvas::Start() {
    SetTableCanvasSize();
}

void SpiderTableCanvas::SetTableCanvasSize() {
    const float scale = TableCardScale();
    const Vector2 card = CardSize();
    const auto topHeight = static_cast<float>(TopHeight());
    m_topAreaRect->SetSizeDelta({0, topHeight});
    m_bottomAreaRect->SetOffsetMin({0, 0});
    m_bottomAreaRect->SetOffsetMax({0, -topHeight});
    const float half = scale * card.x * 0.5f;
    m_topLeftRect->SetAnchoredPosition({half + kEndMargin, 0});
    m_topRightRect->SetAnchoredPosition({-kEndMargin - half, 0});
    // The tableau row starts below the top strip by what large cards reach past it.
    const auto padding =
        static_cast<float>(static_cast<int>(std::clamp((scale - 1) * card.y * 0.5f, 0.0f, 100.0f)));
    for (const auto& pile : m_goTableauPiles) {
        pile->rectTransform()->SetOffsetMax({0, -padding});
        pile->rectTransform()->SetOffsetMin({0, 0});
    }
}

void SpiderTableCanvas::SetGameRound(Round* round) {
    m_gameRound = round;
    if (round == nullptr || round->table() == nullptr) {
        return;
    }
    Table& table = *round->table();
    for (int i = 0; i < Table::kCardCount; ++i) {
        CardUI* view = m_realCardUIs[static_cast<size_t>(i)].get();
        Card* card = table.GetCard(i);
        view->cardInfo = card;
        view->gameObject()->SetName("C_" + std::to_string(card->cardID));
    }
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        m_goTableauPiles[static_cast<size_t>(i)]->pileInfo = &table.tableau[i];
    }
    for (int i = 0; i < Hand::kPileCount; ++i) {
        m_goHandPile[static_cast<size_t>(i)]->pileInfo = &table.hand[i];
    }
    for (int i = 0; i < Collection::kPileCount; ++i) {
        m_goCollectionPiles[static_cast<size_t>(i)]->pileInfo = &table.collection[i];
    }
    m_goAnimationPile->pileInfo = &table.animationArea.pile;
    m_goDealCardsPile->pileInfo = &table.dealCardsArea.pile;
}

void SpiderTableCanvas::AddCards(PileUI& view, const Pile& pile, bool movable) {
    view.ClearCards();
    for (Card* card : pile.cards) {
        CardUI* cardView = GetCardUI(card->cardID);
        view.AddCard(cardView);
        cardView->SetMovable(movable && card->beCanTouch);
    }
}

void SpiderTableCanvas::Reload() {
    if (m_gameRound == nullptr || m_gameRound->table() == nullptr) {
        return;
    }
    const bool autocompleting = m_gameRound->status() == Round::Status::Autocompleting;
    for (const auto& pile : m_goTableauPiles) {
        if (pile.get() == m_dragPile.get() || pile->pileInfo == nullptr) {
            continue;
        }
        AddCards(*pile, *pile->pileInfo, !autocompleting);
        pile->Relayout();
    }
    for (const auto& pile : m_goCollectionPiles) {
        AddCards(*pile, *pile->pileInfo, false);
    }
    for (const auto& pile : m_goHandPile) {
        AddCards(*pile, *pile->pileInfo, false);
        pile->gameObject()->SetActive(!pile->pileInfo->Empty());
    }
    AddCards(*m_goAnimationPile, *m_goAnimationPile->pileInfo, false);
    AddCards(*m_goDealCardsPile, *m_goDealCardsPile->pileInfo, false);
}

PileUI* SpiderTableCanvas::GetPileUI(SpiderRegion::Type type, int pileIndex) const {
    const auto pick = [pileIndex](const auto& views) -> PileUI* {
        if (pileIndex < 0 || pileIndex >= static_cast<int>(views.size())) {
            return nullptr;
        }
        return views[static_cast<size_t>(pileIndex)].get();
    };
    switch (type) {
        case SpiderRegion::Type::Tableau:
            return pick(m_goTableauPiles);
        case SpiderRegion::Type::Hand:
            return pick(m_goHandPile);
        case SpiderRegion::Type::Collection:
            return pick(m_goCollectionPiles);
        case SpiderRegion::Type::Hint:
            return m_goHintPile.get();
        case SpiderRegion::Type::Animation:
            return m_goAnimationPile.get();
        case SpiderRegion::Type::DealCards:
            return m_goDealCardsPile.get();
    }
    return nullptr;
}

CardUI* SpiderTableCanvas::GetCardUI(int cardIndex) const {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(m_realCardUIs.size())) {
        return nullptr;
    }
    return m_realCardUIs[static_cast<size_t>(cardIndex)].get();
}

void SpiderTableCanvas::ShowAll() {
    SetAllShown(true);
}

void SpiderTableCanvas::HideAll() {
    SetAllShown(false);
}

void SpiderTableCanvas::SetAllShown(bool shown) {
    for (const auto& view : m_realCardUIs) {
        view->gameObject()->SetActive(shown);
    }
    std::vector<PileUI*> piles;
    for (const auto& pile : m_goCollectionPiles) {
        piles.push_back(pile.get());
    }
    for (const auto& pile : m_goTableauPiles) {
        piles.push_back(pile.get());
    }
    for (const auto& pile : m_goHandPile) {
        piles.push_back(pile.get());
    }
    piles.insert(piles.end(),
                 {m_goHintPile.get(), m_goAnimationPile.get(), m_goDealCardsPile.get()});
    for (PileUI* pile : piles) {
        if (shown) {
            pile->ShowArea();
        } else {
            pile->HideArea();
        }
    }
}

}  // namespace CardGame::Spider
