/*
 * Mirrors the star chest's progress in a bar, a text and two alternative info objects, and opens
 * the chest on a tap. The numbers belong to TaskStarChest; ReloadProgress copies the real count
 * from it, while AddStars first animates from the displayed count and then falls back on
 * ReloadProgress. The current button is reachable through s_instance from Awake until OnDestroy.
 */
#include "progression/chest/button_star_chest.h"

#include <string>
#include <utility>

#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/ui_tweens.h"
#include "progression/chest/star_chest_dialog.h"
#include "progression/chest/star_chest_warning_dialog.h"
#include "progression/chest/task_star_chest.h"

engine::Ref<ButtonStarChest> ButtonStarChest::s_instance;

namespace {

// 30 stars of 120 fill a quarter of the bar; a target of 0 gives an empty bar instead of a
// division by zero.
float Fill(int stars, int target) {
    return target > 0 ? static_cast<float>(stars) / static_cast<float>(target) : 0.F;
}

}  // namespace

void ButtonStarChest::Awake() {
    // The button that woke last is the one S() returns.
    s_instance = this;
    if (engine::Button* button = m_button.get()) {
        button->onClick().AddListener(this, &ButtonStarChest::OnClick);
    }
}

void ButtonStarChest::Start() {
    ReloadProgress();
}

void ButtonStarChest::OnDestroy() {
    // If another button has taken the place meanwhile, destroying this one must not clear it.
    if (s_instance.get() == this) {
        s_instance = nullptr;
    }
}

void ButtonStarChest::ReloadProgress() {
    const TaskStarChest* task = TaskStarChest::S();
    if (task == nullptr) {
        return;
    }
    const int stars = task->realStars();
    const int target = task->targetStars();
    if (engine::GameObject* collecting = m_goCollectingInfo.get()) {
        collecting->SetActive(stars != target);
    }
    if (engine::GameObject* full = m_goFullInfo.get()) {
        full->SetActive(stars == target);
    }
    if (engine::Slider* bar = m_silderProgress.get()) {
        bar->SetValue(Fill(stars, target));
    }
    if (engine::Text* info = m_textStarInfo.get()) {
        info->SetText(std::to_string(stars) + "/" + std::to_string(target));
    }
}

void ButtonStarChest::AddStars(std::function<void()> finishedCallback, int stars) {
    const TaskStarChest* task = TaskStarChest::S();
    engine::Slider* bar = m_silderProgress.get();
    // With nothing to animate the callback still runs, at once, so a caller waiting for it can go
    // on.
    if (task == nullptr || task->isStartChestFull() || bar == nullptr) {
        if (finishedCallback) {
            finishedCallback();
        }
        return;
    }
    // With 40 stars displayed, 15 added and a target of 100, the bar runs to 0.55 and the text
    // then reads 55/100.
    const int shown = stars + task->displayedStars();
    const int target = task->targetStars();
    // The text changes when the bar arrives. The callback is moved into the completion handler, as
    // it must outlive this call.
    engine::TweenValue(bar, Fill(shown, target), 0.3F)
        .OnComplete([this, shown, target, finished = std::move(finishedCallback)] {
            if (engine::Text* info = m_textStarInfo.get()) {
                info->SetText(std::to_string(shown) + "/" + std::to_string(target));
            }
            if (finished) {
                finished();
            }
            // Comes last, so the real count from the task has the final word over the animated
            // one.
            ReloadProgress();
        });
}

engine::Vector3 ButtonStarChest::GetPositionOfStar() const {
    const engine::Image* star = m_imageStar.get();
    // Falls back on the button's own position, so flying stars have a goal even without a star
    // image.
    return star != nullptr ? star->transform()->position() : transform()->position();
}

void ButtonStarChest::OnClick() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    TaskStarChest* task = TaskStarChest::S();
    if (task == nullptr) {
        return;
    }
    // A chest that can't be opened yet leads to the warning dialog and leaves the task unchanged.
    if (!task->isStartChestCanOpen()) {
        StarChestWarningDialog::Show();
        return;
    }
    // The task opens the chest before the dialog is shown, because the dialog reads the rewards
    // from the task and gets none passed in.
    task->OpenOnce();
    ReloadProgress();
    // The box starts from the zero position, and nothing is called back on closing.
    StarChestDialog::Show({}, nullptr);
}

void ButtonStarChest::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_button", &ButtonStarChest::m_button)
        .Field("m_silderProgress", &ButtonStarChest::m_silderProgress)
        .Field("m_textStarInfo", &ButtonStarChest::m_textStarInfo)
        .Field("m_goCollectingInfo", &ButtonStarChest::m_goCollectingInfo)
        .Field("m_goFullInfo", &ButtonStarChest::m_goFullInfo)
        .Field("m_imageStar", &ButtonStarChest::m_imageStar)
        .Method("OnClick", &ButtonStarChest::OnClick);
}
