#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/finish_material.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "framework/event_system.h"

// One trophy of a fixed tier, in the look of the month shown (message
// RefreshMonthUIDailyChallenge with [year, month]): from 2025 on the month's trophy in the tier's
// finish, before that the old tier picture.
class UIDailyChallengeTrophyImage final : public engine::Component {
public:
    enum class EnumTrophyLevel : int { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

    engine::Ref<engine::Image> m_image;
    float m_oldfScale = 0.35f;
    float m_fScale = 1;
    EnumTrophyLevel m_trophyLevel = EnumTrophyLevel::None;
    // The month trophies by month - 1, and the old tier pictures by tier.
    std::vector<engine::Ref<engine::Sprite>> m_trophy;
    std::vector<engine::Ref<engine::Sprite>> m_oldTrophy;
    // The tiers' finish by tier (0 none, 1 bronze, 2 silver, 3 gold); an entry may be null.
    std::vector<engine::Ref<engine::FinishMaterial>> m_trophyMaterials;

    void RefreshChallengeTheme(int year, int month);
    // The tier's finish on the month trophy.
    void SetMaterial();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnEvent(int key, const Vorn::EventParams& param);
    void ShowAtScale(engine::Sprite* sprite, float scale);
};
