#pragma once

#include <vector>

#include "engine/ui/gradient.h"
#include "engine/ui/graphic.h"

// Colours its image (or text) with `gradientColor` across the graphic, left to right or, when
// `isVertical`, top to bottom; with `isMultiplyTextColor` the gradient multiplies the colours
// already there (a text's own colours) instead of replacing them. Templates give the keys as
// lists: "gradientColor.colors" with "gradientColor.colorTimes", "gradientColor.alphas" with
// "gradientColor.alphaTimes".
class UIImageGradient : public engine::BaseMeshEffect {
public:
    engine::Gradient gradientColor() const;
    // Replaces the colour keys, keeping the alpha keys.
    void SetColorKeys(const std::vector<engine::Gradient::ColorKey>& keys);
    bool isVertical() const { return isVertical_; }
    void SetVertical(bool value);
    bool isMultiplyTextColor() const { return isMultiplyTextColor_; }
    void SetMultiplyTextColor(bool value);

    void ModifyMesh(engine::render::Mesh& mesh) override;

    static void Describe(engine::TypeBuilder& type);

private:
    // The keys as templates give them; a value without a time is left out.
    struct Keys {
        std::vector<engine::Color> colors;
        std::vector<float> colorTimes;
        std::vector<float> alphas;
        std::vector<float> alphaTimes;
    };
    Keys keys_;
    bool isVertical_ = false;
    bool isMultiplyTextColor_ = false;
};
