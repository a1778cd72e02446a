#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

// Swaps the canvas scaler's reference resolution for landscape and picks the side it matches.
class OrientatableCanvas : public engine::Component {
public:
    void OnOrientationChangeCallback(bool isPortrait);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::CanvasScaler> m_canvasScaler;
    engine::Vector2 m_defaultCanvasReferenceResolution;
};

// One container and the elements moved into it when its orientation is shown.
struct LayoutGroupCell {
    engine::Ref<engine::Transform> container;
    std::vector<engine::Ref<engine::Transform>> elements;
};

// Moves elements between the portrait and the landscape containers.
class AdaptUI : public engine::Component {
public:
    using LayoutGroupCell = ::LayoutGroupCell;

    void OnOrientationChangeCallback(bool isPortrait);

    std::vector<LayoutGroupCell> m_portraitLayoutGroups;
    std::vector<LayoutGroupCell> m_landscapeLayoutGroups;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// The same on the older orientation singleton, which never turns: its portrait groups show.
class OrientatableUI : public engine::Component {
public:
    using LayoutGroupCell = ::LayoutGroupCell;

    void OnOrientationChangeCallback(bool isPortrait);

    std::vector<LayoutGroupCell> m_portraitLayoutGroups;
    std::vector<LayoutGroupCell> m_landscapeLayoutGroups;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;
};
