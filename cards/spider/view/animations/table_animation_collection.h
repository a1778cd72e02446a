#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cards/spider/view/animations/table_animation.h"
#include "cards/spider/view/card_ui.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace CardGame::Spider {

// Flies each completed run of thirteen card views (one run after another in the list) from
// the table into its collection pile, straight or along an S-shaped curve.
class TableAnimationCollection final : public TableAnimation {
public:
    enum class FlightStyle { GatherThenCurve = 0, Straight = 1 };

    // `isMagic`: the card views come from the magic wand, whose animation has reversed the
    // shared list; each run is read back in the table's order.
    TableAnimationCollection(std::string tag, std::shared_ptr<std::vector<CardUI*>> cardUIs,
                             bool isMagic);
    ~TableAnimationCollection() override;

    // The 20 points of the curved flight after `start`, ending at `end`: it swings up first
    // when flying rightwards, down first otherwise.
    static std::vector<engine::Vector3> FlightPath(engine::Vector3 start, engine::Vector3 end);

    // Finishes when the last card view has landed.
    void DoAnimation(SpiderTableCanvas* tableUI, ActionVoid<> finishedAction) override;
    // Stops the flights where they are; nothing lands.
    void Cancel() override;

private:
    void FlyRun(const std::vector<CardUI*>& run, float runDelay, FlightStyle style);
    void Land(CardUI* cardUI);
    void Keep(engine::Tween tween);

    int m_curUpCount = 0;
    float m_animationDuration = 0.6f;
    std::shared_ptr<std::vector<CardUI*>> m_cardUIs;
    ActionVoid<> m_finishedAction;
    bool m_isMagic;
    SpiderTableCanvas* m_tableUI = nullptr;
    std::vector<engine::Tween> m_flights;
};

}  // namespace CardGame::Spider
