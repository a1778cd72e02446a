#pragma once

#include <array>
#include <memory>

#include "cards/actions.h"
#include "cards/card.h"
#include "cards/spider/view/movable_button.h"
#include "cards/themes/themes.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween.h"
#include "framework/atlas/dynamic_raw_image.h"

namespace CardGame {

// The view of one playing card. The table first puts the view where the model says (parent,
// position, face) and saves that as its real status; animations then run from an earlier
// capture to the real status, and a cancelled animation can snap back to it.
class CardUI final : public engine::Component {
public:
    // One captured state of a card view.
    class CardUIStatus {
    public:
        engine::Ref<engine::Transform> parent;
        engine::Vector3 worldPosition;
        engine::Quaternion worldRotation;
        engine::Vector3 localScale = engine::Vector3::one();
        int order = 0;
        bool faceUp = false;
        float alphaDisable = 0;
        float alpha = 1;
    };
    using Status = std::shared_ptr<CardUIStatus>;

    // A card view object under `parent`: the back, the face with its number, small and main
    // suit, and the darkening overlay, sized to the default card. `isUseUI` makes a preview
    // view whose pictures are shown whole instead of through the atlas.
    static CardUI* Create(engine::Transform* parent, bool isUseUI = false);

    engine::RectTransform* rectTransform() const { return m_rectTransform.get(); }
    engine::Vector2 cardSize() const;
    bool movable() const;
    void SetMovable(bool value);
    MovableButton* button() const { return m_button.get(); }

    // The card shown, owned by the round; null shows a face-down card.
    Card* cardInfo = nullptr;
    // Darkens a face-up card that cannot be touched; tables without such cards turn it off.
    bool shadeUntouchable = true;
    ActionVoid<CardUI*> cardDidClickedCallback;
    ActionVoid<CardUI*> cardWillDragedCallback;
    ActionVoid<CardUI*> cardDidDragedCallback;

    // Redraws the card; a null theme stands for the one in use.
    void ReloadCard(CardFaceTheme* cardFace, CardBackTheme* cardBack);
    void SetFaceUp(bool isUp);
    bool isFaceUp() const;
    void SetPosition(float x, float y);
    void SetToParent(engine::Transform* parent);
    // Shows the other view's card at its world position (the ghost cards of hints).
    void CopyFromAnother(const CardUI& another);
    void RelayoutMainSuit(bool isPortrait);
    void OnOrientationChanged(bool isPortrait) { RelayoutMainSuit(isPortrait); }
    // A preview of `info` in `theme`; the button no longer reacts.
    void PresentSpecifiedThemeAndInfo(CardFaceTheme* theme, Card* info);

    Status GetCurrentUIStatus() const;
    void SaveCurrentUIStatus() { m_realUIStatus = GetCurrentUIStatus(); }
    const Status& realUIStatus() const { return m_realUIStatus; }
    void RevertToRealStatus();

    bool isAnimating() const { return m_animationSeq.IsAlive(); }
    // Stops a running animation where it is; unless `keepStatus`, snaps to the real status.
    // Does nothing at all when no animation runs.
    void CancelAnimation(bool keepStatus);

    // The refusal shake around the current local position; `finishedCallback` is required.
    void DoShakeAnimation(float duration, ActionVoid<> finishedCallback);
    // Fades the five card images in or out, then waits 0.3 s before the callback.
    void DoFadeAnimation(bool fadeIn, float duration, ActionVoid<> finishedCallback);
    // Animates from `from` to the real status, flying under `topParent` when the parent
    // changes; the callback comes at once when nothing differs and `delay` is 0.
    void DoChangeUIStatusAnimation(const Status& from, engine::Transform* topParent, float duration,
                                   ActionVoid<CardUI*> finishedCallback, float delay);

    void OnClickCard();
    void OnBeginDrag();
    void OnEndDrag();

    Ostra::DynamicRawImage* imageCardBack() const { return m_imageCardBack.get(); }
    Ostra::DynamicRawImage* imageCardFront() const { return m_imageCardFront.get(); }
    Ostra::DynamicRawImage* imageCardNum() const { return m_imageCardNum.get(); }
    Ostra::DynamicRawImage* imageCardMainSuit() const { return m_imageCardMainSuit.get(); }
    Ostra::DynamicRawImage* imageCardSubSuit() const { return m_imageCardSubSuit.get(); }
    Ostra::DynamicRawImage* imageDisable() const { return m_imageDisable.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetPicture(Ostra::DynamicRawImage* image, const Picture& picture,
                    const std::string& abName);
    void SetImagesAlpha(float alpha);
    float DisableAlpha() const;
    void SetDisableAlpha(float alpha);
    void ForgetAnimation() { m_animationSeq = engine::Sequence(); }

    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Ref<MovableButton> m_button;
    bool m_isUseUI = false;
    engine::Ref<Ostra::DynamicRawImage> m_imageCardBack;
    engine::Ref<Ostra::DynamicRawImage> m_imageCardFront;
    engine::Ref<Ostra::DynamicRawImage> m_imageCardNum;
    engine::Ref<Ostra::DynamicRawImage> m_imageCardMainSuit;
    engine::Ref<Ostra::DynamicRawImage> m_imageCardSubSuit;
    engine::Ref<Ostra::DynamicRawImage> m_imageDisable;
    Status m_realUIStatus;
    engine::Sequence m_animationSeq;
    std::array<engine::Ref<Ostra::DynamicRawImage>, 5> m_allImages;
};

}  // namespace CardGame
