#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// A row of life icons (icon i stands for life i + 1); a drop below the last shown count pops a
// "-1" over the icon that went.
class LifeBar : public engine::Component {
public:
    static constexpr float kNotificationWidth = 160;

    std::vector<engine::Ref<engine::GameObject>> m_goLifes;

    void DisplayLife(int life);
    // -1 until the first DisplayLife.
    int lastLife() const { return m_lastLife; }

    static void Describe(engine::TypeBuilder& type);

private:
    int m_lastLife = -1;
};
