/*
 * Runs the date banner from opening to closing. Show opens the notification and hands the callback
 * and delay to the new instance; Start fills in the icon and date and queues the slide in, the
 * hold and the slide out. Update watches for a touch and swaps that queue for an immediate slide
 * out. Both ways end in Finish, which runs the callback and closes the notification.
 */
#include "progression/challenge/daily_challenge_date_dialog.h"

#include <cstdio>
#include <utility>

#include "data/res/localization_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/input/input_system.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "progression/challenge/task_daily_challenge.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Looks for a press that starts in this frame; a finger already resting on the screen does not
// count.
bool TouchBegan() {
    if (engine::Input::GetMouseButtonDown(0)) {
        return true;
    }
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) {
            return true;
        }
    }
    return false;
}

}  // namespace

void DailyChallengeDateDialog::Show(Action callBack, float delay) {
    // The setup function refers to Show's own parameters, so it is valid only while this call
    // runs. The delay must be in place before Start reads it.
    UIMgr::S().OpenUINotification(
        UINotificationName::DailyChallengeDateNotification, [&](engine::GameObject* instance) {
            if (auto* banner = instance->GetComponent<DailyChallengeDateDialog>()) {
                banner->m_closeCallback = std::move(callBack);
                banner->m_delay = delay;
            }
        });
}

void DailyChallengeDateDialog::Start() {
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    const auto& challenge = task != nullptr ? task->playingChallenge() : nullptr;
    const bool today = challenge && challenge->day() == TaskDailyChallenge::Today();
    // With no challenge in play, the icon is the one for an earlier day.
    const std::size_t icon = today ? 0 : 1;
    if (engine::Image* image = m_imageIcon.get();
        image != nullptr && icon < m_sprites.size() && m_sprites[icon].get() != nullptr) {
        image->SetSprite(m_sprites[icon].get());
    }
    engine::RectTransform* panel = m_rtT.get();
    if (panel == nullptr) {
        // Without a panel there is nothing to slide, but the caller still gets its callback.
        Finish();
        return;
    }
    // m_moveY is the resting place out of view; the slide in goes from here to 0.
    panel->SetAnchoredPosition({panel->anchoredPosition().x, m_moveY});
    if (engine::Text* text = m_textPic.get(); text != nullptr && challenge) {
        const ChallengeRecords::Date day = challenge->day();
        char date[16];
        std::snprintf(date, sizeof date, "%02u/%02u/%04d", static_cast<unsigned>(day.month()),
                      static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
        text->SetText(Loc::Get("Daily Challenge") + " " + date);
    }
    const engine::Ref<DailyChallengeDateDialog> self(this);
    engine::Sequence slide = engine::Sequence::Create();
    // With a delay of 0.5 the steps take 0.5 + 0.3 + 3 + 0.3, so Finish runs after 4.1 seconds.
    slide.AppendInterval(m_delay);
    slide.Append(engine::TweenAnchorPosY(panel, 0, kSlideSeconds));
    slide.AppendInterval(kHoldSeconds);
    slide.Append(engine::TweenAnchorPosY(panel, m_moveY, kSlideSeconds));
    slide.AppendCallback([self] {
        if (DailyChallengeDateDialog* banner = self.get()) {
            banner->Finish();
        }
    });
    // The panel is made the target so that Update can stop the sequence through it.
    slide.SetTarget(panel).SetAliveCheck([self] { return self.get() != nullptr; });
}

void DailyChallengeDateDialog::Update() {
    engine::RectTransform* panel = m_rtT.get();
    // The flag lets only the first touch act, and touches are ignored while the time scale is 0.
    if (m_bPlayerRemoveAction || panel == nullptr || engine::Time::timeScale() == 0 ||
        !TouchBegan()) {
        return;
    }
    m_bPlayerRemoveAction = true;
    // The sequence must go before the new tween starts; otherwise both would move the panel and
    // both would call Finish.
    engine::TweenManager::KillTarget(panel, false);
    const engine::Ref<DailyChallengeDateDialog> self(this);
    engine::TweenAnchorPosY(panel, m_moveY, kSlideSeconds)
        .OnComplete([self] {
            if (DailyChallengeDateDialog* banner = self.get()) {
                banner->Finish();
            }
        })
        .SetAliveCheck([self] { return self.get() != nullptr; });
}

void DailyChallengeDateDialog::Finish() {
    // The callback is moved out and the member cleared before the call, so another Finish cannot
    // run it twice.
    if (Action callback = std::move(m_closeCallback)) {
        m_closeCallback = nullptr;
        callback();
    }
    UIMgr::S().CloseUINotification(UINotificationName::DailyChallengeDateNotification);
}

void DailyChallengeDateDialog::Describe(engine::TypeBuilder& type) {
    // The delay and callback are not listed, since Show sets them on each instance.
    engine::Component::Describe(type);
    type.Field("m_imageIcon", &DailyChallengeDateDialog::m_imageIcon)
        .Field("m_sprites", &DailyChallengeDateDialog::m_sprites)
        .Field("m_textPic", &DailyChallengeDateDialog::m_textPic)
        .Field("m_rtT", &DailyChallengeDateDialog::m_rtT)
        .Field("m_moveY", &DailyChallengeDateDialog::m_moveY);
}
