/*
 * Runs a timed advert break as a small state machine driven by a frame stage. Show records the
 * request and moves from Idle to Starting, the next OnFrame opens the screen and pauses the game,
 * and later frames count down until Finish returns to Idle. Close reaches the same Finish early,
 * with the watched flag false.
 */
#include "native/ad_break.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/native/native_messages.h"

namespace native {
namespace {

constexpr const char* kReceiver = "NexoMessenger";

std::string AdText(const std::string& token) {
    return nlohmann::json{{"token", token}, {"platform", "desktop"}}.dump();
}

void Send(const char* message, std::string text) {
    engine::NativeMessages::Send(kReceiver, message, std::move(text));
}

}  // namespace

AdBreak::~AdBreak() {
    // The stage is removed only from the engine it was added to; if that engine is no longer the
    // current one, the stored pointer is not followed.
    if (engine_ != nullptr && engine::Engine::HasCurrent() &&
        &engine::Engine::Current() == engine_) {
        engine_->RemoveFrameStage(stage_);
    }
}

void AdBreak::Show(Kind kind, const std::string& token, bool filled) {
    // A refused request leaves kind_ and token_ untouched, so a break in progress still reports
    // its own advert.
    if (!filled || state_ != State::Idle || !engine::Engine::HasCurrent()) {
        engine::Log::Info("Desktop advert: nothing to show for " + token);
        SendFailure(kind, token);
        return;
    }
    engine::Engine& current = engine::Engine::Current();
    // The stage is added once for each engine and then kept, so repeated breaks do not stack up
    // callbacks. OnFrame does nothing while the state is Idle.
    if (engine_ != &current) {
        engine_ = &current;
        stage_ = current.AddFrameStage(engine::FrameStage::Input, 0, "desktop advert break",
                                       [this] { OnFrame(); });
    }
    kind_ = kind;
    token_ = token;
    state_ = State::Starting;
}

void AdBreak::OnFrame() {
    if (state_ == State::Starting) {
        state_ = State::Showing;
        startedAt_ = engine::Time::realtimeSinceStartupAsDouble();
        engine::Log::Info("Desktop advert break of " + std::to_string(seconds_) + " s");
        screen_ =
            std::make_unique<AdBreakScreen>(kind_ == Kind::RewardedVideo, [this] { Close(); });
        screen_->ShowRemaining(seconds_);
        engine_->SendApplicationPause(true);
    } else if (state_ == State::Showing) {
        // With a break of 5 seconds and 3.2 elapsed, 1.8 is passed on and the screen shows 2.
        const double elapsed = engine::Time::realtimeSinceStartupAsDouble() - startedAt_;
        if (elapsed >= seconds_) {
            Finish(true);
        } else {
            screen_->ShowRemaining(seconds_ - elapsed);
        }
    }
}

void AdBreak::Close() {
    if (state_ == State::Showing) {
        engine::Log::Info("Desktop advert closed early");
        Finish(false);
    }
}

void AdBreak::Finish(bool watched) {
    // The state returns to Idle and the game resumes before the messages go out, so a receiver
    // that asks for another advert is not refused because of this one.
    state_ = State::Idle;
    screen_.reset();
    engine_->SendApplicationPause(false);
    const std::string text = AdText(token_);
    if (kind_ == Kind::RewardedVideo) {
        Send("onRewardedVideoShown", text);
        if (watched) {
            Send("onRewardedVideoCompleted", text);
        }
        Send("onRewardedVideoDismissed", text);
        Send("videoDismiss", watched ? "1" : "0");
    } else {
        Send("onInterstitialShown", text);
        Send("onInterstitialDismissed", text);
    }
}

void AdBreak::SendFailure(Kind kind, const std::string& token) {
    if (kind == Kind::RewardedVideo) {
        Send("videoDismiss", "0");
    } else {
        Send("onInterstitialDismissed", AdText(token));
    }
}

}  // namespace native
