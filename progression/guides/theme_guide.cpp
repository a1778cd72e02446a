/*
 * Leads the player through the bag in stages: pick the second background, pick the second effect,
 * close the bag. Each stage shows a GuideDialog whose tap callback stores the step and starts the
 * next stage, and tabs or items that are no longer needed are skipped. The item statuses are read
 * again at each stage, as the previous tap may have changed them. The stored step records progress
 * but does not resume it: a new start resets it to 0.
 */
#include "progression/guides/theme_guide.h"

#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/theme/theme.h"
#include "framework/log.h"
#include "progression/bag/bag_cells.h"
#include "progression/guides/guide_button.h"
#include "progression/guides/guide_dialog.h"

namespace {

using ItemStatus = ThemeItem::ItemStatus;

bool Owned(ItemStatus status) {
    return status == ItemStatus::Normal || status == ItemStatus::Selected;
}

// The status of the second item of each kind; none when the theme data holds fewer.
bool SecondItems(ItemStatus& background, ItemStatus& effect) {
    Theme& theme = DataMgr::S().theme();
    auto& backgrounds = theme.GetAllBackgrounds();
    auto& effects = theme.GetAllEffects();
    if (backgrounds.size() < 2 || effects.size() < 2) {
        Vorn::Log::e("TaskGuide: the theme data holds fewer than two backgrounds or effects");
        return false;
    }
    background = backgrounds[1].status;
    effect = effects[1].status;
    return true;
}

}  // namespace

void TaskGuide::CheckAndShowThemeGuide() const {
    GuideItemChangeTheme item;
    if (item.startedStatus() == GuideItem::Status::isWorking) {
        item.DoGuide([] {});
    }
}

// Both items owned ends the guide for good. A locked background, or an owned background with a
// locked effect, means not yet. A background that is neither owned nor locked is enough to start,
// even while the effect is still locked.
TaskGuide::GuideItem::Status GuideItemChangeTheme::startedStatus() {
    if (step() == -1) {
        return Status::isFinished;
    }
    ItemStatus background{};
    ItemStatus effect{};
    // Too little theme data counts as not reached, so the guide is not marked finished and can
    // still start later.
    if (!SecondItems(background, effect)) {
        return Status::NotReach;
    }
    if (Owned(background) && Owned(effect)) {
        step(-1);
        return Status::isFinished;
    }
    if (background == ItemStatus::Locked || (Owned(background) && effect == ItemStatus::Locked)) {
        return Status::NotReach;
    }
    // Working: an interrupted guide starts again from its first step.
    step(0);
    return Status::isWorking;
}

// Buttons of many cells can share a tag, so the cell above the button decides: index 1 is the
// second item, the same one SecondItems reads, and the kind tells backgrounds from effects.
TaskGuide::FindeMethod GuideItemChangeTheme::SecondItemFilter(ThemeItem::ItemType kind) {
    return [kind](GuideButton& button) {
        const auto* cell = button.gameObject()->GetComponentInParent<BagBaseCell>();
        return cell != nullptr && cell->themeItem != nullptr && cell->themeItem->index == 1 &&
               cell->themeItem->itemType() == kind;
    };
}

// The later stages run from taps, when the item that started the guide no longer exists; the
// lambdas therefore capture no this and create a new GuideItemChangeTheme, which works because the
// step is stored by name.
void GuideItemChangeTheme::DoGuide(TaskGuide::Callback finishedCallback) {
    BackgroundStage([finishedCallback = std::move(finishedCallback)]() mutable {
        GuideItemChangeTheme().EffectStage(
            [finishedCallback = std::move(finishedCallback)]() mutable {
                CloseStage(std::move(finishedCallback));
            });
    });
}

void GuideItemChangeTheme::BackgroundStage(TaskGuide::Callback next) {
    ItemStatus background{};
    ItemStatus effect{};
    if (!SecondItems(background, effect)) {
        return;
    }
    // Nothing to pick here: step 2, the same value a tap on the item stores, and straight on to
    // the effects.
    if (Owned(background)) {
        step(2);
        next();
        return;
    }
    auto item = [next = std::move(next)]() mutable {
        GuideItemChangeTheme().step(2);
        next();
    };
    auto guideItem = [item = std::move(item)]() mutable {
        GuideDialog::Show(kBackgroundItem, std::move(item),
                          SecondItemFilter(ThemeItem::ItemType::Background));
    };
    // Page 0 shows the backgrounds. When another page was last open, the tab is pointed at first
    // and its tap stores step 1; otherwise the guide goes directly to the item.
    if (DataMgr::S().theme().lastThemePageIndex() != 0) {
        GuideDialog::Show(
            kBackgroundTab,
            [guideItem = std::move(guideItem)]() mutable {
                GuideItemChangeTheme().step(1);
                guideItem();
            },
            nullptr);
    } else {
        guideItem();
    }
}

void GuideItemChangeTheme::EffectStage(TaskGuide::Callback next) {
    ItemStatus background{};
    ItemStatus effect{};
    if (!SecondItems(background, effect)) {
        return;
    }
    if (Owned(effect)) {
        step(-1);
        next();
        return;
    }
    // Step -1 is stored at the tap on the effect, before the close stage, so leaving without
    // tapping the close button does not bring the guide back.
    auto item = [next = std::move(next)]() mutable {
        GuideItemChangeTheme().step(-1);
        next();
    };
    auto guideItem = [item = std::move(item)]() mutable {
        GuideDialog::Show(kEffectItem, std::move(item),
                          SecondItemFilter(ThemeItem::ItemType::Effect));
    };
    // Mirrors the background stage: page 1 already shows the effects, and from another page the
    // tab comes first and stores step 3.
    if (DataMgr::S().theme().lastThemePageIndex() == 1) {
        guideItem();
    } else {
        GuideDialog::Show(
            kEffectTab,
            [guideItem = std::move(guideItem)]() mutable {
                GuideItemChangeTheme().step(3);
                guideItem();
            },
            nullptr);
    }
}

// Stores no step, since both ways here have already set -1; the tap only runs the caller's
// callback.
void GuideItemChangeTheme::CloseStage(TaskGuide::Callback finishedCallback) {
    GuideDialog::Show(kCloseTheme, std::move(finishedCallback), nullptr);
}
