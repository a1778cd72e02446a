#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

class Localization;

// Keeps the Text of its object translated: the text is the translation of `term` and, when
// `fontTerm` is set, the font is the one that font term names. It translates when it is
// enabled and after every change of the main package's language; a term without translation
// leaves the text as it is.
class Localize : public Component {
public:
    // How the translation's letters are changed before it is shown.
    enum class Modifier { Unchanged = 0, ToUpper = 1, ToLower = 2, UpperFirst = 3, Title = 4 };

    std::string term;
    std::string fontTerm;
    Modifier primaryTermModifier = Modifier::Unchanged;

    // Translates again; unless `force`, only when the language changed since the last time.
    void OnLocalize(bool force = false);

    // "title case" etc. of ASCII letters; other characters stay.
    static std::string Modify(std::string text, Modifier modifier);

    static void Describe(TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Localization* m_subscribedTo = nullptr;
    int m_listener = 0;
    std::string m_localizedIn;
};

}  // namespace engine
