/*
 * Clamps nothing: a life count below zero or above the number of icons is ignored whole. The first
 * accepted count is only remembered, so a bar that starts part empty shows no loss.
 */
#include "shell/widgets/life_bar.h"

#include "engine/ui/image.h"
#include "shell/widgets/notification_effect.h"

void LifeBar::DisplayLife(int life) {
    const int count = static_cast<int>(m_goLifes.size());
    if (life < 0 || life > count) {
        return;
    }
    if (m_lastLife == -1) {
        m_lastLife = life;
    } else if (life < m_lastLife) {
        // Going from 3 to 2 takes index 2, the third icon. With no icon there the image is null
        // and NotificationEffect::Setup plays nothing.
        engine::GameObject* icon = m_goLifes[static_cast<size_t>(life)].get();
        const engine::Image* image =
            icon != nullptr ? icon->GetComponent<engine::Image>() : nullptr;
        NotificationEffect::Show(true, "-1", image, kNotificationWidth, {});
        m_lastLife = life;
    }
    for (int i = 0; i < count; ++i) {
        if (engine::GameObject* icon = m_goLifes[static_cast<size_t>(i)].get()) {
            icon->SetActive(i < life);
        }
    }
}

void LifeBar::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_goLifes", &LifeBar::m_goLifes);
}
