#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

// A star rises from the play button's star and flies into the star chest button, which counts
// it; then the play button's star grows back and the dialog closes.
class StarFlyToChestDialog final : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr float kStartDelay = 0.3f;
    static constexpr float kRiseSeconds = 0.3f;
    static constexpr float kFlightDelay = 0.1f;
    static constexpr float kFlightSeconds = 0.5f;

    engine::Ref<engine::Image> m_imageStar;
    int m_nStarCount = 1;
    int m_nMoveOverStarCount = 0;
    // 0 the rise, 1 the flight.
    int m_nMoveStep = 0;
    engine::Vector3 m_vec3StarPos;

    static StarFlyToChestDialog* Show(Callback finishedCallback);

    void StartMoveStep();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    void Rise(engine::Transform* star);
    void Fly(engine::Transform* star);
    void StarArrived();
    void Finish();

    Callback m_finishedCallback;
};
