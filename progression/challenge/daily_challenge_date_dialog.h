#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

// The banner that slides in over the table while a challenge is played: its date for three
// seconds, or until the player touches the screen, then it slides out and closes.
class DailyChallengeDateDialog final : public engine::Component {
public:
    using Action = std::function<void()>;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kHoldSeconds = 3;

    engine::Ref<engine::Image> m_imageIcon;
    // [0] today's challenge, [1] an earlier day's.
    std::vector<engine::Ref<engine::Sprite>> m_sprites;
    engine::Ref<engine::Text> m_textPic;
    engine::Ref<engine::RectTransform> m_rtT;
    float m_moveY = 600;
    float m_delay = 0;

    static void Show(Action callBack, float delay);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;

private:
    void Finish();

    Action m_closeCallback;
    bool m_bPlayerRemoveAction = false;
};
