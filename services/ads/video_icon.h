#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

// Marks the video icon of an advert button; shows or hides it together with its extra parts.
class VideoIcon final : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_exten;
    engine::Ref<engine::GameObject> m_exten2;

    bool isEnable() const;
    void isEnable(bool enable);

    static void Describe(engine::TypeBuilder& type);
};
