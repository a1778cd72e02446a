/*
 * Shows where the player stands in the seven-day sign-in cycle and opens the sign-in dialog for
 * the current day. RefreshDailySignIcon derives the whole display from the day and its award
 * multiple: 0 is not yet collected, 1 is collected without the video bonus, more is collected with
 * it. It runs in Start and has to be called again whenever that state changes.
 */
#include "progression/signin/button_daily_sign.h"

#include <string>

#include "data/res/localization_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "progression/signin/daily_sign_dialog.h"
#include "progression/signin/task_daily_sign.h"
#include "services/ads/ad_mgr.h"
#include "shell/ui/common_alert_dialog.h"

namespace {

// What the multiplier of a day outside the cycle reads as.
constexpr int kNoDayMultiple = 2;

}  // namespace

void ButtonDailySign::Awake() {
    s_instance = engine::Ref<ButtonDailySign>(this);
}

void ButtonDailySign::Start() {
    if (engine::Button* button = m_buttonSign.get()) {
        button->onClick().AddListener(this, &ButtonDailySign::OnClick);
    }
    RefreshDailySignIcon();
}

void ButtonDailySign::OnDestroy() {
    // Clears the shared pointer only if it still names this button; a newer one may have replaced
    // it in its own Awake.
    if (s_instance.get() == this) {
        s_instance = {};
    }
    if (engine::Button* button = m_buttonSign.get()) {
        button->onClick().RemoveAllListeners();
    }
}

void ButtonDailySign::RefreshDailySignIcon() {
    TaskDailySign* task = TaskDailySign::S();
    if (task == nullptr) {
        return;
    }
    const int day = task->GetCurrentSignedDay();
    // Day 0 (the clock lies before the last sign-in) has no multiplier: the error answer 2, which
    // shows nothing waiting and no day signed.
    const int multiple = day >= 1 ? task->GetDailyAwardMultiple(day) : kNoDayMultiple;
    // The multiple is tested first, so the ad service is asked only when a video could still raise
    // today's award.
    const bool videoReady =
        multiple == 1 && ADMgr::S().AskForAVideo(TaskDailySign::kVideoPlacement, false);
    if (engine::Image* tag = m_imageNewtag.get()) {
        tag->gameObject()->SetActive(multiple == 0 || videoReady);
    }
    // The first video counts as a bonus even when no ad is ready, but it does not light the tag by
    // itself.
    const bool leftBonus = multiple == 1 && (videoReady || task->firstVideo());
    if (engine::GameObject* left = m_leftBonus.get()) {
        left->SetActive(leftBonus);
    }
    if (engine::GameObject* progress = m_progress.get()) {
        progress->SetActive(!leftBonus);
    }
    if (engine::Text* count = m_textCout.get()) {
        // Today counts only once collected: day 3 with multiple 0 reads 2 / 7, with multiple 1 it
        // reads 3 / 7.
        const int signedDays = multiple <= 0 ? day - 1 : day;
        count->SetText("<color=#F5FF78>" + std::to_string(signedDays) + "</color> / 7");
    }
}

void ButtonDailySign::OnClick() {
    TaskDailySign* task = TaskDailySign::S();
    const int day = task != nullptr ? task->GetCurrentSignedDay() : 0;
    if (day != 0) {
        DailySignDialog::Show(day, nullptr);
    } else {
        CommonAlertDialog::ShowWarning(Loc::Get("Localtime_error"), nullptr);
    }
}

void ButtonDailySign::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_imageNewtag", &ButtonDailySign::m_imageNewtag)
        .Field("m_buttonSign", &ButtonDailySign::m_buttonSign)
        .Field("m_textCout", &ButtonDailySign::m_textCout)
        .Field("m_leftBonus", &ButtonDailySign::m_leftBonus)
        .Field("m_progress", &ButtonDailySign::m_progress);
}
