/*
 * Gathers the themes found under its game object into one array per theme type and finds a theme's
 * position by its id. Awake fills the arrays, so until it has run every lookup gives -1. IndexOfId
 * picks the array for the type and leaves the search to IndexIn.
 */
#include "cards/themes/card_game_defines.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace CardGame {

namespace {

template <class T>
int IndexIn(const std::vector<T*>& themes, const std::string& id) {
    // The first match wins when ids repeat: looking for "b" in a, b, b gives 1.
    const auto found = std::find_if(themes.begin(), themes.end(),
                                    [&id](const T* theme) { return theme->id == id; });
    return found == themes.end() ? -1 : static_cast<int>(found - themes.begin());
}

}  // namespace

int CardGameDefines::IndexOfId(Theme::Type type, const std::string& id) const {
    switch (type) {
        case Theme::Type::CardFace:
            return IndexIn(m_cardFaces, id);
        case Theme::Type::CardBack:
            return IndexIn(m_cardBacks, id);
        case Theme::Type::TableBg:
            return IndexIn(m_tableThemes, id);
        case Theme::Type::TableEffect:
            return IndexIn(m_effectThemes, id);
        case Theme::Type::WinAnimation:
            return IndexIn(m_winAnimationThemes, id);
    }
    // Reached only by a value outside the listed types, as every case returns.
    return -1;
}

void CardGameDefines::Awake() {
    const engine::GameObject& root = *gameObject();
    // The arrays only borrow the components, which belong to the child objects. A new theme type
    // needs its array filled here, a case in IndexOfId and a line in RegisterTypes.
    m_cardFaces = root.GetComponentsInChildren<CardFaceTheme>(true);
    m_cardBacks = root.GetComponentsInChildren<CardBackTheme>(true);
    m_tableThemes = root.GetComponentsInChildren<TableTheme>(true);
    m_effectThemes = root.GetComponentsInChildren<EffectTheme>(true);
    m_winAnimationThemes = root.GetComponentsInChildren<AnimationTheme>(true);
}

void CardGameDefines::RegisterTypes() {
    engine::RegisterType<CardGameDefines>();
    engine::RegisterType<CardFaceTheme>();
    engine::RegisterType<CardBackTheme>();
    engine::RegisterType<TableTheme>();
    engine::RegisterType<EffectTheme>();
    engine::RegisterType<AnimationTheme>();
    engine::RegisterType<DefaultResources>();
}

void CardGameDefines::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}

}  // namespace CardGame
