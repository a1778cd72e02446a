/*
 * Small components behind the home screen's buttons. ButtonPlay publishes itself as the shared
 * instance when it awakes, so other code can reach its star, and turns a click into a StartNewGame
 * message rather than dealing anything itself. The other classes hide themselves at start, hold
 * references or swap two faces.
 */
#include "shell/home/play_buttons.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/event_system.h"
#include "framework/messages.h"

// ---- play button ----

engine::Ref<ButtonPlay> ButtonPlay::s_instance;

void ButtonPlay::Awake() {
    s_instance = this;
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick().AddListener(this, &ButtonPlay::OnClick);
    }
}

// Clears the shared instance only while it is still this button: if a newer one has awoken before
// this one dies, the newer one stays reachable.
void ButtonPlay::OnDestroy() {
    if (s_instance.get() == this) {
        s_instance = nullptr;
    }
}

void ButtonPlay::OnClick() {
    Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
}

// Without a star image the button's own position serves, so a caller gets a usable point either
// way.
engine::Vector3 ButtonPlay::GetPositionOfStar() const {
    const engine::Image* star = m_imageStar.get();
    return star != nullptr ? star->transform()->position() : transform()->position();
}

void ButtonPlay::ShowStarAnimated() {
    engine::Image* star = m_imageStar.get();
    if (star == nullptr) {
        return;
    }
    star->gameObject()->SetActive(true);
    // Width and height start at 0 and grow to 1 within 0.25 seconds; depth stays at 1 throughout.
    star->transform()->SetLocalScale({0, 0, 1});
    engine::TweenScale(star->transform(), engine::Vector3{1, 1, 1}, kStarSeconds);
}

void ButtonPlay::HideStar() {
    if (engine::Image* star = m_imageStar.get()) {
        star->gameObject()->SetActive(false);
    }
}

void ButtonPlay::Describe(engine::TypeBuilder& type) {
    type.Field("m_imageStar", &ButtonPlay::m_imageStar).Method("OnClick", &ButtonPlay::OnClick);
}

// ---- remnants of older home screens ----

void ButtonResume::Start() {
    gameObject()->SetActive(false);
}

void ButtonResume::Describe(engine::TypeBuilder& /*type*/) {}

void ButtonAutoComplete::Start() {
    // The place is read before hiding; a transform that is no RectTransform leaves the stored
    // value untouched.
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(transform())) {
        m_anchoredPosition = rect->anchoredPosition();
    }
    gameObject()->SetActive(false);
}

void ButtonAutoComplete::Describe(engine::TypeBuilder& /*type*/) {}

void HomeMainButtons::Describe(engine::TypeBuilder& type) {
    type.Field("m_buttonPlay", &HomeMainButtons::m_buttonPlay)
        .Field("m_buttonChallenge", &HomeMainButtons::m_buttonChallenge)
        .Field("m_buttonResume", &HomeMainButtons::m_buttonResume)
        .Field("m_buttonStarbox", &HomeMainButtons::m_buttonStarbox);
}

// Both faces follow one flag in opposite ways, and a face that is not set is skipped.
void ButtonTwoColor::Show(bool green) {
    if (engine::GameObject* node = m_goGreen.get()) {
        node->SetActive(green);
    }
    if (engine::GameObject* node = m_goBlue.get()) {
        node->SetActive(!green);
    }
}

void ButtonTwoColor::Describe(engine::TypeBuilder& type) {
    type.Field("m_goGreen", &ButtonTwoColor::m_goGreen)
        .Field("m_goBlue", &ButtonTwoColor::m_goBlue)
        .Method("ShowGreen", &ButtonTwoColor::ShowGreen)
        .Method("ShowBlue", &ButtonTwoColor::ShowBlue);
}
