#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace CardGame::Spider {

// The first-game tutorial marker: an outline that rides along with the card it follows.
class SpiderGuideHint final : public engine::Component {
public:
    engine::Ref<engine::Transform> follow;

    // Hidden forgets the card; shown moves onto the followed card and appears.
    void SetVisible(bool visible);
    bool visible() const { return m_visible; }

protected:
    void OnDestroy() override;

private:
    // Every frame while marked visible, whether the marker is active or not: with a card to
    // follow, an inactive marker moves onto it and appears, an active one rides along with it.
    void Step();
    void MoveToFollowed();
    void StopStepping();

    bool m_visible = false;
    int m_stepTimerId = -1;
};

}  // namespace CardGame::Spider
