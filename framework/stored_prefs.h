#pragma once

#include <memory>

#include "engine/storage/preference_store.h"
#include "framework/singleton.h"

namespace Vorn {

// The process's stored preferences, opened in the application's persistent data folder on
// first use. Everything that reads or writes stored preferences goes through this one store.
class StoredPrefs : public TSingleton<StoredPrefs> {
public:
    static engine::PreferenceStore& Store() { return S().store(); }
    // The store held nothing when this process opened it: a fresh install (or wiped data).
    static bool OpenedEmpty() {
        S().store();
        return S().m_openedEmpty;
    }

    engine::PreferenceStore& store();

private:
    std::unique_ptr<engine::PreferenceStore> m_store;
    bool m_openedEmpty = false;
};

}  // namespace Vorn
