#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"

// Matches the canvas scaler to the side that the screen is wider on.
class ScaleCanvas : public engine::Component {
public:
    static engine::Canvas* currentCanvas();

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

protected:
    void Awake() override;
};

// Sizes a background to cover the canvas.
class ScaleBg : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::RectTransform> rect;
};

// Places the anchored x as a share of a 1920-unit design width.
class PercentScreenX : public engine::Component {
public:
    float standadX = 0;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};

// Scales the object to its parent's rectangle.
class ContentMode : public engine::Component {
public:
    enum class EnumContentMode {
        None = 0,
        ScaleToFill = 1,
        ScaleAspectFit = 2,
        ScaleAspectFill = 3
    };

    EnumContentMode contentMode = EnumContentMode::None;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};

// Puts the children in a row or column at fixed steps from the centre.
class AutomaticLayout : public engine::Component {
public:
    enum class LayoutType { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    void SetLayout();

    float m_offset = 50;
    LayoutType m_type = LayoutType::Right;

    static void Describe(engine::TypeBuilder& type);
};

// A dialog that spans a short landscape parent less a margin, else keeps its design height.
class DialogAdapt : public engine::Component {
public:
    void OnOrientationChanged(bool isPortrait);
    engine::RectTransform* mComponent() const { return _Component.get(); }

    int m_margin = 60;
    std::function<void()> onDialogAdapt;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    float m_maxHeight = 0;
    engine::Ref<engine::RectTransform> _Component;
};

// In landscape on a tall enough canvas, lifts two buttons above the banner.
class LandscapeControlPadAdapt : public engine::Component {
public:
    void OnOrientationChanged(bool isPortrait);

    engine::Ref<engine::RectTransform> m_transVedio;
    engine::Ref<engine::RectTransform> m_transMagic;
    int m_maxWith = 0;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// In landscape, shows the bottom pad only on a tall enough canvas.
class LandscapeTablePadAdapt : public engine::Component {
public:
    void OnOrientationChanged(bool isPortrait);

    int m_maxWith = 0;
    engine::Ref<engine::LayoutElement> m_bottom;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
