/*
 * Shows the current table theme's picture as a single child that covers this rectangle. Awake
 * subscribes to orientation and theme changes and OnDestroy undoes both; Start and the two
 * handlers all end in ResetBg, which removes the old child and builds a new one from the theme
 * data.
 */
#include "framework/adapt/adapt_bg.h"

#include <algorithm>
#include <any>

#include "cards/data/data_mgr.h"
#include "cards/themes/themes.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "framework/adapt/adapt_mgr.h"

namespace {

constexpr int kBackground = 0;
constexpr int kAllThemes = 2147483647;

// A zero size gives 0, so the larger ratio of the other axis decides the scale.
float Ratio(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

void AdaptBg::Awake() {
    AdaptMgr::S()->onOrientationChanged.Add(this, &AdaptBg::OnOrientationChanged);
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshTheme,
                                    Vorn::OnEvent(this, &AdaptBg::OnRefreshTheme));
}

void AdaptBg::Start() {
    ResetBg();
}

void AdaptBg::OnDestroy() {
    // The manager may be gone before this component, in which case there is nothing to unsubscribe
    // from.
    if (AdaptMgr* manager = AdaptMgr::Existing()) {
        manager->onOrientationChanged.Remove(this, &AdaptBg::OnOrientationChanged);
    }
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshTheme,
                                      Vorn::OnEvent(this, &AdaptBg::OnRefreshTheme));
}

void AdaptBg::OnOrientationChanged(bool /*isPortrait*/) {
    ResetBg();
}

void AdaptBg::OnRefreshTheme(int /*key*/, const Vorn::EventParams& param) {
    if (param.empty()) {
        return;
    }
    // The pointer form of any_cast gives null for a parameter of another type, where the value
    // form would throw.
    const int* type = std::any_cast<int>(&param.front());
    if (type != nullptr && (*type == kBackground || *type == kAllThemes)) {
        ResetBg();
    }
}

void AdaptBg::ResetBg() {
    auto* own = GetComponent<engine::RectTransform>();
    if (own == nullptr) {
        return;
    }
    if (own->childCount() > 0) {
        engine::Transform* old = own->GetChild(0);
        // Detaching takes the old picture out of the hierarchy at once, whenever Destroy takes
        // effect.
        old->SetParent(nullptr);
        engine::Object::Destroy(old->gameObject());
    }
    const CardGame::TableTheme* theme = CardGame::DataMgr::S().GetUsingTableTheme();
    std::shared_ptr<engine::Sprite> picture = theme ? theme->tableBg.bgResource() : nullptr;
    if (!picture) {
        return;
    }
    // The image is given a raw pointer, so this member keeps the sprite alive.
    m_picture = std::move(picture);
    engine::GameObject* instance = engine::GameObject::Create("Bg", own);
    auto* rect = instance->AddComponent<engine::RectTransform>();
    auto* image = instance->AddComponent<engine::Image>();
    image->SetSprite(m_picture.get());
    image->SetRaycastTarget(false);
    // Sets the size that is read back below for the scale.
    image->SetNativeSize();
    rect->SetPosition({0, 0, 0});
    rect->SetLocalRotation(engine::Quaternion::identity());
    rect->SetAnchoredPosition({0, 0});
    const engine::Rect area = own->rect();
    const engine::Vector2 size = rect->sizeDelta();
    // The larger ratio covers the area without gaps and lets the other axis overflow. For an area
    // of 1920x1080 and a picture of 1000x1000 it is max(1.92, 1.08) = 1.92, giving 1920x1920.
    const float scale = std::max(Ratio(area.width, size.x), Ratio(area.height, size.y));
    // Flat in depth, as the design has it.
    rect->SetLocalScale({scale, scale, 0});
}
