#include "cards/spider/view/view_parts.h"

#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"

namespace CardGame {

float TableCardScale() {
    const GameDefines* defines = GameDefines::S();
    return defines != nullptr ? defines->cardScaleAfterAdapt : 1.0f;
}

engine::RectTransform* MakeViewRect(const std::string& name, engine::Transform* parent,
                                    engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                    engine::Vector2 pivot, engine::Vector2 position,
                                    engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::RectTransform* MakeFillingRect(const std::string& name, engine::Transform* parent) {
    return MakeViewRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

}  // namespace CardGame
