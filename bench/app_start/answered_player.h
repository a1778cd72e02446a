#pragma once

#include <filesystem>

#include "engine/storage/preference_store.h"

// A player who answered the experience question (after the once-only wipe of old versions'
// data), so the first start deals at once.
inline void StoreAnsweredExperienceQuestion(const std::filesystem::path& data) {
    engine::PreferenceStore store(data);
    store.SetInt("Player_playerAbility", 0);
    store.SetInt("14.0.0UpdateFlag", 1);
    store.Save();
}
