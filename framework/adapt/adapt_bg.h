#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/sprite.h"
#include "framework/event_system.h"

// The table background: the picture of the table theme in use for the current orientation,
// scaled to cover this rectangle; made again on every orientation change and every change of
// the background theme.
class AdaptBg : public engine::Component {
public:
    void OnOrientationChanged(bool isPortrait);
    void OnRefreshTheme(int key, const Vorn::EventParams& param);

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ResetBg();

    // Kept while its image shows it.
    std::shared_ptr<engine::Sprite> m_picture;
};
