#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/json/json.h"
#include "engine/storage/preference_store.h"

#include <sqlite3.h>

namespace spider_app {

// The game's saved round as the preference database of `dataFolder` holds it, read without
// writing while the game may be writing (a busy database is waited for up to 2 s); nothing when
// there is no database, no saved round or no JSON.
inline std::optional<engine::Json> StoredRound(const std::filesystem::path& dataFolder) {
    sqlite3* db = nullptr;
    std::optional<engine::Json> save;
    const std::string path = (dataFolder / engine::PreferenceStore::kFileName).string();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &query, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(query, 1, "GameMgr_Save", -1, SQLITE_STATIC);
            if (sqlite3_step(query) == SQLITE_ROW) {
                save = engine::json::Parse(
                    reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
            }
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return save;
}

}  // namespace spider_app
