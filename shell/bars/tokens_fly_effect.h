#pragma once

#include <functional>

#include "data/sound/sounds.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/sprite.h"
#include "framework/event_system.h"
#include "shell/bars/fly_token.h"
#include "shell/ui/base_dialog.h"

// The one token flight: a coin, task or experience token flies from a start point to a target
// and reports its arrival; a fresh effect for every flight, which closes itself at the end.
// The UI manager's fly-effect flag is on while it shows, so the back key waits.
class TokensFlyEffect final : public BaseDialog {
public:
    using FinishedCallback = std::function<void()>;
    using TokenArrivedCallback = std::function<void(float remainDuration)>;

    enum class TextType { COIN = 0, TASK = 1, EXP = 2 };

    // The count after the arrival runs this long, to the end of the flight.
    static constexpr float kRemainDuration = 0.5f;
    // A flight of an unknown token closes after this long.
    static constexpr float kUnknownCloseDelay = 0.5f;

    FinishedCallback finishedCallback;
    TokenArrivedCallback tokenArrivedCallback;
    EffectSound effectSound = EffectSound::None;
    engine::Ref<engine::Sprite> tokenSprite;
    int tokensNum = 0;
    bool bShowText = false;
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
    engine::Ref<engine::Transform> targetTransform;
    engine::Vector2 startRectTransformSize;
    engine::Vector2 endRectTransformSize;
    TextType textType = TextType::COIN;

    engine::Ref<FlyToken> m_contentExpObj;
    engine::Ref<FlyToken> m_contentCoinObj;
    engine::Ref<FlyToken> m_contentTaskObj;

    // Opens a new flight; the effect is null when it cannot open (then nothing is called).
    static TokensFlyEffect* Show(TextType textType, int tokensNum, engine::Sprite* tokenSprite,
                                 engine::Vector3 startPt, engine::Transform* targetTrans,
                                 engine::Vector2 targetSizeOfRectTransform,
                                 FinishedCallback finishedCallback,
                                 TokenArrivedCallback tokenArrivedCallback,
                                 engine::Vector2 originalSizeOfRectTransform,
                                 EffectSound effectSound, bool bShowText);

    // Ends the flight at once: the fly-effect flag goes off and the effect goes away.
    void ForceClose();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);
    void Fly(FlyToken* token, int num);

    bool m_listening = false;
    int m_closeTimer = 0;
};
