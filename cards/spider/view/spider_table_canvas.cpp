#include "cards/spider/view/spider_table_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bridge/haptic_mgr.h"
#include "cards/data/data_mgr.h"
#include "cards/spider/operations.h"
#include "cards/spider/steps.h"
#include "cards/spider/view/view_parts.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"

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
constexpr Vector2 kReferenceResolution{1080, 1920};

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
        CardUI* view = CardUI::Create(rect);
        view->cardDidClickedCallback = [canvas](CardUI* card) { canvas->OnCardDidClicked(card); };
        view->cardWillDragedCallback = [canvas](CardUI* card) { canvas->OnCardWillDraged(card); };
        view->cardDidDragedCallback = [canvas](CardUI* card) { canvas->OnCardDidDraged(card); };
        canvas->m_realCardUIs.emplace_back(view);
    }
    for (const auto& pile : canvas->m_goHandPile) {
        pile->pileDidClickedCallback = [canvas](PileUI* view) { canvas->OnPileDidClicked(view); };
    }
    canvas->SetTableCanvasSize();
    return canvas;
}

void SpiderTableCanvas::Start() {
    SetTableCanvasSize();
    MovableButton::kPixelScale =
        DragPixelScale(static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height()), kReferenceResolution);
}

float SpiderTableCanvas::DragPixelScale(float width, float height, Vector2 reference) {
    if (width <= 0 || height <= 0) {
        return 1;
    }
    if (width / height > reference.x / reference.y) {
        return (width / height * reference.y) / width;
    }
    return reference.x / width;
}

void SpiderTableCanvas::ReloadTheme(Theme::Type type) {
    switch (type) {
        case Theme::Type::CardFace:
        case Theme::Type::CardBack:
            for (const auto& view : m_realCardUIs) {
                view->ReloadCard(nullptr, nullptr);
            }
            break;
        case Theme::Type::TableBg:
            for (const auto& pile : m_goTableauPiles) {
                pile->ReloadTheme();
            }
            break;
        case Theme::Type::TableEffect:
        case Theme::Type::WinAnimation:
            break;
    }
}

void SpiderTableCanvas::ReloadSetting(Setting::Type type) {
    if (type != Setting::Type::CardSize) {
        return;
    }
    for (const auto& view : m_realCardUIs) {
        view->ReloadCard(nullptr, nullptr);
    }
    for (const auto& pile : m_goTableauPiles) {
        pile->Relayout();
    }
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

// ---- input ----

namespace {

// The pile a drop step moves the cards to: its transfer, or the last transfer of a group.
Pile* TransferTarget(const Step& step) {
    for (const auto& operation : step.operations) {
        if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(operation.get())) {
            return transfer->to();
        }
        if (const auto* group = dynamic_cast<const OperationGroup*>(operation.get())) {
            const auto& inner = group->operations();
            for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
                if (const auto* transfer = dynamic_cast<const OperationPileTrans*>(it->get())) {
                    return transfer->to();
                }
            }
        }
    }
    return nullptr;
}

engine::Rect WorldRect(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    const engine::Vector3 low = corners[0];
    const engine::Vector3 high = corners[2];
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

float CentreDistance(const engine::Rect& a, const engine::Rect& b) {
    return Vector2::Distance({a.x + a.width / 2, a.y + a.height / 2},
                             {b.x + b.width / 2, b.y + b.height / 2});
}

constexpr float kMediumDragStep = 58;
constexpr float kLargeDragStep = 80;
constexpr float kShakeDuration = 0.2f;

}  // namespace

void SpiderTableCanvas::RaiseInvalidOperation() {
    if (invalidOperationCallback) {
        invalidOperationCallback();
    }
}

SpiderTableauPile* SpiderTableCanvas::TableauViewOf(const Pile* pile) const {
    for (const auto& view : m_goTableauPiles) {
        if (view->pileInfo == pile) {
            return view.get();
        }
    }
    return nullptr;
}

void SpiderTableCanvas::FollowStep(const Round::UserStepPtr& step) {
    m_gameRound->CheckCollect();
    Reload();
    if (moveCallback) {
        moveCallback(step);
    }
}

void SpiderTableCanvas::OnCardDidClicked(CardUI* cardUI) {
    if (m_gameRound == nullptr || m_gameRound->status() == Round::Status::Autocompleting ||
        cardUI->cardInfo == nullptr) {
        return;
    }
    Card& card = *cardUI->cardInfo;
    const Round::UserStepPtr step = m_gameRound->OnCardClick(card);
    if (step != nullptr && step->solutionType == UserSolutionType::MoveCards) {
        FollowStep(step);
        HapticMgr::S().Occurre(HapticType::Tap);
        return;
    }
    if (step != nullptr && step->solutionType == UserSolutionType::NoSolution) {
        cardUI->DoShakeAnimation(kShakeDuration, [] {});
        RaiseInvalidOperation();
        return;
    }
    if (step == nullptr && card.faceUp && !card.beCanTouch) {
        if (SpiderTableauPile* column = TableauViewOf(card.pile)) {
            column->SetForceRelayout(!column->forceRelayout());
            Reload();
        }
    }
    RaiseInvalidOperation();
}

void SpiderTableCanvas::OnCardWillDraged(CardUI* cardUI) {
    if (m_gameRound == nullptr || m_gameRound->status() == Round::Status::Autocompleting ||
        cardUI->cardInfo == nullptr) {
        return;
    }
    Reload();
    m_iscardDragging = true;

    std::vector<CardUI*> lifted{cardUI};
    SpiderTableauPile* column = TableauViewOf(cardUI->cardInfo->pile);
    if (column != nullptr) {
        const auto& views = column->cardUIs();
        bool above = false;
        for (const auto& view : views) {
            if (above) {
                lifted.push_back(view.get());
            }
            above = above || view.get() == cardUI;
        }
    }
    const bool large = DataMgr::S().settings().cardSize == Setting::CardSize::Large;
    const float step = TableCardScale() * (large ? kLargeDragStep : kMediumDragStep);
    cardUI->SetToParent(m_transContainer.get());
    const Vector2 start = cardUI->rectTransform()->anchoredPosition();
    for (size_t k = 1; k < lifted.size(); ++k) {
        lifted[k]->SetToParent(m_transContainer.get());
        lifted[k]->SetPosition(start.x, start.y - static_cast<float>(k) * step);
    }
    for (size_t k = 1; k < lifted.size(); ++k) {
        lifted[k]->SetToParent(lifted[k - 1]->transform());
    }
    RaiseInvalidOperation();
    cardUI->transform()->SetAsLastSibling();
    m_dragPile = column;
}

void SpiderTableCanvas::OnCardDidDraged(CardUI* cardUI) {
    m_dragPile = nullptr;
    if (m_gameRound == nullptr || m_gameRound->status() == Round::Status::Autocompleting ||
        cardUI->cardInfo == nullptr) {
        return;
    }
    m_iscardDragging = false;

    const engine::Rect dragged = WorldRect(*cardUI->rectTransform());
    Round::UserStepPtr chosen;
    float nearest = 0;
    for (const Round::UserStepPtr& candidate : m_gameRound->OnDrag(*cardUI->cardInfo)) {
        const SpiderTableauPile* target = TableauViewOf(TransferTarget(*candidate));
        if (target == nullptr) {
            continue;
        }
        std::vector<const engine::RectTransform*> rects{target->pileBaseUI()};
        for (const auto& view : target->cardUIs()) {
            rects.push_back(view->rectTransform());
        }
        for (const engine::RectTransform* rect : rects) {
            const engine::Rect area = WorldRect(*rect);
            if (!Overlap(area, dragged)) {
                continue;
            }
            const float distance = CentreDistance(area, dragged);
            if (chosen == nullptr || distance < nearest) {
                chosen = candidate;
                nearest = distance;
            }
        }
    }
    if (chosen != nullptr && m_gameRound->OnDragEnd(chosen) != nullptr) {
        FollowStep(chosen);
        return;
    }
    Reload();
}

void SpiderTableCanvas::OnPileDidClicked(PileUI* pileUI) {
    if (m_gameRound == nullptr || pileUI == nullptr || pileUI->cardUIs().empty()) {
        return;
    }
    if (const Round::UserStepPtr step = m_gameRound->OnPileClick()) {
        FollowStep(step);
    }
}

}  // namespace CardGame::Spider
