/*
 * Builds the piles of the spider table and places the cards in them. Each Create makes the pile's
 * child rectangles and fills in its members; AddCard then passes a view to TakeCard with the
 * placement that suits the pile. Columns need a second step: AddCard just stacks the view, and
 * Relayout counts the cards, lets FitSteps choose the spacing and sets the positions. Update
 * repeats the layout when the column's size changes, while ApplyCardScale sets the intervals that
 * the next layout reads.
 */
#include "cards/spider/view/spider_piles.h"

#include <algorithm>
#include <string>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/card_ui.h"
#include "cards/spider/view/view_parts.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tweens.h"

namespace CardGame::Spider {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kForcedFoldFaceCount = 7;
// Face steps of a column at card scale 1.
constexpr float kFaceDefaultStep = 58;
constexpr float kFaceLargeStep = 80;
constexpr float kFaceMinStep = 20;

// Reference sizes of the game defines; their own defaults while none exist.
Vector2 DefaultSize(Vector2 GameDefines::*size) {
    // The member pointer tells which size is wanted. The card size goes to DefaultCardSize whether
    // or not the defines exist.
    if (size == &GameDefines::defaultCardSize) {
        return DefaultCardSize();
    }
    if (const GameDefines* defines = GameDefines::S()) {
        return defines->*size;
    }
    if (size == &GameDefines::defaultPileBgSize) {
        return {112, 163};
    }
    // Both hint sizes, for an empty column and for the stock, end here while no defines exist.
    return {121, 169};
}

engine::Image* MakeImage(engine::RectTransform* rect, engine::Color color) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    // These pictures are decoration and must not catch presses meant for the cards or the tap
    // area.
    image->SetRaycastTarget(false);
    return image;
}

engine::Image* MakeLight(engine::RectTransform* rect) {
    // Starts at zero alpha and inactive; PileLightBlink::Play switches it on.
    engine::Image* light = MakeImage(rect, {1, 0.92f, 0.45f, 0});
    rect->gameObject()->SetActive(false);
    return light;
}

}  // namespace

// ---- tableau ----

SpiderTableauPile::Steps SpiderTableauPile::FitSteps(const Intervals& intervals, float cardHeight,
                                                     float height, int backs, int untouchables,
                                                     int touchables, bool& forceRelayout) {
    const float a = cardHeight;
    const float f = intervals.face;
    const float bd = intervals.backDefault;
    const float bm = intervals.backMin;
    const float fm = intervals.faceMin;
    const float nB = static_cast<float>(backs);
    const float nU = static_cast<float>(untouchables);
    const float nT = static_cast<float>(touchables);
    const int faces = untouchables + touchables;

    Steps steps{bd, f, f};
    // The last card, taken to be face up, shows in full and needs no step. Take a card height of
    // 160, face steps of 60 down to 20, back steps of 20 down to 10, 5 backs, 2 untouchable and 4
    // touchable faces: 160 + 60 * 5 + 20 * 5 = 560. The cases below squeeze these same cards,
    // giving up the touchable steps as late as possible.
    const float needed = a + f * (nT + nU - 1) + bd * nB;
    if (needed > height) {
        const float excess = needed - height;
        const float backsGive = (bd - bm) * nB;
        const float facesGive = (f - fm) * (nT + nU - 1);
        // First, backs and untouchable faces shrink by one ratio until the backs reach their
        // minimum. At height 516 the excess is 44 and r = 44 / (120 + 100) = 0.2, so backs step 16
        // and untouchable faces 48.
        if (backsGive + (f - f * bm / bd) * nU >= excess) {
            const float r = excess / (f * nU + bd * nB);
            steps.back = bd * (1 - r);
            steps.untouchable = f * (1 - r);
        } else if (backsGive + (f - fm) * nU >= excess) {
            // Next, the backs stay at their minimum and the untouchable faces give the rest. At
            // height 440 the excess is 120, the backs give 50, and the step is 60 - 70 / 2 = 25.
            steps.back = bm;
            if (untouchables > 0) {
                steps.untouchable = f - (excess - backsGive) / nU;
            }
        } else if (backsGive + facesGive >= excess) {
            steps.back = bm;
            steps.untouchable = fm;
            // Only now do touchable faces close up, and the last of them has no step to give,
            // hence nT - 1 and the need for two. At height 370 the excess is 190; backs and
            // untouchables give 50 + 80, leaving a step of 60 - 60 / 3 = 40.
            if (touchables >= 2) {
                steps.touchable = f - (excess - backsGive - (f - fm) * nU) / (nT - 1);
            }
        } else {
            // Even the minimum steps do not fit: shrink them all by one ratio, never below
            // nothing (a container shorter than one card stacks the column on one spot).
            const float minimum = bm * nB + fm * (nT + nU - 1);
            // At height 235 the excess is 325, of which 250 is given by going down to the
            // minimums. The remaining 75 of a minimum of 150 makes q = 0.5, so backs step 5 and
            // faces 10. A lone face-up card has no steps at all, so its minimum is zero and must
            // not be divided by.
            const float q = minimum > 0
                                ? std::clamp((excess - backsGive - facesGive) / minimum, 0.0f, 1.0f)
                                : 1.0f;
            steps.back = bm * (1 - q);
            steps.untouchable = fm * (1 - q);
            steps.touchable = fm * (1 - q);
        }
    }

    // A forced fold packs everything above the touchable run to the minimum, but only with at
    // least seven faces and an unsqueezed run. Otherwise the flag is cleared through the
    // reference, so the caller can tell that no fold took place; after a fold it stays set and
    // applies to the next layout too.
    if (forceRelayout) {
        if (faces >= kForcedFoldFaceCount && steps.touchable >= f) {
            steps.back = bm;
            steps.untouchable = fm;
        } else {
            forceRelayout = false;
        }
    }
    return steps;
}

SpiderTableauPile* SpiderTableauPile::Create(engine::Transform* parent, Vector2 size) {
    engine::GameObject* root = engine::GameObject::Create("TableauPile", parent);
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    engine::RectTransform* pileBg =
        MakeViewRect("PileBg", rect, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0},
                     DefaultSize(&GameDefines::defaultPileBgSize));
    engine::RectTransform* hint =
        MakeViewRect("HintLight", rect, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0},
                     DefaultSize(&GameDefines::defaultEmptyPileHintSize));
    // Made after the background and the light, so the cards lie above both.
    engine::RectTransform* cards = MakeFillingRect("Cards", rect);

    auto* pile = root->AddComponent<SpiderTableauPile>();
    pile->m_rectTransform = rect;
    pile->m_rtPileBg = pileBg;
    pile->m_rtHintLight = hint;
    pile->m_rtCardsContainer = cards;
    pile->m_imageAreaBg = MakeImage(pileBg, {1, 1, 1, 0.35f});
    pile->m_blink.light = MakeLight(hint);
    return pile;
}

void SpiderTableauPile::OnStart() {
    ApplyCardScale();
}

void SpiderTableauPile::ApplyCardScale() {
    const float scale = TableCardScale();
    // Computed from the unscaled constants, so repeated calls do not compound the scale. Cards
    // already in the column keep their spacing until the next Relayout.
    kCardFaceDefaultInterval = kFaceDefaultStep * scale;
    kCardFaceLargeInterval = kFaceLargeStep * scale;
    kCardFaceMinInterval = kFaceMinStep * scale;
    // The first card's centre: half an unscaled card below the top (scaled cards reach above).
    const float firstCardY = -DefaultSize(&GameDefines::defaultCardSize).y / 2;
    if (m_rtPileBg != nullptr) {
        m_rtPileBg->SetSizeDelta(DefaultSize(&GameDefines::defaultPileBgSize) * scale);
        m_rtPileBg->SetAnchoredPosition({0, firstCardY});
    }
    if (m_rtHintLight != nullptr) {
        m_rtHintLight->SetSizeDelta(DefaultSize(&GameDefines::defaultEmptyPileHintSize) * scale);
        m_rtHintLight->SetAnchoredPosition({0, firstCardY});
    }
}

void SpiderTableauPile::ShowArea() {
    if (m_imageAreaBg != nullptr) {
        m_imageAreaBg->gameObject()->SetActive(true);
    }
}

void SpiderTableauPile::HideArea() {
    if (m_imageAreaBg != nullptr) {
        m_imageAreaBg->gameObject()->SetActive(false);
    }
}

void SpiderTableauPile::AddCard(CardUI* cardUI) {
    // Neither placement flag is set, because the position comes from Relayout, which the caller
    // has to run after adding cards.
    TakeCard(cardUI, m_rtCardsContainer.get(), false, false);
    cardUI->transform()->SetAsLastSibling();
}

void SpiderTableauPile::Relayout() {
    const auto& cards = cardUIs();
    if (cards.empty() || m_rtCardsContainer == nullptr) {
        return;
    }
    // The first view's height stands for the whole column, so the views must share one size.
    const float a = cards.front()->cardSize().y;
    const bool large = DataMgr::S().settings().cardSize == Setting::CardSize::Large;
    const float face = large ? kCardFaceLargeInterval : kCardFaceDefaultInterval;
    int backs = 0;
    int untouchables = 0;
    int touchables = 0;
    for (const auto& view : cards) {
        const Card* card = view->cardInfo;
        // A view without a card counts as a back. The placement loop below repeats the same test,
        // so the steps it takes match the counts given to FitSteps.
        if (card == nullptr || !card->faceUp) {
            ++backs;
        } else if (card->beCanTouch) {
            ++touchables;
        } else {
            ++untouchables;
        }
    }
    const float height = m_rtCardsContainer->rect().height;
    const Steps steps =
        FitSteps({kCardBackDefaultInterval, kCardBackMinInterval, face, kCardFaceMinInterval}, a,
                 height, backs, untouchables, touchables, m_forceRelayout);

    // Positions are measured from the container's middle, upwards positive. With height 600 and a
    // card of 160 the first centre is at 220, which puts the card's top edge at the container's
    // top. Each step down depends on the card just placed, not on the one that follows.
    float y = height / 2 - a / 2;
    for (const auto& view : cards) {
        view->SetPosition(0, y);
        const Card* card = view->cardInfo;
        if (card == nullptr || !card->faceUp) {
            y -= steps.back;
        } else {
            y -= card->beCanTouch ? steps.touchable : steps.untouchable;
        }
    }
    // Keeps the touchable spacing actually used, which may be squeezed below the default.
    m_faceInterval = steps.touchable;
}

void SpiderTableauPile::Update() {
    const engine::Rect rect = m_rectTransform->rect();
    // Only a change of size leads to a layout here; added or turned cards do not.
    if (m_sizeWatch.Changed({rect.width, rect.height})) {
        Relayout();
    }
}

Vector3 SpiderTableauPile::GetBottomCenterWorldPosition() const {
    return WorldPositionBelow(*m_rtPileBg, m_rtCardsContainer->rect().height);
}

void SpiderTableauPile::ReloadTheme() {
    const TableTheme* theme = DataMgr::S().GetUsingTableTheme();
    if (theme == nullptr || m_imageAreaBg == nullptr) {
        return;
    }
    // A theme without an area picture leaves the present sprite and tint alone. With one, the
    // member holds on to the picture the image shows, and white replaces the translucent tint so
    // that the picture keeps its own colours.
    if (Picture picture = theme->tableBg.areaBgResource()) {
        m_areaPicture = std::move(picture);
        m_imageAreaBg->SetSprite(m_areaPicture.get());
        m_imageAreaBg->SetColor(engine::Color::white());
    }
    m_imageAreaBg->transform()->SetLocalScale(Vector3::one());
}

// ---- stock ----

SpiderHandPile* SpiderHandPile::Create(engine::Transform* parent) {
    const Vector2 cardSize = DefaultSize(&GameDefines::defaultCardSize);
    engine::GameObject* root = engine::GameObject::Create("HandPile", parent);
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(cardSize);
    engine::RectTransform* area = MakeFillingRect("AreaBg", rect);
    engine::RectTransform* hint =
        MakeCentredRect("HandPileHint", rect, DefaultSize(&GameDefines::defaultHandPileHintSize));
    engine::RectTransform* cards = MakeFillingRect("Cards", rect);
    engine::RectTransform* click = MakeCentredRect("ClickArea", rect, cardSize);
    // The tap area lies above the cards and takes the taps through a clear picture.
    auto* clickImage = click->gameObject()->AddComponent<engine::Image>();
    clickImage->SetColor(engine::Color::clear());
    auto* button = click->gameObject()->AddComponent<engine::Button>();
    button->SetTransition(engine::Transition::None);

    auto* pile = root->AddComponent<SpiderHandPile>();
    pile->m_rtCardsContainer = cards;
    pile->m_rtHandPileHint = hint;
    pile->m_rtHandClickArea = click;
    pile->m_imageAreaBg = MakeImage(area, {1, 1, 1, 0});
    pile->m_blink.light = MakeLight(hint);
    // The button sits on the click area, a child, where PileUI::Start does not look for it, so its
    // click is connected here.
    button->onClick().AddListener(static_cast<PileUI*>(pile), &PileUI::OnClickPile);
    return pile;
}

void SpiderHandPile::ApplyCardScale() {
    const float scale = TableCardScale();
    // The pile's own rectangle is resized as well, so the area and card containers that fill it
    // follow the scale.
    rectTransform()->SetSizeDelta(DefaultSize(&GameDefines::defaultCardSize) * scale);
    if (m_rtHandPileHint != nullptr) {
        m_rtHandPileHint->SetSizeDelta(DefaultSize(&GameDefines::defaultHandPileHintSize) * scale);
    }
    if (m_rtHandClickArea != nullptr) {
        m_rtHandClickArea->SetSizeDelta(DefaultSize(&GameDefines::defaultCardSize) * scale);
    }
}

void SpiderHandPile::AddCard(CardUI* cardUI) {
    // Stock cards all go to the origin and lie on one spot.
    TakeCard(cardUI, m_rtCardsContainer.get(), true, false);
}

// ---- foundation ----

SpiderCollectionPile* SpiderCollectionPile::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("CollectionPile", parent);
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(DefaultSize(&GameDefines::defaultCardSize));
    engine::RectTransform* area = MakeFillingRect("AreaBg", rect);
    engine::RectTransform* cards = MakeFillingRect("Cards", rect);
    auto* pile = root->AddComponent<SpiderCollectionPile>();
    pile->m_rtCardsContainer = cards;
    pile->m_imageAreaBg = MakeImage(area, engine::Color::clear());
    // Above the cards, so the burst shows over the run that landed.
    pile->m_collectionEffect = CollectionEffect::Create(rect);
    return pile;
}

void SpiderCollectionPile::AddCard(CardUI* cardUI) {
    TakeCard(cardUI, m_rtCardsContainer.get(), true, false);
}

void SpiderCollectionPile::PlayCollectionEffect() {
    if (pileInfo == nullptr || pileInfo->Empty() || m_collectionEffect == nullptr) {
        return;
    }
    // The first card gives the tint for the whole run, so the model pile must already hold the run
    // when this is called.
    m_collectionEffect->Play(pileInfo->cards.front()->suit);
}

// ---- animation area ----

SpiderAnimationPile* SpiderAnimationPile::Create(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("AnimationPile", parent);
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(DefaultSize(&GameDefines::defaultCardSize));
    auto* pile = root->AddComponent<SpiderAnimationPile>();
    pile->m_rtCardsContainer = MakeFillingRect("Cards", rect);
    return pile;
}

void SpiderAnimationPile::ShowArea() {
    if (m_rtCardsContainer != nullptr) {
        // Clears any shift or turn left on the container, which would otherwise carry over to the
        // cards added next.
        m_rtCardsContainer->SetLocalPosition(Vector3::zero());
        m_rtCardsContainer->SetLocalRotation(engine::Quaternion::identity());
    }
}

void SpiderAnimationPile::AddCard(CardUI* cardUI) {
    if (m_rtCardsContainer == nullptr) {
        return;
    }
    // Keeps the world position, so a card entering this pile does not jump on screen before it is
    // moved.
    TakeCard(cardUI, m_rtCardsContainer.get(), false, true);
}

Vector3 SpiderAnimationPile::GetBottomCenterWorldPosition() const {
    return WorldPositionBelow(*m_rtCardsContainer, m_rtCardsContainer->rect().height);
}

// ---- single spots ----

template <class T>
T* SpiderStackPile::CreateStack(engine::Transform* parent, const char* name) {
    // The single spots differ only in component type and object name. T has to be a pile whose
    // card container is accessible from here.
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(DefaultSize(&GameDefines::defaultCardSize));
    auto* pile = root->AddComponent<T>();
    pile->m_rtCardsContainer = MakeFillingRect("Cards", rect);
    return pile;
}

void SpiderStackPile::AddCard(CardUI* cardUI) {
    // Every card goes to the origin, so cards added together cover one another unless something
    // moves them afterwards.
    TakeCard(cardUI, m_rtCardsContainer.get(), true, false);
}

SpiderDealCardsPile* SpiderDealCardsPile::Create(engine::Transform* parent) {
    return CreateStack<SpiderDealCardsPile>(parent, "DealCardsPile");
}

SpiderHintPile* SpiderHintPile::Create(engine::Transform* parent) {
    return CreateStack<SpiderHintPile>(parent, "HintPile");
}

}  // namespace CardGame::Spider
