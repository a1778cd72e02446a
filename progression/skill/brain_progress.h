#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

// The progress towards the next explicit difficulty tier: shows the last round's gain once and,
// when a tier fills up, flips to the next tier's picture or, after the last tier, pays 100 coins.
class BrainProgress final : public engine::Component {
public:
    static constexpr int kFullTierCoins = 100;

    engine::Ref<engine::Image> m_imageBrainLevel;
    std::vector<engine::Ref<engine::Sprite>> m_spriteBrainLevel;
    engine::Ref<engine::Slider> m_sliderBrainProgress;
    engine::Ref<engine::Text> m_textBrainProgress;

    // The bar as it stood before the last round; hidden when the round added nothing.
    void Prepare();
    // Animates the gain after `delay`; the seconds the display takes.
    float Show(float delay);

    static void Describe(engine::TypeBuilder& type);

private:
    engine::Routine Animate(float delay);
    engine::Routine Flip();
    void SetProgress(float value);

    float m_targetProgress = 0;
    int m_headIndex = 0;
};
