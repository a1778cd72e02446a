#pragma once

#include <memory>
#include <string>

#include "native/ad_break_screen.h"

namespace engine {
class Engine;
}

namespace native {

// The stand-in's full-screen advert: on the frame after a show call it pauses the game as a
// phone does (the application-pause path), shows its break screen (ad_break_screen.h) for a few
// seconds of real time, resumes the game and then sends the messages of the advert, the reward
// result included. The screen's close button ends the break early; a rewarded video closed early
// pays nothing. One break at a time; a show call during a break is refused at once.
class AdBreak {
public:
    enum class Kind { Interstitial, RewardedVideo };

    explicit AdBreak(float seconds) : seconds_(seconds) {}
    ~AdBreak();
    AdBreak(const AdBreak&) = delete;
    AdBreak& operator=(const AdBreak&) = delete;

    // `filled` false: no advert to show; the failure is reported at once, without a break.
    void Show(Kind kind, const std::string& token, bool filled);
    bool IsPresent() const { return state_ != State::Idle; }
    // Ends a break that is on screen, as its close button does.
    void Close();

private:
    enum class State { Idle, Starting, Showing };

    void OnFrame();
    void Finish(bool watched);
    static void SendFailure(Kind kind, const std::string& token);

    float seconds_;
    State state_ = State::Idle;
    Kind kind_ = Kind::Interstitial;
    std::string token_;
    double startedAt_ = 0;
    engine::Engine* engine_ = nullptr;
    int stage_ = 0;
    std::unique_ptr<AdBreakScreen> screen_;
};

}  // namespace native
