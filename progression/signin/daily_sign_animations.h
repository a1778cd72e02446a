#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

// A check mark drawn in by its fill, 0.04 a frame up to full, then its callback. Animation
// events of a template may run the callback through ScaleAniStart or ThisCallBack.
class DailySignCheckerCtrl final : public engine::Component {
public:
    static constexpr float kFillPerFrame = 0.04f;

    void setVisble(bool update, float fillA, std::function<void()> finishCall);
    void ScaleAniStart();
    void ThisCallBack();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Image> m_image;
    bool m_update = false;
    std::function<void()> m_finishCall;
};

// Shakes a paper for 0.6 s, a small random step every 0.02 s of frame time, then puts it back
// and runs its callback.
class DailySignPaperAnimation final : public engine::Component {
public:
    static constexpr float kShakeSeconds = 0.6f;
    static constexpr float kStepSeconds = 0.02f;

    void StartShake(std::function<void()> call);
    void ThisCallBack();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Vector3 m_origin;
    bool m_shaking = false;
    float m_gathered = 0;
    std::function<void()> m_call;
};
