#pragma once

#include <functional>

#include "data/theme/theme_item.h"
#include "progression/guides/task_guide.h"

// The theme guide "ChangeTheme": leads a new player through choosing the second background and
// the second table effect in the in-game bag, then to its close button.
class GuideItemChangeTheme final : public TaskGuide::GuideItem {
public:
    static constexpr const char* kBackgroundTab = "BackgroundTab";
    static constexpr const char* kBackgroundItem = "BackgroundItem";
    static constexpr const char* kEffectTab = "EffectTab";
    static constexpr const char* kEffectItem = "EffectItem";
    static constexpr const char* kCloseTheme = "CloseTheme";

    GuideItemChangeTheme() : GuideItem(TaskGuide::kThemeGuideName) {}

    Status startedStatus() override;
    void DoGuide(TaskGuide::Callback finishedCallback) override;

    // Accepts a button whose bag cell shows the second item of this kind.
    static TaskGuide::FindeMethod SecondItemFilter(ThemeItem::ItemType kind);

private:
    void BackgroundStage(TaskGuide::Callback next);
    void EffectStage(TaskGuide::Callback next);
    static void CloseStage(TaskGuide::Callback finishedCallback);
};
