#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

// Flies a badge along a curve from a start point to a target, such as a won theme item to the
// themes button: it pops in, sweeps out to the left and in to the target, shrinks, fades, then
// calls back and goes away. The badge shows either a number on its background or an item
// moved into it.
class NotificationBgEffect : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr float kOffsetY = 120;
    static constexpr int kPathPoints = 10;
    static constexpr int kNumFontSize = 70;

    engine::Ref<engine::Text> m_textNum;
    engine::Ref<engine::Image> m_imageTarget;
    engine::Ref<engine::Transform> m_trBgk;
    engine::Ref<engine::GameObject> m_goBgk;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;

    // A number badge; a colour of all zeros keeps the template's colour. A start of (0, 0, 0)
    // starts the badge just above the middle of the screen.
    static void Show(const std::string& str, engine::Sprite* sprite, engine::Vector3 startPos,
                     engine::Vector3 endPos, Callback callBack, engine::Color color);
    // An item badge: `tr` is moved into the badge and flies with it. `isShowBg` is passed on by
    // callers and changes nothing.
    static void Show(engine::Transform* tr, bool isShowBg, engine::Vector3 startPos,
                     engine::Vector3 endPos, Callback callBack);

    void SetupNumber(const std::string& str, engine::Sprite* sprite, engine::Vector3 startPos,
                     engine::Vector3 endPos, Callback callBack, engine::Color color);
    void SetupItem(engine::Transform* tr, engine::Vector3 startPos, engine::Vector3 endPos,
                   Callback callBack);

    static void Describe(engine::TypeBuilder& type);

private:
    void Fly();
    void OnArrived();

    std::string m_num;
    engine::Ref<engine::Sprite> m_sprite;
    engine::Color m_color{};
    engine::Vector3 m_startPos;
    engine::Vector3 m_endPos;
    Callback m_callBack;
    std::array<engine::Vector3, kPathPoints> m_pathPos{};
};
