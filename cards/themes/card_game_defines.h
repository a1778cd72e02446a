#pragma once

#include <string>
#include <vector>

#include "cards/themes/themes.h"
#include "engine/core/component.h"

namespace CardGame {

// The theme definitions: the component of the object "CardGameDefines", whose children carry
// the themes. A theme's index in its array is the index the data manager stores as the
// player's choice; the arrays follow the children's order.
class CardGameDefines final : public engine::Component {
public:
    static constexpr const char* kObjectName = "CardGameDefines";

    const std::vector<CardFaceTheme*>& cardFaces() const { return m_cardFaces; }
    const std::vector<CardBackTheme*>& cardBacks() const { return m_cardBacks; }
    const std::vector<TableTheme*>& tableThemes() const { return m_tableThemes; }
    const std::vector<EffectTheme*>& effectThemes() const { return m_effectThemes; }
    const std::vector<AnimationTheme*>& winAnimationThemes() const { return m_winAnimationThemes; }

    // The position of the theme with that id in the array of its type, or -1.
    int IndexOfId(Theme::Type type, const std::string& id) const;

    // Registers the definitions and the theme types, so that prefabs can name them.
    static void RegisterTypes();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    std::vector<CardFaceTheme*> m_cardFaces;
    std::vector<CardBackTheme*> m_cardBacks;
    std::vector<TableTheme*> m_tableThemes;
    std::vector<EffectTheme*> m_effectThemes;
    std::vector<AnimationTheme*> m_winAnimationThemes;
};

}  // namespace CardGame
