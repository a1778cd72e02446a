/*
 * Builds the Spider table's view tree, lays it out for the screen and binds it to a round. Create
 * makes the strips, pile views, overlays and card views; SetTableCanvasSize then places strips and
 * columns, and RefreshHandLayout hangs the stock and foundation groups in the strips. Both read
 * m_isPortrait and the table's card scale, so Create, Start and a turn of the screen settle those
 * first, then the sizes, then the groups. SetGameRound only points the views at the model's cards
 * and piles; Reload then moves the card views into the pile views in model order. A card's ID is
 * its index in m_realCardUIs, which ties model to view.
 */
#include "cards/spider/view/spider_table_canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "bridge/haptic_mgr.h"
#include "cards/data/data_mgr.h"
#include "cards/spider/operations.h"
#include "cards/spider/steps.h"
#include "cards/spider/view/view_parts.h"
#include "data/defines/game_defines.h"
#include "data/theme/theme_item.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "framework/utils.h"

namespace CardGame::Spider {

namespace {

using engine::Vector2;

// The top strip's height while there are no game defines.
constexpr int kDefaultTopHeight = 183;
// Steps between the fanned foundation and stock piles, at card scale 1: across the top strip in
// portrait, down and up the side strips in landscape.
constexpr float kCollectionStep = 28;
constexpr float kStockStep = 22;
constexpr float kCollectionSideStep = 40;
constexpr float kStockSideStep = 26;
// Portrait gap between the screen's edge and the outermost pile. With cards 150 wide at scale 1
// the pile's centre sits 75 + 4 = 79 units from the edge.
constexpr float kEndMargin = 4;
// Landscape: the margin around the side strips' piles and above the columns, and the width of
// a column in card widths.
constexpr float kSideMargin = 8;
constexpr float kLandscapeColumnWidth = 1.04f;
// Caps the reach of scaled cards before the landscape margin is added, so the padding is at most
// 100 in portrait and 108 in landscape.
constexpr int kMaxTopPadding = 100;

int TopHeight() {
    const GameDefines* defines = GameDefines::S();
    return defines != nullptr ? defines->areaTopHeight : kDefaultTopHeight;
}

// The idle-hint frame and the tutorial marker.
constexpr engine::Color kAutoHintColor{1.0f, 0.86f, 0.2f, 1.0f};
constexpr engine::Color kGuideHintColor{0.35f, 0.85f, 1.0f, 1.0f};

// The black table-wide dimming mask, clear until a hint or the win dims the table.
engine::Image* MakeMask(engine::Transform* parent) {
    engine::RectTransform* rect = MakeFillingRect("MaskLight", parent);
    auto* mask = rect->gameObject()->AddComponent<engine::Image>();
    mask->SetColor({0, 0, 0, 0});
    // The mask covers the whole table, so it must let touches through to the cards and piles under
    // it, even while it is dark.
    mask->SetRaycastTarget(false);
    return mask;
}

// An inactive frame named `name` whose first child "Outline" draws the outline.
engine::RectTransform* MakeHintFrame(const std::string& name, engine::Transform* parent,
                                     engine::Color color) {
    // The default card size is only a starting size: the frame is sized and placed over its cards
    // when a hint is shown. The outline fills the frame and follows its size.
    engine::RectTransform* frame = MakeViewRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                {0.5f, 0.5f}, {0, 0}, DefaultCardSize());
    MakeOutline(MakeFillingRect("Outline", frame), color);
    frame->gameObject()->SetActive(false);
    return frame;
}

}  // namespace

SpiderTableCanvas* SpiderTableCanvas::Create(engine::Transform* parent) {
    engine::RectTransform* rect = MakeFillingRect("SpiderTableCanvas", parent);
    // Drawn in child order: the theme effect behind everything, the drag container above it all.
    engine::RectTransform* effects = MakeFillingRect("TableEffect", rect);
    engine::RectTransform* top =
        MakeViewRect("TopArea", rect, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    engine::RectTransform* bottom = MakeFillingRect("BottomArea", rect);
    engine::RectTransform* topLeft =
        MakeViewRect("TopLeft", top, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::RectTransform* topRight =
        MakeViewRect("TopRight", top, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::RectTransform* dealLeft =
        MakeViewRect("TopDealLeft", top, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::RectTransform* dealRight =
        MakeViewRect("TopDealRight", top, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // The component is added once the strips exist, and its references are filled in before any
    // layout call below, since those calls use them without null checks.
    auto* canvas = rect->gameObject()->AddComponent<SpiderTableCanvas>();
    canvas->m_tfEffectContainer = effects;
    canvas->m_topAreaRect = top;
    canvas->m_bottomAreaRect = bottom;
    canvas->m_topLeftRect = topLeft;
    canvas->m_topRightRect = topRight;
    canvas->m_topDealLeftRect = dealLeft;
    canvas->m_topDealRightRect = dealRight;

    // The groups, not the single piles, are what changes sides with the hand setting. Their first
    // parents here are provisional; RefreshHandLayout at the end of Create picks the real ones.
    engine::RectTransform* collections = MakeCentredRect("Collections", topLeft, {0, 0});
    engine::RectTransform* stock = MakeCentredRect("Stock", topRight, {0, 0});
    canvas->m_collectionGroup = collections;
    canvas->m_stockGroup = stock;
    for (int i = 0; i < Collection::kPileCount; ++i) {
        canvas->m_goCollectionPiles[static_cast<size_t>(i)] =
            SpiderCollectionPile::Create(collections);
    }
    // Pile 0 deals first: it lies innermost and on top, so the stock left keeps to the edge.
    for (int i = Hand::kPileCount - 1; i >= 0; --i) {
        canvas->m_goHandPile[static_cast<size_t>(i)] = SpiderHandPile::Create(stock);
    }
    // Made inside the stock group, so dealt cards leave from the stock on whichever side it lies.
    canvas->m_goDealCardsPile = SpiderDealCardsPile::Create(stock);
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        SpiderTableauPile* pile = SpiderTableauPile::Create(bottom, {0, 0});
        engine::RectTransform* pileRect = pile->rectTransform();
        // Columns are anchored by fractions of the bottom area, so they follow its width without a
        // new layout. With ten columns, column 3 spans 0.3 to 0.4.
        const float width = 1.0f / Tableau::kPileCount;
        pileRect->SetAnchorMin({width * static_cast<float>(i), 0});
        pileRect->SetAnchorMax({width * static_cast<float>(i + 1), 1});
        // The pivot is at the top edge, where a column's first card lies.
        pileRect->SetPivot({0.5f, 1});
        canvas->m_goTableauPiles[static_cast<size_t>(i)] = pile;
    }
    // The order of these children decides what dims: the mask lies over the strips and columns,
    // while the animation pile, hint pile, frames and drag container come later and stay bright
    // above it.
    canvas->m_imageNLFakeMaskLight = MakeMask(rect);
    canvas->m_goAnimationPile = SpiderAnimationPile::Create(rect);
    canvas->m_goHintPile = SpiderHintPile::Create(rect);
    canvas->m_goAutoHint = MakeHintFrame("AutoHint", rect, kAutoHintColor)->gameObject();
    engine::RectTransform* guide = MakeHintFrame("GuideHint", rect, kGuideHintColor);
    canvas->m_goGuideHint = guide->gameObject()->AddComponent<SpiderGuideHint>();
    canvas->m_transContainer = MakeFillingRect("DragContainer", rect);

    // Position i in m_realCardUIs must stay the view of table card i: SetGameRound pairs them by
    // index and GetCardUI looks them up by card ID. The views start directly under the canvas and
    // get into piles through AddCard.
    for (int i = 0; i < Table::kCardCount; ++i) {
        CardUI* view = CardUI::Create(rect);
        view->cardDidClickedCallback = [canvas](CardUI* card) { canvas->OnCardDidClicked(card); };
        view->cardWillDragedCallback = [canvas](CardUI* card) { canvas->OnCardWillDraged(card); };
        view->cardDidDragedCallback = [canvas](CardUI* card) { canvas->OnCardDidDraged(card); };
        canvas->m_realCardUIs.emplace_back(view);
    }
    CardAnimation::AddWinAnimator(*rect->gameObject());
    // Set before the two layout calls, which choose their branch by it. It also makes the first
    // OnOrientationChanged in Start return early unless the screen has turned since.
    canvas->m_isPortrait = AdaptMgr::isPortrait();
    canvas->SetTableCanvasSize();
    canvas->RefreshHandLayout();
    return canvas;
}

// Finishes what needs the surrounding canvas: the reference resolution, the sizes, the stock's tap
// callbacks and the orientation subscription.
void SpiderTableCanvas::Start() {
    m_canvasScaler = GetComponentInParent<engine::CanvasScaler>();
    if (m_canvasScaler != nullptr) {
        // Kept in its portrait form: a canvas started in landscape has it turned already.
        const Vector2 reference = m_canvasScaler->referenceResolution();
        m_defaultCanvasReferenceResolution = {std::min(reference.x, reference.y),
                                              std::max(reference.x, reference.y)};
    }
    // Repeats the sizing done in Create, because ApplyScreenCardScale leaves the scale alone as
    // long as the canvas has no width or the game defines are absent.
    SetTableCanvasSize();
    for (const auto& pile : m_goHandPile) {
        pile->pileDidClickedCallback = [this](PileUI* view) { OnPileDidClicked(view); };
    }
    // Called directly to set the drag scale, which is needed even when the orientation is
    // unchanged. In that case it returns before any layout, hence the separate RefreshHandLayout
    // below.
    OnOrientationChanged(AdaptMgr::isPortrait());
    m_orientation.Subscribe([this](bool isPortrait) { OnOrientationChanged(isPortrait); });
    RefreshHandLayout();
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshTheme,
                                {static_cast<int>(ThemeItem::ItemType::AllThemes)});
}

float SpiderTableCanvas::DragPixelScale(float width, float height, Vector2 reference) {
    // A screen without a size would divide by zero; 1 leaves drag distances unscaled.
    if (width <= 0 || height <= 0) {
        return 1;
    }
    // A screen wider in shape than the reference is matched by height: the expression reduces to
    // reference.y / height. For a 1080 x 1920 reference, a 1536 x 2048 screen gives 0.75 * 1920 /
    // 1536 = 0.9375, the same as 1920 / 2048.
    if (width / height > reference.x / reference.y) {
        return (width / height * reference.y) / width;
    }
    // Otherwise the width decides: a 1440 x 2960 screen with the same reference gives 1080 / 1440
    // = 0.75.
    return reference.x / width;
}

void SpiderTableCanvas::OnOrientationChanged(bool isPortrait) {
    // The stored resolution is in portrait form, so landscape swaps its sides: 1080 x 1920 becomes
    // 1920 x 1080.
    const Vector2 base = m_defaultCanvasReferenceResolution;
    const Vector2 reference = isPortrait ? base : Vector2{base.y, base.x};
    MovableButton::kPixelScale =
        DragPixelScale(static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height()), reference);
    // Only the drag scale above is refreshed when the orientation is the same; the layout work
    // below is for a real turn.
    if (isPortrait == m_isPortrait) {
        return;
    }
    // The flag must change first, as the sizes and the hand cells are worked out from it. The
    // cards are redrawn and the piles refilled last, once the new card scale and column sizes are
    // set.
    m_isPortrait = isPortrait;
    SetTableCanvasSize();
    RefreshHandLayout();
    ReloadCardViews(m_realCardUIs);
    Reload();
}

void SpiderTableCanvas::ReloadTheme(Theme::Type type) {
    // Passes the piles' share of the work to the common helper. Of these three kinds only the
    // tableau piles have a theme picture to reload; ReloadTheme is empty for the others.
    ReloadTableTheme(type, m_realCardUIs, m_tfEffectContainer.get(), [this] {
        ReloadPileThemes(m_goCollectionPiles);
        ReloadPileThemes(m_goTableauPiles);
        ReloadPileThemes(m_goHandPile);
    });
}

void SpiderTableCanvas::ReloadSetting(Setting::Type type) {
    ReloadTableSetting(type, m_realCardUIs, m_goTableauPiles, [this] { RefreshHandLayout(); });
}

void SpiderTableCanvas::RefreshHandLayout() {
    // Rebuilt on each call, because the stock's containers differ between portrait and landscape.
    BuildHandCells();
    const bool left = DataMgr::S().settings().hand == Setting::Hand::Left;
    for (const HandModeCell& cell : left ? m_leftHandLayoutGroups : m_rightHandLayoutGroups) {
        engine::Transform* container = cell.container.get();
        if (container == nullptr) {
            continue;
        }
        for (const auto& element : cell.elements) {
            if (element != nullptr) {
                element->SetParent(container, false);
            }
        }
    }
    // Must follow the reparenting: in portrait the fan's direction is read from each group's
    // parent.
    ArrangeGroups();
}

void SpiderTableCanvas::BuildHandCells() {
    // Portrait: both groups at the ends of the top strip. Landscape: the foundations at the
    // top of one side strip, the stock at the bottom of the other.
    engine::Transform* stockLeft = m_isPortrait ? m_topLeftRect.get() : m_topDealLeftRect.get();
    engine::Transform* stockRight = m_isPortrait ? m_topRightRect.get() : m_topDealRightRect.get();
    // The stock goes to the side of the playing hand and the foundations opposite. In landscape a
    // left-handed table has its stock at the bottom left and its foundations at the top right.
    m_leftHandLayoutGroups = {{stockLeft, {m_stockGroup.get()}},
                              {m_topRightRect.get(), {m_collectionGroup.get()}}};
    m_rightHandLayoutGroups = {{stockRight, {m_stockGroup.get()}},
                               {m_topLeftRect.get(), {m_collectionGroup.get()}}};
}

void SpiderTableCanvas::ArrangeGroups() {
    const float scale = TableCardScale();
    // Away from the nearer screen edge: across in portrait, along the side strip in landscape.
    const auto inwards = [this](const engine::RectTransform& group) {
        // Both left containers count as left; a group under any other parent fans towards negative
        // x. At scale 1.1 foundations at the right end step by -28 * 1.1 = -30.8 per pile.
        const bool atLeft =
            group.parent() == m_topLeftRect.get() || group.parent() == m_topDealLeftRect.get();
        return Vector2{atLeft ? 1.0f : -1.0f, 0};
    };
    const Vector2 collectionStep = m_isPortrait
                                       ? inwards(*m_collectionGroup) * (kCollectionStep * scale)
                                       : Vector2{0, -kCollectionSideStep * scale};
    // In landscape the stock climbs from the bottom corner, so its step is positive, while the
    // foundations hang from the top corner with a negative one.
    const Vector2 stockStep = m_isPortrait ? inwards(*m_stockGroup) * (kStockStep * scale)
                                           : Vector2{0, kStockSideStep * scale};
    const Vector2 pileSize = DefaultCardSize() * scale;
    for (size_t i = 0; i < m_goCollectionPiles.size(); ++i) {
        engine::RectTransform* rect = m_goCollectionPiles[i]->rectTransform();
        rect->SetSizeDelta(pileSize);
        rect->SetAnchoredPosition(collectionStep * static_cast<float>(i));
    }
    for (size_t i = 0; i < m_goHandPile.size(); ++i) {
        m_goHandPile[i]->ApplyCardScale();
        // Counted from the end: the last pile sits at offset 0 by the edge and pile 0 takes the
        // largest offset. Together with the creation order this puts the pile dealt first
        // innermost and on top.
        m_goHandPile[i]->rectTransform()->SetAnchoredPosition(
            stockStep * static_cast<float>(m_goHandPile.size() - 1 - i));
    }
    for (PileUI* spot : {static_cast<PileUI*>(m_goDealCardsPile.get()),
                         static_cast<PileUI*>(m_goAnimationPile.get()),
                         static_cast<PileUI*>(m_goHintPile.get())}) {
        // These spots only take the scaled card size; their positions are not part of the fan.
        spot->rectTransform()->SetSizeDelta(pileSize);
    }
}

void SpiderTableCanvas::SetTableCanvasSize() {
    // Has to run before the scale is read, since it updates the card scale in the game defines for
    // the current screen.
    ApplyScreenCardScale();
    const float scale = TableCardScale();
    const Vector2 card = DefaultCardSize();
    const float halfWidth = scale * card.x * 0.5f;
    // Scaled cards reach past their place at both ends of a column by this much: the columns
    // start that far below the top strip (or the screen's top in landscape) and end that far
    // above the bottom.
    const auto reach = static_cast<float>(static_cast<int>(
        std::clamp((scale - 1) * card.y * 0.5f, 0.0f, static_cast<float>(kMaxTopPadding))));
    // With cards 200 high at scale 1.2 the reach is 0.2 * 200 * 0.5 = 20, so the padding is 20 in
    // portrait and 28 in landscape. At scale 1 or below the reach is 0.
    const float padding = m_isPortrait ? reach : reach + kSideMargin;
    if (m_isPortrait) {
        const auto topHeight = static_cast<float>(TopHeight());
        m_topAreaRect->SetAnchorMin({0, 1});
        m_topAreaRect->SetAnchorMax({1, 1});
        // The anchors stretch the strip across the width, so 0 means full width and only the
        // height is a real size. The bottom area's top offset below is the same height, so the two
        // meet without overlap.
        m_topAreaRect->SetSizeDelta({0, topHeight});
        m_bottomAreaRect->SetOffsetMin({0, 0});
        m_bottomAreaRect->SetOffsetMax({0, -topHeight});
        for (engine::RectTransform* left : {m_topLeftRect.get(), m_topDealLeftRect.get()}) {
            left->SetAnchorMin({0, 0.5f});
            left->SetAnchorMax({0, 0.5f});
            left->SetAnchoredPosition({halfWidth + kEndMargin, 0});
        }
        for (engine::RectTransform* right : {m_topRightRect.get(), m_topDealRightRect.get()}) {
            right->SetAnchorMin({1, 0.5f});
            right->SetAnchorMax({1, 0.5f});
            right->SetAnchoredPosition({-kEndMargin - halfWidth, 0});
        }
    } else {
        // The strip spans the screen: its corners hold the foundations and the stock, the
        // columns fill the middle between the two side strips.
        const float side = scale * card.x + 2 * kSideMargin;
        // A side strip is one scaled card plus a margin on either side, and the inset is half of
        // it, which centres the piles. Cards 150 wide at scale 1 give a strip of 166 and an inset
        // of 83.
        const float halfHeight = scale * card.y * 0.5f + kSideMargin;
        const float inset = halfWidth + kSideMargin;
        m_topAreaRect->SetAnchorMin({0, 0});
        m_topAreaRect->SetAnchorMax({1, 1});
        m_topAreaRect->SetSizeDelta({0, 0});
        m_topAreaRect->SetAnchoredPosition({0, 0});
        m_bottomAreaRect->SetOffsetMin({side, 0});
        m_bottomAreaRect->SetOffsetMax({-side, 0});
        // Anchoring to a single corner makes the position an offset from that corner, so its signs
        // must point into the screen: negative x at the right, negative y at the top.
        const auto corner = [](engine::RectTransform* rect, Vector2 anchor, Vector2 position) {
            rect->SetAnchorMin(anchor);
            rect->SetAnchorMax(anchor);
            rect->SetAnchoredPosition(position);
        };
        corner(m_topLeftRect.get(), {0, 1}, {inset, -halfHeight});
        corner(m_topRightRect.get(), {1, 1}, {-inset, -halfHeight});
        corner(m_topDealLeftRect.get(), {0, 0}, {inset, halfHeight});
        corner(m_topDealRightRect.get(), {1, 0}, {-inset, halfHeight});
    }
    for (const auto& pile : m_goTableauPiles) {
        // The columns are shortened by the same padding at both ends, and the sizes are set before
        // ApplyCardScale runs on the pile.
        pile->rectTransform()->SetOffsetMax({0, -padding});
        pile->rectTransform()->SetOffsetMin({0, padding});
        pile->ApplyCardScale();
    }
}

void SpiderTableCanvas::ApplyScreenCardScale() const {
    GameDefines* defines = GameDefines::S();
    // Without game defines there is nowhere to store a scale, and without a canvas width there is
    // nothing to work it out from; the scale then stays as it was.
    if (defines == nullptr || Utils::GetCanvasSize().x <= 0) {
        return;
    }
    // Sets the scale by the screen's width. The landscape limit comes after it and can only lower
    // the result.
    defines->CalculateCardSize();
    if (m_isPortrait) {
        return;
    }
    // The width gives landscape cards too tall for the screen: ten columns and the two side
    // strips share the width instead.
    const auto* own = GetComponent<engine::RectTransform>();
    const float width = own != nullptr ? own->rect().width : 0;
    // Before the table has a width of its own the limit would be zero or negative, so the
    // width-based scale is kept.
    if (width <= 0) {
        return;
    }
    // Ten columns of 1.04 card widths plus one card for each side strip make 12.4 card widths. The
    // 4 margins taken off the width are the two beside each strip: at width 1920 and cards 150
    // wide, 1888 / 1860 allows a scale of about 1.015.
    const float columns = Tableau::kPileCount * kLandscapeColumnWidth + 2;
    const float fit = (width - 4 * kSideMargin) / (defines->defaultCardSize.x * columns);
    defines->cardScaleAfterAdapt = std::min(defines->cardScaleAfterAdapt, fit);
}

// Points every card view and model-backed pile view at the round's table. It moves no cards, so
// Reload has to follow for the new round to appear.
void SpiderTableCanvas::SetGameRound(Round* round) {
    // A wand under way belongs to the round it was used on, the hint's copies to its cards.
    if (round != m_gameRound) {
        // Must run while m_gameRound still names the old round, because the wand is completed in
        // that round. Binding the same round again leaves a running wand and the hint copies
        // alone.
        FinishWandAtOnce();
        if (m_goHintPile != nullptr) {
            m_fakeCards.Forget(*m_goHintPile);
        }
    }
    m_gameRound = round;
    if (round == nullptr || round->table() == nullptr) {
        return;
    }
    Table& table = *round->table();
    for (int i = 0; i < Table::kCardCount; ++i) {
        CardUI* view = m_realCardUIs[static_cast<size_t>(i)].get();
        Card* card = table.GetCard(i);
        // The views keep pointers into the table, so later changes to the model need no new
        // binding, only a Reload.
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
    // The hint pile gets no model pile: what it shows are copies from m_fakeCards, not cards of
    // the table.
    m_goAnimationPile->pileInfo = &table.animationArea.pile;
    m_goDealCardsPile->pileInfo = &table.dealCardsArea.pile;
}

// Refills a pile view from the bottom card up, so that later cards lie above earlier ones. A card
// can be dragged only if the pile allows it and the card itself is marked touchable.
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
    // While the round completes itself no tableau card may be dragged, whatever its own touchable
    // flag says.
    const bool autocompleting = m_gameRound->status() == Round::Status::Autocompleting;
    for (const auto& pile : m_goTableauPiles) {
        // The pile held in m_dragPile is left as it is, since clearing and refilling it would
        // disturb the drag.
        if (pile.get() == m_dragPile.get() || pile->pileInfo == nullptr) {
            continue;
        }
        AddCards(*pile, *pile->pileInfo, !autocompleting);
        // Comes after all the cards are in, because the steps between them depend on how many are
        // face-down, buried and movable.
        pile->Relayout();
    }
    for (const auto& pile : m_goCollectionPiles) {
        AddCards(*pile, *pile->pileInfo, false);
    }
    for (const auto& pile : m_goHandPile) {
        AddCards(*pile, *pile->pileInfo, false);
        // An emptied stock pile is switched off as a whole, tap area included, and comes back on
        // when a later reload finds cards in it.
        pile->gameObject()->SetActive(!pile->pileInfo->Empty());
    }
    AddCards(*m_goAnimationPile, *m_goAnimationPile->pileInfo, false);
    AddCards(*m_goDealCardsPile, *m_goDealCardsPile->pileInfo, false);
}

// The index is checked only for the kinds with several views; an index out of range gives null,
// while the single piles ignore it.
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

// Takes a card ID as its index and gives null outside the list, so callers with an unchecked ID
// must test the result.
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
    // Cards are switched one by one because hiding a pile's area does not hide its cards, and
    // HideArea is empty for every pile kind except the tableau.
    for (const auto& view : m_realCardUIs) {
        view->gameObject()->SetActive(shown);
    }
    for (PileUI* pile : AllPileViews()) {
        if (shown) {
            pile->ShowArea();
        } else {
            pile->HideArea();
        }
    }
}

}  // namespace CardGame::Spider
