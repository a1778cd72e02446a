/*
 * Puts the translated text and font name into the Text on the same object, and does so again when
 * the main package reports a language change. Enabling registers a listener and then translates at
 * once; the listener ends in the same OnLocalize, which skips the work while the language it last
 * used is still current.
 */
#include "engine/i18n/localize.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/i18n/localization.h"
#include "engine/ui/text.h"

namespace engine {

void Localize::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("term", &Localize::term)
        .Field("fontTerm", &Localize::fontTerm)
        .Field("primaryTermModifier", &Localize::primaryTermModifier);
}

// Title raises a letter that follows whitespace and lowers the others, so "hELLO big-wORLD"
// becomes "Hello Big-world". UpperFirst changes index 0 alone.
std::string Localize::Modify(std::string text, Modifier modifier) {
    // The cast matters because std::toupper is undefined for negative values other than EOF, and a
    // plain char may hold one for a non-ASCII byte.
    const auto upper = [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        switch (modifier) {
            case Modifier::Unchanged:
                return text;
            case Modifier::ToUpper:
                c = upper(c);
                break;
            case Modifier::ToLower:
                c = lower(c);
                break;
            case Modifier::UpperFirst:
                c = i == 0 ? upper(c) : c;
                break;
            case Modifier::Title:
                c = wordStart ? upper(c) : lower(c);
                break;
        }
        wordStart = std::isspace(static_cast<unsigned char>(c)) != 0;
    }
    return text;
}

void Localize::OnEnable() {
    Localization* package = Localization::Main();
    if (package != nullptr) {
        m_subscribedTo = package;
        m_listener = package->AddLanguageChangedListener([this] { OnLocalize(); });
    }
    OnLocalize();
}

void Localize::OnDisable() {
    // The stored pointer is compared before it is followed, since a destroyed package stops being
    // the main one.
    if (m_subscribedTo != nullptr && m_subscribedTo == Localization::Main()) {
        m_subscribedTo->RemoveLanguageChangedListener(m_listener);
    }
    m_subscribedTo = nullptr;
}

void Localize::OnLocalize(bool force) {
    Localization* package = Localization::Main();
    Text* text = gameObject() != nullptr ? gameObject()->GetComponent<Text>() : nullptr;
    if (package == nullptr || text == nullptr) {
        return;
    }
    const std::string& language = package->CurrentLanguage();
    if (!force && language == m_localizedIn) {
        return;
    }
    // Recorded even if the term has no translation. After changing term or fontTerm in the same
    // language, call with force.
    m_localizedIn = language;
    if (auto translation = package->GetTranslation(term); translation && !term.empty()) {
        text->SetText(Modify(std::move(*translation), primaryTermModifier));
    }
    if (!fontTerm.empty()) {
        if (auto font = package->GetFontName(fontTerm)) {
            text->SetFont(std::move(*font));
        }
    }
}

}  // namespace engine
