/*
 * Keeps the home screen's challenge button in step with the daily-challenge task, and publishes
 * the live button through a static reference so that other code can refresh its tag.
 */
#include "progression/challenge/button_challenge.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "services/analytics/ta_events.h"

void ButtonChallenge::Awake() {
    s_instance = engine::Ref<ButtonChallenge>(this);
}

void ButtonChallenge::OnDestroy() {
    // Clears the reference only if it is still this button, because a newer one may have
    // registered itself before this one is destroyed.
    if (s_instance.get() == this) {
        s_instance = {};
    }
}

void ButtonChallenge::Start() {
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    // Without an available task the button hides itself and never gets its click listener.
    if (task == nullptr || !task->isAvailable()) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Button* button = m_button.get()) {
        button->onClick().AddListener(this, &ButtonChallenge::OnClick);
    }
    RefreshNewTag();
}

void ButtonChallenge::RefreshNewTag() {
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    if (engine::Image* tag = m_imageNewtag.get()) {
        // A missing task counts as nothing new, so the tag is hidden.
        tag->gameObject()->SetActive(task != nullptr && task->hasNew());
    }
}

void ButtonChallenge::OnClick() {
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::daily_challenge));
    UIDailyChallengeDialog::Show(-1, nullptr);
}

void ButtonChallenge::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_imageNewtag", &ButtonChallenge::m_imageNewtag)
        .Field("m_button", &ButtonChallenge::m_button);
}
