/*
 * Keeps two copies of a component's settings, one per orientation, and writes the fitting one into
 * the component. An adapter names a record of values and a component type and supplies ApplyConfig
 * and CopyProperty; AdaptBase does the rest. Its Start subscribes to AdaptMgr and applies the
 * current set, later events apply it again, and OnDestroy unsubscribes. In the other direction,
 * the Copy2 methods capture the component's present state into a chosen set. A class that
 * overrides Start or OnDestroy has to call the base version to keep this cycle.
 */
#pragma once

#include <map>
#include <string>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "framework/adapt/adapt_mgr.h"

namespace ScreenAdapt {

// The root of the orientation adapters; every hook does nothing.
class AdaptBehaviour : public engine::Component {
public:
    // These two hooks let a caller force one set through a pointer to this root, without knowing
    // the record type and whatever the current orientation is.
    virtual void ApplyLandscapeConfig() {}
    virtual void ApplyPortraitConfig() {}

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }
};

// The two value sets of an adapter. They are bases of the adapter so that their fields can be
// registered one by one ("PortraitConfig.sizeDelta") and kept in prefab files.
template <class T>
struct PortraitSet : T {};
// A type of its own although it adds nothing to T: a class cannot name the same direct base twice,
// and two distinct wrappers let the adapter inherit T twice.
template <class T>
struct LandscapeSet : T {};

// Holds a portrait and a landscape set of values for one component on the same object and
// writes the set of the current orientation into it when it starts and on every general
// orientation event.
template <class T, class T1>
class AdaptBase : public AdaptBehaviour, public PortraitSet<T>, public LandscapeSet<T> {
public:
    // The cast goes to the wrapper first, since converting the adapter straight to T is ambiguous
    // when T is inherited twice. The result refers into the adapter itself, so writing through it
    // changes the stored set.
    T& PortraitConfig() { return static_cast<PortraitSet<T>&>(*this); }
    T& LandscapeConfig() { return static_cast<LandscapeSet<T>&>(*this); }
    T& CurrentConfig() { return IsLandscape() ? LandscapeConfig() : PortraitConfig(); }
    static bool IsLandscape() { return !AdaptMgr::isPortrait(); }

    // Gives null if the object has no T1. Such a miss is remembered in ComponentDict as well, so
    // the component has to be on the object before the first call.
    T1* mComponent() {
        if (!_mComponent) {
            _mComponent = GetBehaviour<T1>();
        }
        return _mComponent.get();
    }

    // The first component of that kind on this object, looked up once per kind.
    template <class K>
    K* GetBehaviour() {
        // The key is the type the caller names, so asking for a base class and for a class derived
        // from it makes two entries, even if both lead to the same component.
        const std::type_index kind(typeid(K));
        auto found = ComponentDict.find(kind);
        if (found == ComponentDict.end()) {
            found = ComponentDict.emplace(kind, engine::Ref<engine::Component>(GetComponent<K>()))
                        .first;
        }
        // Entries are held as plain Component, so the cast brings back K. An entry for a kind that
        // was not found comes back as null.
        return dynamic_cast<K*>(found->second.get());
    }

    // Writes the landscape set at once without changing the orientation; the next orientation
    // event puts the current set back.
    void ApplyLandscapeConfig() override { ApplyConfig(LandscapeConfig()); }
    void ApplyPortraitConfig() override { ApplyConfig(PortraitConfig()); }
    // The argument is ignored and the set is chosen through AdaptMgr::isPortrait(), so the manager
    // must already report the new orientation when it raises the event.
    virtual void OnOrientationChanged(bool /*isPortrait*/) { ApplyConfig(CurrentConfig()); }

    // Replaces the stored landscape values with what the component holds now. The component itself
    // is not changed.
    void Copy2LandscapeConfig() { CopyProperty(LandscapeConfig()); }
    void Copy2PortraitConfig() { CopyProperty(PortraitConfig()); }

protected:
    virtual void ApplyConfig(T& /*config*/) {}
    virtual void CopyProperty(T& /*config*/) {}

    // The event reports only later changes, so the set for the present orientation is applied here
    // once.
    void Start() override {
        AdaptMgr::S()->onOrientationChanged.Add(this, &AdaptBase::OnOrientationEvent);
        OnOrientationChanged(AdaptMgr::isPortrait());
    }

    void OnDestroy() override {
        // Existing() may give null, and then there is no subscription left to take back. Otherwise
        // the handler must go, or the manager would keep calling into a destroyed adapter.
        if (AdaptMgr* manager = AdaptMgr::Existing()) {
            manager->onOrientationChanged.Remove(this, &AdaptBase::OnOrientationEvent);
        }
    }

    // Registers one field of both sets under "PortraitConfig.<name>" and "LandscapeConfig.<name>".
    template <class C, class M>
    static void ConfigField(engine::TypeBuilder& type, const std::string& name, M T::*field) {
        // The pointer names a member of T, and T is a base of C twice, so converting it directly
        // to C would be ambiguous. The inner cast to one wrapper selects which copy is meant, and
        // the outer one then reaches C, which must be the adapter class derived from both.
        type.Field("PortraitConfig." + name,
                   static_cast<M C::*>(static_cast<M PortraitSet<T>::*>(field)));
        type.Field("LandscapeConfig." + name,
                   static_cast<M C::*>(static_cast<M LandscapeSet<T>::*>(field)));
    }

    // The same for one member of a record inside the set ("PortraitConfig.startLifetime.mode").
    template <class C, class R, class M>
    static void ConfigField(engine::TypeBuilder& type, const std::string& name, R T::*record,
                            M R::*field) {
        // Only the record pointer needs the route through a wrapper. The field pointer is relative
        // to R, so the same one serves both sets.
        type.Field("PortraitConfig." + name,
                   static_cast<R C::*>(static_cast<R PortraitSet<T>::*>(record)), field);
        type.Field("LandscapeConfig." + name,
                   static_cast<R C::*>(static_cast<R LandscapeSet<T>::*>(record)), field);
    }

private:
    // The most derived handler runs on each event.
    void OnOrientationEvent(bool isPortrait) { OnOrientationChanged(isPortrait); }

    engine::Ref<T1> _mComponent;
    std::map<std::type_index, engine::Ref<engine::Component>> ComponentDict;
};

struct SizeConfig {
    engine::Vector2 sizeDelta;
};

class SizeAdapt : public AdaptBase<SizeConfig, engine::RectTransform> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(SizeConfig& config) override;
    void CopyProperty(SizeConfig& config) override;
};

struct RectTransformAdaptConfig {
    // While this is false, applying the set leaves the active state alone and isActive has no
    // effect.
    bool useIsActive = false;
    bool isActive = true;
    engine::Vector2 anchorMin;
    engine::Vector2 anchorMax;
    engine::Vector2 sizeDelta;
    engine::Vector3 localPosition;
    engine::Vector3 anchoredPosition;
    engine::Vector3 localEulerAngles;
    // Starts at one because a scale of zero would make the object vanish as soon as an unfilled
    // set is applied.
    engine::Vector3 localScale = engine::Vector3::one();
    engine::Vector2 pivot;
};

class RectTransformAdapt : public AdaptBase<RectTransformAdaptConfig, engine::RectTransform> {
public:
    bool m_useScale = true;
    bool m_useSize = true;
    bool m_usePosition = true;
    bool m_useRotation = true;
    bool m_usePivot = true;

    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(RectTransformAdaptConfig& config) override;
    void CopyProperty(RectTransformAdaptConfig& config) override;
};

struct TransformAdaptConfig {
    bool updateApply = false;
    bool isActive = true;
    engine::Vector3 localPosition;
    engine::Vector3 localEulerAngles;
    engine::Vector3 localScale = engine::Vector3::one();
};

// Also holds the transform at the current set after every frame when its updateApply is set.
class TransformAdapt : public AdaptBase<TransformAdaptConfig, engine::Transform> {
public:
    bool m_useScale = true;
    bool m_usePosition = true;
    bool m_useRotation = true;

    static void Describe(engine::TypeBuilder& type);

protected:
    void LateUpdate() override;
    void ApplyConfig(TransformAdaptConfig& config) override;
    void CopyProperty(TransformAdaptConfig& config) override;
};

struct GridLayoutGroupAdaptConfig {
    // Held as four separate ints and not as one offset, which lets ConfigField register each side
    // under its own name.
    int paddingLeft = 0;
    int paddingRight = 0;
    int paddingTop = 0;
    int paddingBottom = 0;
    engine::Vector2 cellSize{100, 100};
    engine::Vector2 spacing;
    engine::GridCorner startCorner = engine::GridCorner::UpperLeft;
    engine::GridAxis startAxis = engine::GridAxis::Horizontal;
    engine::TextAnchor childAlignment = engine::TextAnchor::UpperLeft;
    engine::GridConstraint constraint = engine::GridConstraint::Flexible;
    int constraintCount = 2;
};

class GridLayoutGroupAdapt : public AdaptBase<GridLayoutGroupAdaptConfig, engine::GridLayoutGroup> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(GridLayoutGroupAdaptConfig& config) override;
    void CopyProperty(GridLayoutGroupAdaptConfig& config) override;
};

struct LayoutElementConfig {
    float minWidth = -1;
    float minHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    int layoutPriority = 1;
};

class LayoutElementAdapt : public AdaptBase<LayoutElementConfig, engine::LayoutElement> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(LayoutElementConfig& config) override;
    void CopyProperty(LayoutElementConfig& config) override;
};

struct TextConfig {
    int fontSize = 14;
    int maxSize = 40;
    int minSize = 10;
    float lineSpacing = 1;
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
};

class TextAdapt : public AdaptBase<TextConfig, engine::Text> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(TextConfig& config) override;
    void CopyProperty(TextConfig& config) override;
};

struct ImgEnableAdaptConfig {
    bool enable = true;
};

class ImageEnableAdapt : public AdaptBase<ImgEnableAdaptConfig, engine::Image> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(ImgEnableAdaptConfig& config) override;
    void CopyProperty(ImgEnableAdaptConfig& config) override;
};

struct ScrollRectConfig {
    bool vertical = true;
    bool horizontal = true;
};

class ScrollRectAdapt : public AdaptBase<ScrollRectConfig, engine::ScrollRect> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(ScrollRectConfig& config) override;
    void CopyProperty(ScrollRectConfig& config) override;
};

struct CanvasAdaptConfig {
    engine::Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
};

class CanvasAdapt : public AdaptBase<CanvasAdaptConfig, engine::CanvasScaler> {
public:
    static void Describe(engine::TypeBuilder& type);

protected:
    void ApplyConfig(CanvasAdaptConfig& config) override;
    void CopyProperty(CanvasAdaptConfig& config) override;
};

}  // namespace ScreenAdapt
