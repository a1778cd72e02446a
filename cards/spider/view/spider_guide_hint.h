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
    void LateUpdate() override;

private:
    void MoveToFollowed();

    bool m_visible = false;
};

}  // namespace CardGame::Spider
