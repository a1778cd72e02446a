/*
 * Stores a gradient as parallel lists of values and times and colours the mesh with it. The
 * setters mark the graphic dirty only when something really changes, and ModifyMesh builds the
 * gradient afresh from the lists on each run, so there is no built copy to keep in step.
 */
#include "framework/widgets/ui_image_gradient.h"

#include <algorithm>

#include "engine/core/type_info.h"

engine::Gradient UIImageGradient::gradientColor() const {
    engine::Gradient gradient;
    // Values and times are paired by index up to the shorter list: 3 colours with 2 times give 2
    // keys.
    for (std::size_t k = 0; k < std::min(keys_.colors.size(), keys_.colorTimes.size()); ++k) {
        gradient.colorKeys.push_back({keys_.colorTimes[k], keys_.colors[k]});
    }
    for (std::size_t k = 0; k < std::min(keys_.alphas.size(), keys_.alphaTimes.size()); ++k) {
        gradient.alphaKeys.push_back({keys_.alphaTimes[k], keys_.alphas[k]});
    }
    return gradient;
}

void UIImageGradient::SetColorKeys(const std::vector<engine::Gradient::ColorKey>& keys) {
    // Working on a copy carries the alpha lists over and leaves the old colour lists in place for
    // the comparison below.
    Keys changed = keys_;
    changed.colors.clear();
    changed.colorTimes.clear();
    for (const auto& key : keys) {
        changed.colors.push_back(key.color);
        changed.colorTimes.push_back(key.time);
    }
    if (changed.colors != keys_.colors || changed.colorTimes != keys_.colorTimes) {
        keys_ = std::move(changed);
        SetGraphicDirty();
    }
}

void UIImageGradient::SetVertical(bool value) {
    if (isVertical_ != value) {
        isVertical_ = value;
        SetGraphicDirty();
    }
}

void UIImageGradient::SetMultiplyTextColor(bool value) {
    if (isMultiplyTextColor_ != value) {
        isMultiplyTextColor_ = value;
        SetGraphicDirty();
    }
}

void UIImageGradient::ModifyMesh(engine::render::Mesh& mesh) {
    engine::ApplyGradient(
        mesh, gradientColor(),
        isVertical_ ? engine::GradientAxis::Vertical : engine::GradientAxis::Horizontal,
        isMultiplyTextColor_);
}

void UIImageGradient::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    // Templates give the keys under these dotted names, so renaming one here would cut off the
    // templates that use it.
    type.Field("gradientColor.colors", &UIImageGradient::keys_, &Keys::colors)
        .Field("gradientColor.colorTimes", &UIImageGradient::keys_, &Keys::colorTimes)
        .Field("gradientColor.alphas", &UIImageGradient::keys_, &Keys::alphas)
        .Field("gradientColor.alphaTimes", &UIImageGradient::keys_, &Keys::alphaTimes)
        .Field("isVertical", &UIImageGradient::isVertical_)
        .Field("isMultiplyTextColor", &UIImageGradient::isMultiplyTextColor_);
}
