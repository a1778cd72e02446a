#pragma once

#include "cards/actions.h"
#include "cards/spider/view/collection_effect.h"
#include "cards/spider/view/pile_light_blink.h"
#include "cards/spider/view/pile_ui.h"
#include "cards/spider/view/view_parts.h"
#include "cards/themes/theme_assets.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"

namespace CardGame::Solitaire {

// A tableau pile: its cards fall from the top of the container, face-down ones 30 apart and
// face-up ones 70 apart, both squeezed by one ratio when the column would overflow.
class SolitaireTableauPile final : public PileUI {
public:
    // A pile view filling `parent`: the area picture at its top and the cards container.
    static SolitaireTableauPile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtPileBg.get(); }
    engine::RectTransform* cardsContainer() const { return m_rtCardsContainer.get(); }
    engine::Image* areaBg() const { return m_imageAreaBg.get(); }
    void ShowArea() override;
    void HideArea() override;
    // Into the container, on top; Relayout places it.
    void AddCard(CardUI* cardUI) override;

    void Relayout();
    // Where the pile background would be, one container height further down.
    engine::Vector3 GetBottomCenterWorldPosition() const;
    void ReloadTheme();
    // Sizes the area picture to the table's card.
    void ApplyCardScale();

protected:
    void Update() override;

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
    engine::Ref<engine::RectTransform> m_rtPileBg;
    engine::Ref<engine::Image> m_imageAreaBg;
    float kCardBackDefaultInterval = 30;
    float kCardFaceDefaultInterval = 70;
    SizeWatch m_sizeWatch;
    Picture m_areaPicture;
};

// The waste: at most three cards show, fanned to the right.
class SolitaireWastePile final : public PileUI {
public:
    static constexpr float kCardInterval = 54;

    static SolitaireWastePile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    void ShowArea() override {}
    void HideArea() override {}
    void AddCard(CardUI* cardUI) override;
    void Relayout();

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
};

// A foundation: its cards stacked on one spot over the area picture and the foundation icon.
class SolitaireFoundationPile final : public PileUI {
public:
    static SolitaireFoundationPile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    engine::Image* areaBg() const { return m_imageAreaBg.get(); }
    engine::Image* areaIcon() const { return m_imageAreaIcon.get(); }
    CollectionEffect* collectionEffect() const { return m_collectionEffect.get(); }
    // Takes the burst away (or gives one), as a screen without one would have it.
    void SetCollectionEffect(CollectionEffect* effect) { m_collectionEffect = effect; }
    void ShowArea() override;
    void HideArea() override;
    void AddCard(CardUI* cardUI) override;
    void ReloadTheme();
    // The burst in the suit of the pile's bottom card; nothing for an empty pile.
    void PlayCollectionEffect();

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
    engine::Ref<engine::Image> m_imageAreaBg;
    engine::Ref<engine::Image> m_imageAreaIcon;
    engine::Ref<CollectionEffect> m_collectionEffect;
    Picture m_areaPicture;
    Picture m_iconPicture;
};

// The stock: its cards stacked on one spot, with the highlight that a draw hint blinks.
class SolitaireHandPile final : public PileUI {
public:
    static SolitaireHandPile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    engine::Image* pileLight() const { return m_blink.light.get(); }
    engine::Image* areaBg() const { return m_imageAreaBg.get(); }
    engine::Image* areaIcon() const { return m_imageAreaIcon.get(); }
    void ShowArea() override;
    void HideArea() override;
    void AddCard(CardUI* cardUI) override;
    void ReloadTheme();
    // Six phases of duration / 6: the highlight blinks and goes out, then the callback, once.
    // A new blink cancels the running one.
    void DoBlinkAnimation(float duration, ActionVoid<> finishedCallback);
    // Hides the highlight; a cancelled blink never calls back.
    void CancelAnimation() { m_blink.Stop(); }

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
    engine::Ref<engine::Image> m_imageAreaBg;
    engine::Ref<engine::Image> m_imageAreaIcon;
    PileLightBlink m_blink;
    Picture m_areaPicture;
    Picture m_iconPicture;
};

// Holds the copies of the cards a hint glides across the table, stacked on its centre.
class SolitaireHintPile final : public PileUI {
public:
    static SolitaireHintPile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    void ShowArea() override {}
    void HideArea() override {}
    void AddCard(CardUI* cardUI) override;

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
};

// Holds the cards of the win animation; a card keeps its place on screen.
class SolitaireAnimationPile final : public PileUI {
public:
    static SolitaireAnimationPile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    void ShowArea() override {}
    void HideArea() override {}
    void AddCard(CardUI* cardUI) override;

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
};

}  // namespace CardGame::Solitaire
