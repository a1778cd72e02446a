#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "progression/chest/star_chest_component.h"
#include "shell/ui/base_dialog.h"

// The opened chest: the box comes up from a start point, shows the contents of the chest the
// task opened last and, after a while, a Claim button that hands the slots to the claiming
// dialog. The back key does nothing.
class StarChestDialog final : public BaseDialog {
public:
    static constexpr float kShowBoxDelay = 1.133F;
    static constexpr float kClaimDelay = 4.23F;

    engine::Ref<engine::Button> m_buttonClaim;
    engine::Ref<engine::Transform> m_pos;
    engine::Ref<engine::Image> m_mask;
    engine::Vector3 m_startPos;
    std::function<void()> m_closeCallback;
    engine::Ref<StarChestComponent> m_boxChest;

    // Null when the dialog cannot open. Every opener opens the chest first.
    static StarChestDialog* Show(engine::Vector3 startPos, std::function<void()> closeCallback);

    void OnClaim();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Run();
    engine::Routine CloseSoon();
    void ShowBox();

    std::vector<CardGame::Picture> m_pictures;
    bool m_claimed = false;
};
