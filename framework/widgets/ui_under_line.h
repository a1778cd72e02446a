#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

// Underlines its text with a copy of it that holds as many underscores as the text is wide.
class UIUnderLine : public engine::Component {
public:
    // Makes the underline child "Underline" of `text`; nothing without a text.
    void CreateLink(engine::Text* text);

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::Text> linkText;
};
