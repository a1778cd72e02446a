/*
 * Plays one token's flight between two anchors. ShowFlyAnimation stores the callbacks, places the
 * anchors, restarts the clip on track 0 and keeps the token transparent until a timer runs
 * Reanchor. From then on LateUpdate advances the clip and maps the token bone onto the line
 * between the anchors, while the clip's own notices lead to FlyEvent on arrival and FlyEnd on
 * completion. The state listener is added once and serves later flights too, since it reads the
 * callbacks from the members that each flight replaces.
 */
#include "shell/bars/fly_token.h"

#include <string>
#include <utility>

#include "engine/anim/animation_state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/json/json.h"
#include "framework/timer.h"

namespace {

// Keys in the flight's unit space; the event is the arrival at the target.
constexpr const char* kFlightJson = R"({
  "bones": [{"name": "root"}, {"name": "token", "parent": "root"}],
  "animations": {"animation": {"duration": 1.2,
    "bones": {"token": {
      "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 0},
                    {"time": 0.6, "x": 0.18, "y": 0.1}, {"time": 0.7, "x": 0.42, "y": 0.15},
                    {"time": 0.8, "x": 0.7, "y": 0.12}, {"time": 0.9, "x": 1, "y": 0}],
      "scale": [{"time": 0, "x": 0, "y": 0}, {"time": 0.3, "x": 0.2, "y": 0.2},
                {"time": 0.42, "x": 1.25, "y": 1.25}, {"time": 0.5, "x": 1, "y": 1},
                {"time": 0.9, "x": 0.85, "y": 0.85}, {"time": 1.02, "x": 1.3, "y": 1.3},
                {"time": 1.2, "x": 0, "y": 0}]}},
    "events": [{"time": 0.9, "name": "number_change"}]}}
})";

}  // namespace

std::shared_ptr<engine::SkeletonData> FlyToken::FlightData() {
    // Built on the first call and shared by all tokens; a failed parse is kept as null as well and
    // is not tried again.
    static const std::shared_ptr<engine::SkeletonData> data = [] {
        const auto json = engine::json::Parse(kFlightJson);
        return json ? engine::SkeletonData::FromJson(*json, "FlyToken") : nullptr;
    }();
    return data;
}

void FlyToken::ShowFlyAnimation(engine::Vector3 startPos, engine::Transform* endPos,
                                Action tokenArrivedCallback, Action aniFinishCallback, int num) {
    m_arrivedAction = std::move(tokenArrivedCallback);
    m_finishedAction = std::move(aniFinishCallback);
    if (engine::Transform* arrive = m_arriveTrans.get(); arrive != nullptr && endPos != nullptr) {
        arrive->SetPosition(endPos->position());
    }
    if (engine::Transform* start = m_startTrans.get()) {
        start->SetPosition(startPos);
    }
    m_endTrans = endPos;
    if (engine::Text* text = m_tokensNumText.get()) {
        text->SetText("+" + std::to_string(num));
    }
    if (engine::CanvasGroup* display = m_display.get()) {
        display->SetAlpha(0);
    }
    engine::SkeletonGraphic* graphic = m_skeletonGraphic.get();
    if (graphic == nullptr) {
        engine::Log::Error("FlyToken: no skeletal graphic; the token cannot fly");
        return;
    }
    // A graphic that already has skeleton data keeps it. The data is set before the animation
    // state is asked for below.
    if (graphic->skeletonData.get() == nullptr) {
        graphic->SetSkeletonData(FlightData());
    }
    engine::AnimationState* state = graphic->animationState();
    if (state == nullptr) {
        return;
    }
    state->ClearTrack(0);
    state->SetAnimation(0, kAnimation, false);
    // Zero means no listener yet. Without this check a second flight would add another listener
    // and each arrival would be reported twice.
    if (m_listener == 0) {
        m_listener =
            state->AddListener([this](engine::AnimationState::Notice notice, engine::TrackEntry&,
                                      const engine::SkeletonEvent* event) {
                if (notice == engine::AnimationState::Notice::Event && event != nullptr &&
                    event->name == kArrivalEvent) {
                    FlyEvent();
                } else if (notice == engine::AnimationState::Notice::Complete) {
                    FlyEnd();
                }
            });
    }
    if (Vorn::Timer* timer = Vorn::Timer::S()) {
        // A timer left from an earlier flight would show the token too soon: restarted 0.2 s into
        // a flight, it would appear after 0.1 s.
        timer->Cancel(m_showTimer);
        m_showTimer = timer->Post2Scale(
            [this](int) {
                m_showTimer = 0;
                Reanchor();
            },
            kShowDelay);
    }
}

// Reads the target again in case it has moved since the start. With the built-in clip the bone
// stays at x 0, y 0 until 0.5 s, so moving the arrival anchor at 0.3 s does not make the token
// jump.
void FlyToken::Reanchor() {
    if (engine::Transform* arrive = m_arriveTrans.get(); arrive && m_endTrans.get()) {
        arrive->SetPosition(m_endTrans->position());
    }
    if (engine::CanvasGroup* display = m_display.get()) {
        display->SetAlpha(1);
    }
}

void FlyToken::LateUpdate() {
    engine::SkeletonGraphic* graphic = m_skeletonGraphic.get();
    engine::Transform* token = m_token.get();
    if (graphic == nullptr || token == nullptr || !m_startTrans || !m_arriveTrans) {
        return;
    }
    // UpdateFrame can run the clip's callbacks, and one of them may destroy this token, so no
    // member is touched until the reference has been checked.
    engine::Ref<FlyToken> self(this);
    graphic->UpdateFrame();
    if (!self) {
        return;
    }
    const engine::Skeleton* skeleton = graphic->skeleton();
    const engine::Bone* bone = skeleton ? skeleton->FindBone(kTokenBone) : nullptr;
    if (bone == nullptr) {
        return;
    }
    const engine::Vector3 start = m_startTrans->position();
    const engine::Vector3 way = m_arriveTrans->position() - start;
    // The way turned a quarter left, at the same length. For a way of (100, 0) this is (0, 100),
    // so a bone at x 0.42, y 0.15 puts the token 42 along and 15 to the side.
    const engine::Vector3 across(-way.y, way.x, 0);
    token->SetPosition(start + way * bone->x + across * bone->y);
    token->SetLocalScale({bone->scaleX, bone->scaleY, 1});
}

void FlyToken::FlyEvent() {
    if (m_arrivedAction) {
        m_arrivedAction();
    }
}

void FlyToken::FlyEnd() {
    if (engine::CanvasGroup* display = m_display.get()) {
        display->SetAlpha(0);
    }
    // Taken out and cleared before the call, so a callback that starts a new flight on this token
    // does not have its new actions wiped, and nothing here touches the token afterwards.
    Action finished = std::move(m_finishedAction);
    m_arrivedAction = nullptr;
    m_finishedAction = nullptr;
    if (finished) {
        finished();
    }
}

void FlyToken::OnDestroy() {
    // The timer and the listener both capture this token, so both are removed before it goes.
    if (m_showTimer != 0 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(m_showTimer);
    }
    m_showTimer = 0;
    if (engine::SkeletonGraphic* graphic = m_skeletonGraphic.get(); graphic && m_listener != 0) {
        if (engine::AnimationState* state = graphic->animationState()) {
            state->RemoveListener(m_listener);
        }
    }
    m_listener = 0;
}

void FlyToken::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_arriveTrans", &FlyToken::m_arriveTrans)
        .Field("m_startTrans", &FlyToken::m_startTrans)
        .Field("m_display", &FlyToken::m_display)
        .Field("m_skeletonGraphic", &FlyToken::m_skeletonGraphic)
        .Field("m_tokensNumText", &FlyToken::m_tokensNumText)
        .Field("m_token", &FlyToken::m_token);
}
