#pragma once

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

// The coin counter of a top bar: the player's coins, counted up or down when they change, and
// the coin icon that coin tokens fly to.
class CoinBar final : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kAcceptState = "Accept";

    engine::Ref<engine::Text> m_textCoins;
    engine::Ref<engine::Image> m_imageCoin;
    engine::Ref<engine::Sprite> m_sprCoin;
    engine::Ref<engine::Animator> m_animator;

    // Shows `coins` at once.
    void ShowCoin(int coins);
    // Counts the shown number by `coins` (negative for a spend) over `duration` seconds, then
    // runs `finishedCallback`. A count started meanwhile begins from the total already aimed at.
    void IncreaseCoinAnimated(int coins, float duration, Callback finishedCallback);
    // A coin token flies from `startPositon` to the coin icon, then the number counts; the
    // callback runs when the number has arrived.
    void CoinTokensFly(int coins, bool bShowText, engine::Vector3 startPositon,
                       Callback finishedCallback);

    int currentDisplayedCoins() const { return m_currentDisplayedCoins; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnEnable() override;

private:
    void OnClickCoin();

    int m_currentDisplayedCoins = 0;
    engine::Ref<engine::Button> m_butttonCoin;
};
