/*
 * Shows one trophy whose tier is fixed while the month and year change. OnEvent unpacks the month
 * message and RefreshChallengeTheme chooses by year between a month picture with a tier finish and
 * a plain old tier picture. Both ways go through ShowAtScale, each with its own scale, because the
 * two picture sets differ in size.
 */
#include "progression/challenge/ui_daily_challenge_trophy_image.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/messages.h"
#include "progression/challenge/medal_room_dialog.h"

namespace {

// Null stands for an index out of range as well as an empty entry; the caller then keeps the
// picture it has.
engine::Sprite* At(const std::vector<engine::Ref<engine::Sprite>>& sprites, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < sprites.size()
               ? sprites[static_cast<std::size_t>(index)].get()
               : nullptr;
}

}  // namespace

void UIDailyChallengeTrophyImage::Awake() {
    // Gives the image its scale before the first month message arrives.
    if (engine::Image* image = m_image.get()) {
        image->transform()->SetLocalScale({m_fScale, m_fScale, 1});
    }
    Vorn::EventSystem::S().Register(UICommonMessage::RefreshMonthUIDailyChallenge,
                                    Vorn::OnEvent(this, &UIDailyChallengeTrophyImage::OnEvent));
}

void UIDailyChallengeTrophyImage::OnDestroy() {
    Vorn::EventSystem::S().UnRegister(UICommonMessage::RefreshMonthUIDailyChallenge,
                                      Vorn::OnEvent(this, &UIDailyChallengeTrophyImage::OnEvent));
}

void UIDailyChallengeTrophyImage::OnEvent(int key, const Vorn::EventParams& param) {
    if (key != static_cast<int>(UICommonMessage::RefreshMonthUIDailyChallenge) ||
        param.size() < 2) {
        return;
    }
    const int* year = std::any_cast<int>(&param[0]);
    const int* month = std::any_cast<int>(&param[1]);
    // Both values must be ints, since the year picks the picture set and the month the entry.
    if (year != nullptr && month != nullptr) {
        RefreshChallengeTheme(*year, *month);
    }
}

void UIDailyChallengeTrophyImage::RefreshChallengeTheme(int year, int month) {
    // With the default scales, March 2025 shows m_trophy[2] at scale 1, while a silver trophy in
    // 2024 shows m_oldTrophy[2] at 0.35.
    if (year >= ChallengeTrophyPictures::kFirstMonthTrophyYear) {
        if (engine::Sprite* sprite = At(m_trophy, month - 1)) {
            ShowAtScale(sprite, m_fScale);
        }
        // Applied even when the month has no picture of its own, so the finish then lands on the
        // picture already shown.
        SetMaterial();
        return;
    }
    if (engine::Sprite* sprite = At(m_oldTrophy, static_cast<int>(m_trophyLevel))) {
        ShowAtScale(sprite, m_oldfScale);
        if (engine::Image* image = m_image.get()) {
            // The old pictures are shown without a finish, so one left over from a newer month has
            // to be taken off.
            image->SetFinish(nullptr);
        }
    }
}

void UIDailyChallengeTrophyImage::SetMaterial() {
    const auto tier = static_cast<std::size_t>(m_trophyLevel);
    // A tier beyond the list leaves the present finish alone, whereas a null entry within it
    // clears the finish.
    if (engine::Image* image = m_image.get(); image != nullptr && tier < m_trophyMaterials.size()) {
        image->SetFinish(m_trophyMaterials[tier].get());
    }
}

void UIDailyChallengeTrophyImage::ShowAtScale(engine::Sprite* sprite, float scale) {
    if (engine::Image* image = m_image.get()) {
        image->SetSprite(sprite);
        // The image takes the sprite's own size first, so the scale below is relative to that and
        // not to the previous sprite's size.
        image->SetNativeSize();
        image->transform()->SetLocalScale({scale, scale, 1});
    }
}

void UIDailyChallengeTrophyImage::Describe(engine::TypeBuilder& type) {
    type.Field("m_image", &UIDailyChallengeTrophyImage::m_image)
        .Field("m_oldfScale", &UIDailyChallengeTrophyImage::m_oldfScale)
        .Field("m_fScale", &UIDailyChallengeTrophyImage::m_fScale)
        .Field("m_trophyLevel", &UIDailyChallengeTrophyImage::m_trophyLevel)
        .Field("m_trophy", &UIDailyChallengeTrophyImage::m_trophy)
        .Field("m_oldTrophy", &UIDailyChallengeTrophyImage::m_oldTrophy)
        .Field("m_trophyMaterials", &UIDailyChallengeTrophyImage::m_trophyMaterials);
}
