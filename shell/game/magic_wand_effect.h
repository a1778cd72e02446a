#pragma once

#include <functional>
#include <memory>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/widgets/magic_wand_behaviour.h"

// The wand drawn over the table while the magic runs: it strikes the run's first card, which
// lets the table go on, and goes away when its animation is over. Left of the second column
// it is mirrored, so it swings in from the table's edge.
class MagicWandEffect final : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr const char* kStrikeState = "Strike";

    engine::Vector3 m_position;
    Action m_finishedCallback;
    engine::Ref<engine::GameObject> m_goEffect;
    engine::Ref<UI_B::MagicWandBehaviour> m_magicWand;

    static void Show(engine::Vector3 position, Action finishedCallback);

    // The wand's swing: the strike event a third of the way in, the end event at its end.
    static std::shared_ptr<engine::AnimatorController> StrikeController();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;

private:
    void OnKnock();
};
