/*
 * Drives two small per-frame effects that end in a callback: a check mark filling up and a paper
 * shaking. Each start method stores its callback and sets a flag that lets Update work; the fill
 * ends itself in Update, while the shake is ended by a timed Invoke.
 */
#include "progression/signin/daily_sign_animations.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

void DailySignCheckerCtrl::Awake() {
    m_image = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
}

// With update false the image just takes the given fill, and the callback waits for an animation
// event to run it.
void DailySignCheckerCtrl::setVisble(bool update, float fillA, std::function<void()> finishCall) {
    if (engine::Image* image = m_image.get()) {
        image->SetFillAmount(fillA);
    }
    m_update = update;
    m_finishCall = std::move(finishCall);
}

void DailySignCheckerCtrl::Update() {
    engine::Image* image = m_image.get();
    if (!m_update || image == nullptr) {
        return;
    }
    // The step is per frame, not per second: from 0 it takes about 25 frames, so the duration
    // follows the frame rate. The callback comes in the Update after the one that reached full.
    if (image->fillAmount() < 1) {
        image->SetFillAmount(std::min(1.0f, image->fillAmount() + kFillPerFrame));
        return;
    }
    m_update = false;
    ThisCallBack();
}

void DailySignCheckerCtrl::ScaleAniStart() {
    ThisCallBack();
}

void DailySignCheckerCtrl::ThisCallBack() {
    if (m_finishCall) {
        m_finishCall();
    }
}

void DailySignCheckerCtrl::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Method("ScaleAniStart", &DailySignCheckerCtrl::ScaleAniStart)
        .Method("ThisCallBack", &DailySignCheckerCtrl::ThisCallBack);
}

namespace {

// The tenth offset is never drawn: the draw covers the first nine.
constexpr std::array<engine::Vector3, 10> kShakeOffsets = {{{-2, -2, 0},
                                                            {-1, -2, 0},
                                                            {1, 2, 0},
                                                            {2, 2, 0},
                                                            {2, -2, 0},
                                                            {2, 2, 0},
                                                            {2, 0, 0},
                                                            {-2, 0, 0},
                                                            {0, 2, 0},
                                                            {0, -2, 0}}};
constexpr int kDrawnOffsets = 9;

}  // namespace

void DailySignPaperAnimation::Awake() {
    // Every shake step is an offset from this resting place, so steps do not add up to a drift.
    m_origin = transform()->localPosition();
}

void DailySignPaperAnimation::StartShake(std::function<void()> call) {
    m_call = std::move(call);
    m_shaking = true;
    m_gathered = 0;
    // Invoke finds the method by its name, so the string must match the one registered in
    // Describe.
    Invoke("ThisCallBack", kShakeSeconds);
}

void DailySignPaperAnimation::Update() {
    if (!m_shaking) {
        return;
    }
    m_gathered += engine::Time::deltaTime();
    if (m_gathered >= kStepSeconds) {
        // The surplus is dropped, so steps fall on whole frames: at 60 frames a second (0.0167 s
        // each) the paper moves every second frame.
        m_gathered = 0;
        const auto drawn = static_cast<std::size_t>(engine::Random::Range(0, kDrawnOffsets));
        transform()->SetLocalPosition(m_origin + kShakeOffsets[drawn]);
    }
}

void DailySignPaperAnimation::ThisCallBack() {
    m_shaking = false;
    transform()->SetLocalPosition(m_origin);
    if (m_call) {
        m_call();
    }
}

void DailySignPaperAnimation::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Method("ThisCallBack", &DailySignPaperAnimation::ThisCallBack);
}
