#pragma once

#include "engine/core/component.h"

namespace engine {

// Sizes a component offers to layout groups and size fitters. A negative value offers nothing
// for that size; of the components of one object, those of the highest priority that offer a
// size decide it (the largest of them).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// Sizes set by hand (negative: not set), or left out of layout altogether.
class LayoutElement final : public Component, public ILayoutElement {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool value) {
        ignoreLayout_ = value;
        SetDirty();
    }
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float value) {
        minWidth_ = value;
        SetDirty();
    }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float value) {
        minHeight_ = value;
        SetDirty();
    }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value) {
        preferredWidth_ = value;
        SetDirty();
    }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value) {
        preferredHeight_ = value;
        SetDirty();
    }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value) {
        flexibleWidth_ = value;
        SetDirty();
    }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value) {
        flexibleHeight_ = value;
        SetDirty();
    }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value) {
        layoutPriority_ = value;
        SetDirty();
    }

    static void Describe(TypeBuilder& type);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void SetDirty();

    bool ignoreLayout_ = false;
    float minWidth_ = -1;
    float minHeight_ = -1;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    float flexibleWidth_ = -1;
    float flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace engine
