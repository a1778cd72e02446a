#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

// The result's logo: the new best score counted up, then the new-best badges one by one.
class Ani_ResultLogo final : public engine::Component {
public:
    // Badge indexes.
    static constexpr int kScoreBadge = 0;
    static constexpr int kTimeBadge = 1;
    static constexpr int kMovesBadge = 2;
    // Seconds from the start of the count-up to the first badge, and between badges.
    static constexpr float kBadgesAfterCount = 0.633f;
    static constexpr float kBadgeInterval = 0.083f;

    std::vector<engine::Ref<engine::GameObject>> m_bestObjs;
    // Carries the text in which the new best score is counted up.
    engine::Ref<engine::Transform> m_bestScoreTrans;
    std::vector<int> newBestList;
    // -1: no new best score.
    int newBestScoreValue = -1;
    int timeId = -1;

    // The count-up's length for a score.
    static float CountDuration(int score);

    void PlayScoreRefresh();

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;

private:
    void PlayBadges();
};

// The result's appear effect: switches the light on.
class Ani_ResultDialog final : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_lightObj;

    void PlayLight();

    static void Describe(engine::TypeBuilder& type);
};

// The reward chest's count row: +0, then each multiple of the base coins.
class ResultChestComponent final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> m_textRewardCounts;

    void SetData(int baseCoins);
    void PlaySound();

    static void Describe(engine::TypeBuilder& type);
};
