/*
 * Plays the small effects of the result screen and fills the reward chest's count row.
 * ResultDialog sets newBestScoreValue and newBestList first, then calls PlayScoreRefresh, which
 * counts the score up and starts the badges from a timer, not from the end of the count. The
 * delayed callbacks check a Ref, since their targets may be gone when they fire.
 */
#include "shell/dialogs/result_parts.h"

#include <memory>
#include <string>

#include "data/sound/sfx_mgr.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/timer.h"

// The limits belong to the shorter step: 10000 takes 0.6 seconds, 10001 and 1000000 take 0.65, and
// anything above takes 0.67.
float Ani_ResultLogo::CountDuration(int score) {
    if (score <= 10000) {
        return 0.6f;
    }
    return score <= 1000000 ? 0.65f : 0.67f;
}

void Ani_ResultLogo::PlayScoreRefresh() {
    if (newBestScoreValue == -1) {
        PlayBadges();
        return;
    }
    engine::Text* text =
        m_bestScoreTrans.get() ? m_bestScoreTrans->GetComponent<engine::Text>() : nullptr;
    if (text != nullptr) {
        const engine::Ref<engine::Text> shown(text);
        auto value = std::make_shared<float>(0.0f);
        text->SetText("0");
        engine::Tween::To([value] { return *value; },
                          [value, shown](float v) {
                              *value = v;
                              if (engine::Text* t = shown.get()) {
                                  t->SetText(std::to_string(static_cast<int>(v)));
                              }
                          },
                          static_cast<float>(newBestScoreValue), CountDuration(newBestScoreValue))
            .SetEase(engine::Ease::Linear)
            .SetAliveCheck([shown] { return shown.get() != nullptr; });
    }
    // The badges don't wait for the count: 5000 is done at 0.6 seconds, before the first badge at
    // 0.633, while 2000000 runs until 0.67, just after it. A missing text skips the count but not
    // the badges.
    const engine::Ref<Ani_ResultLogo> self(this);
    timeId = Vorn::Timer::S()->Post2Scale(
        [self](int) {
            if (Ani_ResultLogo* logo = self.get()) {
                logo->timeId = -1;
                logo->PlayBadges();
            }
        },
        kBadgesAfterCount);
}

// For a list of 0 and 2, badge 0 appears at once and badge 2 after 0.083 seconds.
void Ani_ResultLogo::PlayBadges() {
    float at = 0;
    for (const int index : newBestList) {
        // An index out of range leaves no gap, as the time hasn't moved on; an empty Ref still
        // uses up its slot.
        if (index < 0 || index >= static_cast<int>(m_bestObjs.size())) {
            continue;
        }
        const engine::Ref<engine::GameObject> badge = m_bestObjs[static_cast<std::size_t>(index)];
        if (at == 0) {
            if (badge.get() != nullptr) {
                badge->SetActive(true);
            }
        } else {
            engine::Sequence::Create()
                .InsertCallback(at,
                                [badge] {
                                    if (engine::GameObject* shown = badge.get()) {
                                        shown->SetActive(true);
                                    }
                                })
                .SetAliveCheck([badge] { return badge.get() != nullptr; });
        }
        at += kBadgeInterval;
    }
}

void Ani_ResultLogo::OnDestroy() {
    // -1 means no timer here, unlike the 0 used in ResultDialog.
    if (timeId != -1 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(timeId);
        timeId = -1;
    }
}

void Ani_ResultLogo::Describe(engine::TypeBuilder& type) {
    type.Field("m_bestObjs", &Ani_ResultLogo::m_bestObjs)
        .Field("m_bestScoreTrans", &Ani_ResultLogo::m_bestScoreTrans);
}

void Ani_ResultDialog::PlayLight() {
    if (engine::GameObject* light = m_lightObj.get()) {
        light->SetActive(true);
    }
}

void Ani_ResultDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_lightObj", &Ani_ResultDialog::m_lightObj);
}

void ResultChestComponent::SetData(int baseCoins) {
    // The position is the multiple: with 20 base coins the texts read +0, +20, +40. An empty entry
    // is skipped without shifting the others.
    for (std::size_t i = 0; i < m_textRewardCounts.size(); ++i) {
        if (engine::Text* text = m_textRewardCounts[i].get()) {
            text->SetText("+" + std::to_string(static_cast<int>(i) * baseCoins));
        }
    }
}

void ResultChestComponent::PlaySound() {
    SFXMgr::S().Effect(EffectSound::KnockSeal);
}

void ResultChestComponent::Describe(engine::TypeBuilder& type) {
    type.Field("m_textRewardCounts", &ResultChestComponent::m_textRewardCounts);
}
