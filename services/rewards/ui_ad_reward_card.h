#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

// One card of the flip-card reward: a back face and a front face with a coin reward. It shows
// its data, flips, drifts and pulses its light, and reports a tap to its dialog.
class UIAdRewardCard final : public engine::Component {
public:
    using ClickCallback = std::function<void(UIAdRewardCard*)>;

    static constexpr float kFlipDuration = 0.25f;
    static constexpr float kFlipSqueeze = 0.2f;
    static constexpr float kFlashDelay = 0.51f;

    engine::Ref<engine::RectTransform> m_rtContent;
    engine::Ref<engine::RectTransform> m_rtCardBack;
    engine::Ref<engine::RectTransform> m_rtCardFront;
    engine::Ref<engine::Image> m_imageRewardIcon;
    engine::Ref<engine::Text> m_textRewardValue;
    engine::Ref<engine::Button> m_buttonMain;
    engine::Ref<engine::Image> m_imageLight;

    void SetData(int index, bool isOpen, int coins, engine::Sprite* rewardIcon,
                 ClickCallback clickCallback);
    // After `delay`: squeezes about the vertical pivot `flipPosition` (0 bottom, 1 top), swaps
    // the faces and stretches back.
    void Filp(float flipPosition, float delay);
    // The endless small drift around the card's place.
    void Drift();
    void ActiveClick(bool b);
    void Flash();
    engine::Routine FlashDelay();
    void PlayFlipSound();

    int index() const { return m_index; }
    bool isOpen() const { return m_isOpen; }
    int coins() const { return m_coins; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::string DriftId() const;
    std::string PulseId() const;
    void ShowFaces();
    void OnClick();
    void DriftLoop(int from);

    bool m_isOpen = false;
    int m_coins = 0;
    int m_index = 0;
    ClickCallback m_clickCallback;
};
