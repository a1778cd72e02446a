/*
 * Builds the pile views of the Klondike table and places card views in them. A Create() makes the
 * object with its area pictures and a cards container, and the sibling order made there decides
 * what is drawn on top. AddCard() moves a view into the container as the last sibling, so cards
 * have to be added from the bottom of the pile upwards. Tableau and waste then need Relayout(),
 * which sets the positions from the whole card list; the other piles have no such step.
 * ReloadTheme() swaps the plain tints for theme pictures when there are some.
 */
#include "klondike/view/solitaire_piles.h"

#include <string>
#include <utility>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/view_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "framework/widgets/ui_parts.h"

namespace CardGame::Solitaire {

namespace {

using engine::Vector2;
using engine::Vector3;

// The look of an area before a table theme is loaded: a faint white card.
constexpr engine::Color kAreaTint{1, 1, 1, 0.3f};
// Alpha 0: the highlight starts out fully transparent.
constexpr engine::Color kLightTint{1, 0.92f, 0.45f, 0};

// Raycasts are off so that a decorative picture does not catch taps meant for what lies under it;
// the tableau turns them on again for its background.
engine::Image* MakeImage(engine::RectTransform* rect, engine::Color color) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

using Vorn::SetShown;

// A pile object under `parent` that takes taps on its whole rectangle through a clear picture.
template <class T>
T* CreatePile(engine::Transform* parent, const char* name, bool tappable) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(DefaultCardSize());
    // The clear image gives the button a surface to be hit on, and without a transition a press
    // shows no tint. A pile created with tappable = false gets neither.
    if (tappable) {
        root->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
        root->AddComponent<engine::Button>()->SetTransition(engine::Transition::None);
    }
    return root->AddComponent<T>();
}

// Shows `picture` on `image` in its own colours, when the theme has one.
void ApplyPicture(engine::Image* image, Picture picture, Picture& kept) {
    // A missing picture leaves the current look in place, be it the start tint or an earlier
    // theme's picture.
    if (image == nullptr || !picture) {
        return;
    }
    // The image is given a bare pointer, so the picture is first moved into the pile's own member,
    // which has to hold it for as long as it is shown.
    kept = std::move(picture);
    image->SetSprite(kept.get());
    image->SetColor(engine::Color::white());
}

}  // namespace

// ---- tableau ----

SolitaireTableauPile* SolitaireTableauPile::Create(engine::Transform* parent) {
    auto* pile = CreatePile<SolitaireTableauPile>(parent, "TableauPile", false);
    engine::RectTransform* rect = pile->rectTransform();
    // Anchored and pivoted at the top centre, so a change of card scale grows the area downwards
    // and its top edge stays put.
    pile->m_rtPileBg =
        MakeViewRect("PileBg", rect, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, DefaultCardSize());
    pile->m_imageAreaBg = MakeImage(pile->m_rtPileBg.get(), kAreaTint);
    // The background takes the taps on an empty column.
    pile->m_imageAreaBg->SetRaycastTarget(true);
    pile->m_rtPileBg->gameObject()->AddComponent<engine::Button>()->onClick().AddListener(
        static_cast<PileUI*>(pile), &PileUI::OnClickPile);
    // Created after the background, so the cards are drawn over it and are hit before it.
    pile->m_rtCardsContainer = MakeFillingRect("Cards", rect);
    return pile;
}

void SolitaireTableauPile::ApplyCardScale() {
    if (m_rtPileBg != nullptr) {
        m_rtPileBg->SetSizeDelta(DefaultCardSize() * TableCardScale());
    }
}

void SolitaireTableauPile::ShowArea() {
    SetShown(m_imageAreaBg.get(), true);
}

void SolitaireTableauPile::HideArea() {
    SetShown(m_imageAreaBg.get(), false);
}

void SolitaireTableauPile::AddCard(CardUI* cardUI) {
    TakeCard(cardUI, m_rtCardsContainer.get(), false, false);
    cardUI->transform()->SetAsLastSibling();
}

// Stacks the cards downwards from the top of the container, measured from its centre. Both gaps
// shrink by the same ratio when the column is too tall. With 200-high cards, 5 face down and 6
// face up, the spread is 5 * 30 + 5 * 70 = 500 and 700 is needed. In a container 600 high the
// ratio is 100 / 500 = 0.2, the gaps become 24 and 56, and the column takes 200 + 120 + 280 = 600.
void SolitaireTableauPile::Relayout() {
    const auto& cards = cardUIs();
    if (cards.empty() || m_rtCardsContainer == nullptr) {
        return;
    }
    // The card as drawn in the container.
    const float h = cards.front()->cardSize().y * cards.front()->transform()->localScale().y;
    int up = 0;
    int down = 0;
    for (const auto& view : cards) {
        // A view without card data counts as face down, here and in the placing loop below; the
        // two tests must agree or the column misses its computed height.
        const bool faceUp = view->cardInfo != nullptr && view->cardInfo->faceUp;
        ++(faceUp ? up : down);
    }
    const float height = m_rtCardsContainer->rect().height;
    float back = kCardBackDefaultInterval;
    float face = kCardFaceDefaultInterval;
    // up - 1 leaves out the gap after the last card, which is taken to be face up.
    const float spread = back * static_cast<float>(down) + face * static_cast<float>(up - 1);
    const float needed = h + spread;
    if (height < needed && spread > 0) {
        const float ratio = (needed - height) / spread;
        back -= back * ratio;
        face -= face * ratio;
    }
    // Puts the top edge of the first card on the top edge of the container.
    float y = height / 2 - h / 2;
    for (const auto& view : cards) {
        view->SetPosition(0, y);
        const bool faceUp = view->cardInfo != nullptr && view->cardInfo->faceUp;
        y -= faceUp ? face : back;
    }
}

// The container fills the pile, so watching the pile's own size is enough to know when the squeeze
// has to be worked out again.
void SolitaireTableauPile::Update() {
    const engine::Rect rect = rectTransform()->rect();
    if (m_sizeWatch.Changed({rect.width, rect.height})) {
        Relayout();
    }
}

// The win animation takes the landing line of its falling cards from here.
Vector3 SolitaireTableauPile::GetBottomCenterWorldPosition() const {
    return WorldPositionBelow(*m_rtPileBg, m_rtCardsContainer->rect().height);
}

void SolitaireTableauPile::ReloadTheme() {
    if (const TableTheme* theme = DataMgr::S().GetUsingTableTheme()) {
        ApplyPicture(m_imageAreaBg.get(), theme->tableBg.areaBgResource(), m_areaPicture);
    }
}

// ---- waste ----

SolitaireWastePile* SolitaireWastePile::Create(engine::Transform* parent) {
    auto* pile = CreatePile<SolitaireWastePile>(parent, "WastePile", true);
    pile->m_rtCardsContainer = MakeFillingRect("Cards", pile->rectTransform());
    return pile;
}

void SolitaireWastePile::AddCard(CardUI* cardUI) {
    TakeCard(cardUI, m_rtCardsContainer.get(), false, false);
    cardUI->transform()->SetAsLastSibling();
}

// Five cards get x = -54, -54, -54, 0 and 54: those below the top two share one spot and hide each
// other. A single card lies at 54, not in the centre.
void SolitaireWastePile::Relayout() {
    const auto& cards = cardUIs();
    const int count = static_cast<int>(cards.size());
    for (int i = 0; i < count; ++i) {
        const int fromTop = count - 1 - i;
        const float x = fromTop == 0 ? kCardInterval : fromTop == 1 ? 0 : -kCardInterval;
        cards[static_cast<size_t>(i)]->SetPosition(x, 0);
    }
}

// ---- foundation ----

SolitaireFoundationPile* SolitaireFoundationPile::Create(engine::Transform* parent) {
    auto* pile = CreatePile<SolitaireFoundationPile>(parent, "FoundationPile", true);
    engine::RectTransform* rect = pile->rectTransform();
    pile->m_imageAreaBg = MakeImage(MakeFillingRect("AreaBg", rect), kAreaTint);
    // White with alpha 0 keeps the icon invisible until ApplyPicture sets a theme icon and full
    // white.
    pile->m_imageAreaIcon =
        MakeImage(MakeCentredRect("AreaIcon", rect, DefaultCardSize() * 0.5f), {1, 1, 1, 0});
    pile->m_rtCardsContainer = MakeFillingRect("Cards", rect);
    // Above the cards, so the burst shows over the card that landed.
    pile->m_collectionEffect = CollectionEffect::Create(rect);
    return pile;
}

void SolitaireFoundationPile::ShowArea() {
    SetShown(m_imageAreaBg.get(), true);
    SetShown(m_imageAreaIcon.get(), true);
}

void SolitaireFoundationPile::HideArea() {
    SetShown(m_imageAreaBg.get(), false);
    SetShown(m_imageAreaIcon.get(), false);
}

void SolitaireFoundationPile::AddCard(CardUI* cardUI) {
    TakeCard(cardUI, m_rtCardsContainer.get(), true, false);
    cardUI->transform()->SetAsLastSibling();
}

void SolitaireFoundationPile::ReloadTheme() {
    if (const TableTheme* theme = DataMgr::S().GetUsingTableTheme()) {
        ApplyPicture(m_imageAreaBg.get(), theme->tableBg.areaBgResource(), m_areaPicture);
        ApplyPicture(m_imageAreaIcon.get(), theme->tableBg.areaIconFoundationResource(),
                     m_iconPicture);
    }
}

// The bottom card gives the suit, so a bound pile with at least one card is needed; otherwise
// nothing is played.
void SolitaireFoundationPile::PlayCollectionEffect() {
    if (pileInfo == nullptr || pileInfo->Empty() || m_collectionEffect == nullptr) {
        return;
    }
    m_collectionEffect->Play(pileInfo->cards.front()->suit);
}

// ---- hand ----

SolitaireHandPile* SolitaireHandPile::Create(engine::Transform* parent) {
    auto* pile = CreatePile<SolitaireHandPile>(parent, "HandPile", true);
    engine::RectTransform* rect = pile->rectTransform();
    pile->m_imageAreaBg = MakeImage(MakeFillingRect("AreaBg", rect), kAreaTint);
    pile->m_imageAreaIcon =
        MakeImage(MakeCentredRect("AreaIcon", rect, DefaultCardSize() * 0.5f), {1, 1, 1, 0});
    pile->m_rtCardsContainer = MakeFillingRect("Cards", rect);
    // Over the cards, a little larger than one.
    engine::RectTransform* light =
        MakeViewRect("PileLight", rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {16, 16});
    // Anchors stretched over the pile plus a size of 16 let the light stand out 8 units on each
    // side. It stays inactive until a blink needs it.
    pile->m_blink.light = MakeImage(light, kLightTint);
    light->gameObject()->SetActive(false);
    return pile;
}

void SolitaireHandPile::ShowArea() {
    SetShown(m_imageAreaBg.get(), true);
    SetShown(m_imageAreaIcon.get(), true);
}

void SolitaireHandPile::HideArea() {
    SetShown(m_imageAreaBg.get(), false);
    SetShown(m_imageAreaIcon.get(), false);
}

void SolitaireHandPile::AddCard(CardUI* cardUI) {
    TakeCard(cardUI, m_rtCardsContainer.get(), true, false);
    cardUI->transform()->SetAsLastSibling();
}

void SolitaireHandPile::ReloadTheme() {
    if (const TableTheme* theme = DataMgr::S().GetUsingTableTheme()) {
        ApplyPicture(m_imageAreaBg.get(), theme->tableBg.areaBgResource(), m_areaPicture);
        ApplyPicture(m_imageAreaIcon.get(), theme->tableBg.areaIconHandResource(), m_iconPicture);
    }
}

// The callback may be empty, so it is wrapped in a check before being handed to the blink.
void SolitaireHandPile::DoBlinkAnimation(float duration, ActionVoid<> finishedCallback) {
    m_blink.Play(duration, [callback = std::move(finishedCallback)] {
        if (callback) {
            callback();
        }
    });
}

// ---- hint and animation ----

SolitaireHintPile* SolitaireHintPile::Create(engine::Transform* parent) {
    auto* pile = CreatePile<SolitaireHintPile>(parent, "HintPile", false);
    pile->m_rtCardsContainer = MakeFillingRect("Cards", pile->rectTransform());
    return pile;
}

void SolitaireHintPile::AddCard(CardUI* cardUI) {
    TakeCard(cardUI, m_rtCardsContainer.get(), true, false);
    cardUI->transform()->SetAsLastSibling();
}

SolitaireAnimationPile* SolitaireAnimationPile::Create(engine::Transform* parent) {
    auto* pile = CreatePile<SolitaireAnimationPile>(parent, "AnimationPile", false);
    pile->m_rtCardsContainer = MakeFillingRect("Cards", pile->rectTransform());
    return pile;
}

// Passes the opposite flags to the hint pile: the card is not stacked on the centre but stays
// where it is seen, so a win animation can start from there.
void SolitaireAnimationPile::AddCard(CardUI* cardUI) {
    TakeCard(cardUI, m_rtCardsContainer.get(), false, true);
    cardUI->transform()->SetAsLastSibling();
}

}  // namespace CardGame::Solitaire
