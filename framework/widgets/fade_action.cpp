/*
 * Moves one alpha up and down and writes it to every collected text and image. Awake collects
 * them, Start sets the speed and begins the delay, and Update idles until the delay has set
 * isStart. The alpha is not stored between frames but read back from the first text or image, so
 * that item leads and the others follow it.
 */
#include "framework/widgets/fade_action.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace {

template <class T>
std::vector<engine::Ref<T>> Collect(const engine::GameObject& object, bool withChildren) {
    std::vector<engine::Ref<T>> found;
    if (withChildren) {
        for (T* item : object.GetComponentsInChildren<T>(true)) {
            found.emplace_back(item);
        }
    } else if (T* own = object.GetComponent<T>()) {
        found.emplace_back(own);
    }
    return found;
}

template <class T>
void SetAlphaOf(const std::vector<engine::Ref<T>>& items, float alpha, bool onlyChanged) {
    for (const auto& item : items) {
        if (T* live = item.get()) {
            engine::Color colour = live->color();
            if (!onlyChanged || colour.a != alpha) {
                colour.a = alpha;
                live->SetColor(colour);
            }
        }
    }
}

template <class T>
const T* First(const std::vector<engine::Ref<T>>& items) {
    // Also null when the first reference is dead; CurrentAlpha then tries the images or its
    // fallback.
    return items.empty() ? nullptr : items.front().get();
}

}  // namespace

void FadeAction::Awake() {
    txList = Collect<engine::Text>(*gameObject(), fadeChild);
    imgList = Collect<engine::Image>(*gameObject(), fadeChild);
}

void FadeAction::SetFadeSpeed() {
    // Bounds of 0 and 1 with a fadeTime of 2 give 0.5 per second. A fadeTime of 0 gives a speed of
    // 0 instead of a division by zero.
    fadeSpeed = fadeTime != 0 ? (maxOpacity - minOpacity) / fadeTime : 0;
}

void FadeAction::Start() {
    SetFadeSpeed();
    StartCoroutine(WaitToStart());
    // Read before Update has written any alpha, so it is the value to restore.
    oldAlpha = CurrentAlpha(oldAlpha);
}

engine::Routine FadeAction::WaitToStart() {
    co_await engine::WaitForSeconds{startDelay};
    isStart = true;
}

float FadeAction::CurrentAlpha(float fallback) const {
    if (const engine::Text* text = First(txList)) {
        return text->color().a;
    }
    if (const engine::Image* image = First(imgList)) {
        return image->color().a;
    }
    return fallback;
}

void FadeAction::SetAlpha(float alpha, bool onlyChanged) {
    SetAlphaOf(txList, alpha, onlyChanged);
    SetAlphaOf(imgList, alpha, onlyChanged);
}

void FadeAction::Update() {
    if (!isStart) {
        return;
    }
    // A count of -1 is below zero but means endless, so it is excluded here.
    if (!fading && times <= 0 && times != -1) {
        if (restore) {
            SetAlpha(oldAlpha, true);
        }
        return;
    }
    const float alpha = engine::math::Clamp(CurrentAlpha(1) + engine::Time::deltaTime() * fadeSpeed,
                                            minOpacity, maxOpacity);
    // Clamping makes the bound exact: 0.98 plus a step of 0.05 becomes 1, the direction turns and
    // times drops by one. An alpha that starts at maxOpacity turns in the first step and uses up a
    // count.
    if (alpha >= maxOpacity || alpha <= minOpacity) {
        fadeSpeed = -fadeSpeed;
        if (times > 0) {
            --times;
        }
    }
    SetAlpha(alpha, false);
}

void FadeAction::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("times", &FadeAction::times)
        .Field("fading", &FadeAction::fading)
        .Field("fadeChild", &FadeAction::fadeChild)
        .Field("fadeTime", &FadeAction::fadeTime)
        .Field("minOpacity", &FadeAction::minOpacity)
        .Field("maxOpacity", &FadeAction::maxOpacity)
        .Field("restore", &FadeAction::restore)
        .Field("startDelay", &FadeAction::startDelay);
}
