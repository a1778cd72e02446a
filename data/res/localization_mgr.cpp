/*
 * Fills the translation package from a bundle when the singleton starts, then answers lookups from
 * it.
 */
#include "data/res/localization_mgr.h"

#include "data/res/res_mgr.h"
#include "framework/log.h"
#include "framework/stored_prefs.h"

void LocalizationMgr::OnSingletonInit() {
    m_package = std::make_unique<engine::Localization>(&Vorn::StoredPrefs::Store());
    engine::Localization::SetMain(m_package.get());
    // A null bundle only skips the loading; the check for an empty language list below then logs
    // it.
    if (engine::AssetBundle* bundle = ResMgr::S().GetBundle(kLanguagesBundle)) {
        // English comes first: it is the language of a device whose language is not offered.
        if (const auto english = bundle->LoadText(kFallbackLanguage)) {
            m_package->AddLanguage(kFallbackLanguage, *english);
        }
        m_package->AddLanguages(*bundle);
    }
    if (m_package->GetAllLanguages().empty()) {
        Vorn::Log::e("LocalizationMgr: no language in the bundle {0}", kLanguagesBundle);
    }
}

std::string LocalizationMgr::GetText(std::string_view key) {
    auto text = m_package->GetTranslation(key);
    // A blank translation counts as missing, so the player sees the key instead of nothing.
    if (!text || text->empty()) {
        return std::string(key);
    }
    return std::move(*text);
}
