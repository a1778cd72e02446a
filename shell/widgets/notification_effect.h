#pragma once

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// A short notification over a picture: a copy of the picture with a text on it, placed where
// the picture is and played in or out by the effect's animator (states "In" and "Out"); the
// effect closes itself when the clip reports its end.
class NotificationEffect : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kInState = "In";
    static constexpr const char* kOutState = "Out";

    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::Animator> m_animator;

    // Opens the effect through the UI manager and sets it up; nothing when it does not open.
    static void Show(bool isIn, const std::string& num, const engine::Image* targetImage,
                     float scaleW, Callback callBack);

    void Setup(bool isIn, const std::string& num, const engine::Image* targetImage, float scaleW,
               Callback callBack);
    // The animation event at the end of the clip: runs the callback and closes the effect.
    void OnAnimationFinished();

    static void Describe(engine::TypeBuilder& type);

private:
    Callback m_callBack;
};
