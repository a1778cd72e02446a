#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/i18n/localization.h"
#include "framework/singleton.h"

// The game's hold on the localisation package: the languages come from the plain bundle
// "localization" (one text asset per language) and the chosen language is remembered in the
// stored preferences. Its package is the main one, which Localize components follow.
class LocalizationMgr : public Vorn::TSingleton<LocalizationMgr> {
public:
    static constexpr const char* kLanguagesBundle = "localization";
    static constexpr const char* kFallbackLanguage = "English";

    void OnSingletonInit() override;

    // The translation of the key in the current language; the key itself when there is none
    // or it is empty.
    std::string GetText(std::string_view key);

    engine::Localization& Package() { return *m_package; }

private:
    std::unique_ptr<engine::Localization> m_package;
};

// The one-line translation used all over the game.
class Loc {
public:
    static std::string Get(std::string_view key) { return LocalizationMgr::S().GetText(key); }
};
