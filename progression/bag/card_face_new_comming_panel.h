#pragma once

#include <array>
#include <functional>
#include <vector>

#include "cards/card.h"
#include "cards/spider/view/card_ui.h"
#include "cards/themes/themes.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

// The card that turns over in the arrival panel: its back in the selected card back, then one
// card of the arriving face, with the sounds of the turn.
class CardFaceAnimation final : public engine::Component {
public:
    static constexpr float kFillSoundAt = 0.55f;
    static constexpr float kWandSoundAt = 1.8f;
    static constexpr float kSealSoundAt = 4.7f;

    engine::Ref<engine::Image> m_cardBackObj;
    engine::Ref<engine::GameObject> m_cardFaceContainerObj;
    engine::Ref<engine::Image> m_imagePreview;
    int cardNo = 0;
    CardGame::CardFaceTheme* cardFaceTheme = nullptr;
    std::function<void()> cardAppearCallBack;

    // Called by the turn-over clip when the face shows.
    void OnCardAppear();
    // Cancels the pending sounds and shows the face at once.
    void ForceSkip();
    CardGame::CardUI* cardView() const { return m_cardView.get(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Present();
    void CancelSounds();

    engine::Ref<CardGame::CardUI> m_cardView;
    CardGame::Card m_card{0};
    CardGame::Picture m_back;
    CardGame::Picture m_preview;
    std::vector<int> m_soundTimers;
};

// A full-screen panel that presents a newly arrived card face: a card flies in from a point,
// turns over to show one card of the face and flies back; a skip button shortens each stage.
class CardFaceNewCommingPanel final : public engine::Component {
public:
    static constexpr float kAppearSeconds = 0.6f;
    static constexpr float kDisappearSeconds = 0.9f;
    static constexpr float kMaskAlpha = 0.8f;
    // The name of the turn-over state of the card's animator.
    static constexpr const char* kFlipState = "FlipOver";

    using Curve = std::array<engine::Vector3, 4>;

    engine::Vector3 animationStartPosition;
    int cardNo = 0;
    CardGame::CardFaceTheme* cardFaceTheme = nullptr;
    std::function<void()> finishedCallback;
    engine::Ref<engine::GameObject> m_cardContainerObj;
    engine::Ref<engine::GameObject> m_animatedCardObj;
    engine::Ref<engine::Image> m_maskImage;
    engine::Ref<engine::Button> m_buttonSkip;

    static void Show(CardGame::CardFaceTheme* cardFaceTheme, int cardNo, engine::Vector3 pos,
                     std::function<void()> callBack);
    static engine::Vector3 GetBezierPosition(float t, const Curve& points);

    void DoAnimation(std::function<void()> flipOverCallback);
    void OnClickButtonSkip();
    int status() const { return m_nAnimationStatus; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnCardDidAppear();
    void OnCardFlipDidFinished();
    void OnCardDidDisappear();
    void FadeMask(float alpha, float duration, float delay);
    CardFaceAnimation* cardAnimation() const;
    engine::Animator* cardAnimator() const;
    // Moves the container along `curve` while its scale goes from scaleFrom by scaleBy.
    engine::Tween Fly(const Curve& curve, float duration, engine::Ease ease, float scaleFrom,
                      float scaleBy);

    Curve m_animatedCardObjAppearBezierControl{};
    Curve m_animatedCardObjDisappearBezierControl{};
    std::function<void()> m_callBackFilpOverScroll;
    int m_nAnimationStatus = 0;
    engine::Tween m_tweenerAppear;
    engine::Tween m_tweenerDisappear;
};
