#include "framework/stored_prefs.h"

#include "engine/core/application.h"

namespace Vorn {

engine::PreferenceStore& StoredPrefs::store() {
    if (!m_store) {
        m_store =
            std::make_unique<engine::PreferenceStore>(engine::Application::persistentDataPath());
    }
    return *m_store;
}

}  // namespace Vorn
