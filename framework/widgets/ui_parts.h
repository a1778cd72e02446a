#pragma once

#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

// Small steps the screens take on their parts, each doing nothing when the part is missing (a
// field the screen file left empty, or an object already destroyed).
namespace Vorn {

// Shows or hides the object, or the object a component sits on.
inline void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

inline void SetShown(engine::Component* part, bool shown) {
    if (part != nullptr) {
        part->gameObject()->SetActive(shown);
    }
}

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    SetShown(part.get(), shown);
}

inline void SetText(engine::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->SetText(value);
    }
}

inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    SetText(text.get(), value);
}

// Makes a tap on the button call `click` on `owner`, and nothing else it called before.
template <class Owner>
void SetOnlyClick(engine::Button* button, std::type_identity_t<Owner>* owner,
                  void (Owner::*click)()) {
    if (button != nullptr) {
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(owner, click);
    }
}

}  // namespace Vorn
