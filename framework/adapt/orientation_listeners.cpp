/*
 * Rearranges the UI when the screen turns. OrientatableCanvas swaps the scaler's reference
 * resolution and picks the side to match, while AdaptUI and OrientatableUI move elements between
 * portrait and landscape containers through the shared ApplyGroups. Each class subscribes to a
 * manager's event, applies the current orientation once itself without waiting for a change, and
 * unsubscribes on destruction. AdaptUI and the canvas follow AdaptMgr; OrientatableUI follows
 * OrientationMgr.
 */
#include "framework/adapt/orientation_listeners.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"

namespace {

// Shows the current groups with their elements, then hides the other groups' containers.
void ApplyGroups(const std::vector<LayoutGroupCell>& current,
                 const std::vector<LayoutGroupCell>& others) {
    // Elements leave the other groups' containers before those are hidden, so they are not hidden
    // along with them. A container listed for both orientations would end up hidden, as the second
    // loop runs last.
    for (const LayoutGroupCell& cell : current) {
        engine::Transform* container = cell.container.get();
        if (container == nullptr) {
            continue;
        }
        container->gameObject()->SetActive(true);
        for (const auto& element : cell.elements) {
            if (engine::Transform* moved = element.get()) {
                moved->SetParent(container, false);
                // Moving each element to the end in turn leaves them in list order, after children
                // that were already there.
                moved->SetAsLastSibling();
            }
        }
    }
    for (const LayoutGroupCell& cell : others) {
        if (engine::Transform* container = cell.container.get()) {
            container->gameObject()->SetActive(false);
        }
    }
}

}  // namespace

void OrientatableCanvas::Awake() {
    m_canvasScaler = GetComponent<engine::CanvasScaler>();
    if (m_canvasScaler) {
        // Read before the first callback, which overwrites the scaler's own value.
        m_defaultCanvasReferenceResolution = m_canvasScaler->referenceResolution();
    }
    AdaptMgr::S()->onCanvasOrientationChanged.Add(this,
                                                  &OrientatableCanvas::OnOrientationChangeCallback);
    OnOrientationChangeCallback(AdaptMgr::isPortrait());
}

void OrientatableCanvas::OnDestroy() {
    if (AdaptMgr* manager = AdaptMgr::Existing()) {
        manager->onCanvasOrientationChanged.Remove(
            this, &OrientatableCanvas::OnOrientationChangeCallback);
    }
}

void OrientatableCanvas::OnOrientationChangeCallback(bool isPortrait) {
    engine::CanvasScaler* scaler = m_canvasScaler.get();
    if (scaler == nullptr) {
        return;
    }
    // Always starts from the saved size, used as it is for portrait, so repeated calls with the
    // same orientation do not swap it back.
    const engine::Vector2 base = m_defaultCanvasReferenceResolution;
    const engine::Vector2 reference = isPortrait ? base : engine::Vector2{base.y, base.x};
    scaler->SetReferenceResolution(reference);
    const float screenH = static_cast<float>(engine::Screen::height());
    // A 1536 x 2048 screen against 750 x 1334 compares 0.75 with about 0.56, so it is wider and
    // matches height (1). An 1125 x 2436 screen, about 0.46, matches width (0), as does a zero
    // height, which also avoids the division.
    const bool wider =
        screenH > 0 && reference.y > 0 &&
        static_cast<float>(engine::Screen::width()) / screenH > reference.x / reference.y;
    scaler->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
    engine::Canvas::ForceUpdateCanvases();
}

void OrientatableCanvas::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}

// Subscribes here but first applies the layout in Start, so an event raised between the two is
// already handled.
void AdaptUI::Awake() {
    AdaptMgr::S()->onContainerOrientationChanged.Add(this, &AdaptUI::OnOrientationChangeCallback);
}

void AdaptUI::Start() {
    OnOrientationChangeCallback(AdaptMgr::isPortrait());
}

void AdaptUI::OnDestroy() {
    if (AdaptMgr* manager = AdaptMgr::Existing()) {
        manager->onContainerOrientationChanged.Remove(this, &AdaptUI::OnOrientationChangeCallback);
    }
}

void AdaptUI::OnOrientationChangeCallback(bool isPortrait) {
    ApplyGroups(isPortrait ? m_portraitLayoutGroups : m_landscapeLayoutGroups,
                isPortrait ? m_landscapeLayoutGroups : m_portraitLayoutGroups);
}

void AdaptUI::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}

void OrientatableUI::Start() {
    OrientationMgr::S()->onOrientationChanged.Add(this,
                                                  &OrientatableUI::OnOrientationChangeCallback);
    OnOrientationChangeCallback(OrientationMgr::isPortrait());
}

// Subscribing happens in Start, so an object destroyed before that has no entry, and Remove then
// finds nothing and changes nothing.
void OrientatableUI::OnDestroy() {
    if (OrientationMgr* manager = OrientationMgr::Existing()) {
        manager->onOrientationChanged.Remove(this, &OrientatableUI::OnOrientationChangeCallback);
    }
}

void OrientatableUI::OnOrientationChangeCallback(bool isPortrait) {
    ApplyGroups(isPortrait ? m_portraitLayoutGroups : m_landscapeLayoutGroups,
                isPortrait ? m_landscapeLayoutGroups : m_portraitLayoutGroups);
}

void OrientatableUI::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}
