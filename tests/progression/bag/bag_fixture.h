#pragma once

#include <cstdlib>
#include <map>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/theme/theme.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/views/grid_list_view.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {

// A booted game with helpers to reach the bags' parts and to look at the screen.
class BagTest : public GameStartTest {
protected:
    using Status = ThemeItem::ItemStatus;

    void SetUp() override {
        GameStartTest::SetUp();
        Boot(NativeSettings());
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    }
    // The native stand-in's settings for the boot.
    virtual std::string NativeSettings() const { return "{}"; }
    static Theme& theme() { return DataMgr::S().theme(); }
    static void SetCoins(int coins) { DataMgr::S().player().coins(coins); }
    static int Coins() { return DataMgr::S().player().coins(); }

    static engine::GameObject* Dialog(UIDialogName name) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
    static engine::GameObject* Part(UIDialogName name, const std::string& path) {
        engine::GameObject* dialog = Dialog(name);
        engine::Transform* found = dialog ? dialog->transform()->Find(path) : nullptr;
        return found ? found->gameObject() : nullptr;
    }
    void Press(UIDialogName name, const std::string& path) {
        engine::GameObject* part = Part(name, path);
        ASSERT_NE(part, nullptr) << path;
        part->GetComponent<engine::Button>()->Press();
        Step(kFrame, 2);
    }
    // The shown grid items by their index in the page's list.
    template <class Cell>
    static std::map<int, Cell*> Cells(const Vorn::UGridListView* grid) {
        std::map<int, Cell*> cells;
        for (const auto& item : grid->items()) {
            if (item && item->activeInHierarchy()) {
                if (auto* cell = item->GetComponent<Cell>()) {
                    cells[cell->index] = cell;
                }
            }
        }
        return cells;
    }
    static bool Shown(const engine::GameObject* object) {
        return object != nullptr && object->activeInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return Shown(object.get()); }

    // Renders the screen (kept under SPIDER_SHOTS when set).
    const engine::render::Image& Shot(const std::string& name) {
        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 1);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + name + ".png");
        }
        return shot;
    }
    // The pixel at a fraction of an object's rectangle, from its lower left corner.
    static engine::render::Rgba8 At(const engine::render::Image& shot, engine::GameObject* object,
                                    float fx, float fy) {
        const auto* rect = object->GetComponent<engine::RectTransform>();
        const auto corners = rect->GetWorldCorners();
        const float x = corners[0].x + (corners[2].x - corners[0].x) * fx;
        const float y = corners[0].y + (corners[2].y - corners[0].y) * fy;
        return shot.Pixel(static_cast<int>(x), shot.height() - 1 - static_cast<int>(y));
    }
    void Rotate(int width, int height) {
        engine::Screen::SetSize(width, height);
        m_renderer.Resize(width, height);
        AdaptMgr::Existing()->CheckOrientation(false);
        Step(kFrame, 3);
    }
};

}  // namespace spider_app
