#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// A number badge that copies a target picture: "in" flies the copy from the target to the
// middle of the screen, where the number shows and both fade; "out" grows the copy in the
// middle, shows the number and flies it into the target. The effect stays in place when done
// (invisible); its sequence dies with it.
class NotificationEffect : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr float kOffsetY = 120;
    static constexpr int kPathPoints = 10;

    engine::Ref<engine::Text> m_textNum;
    engine::Ref<engine::Image> m_imageTarget;

    // Opens a new effect through the UI manager and sets it up; nothing (no callback) when the
    // effect cannot open.
    static void Show(bool isIn, const std::string& num, const engine::Image* targetImage,
                     float scaleW, Callback callBack);

    void Setup(bool isIn, const std::string& num, const engine::Image* targetImage, float scaleW,
               Callback callBack);

    // The badge's whole-number scale: how many badge widths fit in the given width.
    float scale() const { return m_scale; }
    bool isPlaying() const { return m_seq.IsPlaying(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void OnDestroy() override;

private:
    void PlayIn();
    void PlayOut();
    void Finish();

    bool m_isIn = false;
    std::string m_Num;
    engine::Ref<const engine::Image> m_target;
    Callback m_callBack;
    std::array<engine::Vector3, kPathPoints> m_pathPos{};
    float m_scale = 1;
    float m_scaleW = 0;
    engine::Sequence m_seq;
};
