#pragma once

#include <string>

#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"

// The bar at the top of the game page: the moves, the score and the play clock of the deal.
// The clock text is written about once a second of game time, from the round's own clock.
// In landscape, where the columns start at the top edge, it is a smaller strip in the bottom
// left corner, beside the control bar, and slides down out of the screen instead of up.
class GameStatusBar final : public engine::Component {
public:
    static constexpr float kHiddenY = 600;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kLandscapeWidth = 700;
    static constexpr float kLandscapeScale = 0.72f;
    static constexpr float kLandscapeMargin = 12;

    engine::Ref<engine::RectTransform> m_rtContainerP;
    engine::Ref<engine::Text> m_textScore;
    engine::Ref<engine::Text> m_textMoves;
    engine::Ref<engine::Text> m_textTime;
    engine::Ref<engine::Text> m_textTestInfo;

    // "mm:ss" of whole seconds; minutes above 99 take more digits.
    static std::string FormatClock(int seconds);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnMoveCallback();
    void OnEvent(int key, const Vorn::EventParams& param);
    void FitOrientation(bool isPortrait);
    float HiddenY() const { return m_isPortrait ? kHiddenY : -kHiddenY; }

    float m_timer = 1;
    engine::Tween m_slide;
    engine::Ref<CardGame::Spider::SpiderTableCanvas> m_table;
    int m_moveHook = 0;
    bool m_listening = false;
    bool m_isPortrait = true;
    // The template's portrait place: anchors, pivot and size of the bar.
    engine::Vector2 m_portraitAnchorMin;
    engine::Vector2 m_portraitAnchorMax;
    engine::Vector2 m_portraitPivot;
    engine::Vector2 m_portraitSize;
    CardGame::OrientationSubscription m_orientation;
};
