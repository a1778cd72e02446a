#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

// Keeps one rectangle clear of the screen's unsafe edges, or (the Fill kinds) stretches it over
// them. Fixes when it starts and again on the safe-area event.
class FixIphoneX : public engine::Component {
public:
    enum class FixType {
        Bottom = 0,
        Top = 1,
        Full = 2,
        TopFill = 3,
        TopFull = 4,
        Left = 5,
        Right = 6,
        LeftFill = 7,
        RightFill = 8,
        AllFull = 9
    };

    // The safe rectangle in canvas units, y from the top; empty while the canvas has no height.
    static engine::Rect safeArea();

    void Fix();
    void UnDoFix();
    void UnDoFixRatio();
    void SaveDef();
    void OnOrientationChanged(bool resolutionRatio);

    FixType m_fixType = FixType::Bottom;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Rect lastSafetyArea;
    engine::Vector2 m_defAnchoredPosition;
    engine::Vector2 m_defOffsetMax;
    engine::Vector2 m_defOffsetMin;
    engine::Ref<engine::RectTransform> trans;
};
