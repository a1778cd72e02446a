/*
 * Holds the registered guide buttons and decides when a one-time guide is due, shows it and
 * records that it is done. A check builds a short-lived GuideItemSingleTime, asks its
 * startedStatus and, when it is working, calls DoGuide; the tap then stores step -1. Steps live in
 * the task's settings under the guide's name, so two guides with the same name would share one
 * step.
 */
#include "progression/guides/task_guide.h"

#include <algorithm>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "progression/guides/guide_button.h"
#include "progression/guides/guide_dialog.h"

namespace {

constexpr const char* kLuckySpinGuide = "LuckySpin";
constexpr const char* kLuckySpinFinishedFrom = "1.0.3";

}  // namespace

int GuidePlayerLevel() {
    return DataMgr::S().player().totalWinCount() + 1;
}

// Without a task the step reads as 0, the same as a guide that was never started, and the setter
// below drops its value.
int TaskGuide::GuideItem::step() const {
    const TaskGuide* task = TaskGuide::S();
    return task != nullptr ? task->GetGuideStep(name) : 0;
}

void TaskGuide::GuideItem::step(int value) {
    if (const TaskGuide* task = TaskGuide::S()) {
        task->SetGuideStep(name, value);
    }
}

TaskGuide::GuideItemSingleTime::GuideItemSingleTime(std::string guideTag, int level, bool isForce)
    : GuideItem(std::move(guideTag)), m_level(level), m_isForce(isForce) {}

// More than a query: it can finish the guide. With m_level 3, a player with one win is at level 2
// and gets NotReach, two wins make level 3 and isWorking, and three wins make level 4, which
// stores -1 and returns isFinished. Level 0 skips the comparison and stays working until the step
// is -1.
TaskGuide::GuideItem::Status TaskGuide::GuideItemSingleTime::startedStatus() {
    if (step() == -1) {
        return Status::isFinished;
    }
    if (m_level == 0) {
        return Status::isWorking;
    }
    const int level = GuidePlayerLevel();
    if (m_level == level) {
        return Status::isWorking;
    }
    if (m_level > level) {
        return Status::NotReach;
    }
    // Its level has passed: given up for good.
    step(-1);
    return Status::isFinished;
}

void TaskGuide::GuideItemSingleTime::DoGuide(Callback finishedCallback) {
    // Copies the name instead of capturing this, because the item is a local of
    // CheckAndShowSingleTimeGuide and is gone by the time of the tap. The step is stored before
    // the callback runs, so the callback already sees the guide finished.
    auto click = [guideName = name, finishedCallback = std::move(finishedCallback)] {
        if (const TaskGuide* task = TaskGuide::S()) {
            task->SetGuideStep(guideName, -1);
        }
        if (finishedCallback) {
            finishedCallback();
        }
    };
    if (m_isForce) {
        GuideDialog::Show(name, std::move(click), nullptr);
        return;
    }
    // A free guide needs its button registered now. If none is found, neither the step nor the
    // callback is touched, and a later check can try again.
    const TaskGuide* task = TaskGuide::S();
    GuideButton* button = task != nullptr ? task->FindGuideButton(name, nullptr) : nullptr;
    if (button == nullptr) {
        Vorn::Log::i("TaskGuide: no button answers to the guide {0}; it stays due", name);
        return;
    }
    button->ShowFreeGuide(std::move(click));
}

TaskGuide::TaskGuide() {
    taskId = TaskID::Guide;
    taskName = TaskIDName(TaskID::Guide);
    taskMinLevel = 1;
    taskAppLaunchPriority = TaskAppLaunchPriority::Guide;
}

// Does not look for duplicates: a button registered twice has two entries and needs two calls of
// UnRegistGuideButton.
void TaskGuide::RegistGuideButton(GuideButton* button) {
    if (button == nullptr) {
        return;
    }
    if (!m_guideButtons) {
        m_guideButtons = std::make_unique<std::vector<engine::Ref<GuideButton>>>();
    }
    m_guideButtons->emplace_back(button);
}

void TaskGuide::UnRegistGuideButton(const GuideButton* button) {
    if (!m_guideButtons) {
        return;
    }
    const auto first = std::find_if(m_guideButtons->begin(), m_guideButtons->end(),
                                    [button](const auto& ref) { return ref.get() == button; });
    if (first != m_guideButtons->end()) {
        m_guideButtons->erase(first);
    }
    // Buttons destroyed without being disabled leave dead entries.
    std::erase_if(*m_guideButtons, [](const auto& ref) { return ref.get() == nullptr; });
}

// Registration order decides between buttons with the same tag. Entries whose button is gone are
// skipped, and `method` is asked only about live buttons whose tag matches.
GuideButton* TaskGuide::FindGuideButton(const std::string& guideTag,
                                        const FindeMethod& method) const {
    if (!m_guideButtons) {
        return nullptr;
    }
    for (const auto& ref : *m_guideButtons) {
        GuideButton* button = ref.get();
        if (button != nullptr && button->guideTag == guideTag && (!method || method(*button))) {
            return button;
        }
    }
    return nullptr;
}

// A guide with nothing stored reads as 0, so new guides need no setup.
int TaskGuide::GetGuideStep(const std::string& guideName) const {
    return GetSettingInt(guideName, 0, false);
}

void TaskGuide::SetGuideStep(const std::string& guideName, int guideStep) const {
    SetSettingInt(guideName, guideStep, false, true);
}

// Asking has the side effect of startedStatus: for a target level the player has already passed,
// it stores -1 and ends the guide for good.
bool TaskGuide::IsSingleTimeGuideWorking(const std::string& guideTag, int targetLevel) const {
    GuideItemSingleTime item(guideTag, targetLevel, false);
    return item.startedStatus() == GuideItem::Status::isWorking;
}

void TaskGuide::CheckAndShowSingleTimeGuide(const std::string& guideTag, int targetLevel,
                                            bool isForce) const {
    GuideItemSingleTime item(guideTag, targetLevel, isForce);
    if (item.startedStatus() == GuideItem::Status::isWorking) {
        item.DoGuide([] {});
    }
}

void TaskGuide::ForceFinishSingleTimeGuide(const std::string& guideTag) const {
    SetGuideStep(guideTag, -1);
}

// Compares numbers because as text "1.0.10" would sort before "1.0.3". Coming from a version below
// 1.0.3 marks the guide finished; coming from 1.0.3 itself leaves its step alone.
void TaskGuide::OnVersionUpgrade(const std::string& oldVersion) {
    if (Utils::ConvertVersionStringToNumber(oldVersion) <
        Utils::ConvertVersionStringToNumber(kLuckySpinFinishedFrom)) {
        ForceFinishSingleTimeGuide(kLuckySpinGuide);
    }
}
