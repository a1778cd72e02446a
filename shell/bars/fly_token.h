#pragma once

#include <functional>
#include <memory>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

// One token of a token flight: a skeletal animation between a start anchor and an arrival
// anchor. Its "token" bone runs in the unit space of the flight (x from 0 at the start to 1 at
// the arrival, y across the flight), and the drawn token follows it; the custom event
// "number_change" marks the token's arrival.
class FlyToken final : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr const char* kAnimation = "animation";
    static constexpr const char* kArrivalEvent = "number_change";
    static constexpr const char* kTokenBone = "token";
    // The token shows this long after the flight starts, where the target is by then.
    static constexpr float kShowDelay = 0.3f;

    engine::Ref<engine::Transform> m_arriveTrans;
    engine::Ref<engine::Transform> m_startTrans;
    engine::Ref<engine::CanvasGroup> m_display;
    engine::Ref<engine::SkeletonGraphic> m_skeletonGraphic;
    engine::Ref<engine::Text> m_tokensNumText;
    // The drawn token, placed and scaled by the token bone.
    engine::Ref<engine::Transform> m_token;

    void ShowFlyAnimation(engine::Vector3 startPos, engine::Transform* endPos,
                          Action tokenArrivedCallback, Action aniFinishCallback, int num);

    // The flight's animation: hidden start, a pop where it starts, the flight, the landing.
    static std::shared_ptr<engine::SkeletonData> FlightData();

    static void Describe(engine::TypeBuilder& type);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FlyEvent();
    void FlyEnd();
    void Reanchor();

    Action m_arrivedAction;
    Action m_finishedAction;
    engine::Ref<engine::Transform> m_endTrans;
    int m_showTimer = 0;
    int m_listener = 0;
};
