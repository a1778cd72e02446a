/*
 * Switches the component's own game object and up to two linked ones together; the state is read
 * from its own object alone.
 */
#include "services/ads/video_icon.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

bool VideoIcon::isEnable() const {
    return gameObject()->activeSelf();
}

void VideoIcon::isEnable(bool enable) {
    gameObject()->SetActive(enable);
    // Either reference may be empty or its object gone, so each is checked.
    for (const auto* extra : {&m_exten, &m_exten2}) {
        if (engine::GameObject* object = extra->get()) {
            object->SetActive(enable);
        }
    }
}

void VideoIcon::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_exten", &VideoIcon::m_exten).Field("m_exten2", &VideoIcon::m_exten2);
}
