/*
 * Plays a star's trip from the play button to the chest button as a chain of delayed steps. Show
 * opens the dialog and stores the callback and the target point, then Start waits and begins the
 * rise, whose end leads through StarArrived into the flight. The flight ends by handing one star
 * to the chest button, and its completion callback runs Finish. Finish closes the dialog and then
 * calls the stored callback.
 */
#include "shell/home/star_fly_to_chest_dialog.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "progression/chest/button_star_chest.h"
#include "shell/home/play_buttons.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kRiseHeight = 80;
constexpr float kRiseScale = 2.7f;
constexpr float kPunchSeconds = 0.02f;

}  // namespace

// The open call has to deliver the instance before it returns, since the captured local is read
// right after it. If none came, the result is null and the callback is not stored.
StarFlyToChestDialog* StarFlyToChestDialog::Show(Callback finishedCallback) {
    StarFlyToChestDialog* opened = nullptr;
    UIMgr::S().OpenUIDialog(UIDialogName::StarFlyToBoxDialog, [&](engine::GameObject* instance) {
        opened = instance->GetComponent<StarFlyToChestDialog>();
    });
    if (opened != nullptr) {
        opened->m_finishedCallback = std::move(finishedCallback);
        // The flight's target is read once here, as a world position, and does not follow the
        // chest button afterwards.
        if (const ButtonStarChest* chest = ButtonStarChest::S()) {
            opened->m_vec3StarPos = chest->GetPositionOfStar();
        }
    }
    return opened;
}

void StarFlyToChestDialog::Start() {
    m_nMoveStep = 0;
    m_nStarCount = 1;
    if (engine::Image* star = m_imageStar.get()) {
        star->gameObject()->SetActive(false);
    }
    // The star stays hidden through this delay, until Rise has placed it.
    Invoke("StartMoveStep", kStartDelay);
}

// Runs once per step: first from the delayed call with step 0, then from StarArrived with step 1.
// The arrival count restarts each time.
void StarFlyToChestDialog::StartMoveStep() {
    m_nMoveOverStarCount = 0;
    engine::Image* star = m_imageStar.get();
    if (star == nullptr) {
        Finish();
        return;
    }
    if (m_nMoveStep == 0) {
        Rise(star->transform());
    } else {
        Fly(star->transform());
    }
}

// Out of the play button's star, up and bigger, with a small punch at the top.
void StarFlyToChestDialog::Rise(engine::Transform* star) {
    // The star is moved while still inactive, so it first appears over the button's own star,
    // which is hidden in the same step.
    if (ButtonPlay* play = ButtonPlay::S()) {
        star->SetPosition(play->GetPositionOfStar());
        play->HideStar();
    }
    star->gameObject()->SetActive(true);
    const float r = engine::Random::Range(0.5f, 0.7f);
    const float s = engine::Random::Range(0.8f, 0.9f);
    const float r2 = engine::Random::Range(0.1f, 0.2f);
    // x and z go to 0 in local space, and only the height depends on the start: with r = 0.5 the
    // star climbs 40, with r = 0.7 it climbs 56. The scale ends between 2.16 and 2.43.
    const engine::Vector3 top{0, star->localPosition().y + r * kRiseHeight, 0};
    // The move, scale and rotation share the same 0.3 s, then the punch plays, then the callback.
    // The callback holds a bare this, so the alive check tells the sequence whether the dialog
    // still exists.
    engine::Sequence::Create()
        .Append(engine::TweenLocalMove(star, top, kRiseSeconds).SetEase(engine::Ease::OutBack))
        .Join(engine::TweenScale(star, kRiseScale * s, kRiseSeconds).SetEase(engine::Ease::OutQuad))
        .Join(engine::TweenLocalRotate(star, engine::Vector3{}, kRiseSeconds)
                  .SetEase(engine::Ease::OutQuad))
        .Append(engine::TweenPunchScale(star, engine::Vector3{r2, r2, r2}, kPunchSeconds, 10, 1))
        .AppendCallback([this] { StarArrived(); })
        .SetAliveCheck(
            [self = engine::Ref<StarFlyToChestDialog>(this)] { return self.get() != nullptr; });
}

// Into the chest button's star, back to its own size.
void StarFlyToChestDialog::Fly(engine::Transform* star) {
    engine::Sequence::Create()
        .AppendInterval(kFlightDelay)
        .Append(
            engine::TweenMove(star, m_vec3StarPos, kFlightSeconds).SetEase(engine::Ease::InBack))
        .Join(engine::TweenScale(star, 1.0f, kFlightSeconds))
        .Join(engine::TweenLocalRotate(star, engine::Vector3{}, kFlightSeconds))
        .AppendCallback([this, star] {
            star->gameObject()->SetActive(false);
            ButtonStarChest* chest = ButtonStarChest::S();
            if (chest == nullptr) {
                Finish();
                return;
            }
            // Adding stars finishes through a callback, and the dialog may be gone by then, so it
            // is held by a Ref and tested before Finish.
            const engine::Ref<StarFlyToChestDialog> self(this);
            chest->AddStars(
                [self] {
                    if (StarFlyToChestDialog* dialog = self.get()) {
                        dialog->Finish();
                    }
                },
                1);
        })
        .SetAliveCheck(
            [self = engine::Ref<StarFlyToChestDialog>(this)] { return self.get() != nullptr; });
}

// With one star the first arrival gives 1 >= 1, so the flight starts at once.
void StarFlyToChestDialog::StarArrived() {
    if (++m_nMoveOverStarCount >= m_nStarCount) {
        m_nMoveStep = 1;
        StartMoveStep();
    }
}

void StarFlyToChestDialog::Finish() {
    if (ButtonPlay* play = ButtonPlay::S()) {
        play->ShowStarAnimated();
    }
    // The callback is moved into a local before the close, so calling it does not depend on the
    // dialog's fields and it runs once.
    Callback finished = std::move(m_finishedCallback);
    m_finishedCallback = nullptr;
    UIMgr::S().CloseUIDialog(UIDialogName::StarFlyToBoxDialog);
    if (finished) {
        finished();
    }
}

// Start passes the name StartMoveStep to Invoke as text, so this string and that one must stay
// equal.
void StarFlyToChestDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_imageStar", &StarFlyToChestDialog::m_imageStar)
        .Method("StartMoveStep", &StarFlyToChestDialog::StartMoveStep);
}
