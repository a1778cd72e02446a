/*
 * Owns the 52 card views and the pile views of a Klondike table, and ties them to a round, to the
 * screen shape and to one animation slot. Start() finds the orientation and lays out the slots,
 * then hooks up taps, loads the theme and seats the cards; Update() repeats the layout when the
 * screen or canvas size changes. SetGameRound() only binds data, and Reload() moves the views into
 * the piles that data describes. A visible change captures the old card states, reseats the views,
 * stores the new states as targets and lets an animation glide between them.
 */
#include "klondike/view/solitaire_table_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/animations/card_animation.h"
#include "cards/spider/view/movable_button.h"
#include "cards/spider/view/view_parts.h"
#include "data/defines/game_defines.h"
#include "engine/core/screen.h"
#include "klondike/view/animations/table_animation_moves.h"

namespace CardGame::Solitaire {

namespace {

using engine::Vector2;
using Type = SolitaireRegion::Type;

// Gaps around the piles, in canvas units.
constexpr float kMargin = 12;
// The largest card scale: the cards of seven columns stay a little apart.
constexpr float kMaxCardScale = 1.3f;
// The scaler's match value: 1 ties the canvas to the reference height, 0 to the reference width.
constexpr float kMatchHeight = 1;
constexpr float kMatchWidth = 0;
// The background of a table without a theme picture: deep green felt.
constexpr engine::Color kFeltColor{0.05f, 0.32f, 0.18f, 1};

// A centred slot of zero size; ApplyLayout and ApplyHandLayout give it its real place.
engine::RectTransform* MakeSlot(const std::string& name, engine::Transform* parent) {
    return MakeViewRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// The size is added to the span of the anchors, so anchors from 0 to 1 with size 0 fill the
// parent, while equal anchors make it the full size.
void Place(engine::RectTransform& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
           Vector2 position, Vector2 size) {
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

// Room for the waste's fan of three cards.
float WasteWidth(Vector2 card) {
    return card.x + 2 * SolitaireWastePile::kCardInterval + kMargin;
}

}  // namespace

// Builds the object tree once, with slots for both orientations but a single set of piles. The
// piles start out under the portrait layout, and CheckOrientation moves them to the slots in use.
// Card views are created in the drag container and stay there until a Reload seats them.
SolitaireTableCanvas* SolitaireTableCanvas::Create(engine::Transform* parent) {
    engine::RectTransform* rect = MakeFillingRect("SolitaireTableCanvas", parent);
    // Drawn in child order: the background and the theme effect behind the piles, the mask over
    // them, the hint and flight containers above it all.
    engine::RectTransform* background = MakeCentredRect("Background", rect, {1080, 1920});
    engine::RectTransform* effects = MakeFillingRect("TableEffect", rect);
    engine::RectTransform* portrait = MakeFillingRect("PortraitLayout", rect);
    engine::RectTransform* landscape = MakeFillingRect("LandscapeLayout", rect);
    auto* canvas = rect->gameObject()->AddComponent<SolitaireTableCanvas>();

    auto* backgroundImage = background->gameObject()->AddComponent<engine::Image>();
    backgroundImage->SetColor(kFeltColor);
    backgroundImage->SetRaycastTarget(false);
    canvas->m_imageBackground = backgroundImage;
    canvas->m_tfEffectContainer = effects;

    canvas->m_goPortraitLayout = portrait->gameObject();
    canvas->m_portraitEnds = {MakeSlot("TopLeft", portrait), MakeSlot("TopRight", portrait)};
    canvas->m_goPortraitTableau = MakeSlot("Tableau", portrait);
    canvas->m_goPortraitFoundation = MakeSlot("Foundation", portrait);
    canvas->m_goPortraitWaste = MakeSlot("Waste", portrait);
    canvas->m_goPortraitHand = MakeSlot("Hand", portrait);
    canvas->m_goLandscapeLayout = landscape->gameObject();
    canvas->m_landscapeSides = {MakeSlot("LeftSide", landscape), MakeSlot("RightSide", landscape)};
    canvas->m_goLandscapeTableau = MakeSlot("Tableau", landscape);
    canvas->m_goLandscapeFoundation = MakeSlot("Foundation", landscape);
    canvas->m_goLandscapeWaste = MakeSlot("Waste", landscape);
    canvas->m_goLandscapeHand = MakeSlot("Hand", landscape);

    for (int i = 0; i < Tableau::kPileCount; ++i) {
        SolitaireTableauPile* pile = SolitaireTableauPile::Create(portrait);
        // Pile i spans i / 7 to (i + 1) / 7 of the tableau's width by its anchors alone, so the
        // columns follow any new width without being placed again.
        const float width = 1.0f / Tableau::kPileCount;
        Place(*pile->rectTransform(), {width * static_cast<float>(i), 0},
              {width * static_cast<float>(i + 1), 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        canvas->m_goTableauPiles[static_cast<size_t>(i)] = pile;
    }
    for (auto& pile : canvas->m_goFoundationPiles) {
        pile = SolitaireFoundationPile::Create(portrait);
    }
    canvas->m_goWastePile = SolitaireWastePile::Create(portrait);
    canvas->m_goHandPile = SolitaireHandPile::Create(portrait);

    // A cell names a container and the slots that go into it, in sibling order. Changing the
    // playing hand therefore needs no new objects, just another list to run through.
    const auto cell = [](engine::Transform* container,
                         std::vector<engine::Ref<engine::Transform>> elements) {
        return HandModeCell{container, std::move(elements)};
    };
    // The stock and the waste on the side of the playing hand, the foundations on the other.
    canvas->m_rightHandLayoutGroups = {
        cell(canvas->m_portraitEnds[1].get(),
             {canvas->m_goPortraitWaste.get(), canvas->m_goPortraitHand.get()}),
        cell(canvas->m_portraitEnds[0].get(), {canvas->m_goPortraitFoundation.get()}),
        cell(canvas->m_landscapeSides[1].get(),
             {canvas->m_goLandscapeHand.get(), canvas->m_goLandscapeWaste.get()}),
        cell(canvas->m_landscapeSides[0].get(), {canvas->m_goLandscapeFoundation.get()})};
    canvas->m_leftHandLayoutGroups = {
        cell(canvas->m_portraitEnds[0].get(),
             {canvas->m_goPortraitHand.get(), canvas->m_goPortraitWaste.get()}),
        cell(canvas->m_portraitEnds[1].get(), {canvas->m_goPortraitFoundation.get()}),
        cell(canvas->m_landscapeSides[0].get(),
             {canvas->m_goLandscapeHand.get(), canvas->m_goLandscapeWaste.get()}),
        cell(canvas->m_landscapeSides[1].get(), {canvas->m_goLandscapeFoundation.get()})};

    // Starts fully transparent and takes no raycasts, so the piles beneath it stay visible and
    // tappable.
    auto* mask = MakeFillingRect("MaskLight", rect)->gameObject()->AddComponent<engine::Image>();
    mask->SetColor({0, 0, 0, 0});
    mask->SetRaycastTarget(false);
    canvas->m_imageNLFakeMaskLight = mask;
    canvas->m_goAnimationPile = SolitaireAnimationPile::Create(rect);
    canvas->m_goHintPile = SolitaireHintPile::Create(rect);
    canvas->m_transContainer = MakeFillingRect("DragContainer", rect);

    for (int i = 0; i < kCardCount; ++i) {
        CardUI* view = CardUI::Create(canvas->m_transContainer.get());
        // Every face-up Klondike card shows lit, movable or not.
        view->shadeUntouchable = false;
        view->cardDidClickedCallback = [canvas](CardUI* card) { canvas->OnCardDidClicked(card); };
        view->cardWillDragedCallback = [canvas](CardUI* card) { canvas->OnCardWillDraged(card); };
        view->cardDidDragedCallback = [canvas](CardUI* card) { canvas->OnCardDidDraged(card); };
        canvas->m_realCardUIs.emplace_back(view);
    }
    CardAnimation::AddWinAnimator(*rect->gameObject());
    return canvas;
}

// The order matters: the reference size must be known before the orientation is applied, and the
// piles must have their slots and sizes before Reload lays out the columns, since the squeeze
// depends on the container height.
void SolitaireTableCanvas::Start() {
    m_canvasScaler = GetComponentInParent<engine::CanvasScaler>();
    if (m_canvasScaler != nullptr) {
        // Kept in its portrait form: a scaler turned by an earlier table, or by this one
        // started in landscape, holds it swapped.
        const Vector2 reference = m_canvasScaler->referenceResolution();
        // A scaler holding 1920 x 1080 is stored as 1080 x 1920; CheckOrientation swaps it back
        // for landscape.
        m_defaultCanvasReferenceResolution = {std::min(reference.x, reference.y),
                                              std::max(reference.x, reference.y)};
    }
    CheckOrientation(true);
    const auto tap = [this](PileUI* pile) { OnPileDidClicked(pile); };
    for (const auto& pile : m_goTableauPiles) {
        pile->pileDidClickedCallback = tap;
    }
    for (const auto& pile : m_goFoundationPiles) {
        pile->pileDidClickedCallback = tap;
    }
    m_goWastePile->pileDidClickedCallback = tap;
    m_goHandPile->pileDidClickedCallback = tap;
    ReloadTheme(Theme::Type::TableBg);
    ReloadTheme(Theme::Type::TableEffect);
    Reload(false);
}

// A resize that keeps the orientation passes CheckOrientation unnoticed, so the canvas size is
// compared as well. ApplyLayout records the size it used, which ends the repeat.
void SolitaireTableCanvas::Update() {
    CheckOrientation(false);
    const engine::Rect own = GetComponent<engine::RectTransform>()->rect();
    if (own.width != m_layoutSize.x || own.height != m_layoutSize.y) {
        ApplyLayout();
    }
    // Finished and cancelled animations are destroyed here, outside their own callbacks.
    m_animations.DestroyRetired();
}

// ---- orientation and layout ----

float SolitaireTableCanvas::FitCardScale(Vector2 canvasSize) {
    const Vector2 card = DefaultCardSize();
    const float shortSide = std::min(canvasSize.x, canvasSize.y);
    const float longSide = std::max(canvasSize.x, canvasSize.y);
    // Portrait: seven columns across the short side.
    const float across = (shortSide / Tableau::kPileCount - 2 * kMargin) / card.x;
    // Landscape: four foundations down the short side, and two side strips (a card and the
    // waste's fan) beside seven columns along the long side.
    const float down = (shortSide - 5 * kMargin) / (Foundation::kPileCount * card.y);
    const float along = (longSide - 2 * (2 * SolitaireWastePile::kCardInterval + 3 * kMargin) -
                         Tableau::kPileCount * 2 * kMargin) /
                        (card.x * (Tableau::kPileCount + 2));
    return std::max(0.1f, std::min({kMaxCardScale, across, down, along}));
}

// Does nothing while the orientation stays the same, unless forced, as Start() needs for the first
// layout. A square screen counts as landscape.
void SolitaireTableCanvas::CheckOrientation(bool force) {
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    const bool portrait = width < height;
    if (portrait == m_isPortrait && !force) {
        return;
    }
    m_isPortrait = portrait;
    const Vector2 base = m_defaultCanvasReferenceResolution;
    const Vector2 reference = portrait ? base : Vector2{base.y, base.x};
    const float aspect = height > 0 ? width / height : 1;
    Vector2 effective = reference;
    float match = kMatchWidth;
    // A screen wider than the reference keeps the reference height and gains width; any other
    // keeps the width and gains height. With a 1080 x 1920 reference, a 1440 x 1920 screen gives a
    // canvas of 1440 x 1920 and a 1440 x 3200 screen gives 1080 x 2400, so the reference area
    // always fits.
    if (aspect > reference.x / reference.y) {
        match = kMatchHeight;
        effective = {aspect * reference.y, reference.y};
    } else {
        effective = {reference.x, reference.x / aspect};
    }
    if (m_canvasScaler != nullptr) {
        m_canvasScaler->SetReferenceResolution(reference);
        m_canvasScaler->SetMatchWidthOrHeight(match);
    }
    if (width > 0) {
        // Canvas units per screen pixel: 1080 / 1440 = 0.75 on a 1440 x 3200 screen with a 1080 x
        // 1920 reference.
        MovableButton::kPixelScale = effective.x / width;
    }

    engine::Transform* tableau = portrait ? m_goPortraitTableau.get() : m_goLandscapeTableau.get();
    for (const auto& pile : m_goTableauPiles) {
        // false keeps the local values instead of the place on screen, so the anchors of the pile
        // apply to its new slot.
        pile->transform()->SetParent(tableau, false);
    }
    engine::Transform* foundation =
        portrait ? m_goPortraitFoundation.get() : m_goLandscapeFoundation.get();
    for (const auto& pile : m_goFoundationPiles) {
        pile->transform()->SetParent(foundation, false);
    }
    m_goWastePile->transform()->SetParent(
        portrait ? m_goPortraitWaste.get() : m_goLandscapeWaste.get(), false);
    m_goHandPile->transform()->SetParent(
        portrait ? m_goPortraitHand.get() : m_goLandscapeHand.get(), false);
    m_goPortraitLayout->SetActive(portrait);
    m_goLandscapeLayout->SetActive(!portrait);
    ScaleBackground(effective);
    ApplyLayout();
}

// Covers the canvas without distorting the picture, which is turned by 90 degrees in landscape, so
// its width then runs along the canvas height. For a 1080 x 1920 picture on a 2400 x 1080 canvas
// the factors are 1080 / 1080 = 1 and 2400 / 1920 = 1.25; the larger one leaves no gap, and the
// overhang is cut off by the screen.
void SolitaireTableCanvas::ScaleBackground(Vector2 effective) {
    engine::Image* image = m_imageBackground.get();
    if (image == nullptr) {
        return;
    }
    engine::RectTransform* rect = image->rectTransform();
    const engine::Rect own = rect->rect();
    if (own.width <= 0 || own.height <= 0) {
        return;
    }
    const float b = (m_isPortrait ? effective.x : effective.y) / own.width;
    const float c = (m_isPortrait ? effective.y : effective.x) / own.height;
    rect->SetLocalRotation(engine::Quaternion::Euler(0, 0, m_isPortrait ? 0.0f : 90.0f));
    rect->SetLocalScale(engine::Vector3::one() * std::max(b, c));
}

// Sizes the slots of both orientations on each pass, whichever is active, and places the piles
// inside them. It ends with ApplyHandLayout, which depends on the size recorded here.
void SolitaireTableCanvas::ApplyLayout() {
    const engine::Rect own = GetComponent<engine::RectTransform>()->rect();
    m_layoutSize = {own.width, own.height};
    if (GameDefines* defines = GameDefines::S(); defines != nullptr && own.width > 0) {
        // Stored ahead of the TableCardScale() call below, so that this pass already works with
        // the new scale. A canvas without width leaves the old scale alone.
        defines->cardScaleAfterAdapt = FitCardScale(m_layoutSize);
    }
    const Vector2 card = DefaultCardSize() * TableCardScale();
    const float row = card.y + 2 * kMargin;
    const float column = own.width / Tableau::kPileCount;
    const float side = WasteWidth(card) + kMargin;

    // Portrait: the top row's two ends, the columns below it.
    Place(*m_portraitEnds[0], {0, 1}, {0, 1}, {0, 1}, {0, 0}, {own.width / 2, row});
    Place(*m_portraitEnds[1], {1, 1}, {1, 1}, {1, 1}, {0, 0}, {own.width / 2, row});
    m_goPortraitTableau->SetAnchorMin({0, 0});
    m_goPortraitTableau->SetAnchorMax({1, 1});
    m_goPortraitTableau->SetOffsetMin({0, kMargin});
    // The columns start one row below the top edge, clear of the foundations, waste and stock.
    m_goPortraitTableau->SetOffsetMax({0, -row});
    // Landscape: a side strip at each end, the columns between them.
    Place(*m_landscapeSides[0], {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {side, 0});
    Place(*m_landscapeSides[1], {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {side, 0});
    m_goLandscapeTableau->SetAnchorMin({0, 0});
    m_goLandscapeTableau->SetAnchorMax({1, 1});
    m_goLandscapeTableau->SetOffsetMin({side, kMargin});
    m_goLandscapeTableau->SetOffsetMax({-side, -kMargin});

    for (const auto& pile : m_goTableauPiles) {
        // With both offsets at zero the pile fills exactly the seventh of the width that its
        // anchors mark.
        pile->rectTransform()->SetOffsetMin({0, 0});
        pile->rectTransform()->SetOffsetMax({0, 0});
        pile->ApplyCardScale();
    }
    // The foundations in a row across the top, or down their side strip.
    const float downStep = std::min(card.y + kMargin, (own.height - card.y - 2 * kMargin) / 3);
    for (size_t i = 0; i < m_goFoundationPiles.size(); ++i) {
        const auto k = static_cast<float>(i);
        // In portrait the foundations are one tableau column apart, at -1.5, -0.5, 0.5 and 1.5
        // columns from the middle of their slot, so they line up with the columns beneath.
        const Vector2 position =
            m_isPortrait ? Vector2{(k - 1.5f) * column, 0} : Vector2{0, (1.5f - k) * downStep};
        Place(*m_goFoundationPiles[i]->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
              position, card);
    }
    Place(*m_goWastePile->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, card);
    Place(*m_goHandPile->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, card);
    for (PileUI* spot : {static_cast<PileUI*>(m_goHintPile.get()),
                         static_cast<PileUI*>(m_goAnimationPile.get())}) {
        spot->rectTransform()->SetSizeDelta(card);
    }
    ApplyHandLayout();
}

// Runs at the end of a layout pass and also by itself when a setting is reloaded, which is why it
// reads m_layoutSize and works out the card size again. The slots must get their parents first,
// because the portrait placing below asks which end a slot hangs in.
void SolitaireTableCanvas::ApplyHandLayout() {
    const bool right = DataMgr::S().settings().hand == Setting::Hand::Right;
    for (const HandModeCell& cell : right ? m_rightHandLayoutGroups : m_leftHandLayoutGroups) {
        for (const auto& element : cell.elements) {
            if (cell.container != nullptr && element != nullptr) {
                element->SetParent(cell.container.get(), false);
                element->SetAsLastSibling();
            }
        }
    }
    // Each slot keeps to the outer edge of its end (portrait) or the top of its strip
    // (landscape); the waste lies inwards of, or below, the stock.
    const Vector2 card = DefaultCardSize() * TableCardScale();
    const float row = card.y + 2 * kMargin;
    const float column = m_layoutSize.x / Tableau::kPileCount;
    const float wasteWidth = WasteWidth(card);
    const auto atLeft = [this](const engine::RectTransform& slot) {
        return slot.parent() == m_portraitEnds[0].get();
    };
    // The inset is measured inwards from the outer edge, whichever end it is. On a 1080 wide
    // canvas with the stock on the right, the stock takes the outer 154.3 units and the waste
    // begins at x = -154.3 from that edge.
    const auto edge = [&](engine::RectTransform& slot, float width, float inset) {
        const float x = atLeft(slot) ? 0.0f : 1.0f;
        const float sign = atLeft(slot) ? 1.0f : -1.0f;
        Place(slot, {x, 0.5f}, {x, 0.5f}, {x, 0.5f}, {sign * inset, 0}, {width, row});
    };
    edge(*m_goPortraitFoundation, Foundation::kPileCount * column, 0);
    edge(*m_goPortraitHand, column, 0);
    edge(*m_goPortraitWaste, wasteWidth, column);
    Place(*m_goLandscapeFoundation, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Place(*m_goLandscapeHand, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kMargin}, {wasteWidth, row});
    Place(*m_goLandscapeWaste, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kMargin - row},
          {wasteWidth, row});
}

// ---- binding and laying out ----

void SolitaireTableCanvas::SetGameRound(Round* round) {
    if (round != m_gameRound) {
        if (m_goHintPile != nullptr) {
            m_fakeCards.Forget(*m_goHintPile);
        }
    }
    m_gameRound = round;
    BindRound();
}

// Gives the views plain pointers into the round's table. The round has to outlive them, or be
// replaced through SetGameRound first; a null round clears them.
void SolitaireTableCanvas::BindRound() {
    if (m_gameRound == nullptr) {
        UnbindCards();
        return;
    }
    Table& table = m_gameRound->table();
    if (static_cast<int>(table.cards.size()) != kCardCount) {
        return;
    }
    for (int i = 0; i < kCardCount; ++i) {
        // View i is bound to card i for good, and AddCards relies on this when it looks a view up
        // by card->index().
        CardUI* view = m_realCardUIs[static_cast<size_t>(i)].get();
        Card& card = table.GetCard(i);
        view->cardInfo = &card;
        // The name the win clips of the themes find a card view by.
        view->gameObject()->SetName("C_" + std::to_string(i));
    }
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        m_goTableauPiles[static_cast<size_t>(i)]->pileInfo =
            &table.tableau.piles[static_cast<size_t>(i)];
    }
    for (int i = 0; i < Foundation::kPileCount; ++i) {
        m_goFoundationPiles[static_cast<size_t>(i)]->pileInfo =
            &table.foundation.piles[static_cast<size_t>(i)];
    }
    m_goWastePile->pileInfo = &table.waste.pile;
    m_goHandPile->pileInfo = &table.hand.pile;
    m_goAnimationPile->pileInfo = &table.animationArea.pile;
}

void SolitaireTableCanvas::UnbindCards() {
    for (const auto& view : m_realCardUIs) {
        view->cardInfo = nullptr;
    }
    for (const auto& pile : m_goTableauPiles) {
        pile->pileInfo = nullptr;
    }
    for (const auto& pile : m_goFoundationPiles) {
        pile->pileInfo = nullptr;
    }
    m_goWastePile->pileInfo = nullptr;
    m_goHandPile->pileInfo = nullptr;
    m_goAnimationPile->pileInfo = nullptr;
}

// Rebuilds one pile view in data order, bottom card first, so the top card ends up drawn last.
// With draggable false the round is not asked and no card can be moved.
void SolitaireTableCanvas::AddCards(PileUI& view, const Pile& pile, bool draggable) {
    view.ClearCards();
    for (Card* card : pile.cards) {
        CardUI* cardView = GetCardUI(card->index());
        if (cardView == nullptr) {
            continue;
        }
        view.AddCard(cardView);
        cardView->SetMovable(draggable && m_gameRound->GetCardCanBeOperatedManually(*card));
    }
}

void SolitaireTableCanvas::ClearAllPileViews() {
    for (const auto& pile : m_goTableauPiles) {
        pile->ClearCards();
    }
    for (const auto& pile : m_goFoundationPiles) {
        pile->ClearCards();
    }
    m_goHandPile->ClearCards();
    m_goWastePile->ClearCards();
    m_goHintPile->ClearCards();
    m_goAnimationPile->ClearCards();
}

// Seats the 52 views as the bound round has them. With keepOldPosition the views keep their place
// on screen while they change parent; otherwise they keep their local position.
void SolitaireTableCanvas::Reload(bool keepOldPosition) {
    for (const auto& view : m_realCardUIs) {
        // Pulls the views out of their old piles first, so a card that is in none of the piles
        // below stays here, above the table.
        view->transform()->SetParent(m_transContainer.get(), keepOldPosition);
    }
    // Without a round the whole deck lies in the hand, in index order and not movable.
    if (m_gameRound == nullptr) {
        ClearAllPileViews();
        for (const auto& view : m_realCardUIs) {
            m_goHandPile->AddCard(view.get());
            view->SetMovable(false);
        }
        return;
    }
    Table& table = m_gameRound->table();
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        SolitaireTableauPile& view = *m_goTableauPiles[static_cast<size_t>(i)];
        AddCards(view, table.tableau.piles[static_cast<size_t>(i)], true);
        // Has to follow AddCards, since the gaps depend on the complete column.
        view.Relayout();
    }
    for (int i = 0; i < Foundation::kPileCount; ++i) {
        AddCards(*m_goFoundationPiles[static_cast<size_t>(i)],
                 table.foundation.piles[static_cast<size_t>(i)], true);
    }
    AddCards(*m_goHandPile, table.hand.pile, true);
    AddCards(*m_goWastePile, table.waste.pile, true);
    m_goWastePile->Relayout();
    AddCards(*m_goAnimationPile, table.animationArea.pile, false);
}

// Moves the shown cards to the hand without touching the round's data, so the views and the table
// disagree until the next Reload.
void SolitaireTableCanvas::ForceFold() {
    if (m_gameRound == nullptr) {
        Reload(true);
        return;
    }
    // The lists are copied before ClearAllPileViews empties them. The hand is gathered first, so
    // its own cards keep their order at the bottom.
    std::vector<engine::Ref<CardUI>> gathered;
    const auto gather = [&gathered](const PileUI& pile) {
        gathered.insert(gathered.end(), pile.cardUIs().begin(), pile.cardUIs().end());
    };
    gather(*m_goHandPile);
    gather(*m_goWastePile);
    for (const auto& pile : m_goFoundationPiles) {
        gather(*pile);
    }
    for (const auto& pile : m_goTableauPiles) {
        gather(*pile);
    }
    // The cards of a win animation come home too, so that every card ends in the hand.
    gather(*m_goAnimationPile);
    ClearAllPileViews();
    for (const auto& view : gathered) {
        if (view != nullptr) {
            m_goHandPile->AddCard(view.get());
            view->SetMovable(false);
        }
    }
}

std::vector<PileUI*> SolitaireTableCanvas::AreaPileViews() const {
    std::vector<PileUI*> piles;
    for (const auto& pile : m_goFoundationPiles) {
        piles.push_back(pile.get());
    }
    for (const auto& pile : m_goTableauPiles) {
        piles.push_back(pile.get());
    }
    piles.insert(piles.end(), {m_goWastePile.get(), m_goHandPile.get(), m_goHintPile.get(),
                               m_goAnimationPile.get()});
    return piles;
}

void SolitaireTableCanvas::ShowAllCardsAndPiles() {
    for (const auto& view : m_realCardUIs) {
        view->gameObject()->SetActive(true);
    }
    for (PileUI* pile : AreaPileViews()) {
        pile->ShowArea();
    }
}

void SolitaireTableCanvas::HideAllCardsAndPiles() {
    for (const auto& view : m_realCardUIs) {
        view->gameObject()->SetActive(false);
    }
    for (PileUI* pile : AreaPileViews()) {
        pile->HideArea();
    }
}

// ---- themes and settings ----

void SolitaireTableCanvas::ReloadTheme(Theme::Type type) {
    // The waste is left out because it has no area picture. The background picture is kept in a
    // member, as the image gets just a pointer to it; a theme without one leaves the present
    // background.
    ReloadTableTheme(type, m_realCardUIs, m_tfEffectContainer.get(), [this] {
        ReloadPileThemes(m_goFoundationPiles);
        ReloadPileThemes(m_goTableauPiles);
        m_goHandPile->ReloadTheme();
        if (const TableTheme* theme = DataMgr::S().GetUsingTableTheme()) {
            if (Picture picture = theme->tableBg.bgResource()) {
                m_backgroundPicture = std::move(picture);
                m_imageBackground->SetSprite(m_backgroundPicture.get());
                m_imageBackground->SetColor(engine::Color::white());
            }
        }
    });
}

void SolitaireTableCanvas::ReloadSetting(Setting::Type type) {
    ReloadTableSetting(type, m_realCardUIs, m_goTableauPiles, [this] { ApplyHandLayout(); });
}

// ---- lookups ----

CardUI* SolitaireTableCanvas::GetCardUI(int cardIndex) const {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(m_realCardUIs.size())) {
        return nullptr;
    }
    return m_realCardUIs[static_cast<size_t>(cardIndex)].get();
}

// The index counts for tableau and foundation alone; the single piles ignore it. Null comes back
// for an index out of range and for Shuffle, which has no view, so callers have to check.
PileUI* SolitaireTableCanvas::GetPileUI(Type type, int pileIndex) const {
    const auto pick = [pileIndex](const auto& views) -> PileUI* {
        if (pileIndex < 0 || pileIndex >= static_cast<int>(views.size())) {
            return nullptr;
        }
        return views[static_cast<size_t>(pileIndex)].get();
    };
    switch (type) {
        case Type::Tableau:
            return pick(m_goTableauPiles);
        case Type::Foundation:
            return pick(m_goFoundationPiles);
        case Type::Hand:
            return m_goHandPile.get();
        case Type::Waste:
            return m_goWastePile.get();
        case Type::Animation:
            return m_goAnimationPile.get();
        case Type::Hint:
            return m_goHintPile.get();
        case Type::Shuffle:
            break;
    }
    return nullptr;
}

// Works from two opposite corners: (100, 200) and (300, 500) give x 100, y 200, width 200 and
// height 300.
engine::Rect SolitaireTableCanvas::RectTransToScreenPos(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    const engine::Vector3 first = corners[0];
    const engine::Vector3 second = corners[2];
    return {first.x, first.y, second.x - first.x, second.y - first.y};
}

// ---- the animation slot ----

void SolitaireTableCanvas::ShowAnimation(TableAnimationPtr animation, bool cancelCurrent) {
    if (cancelCurrent) {
        CancelCurrentAnimation();
    }
    TableAnimation* started = m_animations.Keep(std::move(animation));
    m_tableAnimation = started;
    started->DoAnimation(this, [this, started] {
        // The finish callback runs inside the animation itself, so it is retired rather than
        // deleted; `started` can still be passed on below, as Update() destroys it later.
        m_animations.Retire(started);
        // Emptied before the follow-up work, which may put the next animation into the slot.
        m_tableAnimation = nullptr;
        if (m_destroying) {
            return;
        }
        OnAnimationCompleteProcess(started);
        if (animationFinishedCallback) {
            animationFinishedCallback(started);
        }
    });
}

void SolitaireTableCanvas::CancelCurrentAnimation() {
    // The deal and the wins end when cancelled, and what follows them takes the slot: that is
    // cancelled too, so a cancelled win never ends a round bound after it.
    for (int guard = 0; m_tableAnimation != nullptr && guard < kCardCount; ++guard) {
        TableAnimation* running = m_tableAnimation;
        m_tableAnimation = nullptr;
        running->Cancel();
        m_animations.Retire(running);
    }
}

// Returns false and leaves the slot alone when it is empty or holds another tag. On a match, what
// the cancelled animation starts is cancelled too.
bool SolitaireTableCanvas::CancelSpecifiedAnimation(const std::string& tag) {
    if (m_tableAnimation == nullptr || m_tableAnimation->tag() != tag) {
        return false;
    }
    CancelCurrentAnimation();
    return true;
}

// Animates a change that the round's data already holds. The order is fixed: capture where the
// views are, reseat them, store the new state as the target, then start. Capturing after the
// reseating would lose the starting state. Entry i of the captured list belongs to card view i.
void SolitaireTableCanvas::DoRealCardUIStatusChangedAnimation(float duration,
                                                              const std::string& specialTag,
                                                              bool forceFold) {
    m_realCardUIStatus.clear();
    m_realCardUIStatus.reserve(kCardCount);
    for (const auto& view : m_realCardUIs) {
        m_realCardUIStatus.push_back(view->GetCurrentUIStatus());
    }
    if (forceFold) {
        ForceFold();
    } else {
        Reload(true);
    }
    for (const auto& view : m_realCardUIs) {
        // Folding changes the views alone, so the faces are turned down by hand, and before the
        // target is saved, so that the cards arrive face down.
        if (forceFold) {
            view->SetFaceUp(false);
        }
        view->SaveCurrentUIStatus();
    }
    // An empty special tag falls back to the general one; the tag is what CancelSpecifiedAnimation
    // compares.
    ShowAnimation(std::make_unique<TableAnimationRealCardsUIStatusChanged>(
                      specialTag.empty() ? "UserOperationSucceed" : specialTag,
                      std::move(m_realCardUIStatus), duration),
                  true);
    // The vector was moved from, which leaves its contents unspecified; clearing makes it empty
    // again.
    m_realCardUIStatus.clear();
}

// The outward callbacks go first and m_destroying is set before cancelling, so an animation that
// finishes on cancel returns early and starts nothing on a table that is going away. The
// animations themselves are released last.
void SolitaireTableCanvas::OnDestroy() {
    moveCallback.Clear();
    invalidOperationCallback.Clear();
    m_destroying = true;
    CancelCurrentAnimation();
    m_animations.Clear();
}

}  // namespace CardGame::Solitaire
