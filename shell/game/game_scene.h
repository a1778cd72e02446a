#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "framework/event_system.h"
#include "shell/game/skipped_steps.h"

// The root component of the scene "game": hands the scene's UI canvas to the UI manager and its
// table canvas to the round controller, plays the table's external animations, starts or
// resumes the first round and pushes the game page, and turns the messages for a new game, a
// resumed game, a theme change and a settings change into round and table calls.
class GameScene final : public engine::Component {
public:
    static constexpr const char* kSceneName = "game";
    // Asks a new player for their experience, then runs the given start of the first round.
    static inline std::function<void(std::function<void()>)> askPlayerExperience;

    // The table canvas; built under m_tableRoot when the scene data names none.
    engine::Ref<CardGame::Spider::SpiderTableCanvas> m_tableUI;
    // The parent of dialogs, notifications, effects and pages.
    engine::Ref<engine::Canvas> m_uiCanvas;
    // Where the table canvas is built.
    engine::Ref<engine::RectTransform> m_tableRoot;

    void OnEvent(int key, const Vorn::EventParams& param);
    // Answers whether the scene plays the animation: only "Magic" does.
    bool PlayExternalAnimation(const std::string& tag, CardGame::ActionVoid<> finished,
                               const std::vector<std::any>& otherInfo);
    void StopExternalAnimation(const std::string& tag);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The first round of the run, then the game page.
    void GameStart();
    void OnRefreshTheme(const Vorn::EventParams& param);
    void OnRefreshSettings(const Vorn::EventParams& param);

    SkippedSteps m_skipped{"GameScene"};
};
