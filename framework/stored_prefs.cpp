/*
 * Opens the store lazily and records its emptiness at that moment, so later writes cannot change
 * OpenedEmpty's answer.
 */
#include "framework/stored_prefs.h"

#include "engine/core/application.h"

namespace Vorn {

engine::PreferenceStore& StoredPrefs::store() {
    if (!m_store) {
        m_store =
            std::make_unique<engine::PreferenceStore>(engine::Application::persistentDataPath());
        m_openedEmpty = m_store->IsEmpty();
    }
    return *m_store;
}

}  // namespace Vorn
