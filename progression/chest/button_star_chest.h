#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

// The star chest button: the chest's stars and target. A tap opens a full chest, or tells how
// many stars are still missing.
class ButtonStarChest final : public engine::Component {
public:
    enum class Position { Home = 0, Game = 1 };

    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::Slider> m_silderProgress;
    engine::Ref<engine::Text> m_textStarInfo;
    engine::Ref<engine::GameObject> m_goCollectingInfo;
    // Optional: shown instead of the collecting info while the chest is full.
    engine::Ref<engine::GameObject> m_goFullInfo;
    engine::Ref<engine::Image> m_imageStar;

    static ButtonStarChest* S() { return s_instance.get(); }

    void ReloadProgress();
    // Moves the bar on by `stars` from the stars shown before the last win, then calls back.
    void AddStars(std::function<void()> finishedCallback, int stars);
    engine::Vector3 GetPositionOfStar() const;
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Ref<ButtonStarChest> s_instance;
};
