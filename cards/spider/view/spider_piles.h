#pragma once

#include <utility>

#include "cards/actions.h"
#include "cards/spider/view/collection_effect.h"
#include "cards/spider/view/pile_light_blink.h"
#include "cards/spider/view/pile_ui.h"
#include "cards/spider/view/view_parts.h"
#include "cards/themes/theme_assets.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace CardGame::Spider {

// A tableau column: fits its cards into the height of its container, squeezing face-down and
// buried face-up cards before the run the player can move.
class SpiderTableauPile final : public PileUI {
public:
    // Vertical steps between card tops, in container units.
    struct Intervals {
        float backDefault;
        float backMin;
        float face;
        float faceMin;
    };
    struct Steps {
        float back;
        float untouchable;
        float touchable;
    };

    // The steps that fit `backs` face-down, `untouchables` buried face-up and `touchables`
    // movable cards of height `cardHeight` into `height`. With `forceRelayout` set and seven
    // face-up cards or more that fit at full step, the buried ones fold to the minimum;
    // otherwise the flag clears itself.
    static Steps FitSteps(const Intervals& intervals, float cardHeight, float height, int backs,
                          int untouchables, int touchables, bool& forceRelayout);

    // A pile view of `size` under `parent`: pile background with its area picture, the hint
    // light and the cards container, all filling the pile's width.
    static SpiderTableauPile* Create(engine::Transform* parent, engine::Vector2 size);

    engine::RectTransform* pileBaseUI() const override { return m_rtPileBg.get(); }
    engine::RectTransform* cardsContainer() const { return m_rtCardsContainer.get(); }
    engine::Image* pileLight() const { return m_blink.light.get(); }
    engine::Image* areaBg() const { return m_imageAreaBg.get(); }
    void ShowArea() override;
    void HideArea() override;
    // Into the container, above the cards below it; Relayout places it.
    void AddCard(CardUI* cardUI) override;

    void Relayout();
    engine::Vector3 GetBottomCenterWorldPosition() const;
    // Six phases of duration / 6 each: the light blinks and goes out; the callback is required.
    void DoBlinkAnimation(float duration, ActionVoid<> finishedCallback) {
        m_blink.Play(duration, std::move(finishedCallback));
    }
    void CancelAnimation() { m_blink.Stop(); }
    // The area picture of the table theme in use.
    void ReloadTheme();
    // Scales the face steps, the background and the hint light by the table's card scale: at
    // start and whenever that scale changes.
    void ApplyCardScale();

    bool forceRelayout() const { return m_forceRelayout; }
    void SetForceRelayout(bool value) { m_forceRelayout = value; }
    float faceInterval() const { return m_faceInterval; }

protected:
    void Update() override;
    void OnStart() override;

private:
    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
    engine::Ref<engine::RectTransform> m_rtPileBg;
    engine::Ref<engine::RectTransform> m_rtHintLight;
    engine::Ref<engine::Image> m_imageAreaBg;
    PileLightBlink m_blink;

    float kCardBackDefaultInterval = 20;
    float kCardFaceDefaultInterval = 58;
    float kCardFaceLargeInterval = 80;
    float kCardBackMinInterval = 10;
    float kCardFaceMinInterval = 20;
    SizeWatch m_sizeWatch;
    float m_faceInterval = 0;
    bool m_forceRelayout = false;
    Picture m_areaPicture;
};

// One stock pile: its cards stacked on one spot, a hint light and the tap area.
class SpiderHandPile final : public PileUI {
public:
    static SpiderHandPile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    engine::Image* pileLight() const { return m_blink.light.get(); }
    engine::RectTransform* handClickArea() const { return m_rtHandClickArea.get(); }
    void ShowArea() override {}
    void HideArea() override {}
    void ReloadTheme() {}
    void AddCard(CardUI* cardUI) override;
    void DoBlinkAnimation(float duration, ActionVoid<> finishedCallback) {
        m_blink.Play(duration, std::move(finishedCallback));
    }
    void CancelAnimation() { m_blink.Stop(); }
    // Sizes the pile, its hint and its tap area by the table's card scale.
    void ApplyCardScale();

protected:
    void OnStart() override { ApplyCardScale(); }

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
    engine::Ref<engine::RectTransform> m_rtHandPileHint;
    engine::Ref<engine::RectTransform> m_rtHandClickArea;
    engine::Ref<engine::Image> m_imageAreaBg;
    engine::Ref<engine::Image> m_imageAreaIcon;
    PileLightBlink m_blink;
};

// One foundation: completed runs stacked on one spot, with a burst when one lands.
class SpiderCollectionPile final : public PileUI {
public:
    static SpiderCollectionPile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    void ShowArea() override {}
    void HideArea() override {}
    void ReloadTheme() {}
    void AddCard(CardUI* cardUI) override;
    // The burst in the suit of the pile's bottom card; nothing for an empty pile.
    void PlayCollectionEffect();
    CollectionEffect* collectionEffect() const { return m_collectionEffect.get(); }

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
    engine::Ref<engine::Image> m_imageAreaBg;
    engine::Ref<engine::Image> m_imageAreaIcon;
    engine::Ref<CollectionEffect> m_collectionEffect;
};

// The area cards fly through during table animations; a card keeps its place on screen.
class SpiderAnimationPile final : public PileUI {
public:
    static SpiderAnimationPile* Create(engine::Transform* parent);

    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    void ShowArea() override;
    void HideArea() override {}
    void AddCard(CardUI* cardUI) override;
    engine::Vector3 GetBottomCenterWorldPosition() const;

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
};

// The spot the dealt cards leave from, and the spot of hint ghosts: cards stacked at (0, 0).
class SpiderStackPile : public PileUI {
public:
    engine::RectTransform* pileBaseUI() const override { return m_rtCardsContainer.get(); }
    void ShowArea() override {}
    void HideArea() override {}
    void AddCard(CardUI* cardUI) override;

protected:
    template <class T>
    static T* CreateStack(engine::Transform* parent, const char* name);

private:
    engine::Ref<engine::RectTransform> m_rtCardsContainer;
};

class SpiderDealCardsPile final : public SpiderStackPile {
public:
    static SpiderDealCardsPile* Create(engine::Transform* parent);
};

class SpiderHintPile final : public SpiderStackPile {
public:
    static SpiderHintPile* Create(engine::Transform* parent);
};

}  // namespace CardGame::Spider
