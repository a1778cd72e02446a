/*
 * Serves typed values from a map in memory and brings a SQLite table into line with it on request.
 * Opening checks the file and loads its rows into m_values; after that, setters and deletions
 * touch memory and note in m_changedKeys and m_clearStored how the table differs. Save replays
 * those notes in one transaction and forgets them once it has committed. A null m_database means
 * that the store works from memory alone. Damage, whether met on opening or on saving, leads to
 * MoveDamagedFileAside, which expects the connection to be closed already.
 */
#include "engine/storage/preference_store.h"

#include <bit>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/sqlite_database.h"

namespace engine {

namespace {

// How a value is tagged in the "kind" column. Floats are kept as their bit pattern, so every
// value (NaN included) reads back exactly.
enum class StoredKind : int64_t { Int = 0, Float = 1, String = 2 };

// The value column has no declared type, so SQLite stores what is bound without converting it: the
// text "12" stays text. CheckLayout compares against these columns, so the two must change
// together.
constexpr std::string_view kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)";

// A file that opens as a database but is not a preference store.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Counts schema entries of all kinds, not just prefs. A new file has none and gets the table; a
// database with other tables is left to CheckLayout to refuse.
bool HasTables(SqliteDatabase& database) {
    auto statement = database.Prepare("SELECT count(*) FROM sqlite_master");
    return statement.Step() && statement.IntegerAt(0) > 0;
}

// quick_check leaves out the slow comparison of indexes with their tables, and the argument 1 ends
// it at the first problem. A sound file answers with the single row "ok".
void CheckIntegrity(SqliteDatabase& database) {
    auto statement = database.Prepare("PRAGMA quick_check(1)");
    if (statement.Step() && statement.TextAt(0) != "ok") {
        throw LayoutError("integrity check: " + statement.TextAt(0));
    }
}

// Joins the columns, in table order, into one string to compare. The last entry reads "value ;"
// because that column has no type; a missing table gives no rows and so an empty string.
void CheckLayout(SqliteDatabase& database) {
    auto statement = database.Prepare("SELECT name, type FROM pragma_table_info('prefs')");
    std::string columns;
    while (statement.Step()) {
        columns += statement.TextAt(0) + ' ' + statement.TextAt(1) + ';';
    }
    if (columns != "key TEXT;kind INTEGER;value ;") {
        throw LayoutError(columns.empty() ? "no table of preferences"
                                          : "unexpected columns: " + columns);
    }
}

// With a four-digit year the suffix takes 25 characters and its terminator, which fits the buffer
// of 32.
std::string AsideSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, ".damaged-%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool InRange(int64_t value, int64_t lowest, int64_t highest) {
    return value >= lowest && value <= highest;
}

// Appending with += adds no separator, so "prefs.sqlite" and "-wal" give "prefs.sqlite-wal", where
// / would name a file inside a folder.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    auto result = file;
    result += suffix;
    return result;
}

}  // namespace

// A folder that cannot be created is logged but does not end construction: Open still runs, and
// its failure leaves a store that works in memory.
PreferenceStore::PreferenceStore(const std::filesystem::path& dataFolder)
    : m_filePath(dataFolder / kFileName) {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) {
        Log::Error("Preference store: cannot create the folder " + dataFolder.string() + ": " +
                   error.message());
    }
    Open();
}

PreferenceStore::~PreferenceStore() {
    Save();
}

void PreferenceStore::Open() {
    std::string failure;
    try {
        Load();
        return;
    } catch (const SqliteError& error) {
        // Load may have opened the file and read some rows before it failed. Both are dropped, so
        // the store never runs on half of its values, and the file is closed before it may be
        // renamed.
        m_database.reset();
        m_values.clear();
        // Opening a store file, which is small, runs out of memory only on a header that names
        // absurd sizes.
        if (!error.IsDamage() && !error.IsOutOfMemory()) {
            // Other failures, such as a lock held elsewhere or a missing permission, say nothing
            // against the contents, so the file stays in place.
            Log::Error("Preference store " + m_filePath.string() +
                       " cannot be opened; changes are kept in memory only: " + error.what());
            return;
        }
        failure = error.what();
    } catch (const LayoutError& error) {
        m_database.reset();
        m_values.clear();
        failure = error.what();
    }
    MoveDamagedFileAside(failure);
}

// The checks come before the first change to the file: switching to write-ahead mode already
// alters it, and a database of another layout should be moved aside as it was found. Throws
// SqliteError or LayoutError, possibly with m_values partly filled; the callers clean up.
void PreferenceStore::Load() {
    m_database = std::make_unique<SqliteDatabase>(m_filePath);
    CheckIntegrity(*m_database);
    const bool fresh = !HasTables(*m_database);
    if (!fresh) {
        CheckLayout(*m_database);
    }
    // A commit in write-ahead mode needs no sync of its own and stays all-or-nothing; a power
    // cut may only undo the latest saves.
    m_database->Execute("PRAGMA journal_mode = WAL");
    // The file remembers its journal mode, but this setting lasts only as long as the connection,
    // so it is made on each opening.
    m_database->Execute("PRAGMA synchronous = NORMAL");
    if (fresh) {
        m_database->Execute(kCreateTable);
        return;
    }

    auto rows = m_database->Prepare("SELECT key, kind, value FROM prefs");
    using Column = SqliteStatement::ColumnType;
    int skipped = 0;
    while (rows.Step()) {
        // The enum has a fixed underlying type, so an unknown number such as 7 converts without
        // harm, matches no branch below and is counted as skipped.
        const auto kind = static_cast<StoredKind>(rows.IntegerAt(1));
        const auto type = rows.TypeOf(2);
        const bool integer = type == Column::Integer;
        if (rows.TypeOf(0) != Column::Text) {
            ++skipped;
        } else if (kind == StoredKind::Int && integer &&
                   InRange(rows.IntegerAt(2), std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max())) {
            m_values.insert_or_assign(rows.TextAt(0), static_cast<int32_t>(rows.IntegerAt(2)));
        } else if (kind == StoredKind::Float && integer &&
                   InRange(rows.IntegerAt(2), 0, std::numeric_limits<uint32_t>::max())) {
            // Bits are stored unsigned: -1.0f is 0xBF800000, stored as 3212836864. That is beyond
            // int32_t, hence the wider range here than for integers.
            const auto bits = static_cast<uint32_t>(rows.IntegerAt(2));
            m_values.insert_or_assign(rows.TextAt(0), std::bit_cast<float>(bits));
        } else if (kind == StoredKind::String && type == Column::Text) {
            m_values.insert_or_assign(rows.TextAt(0), rows.TextAt(2));
        } else {
            // The row itself stays in the table, since Save writes changed keys alone; setting its
            // key again replaces it.
            ++skipped;
        }
    }
    if (skipped > 0) {
        Log::Error("Preference store: " + std::to_string(skipped) +
                   " stored values of an unknown form were skipped");
    }
}

// On return, a non-null m_database means that a new store is open. Otherwise the store goes on in
// memory.
void PreferenceStore::MoveDamagedFileAside(const std::string& reason) {
    const std::string suffix = AsideSuffix();
    std::filesystem::path aside = WithSuffix(m_filePath, suffix);
    // A rename may replace an existing file, so a second file set aside within the same second
    // gets "-1", a third "-2".
    for (int attempt = 1; std::filesystem::exists(aside); ++attempt) {
        aside = WithSuffix(m_filePath, suffix + '-' + std::to_string(attempt));
    }
    std::error_code error;
    std::filesystem::rename(m_filePath, aside, error);
    if (error) {
        Log::Error("Preference store " + m_filePath.string() + " is damaged (" + reason +
                   ") and cannot be moved aside (" + error.message() +
                   "); changes are kept in memory only");
        return;
    }
    // SQLite finds these by the database's name. Left behind, they could be taken for the new
    // store's own; renamed alike, they stay with the data they belong to. Those that do not exist
    // fail to rename, which is expected.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::rename(WithSuffix(m_filePath, companion), WithSuffix(aside, companion),
                                ignored);
    }
    Log::Error("Preference store " + m_filePath.string() + " is damaged (" + reason +
               "); moved aside to " + aside.string() + " and started a fresh store");
    // Calls Load and not Open, so a second failure ends in memory-only mode instead of moving
    // files aside again and again.
    try {
        Load();
    } catch (const std::exception& failure) {
        m_database.reset();
        m_values.clear();
        Log::Error("Preference store " + m_filePath.string() +
                   " cannot be created; changes are kept in memory only: " + failure.what());
    }
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// The key is noted even if the value is the same as before. Several changes to one key leave one
// note, and Save writes the value held at that time.
void PreferenceStore::Set(std::string_view key, Value value) {
    m_values.insert_or_assign(std::string(key), std::move(value));
    m_changedKeys.emplace(key);
}

// The pointer stays valid while other keys are added, until this key is erased or the map is
// cleared.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
    const auto* value = Find(key);
    const auto* number = value != nullptr ? std::get_if<int32_t>(value) : nullptr;
    return number != nullptr ? *number : fallback;
}

// Numbers are not converted between types: after SetInt with 3, this returns the fallback, not
// 3.0.
float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const auto* value = Find(key);
    const auto* number = value != nullptr ? std::get_if<float>(value) : nullptr;
    return number != nullptr ? *number : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string fallback) const {
    const auto* value = Find(key);
    const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::move(fallback);
}

// Looks at no type, so it can be true for a key whose getter of another type returns the fallback.
bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// The key is noted as changed although its value is gone; that absence tells WritePending to
// delete the row. A key not held in memory leaves nothing to save.
void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = m_values.find(key);
    if (found != m_values.end()) {
        m_values.erase(found);
        m_changedKeys.emplace(key);
    }
}

// Clearing the table covers the earlier changes, so their notes go. Set "a", DeleteAll, set "b"
// leaves the clear and "b" pending, written in that order.
void PreferenceStore::DeleteAll() {
    m_values.clear();
    m_changedKeys.clear();
    m_clearStored = true;
}

bool PreferenceStore::Save() {
    if (!m_clearStored && m_changedKeys.empty()) {
        return true;
    }
    if (m_database == nullptr) {
        return false;
    }
    try {
        WritePending();
    } catch (const SqliteError& error) {
        // A failed write can leave the transaction open, and the BEGIN of the next Save would then
        // be refused.
        try {
            m_database->Execute("ROLLBACK");
        } catch (const SqliteError&) {
            // No transaction was open.
        }
        if (error.IsDamage()) {
            return SaveIntoFreshStore(error.what());
        }
        Log::Error("Preference store " + m_filePath.string() +
                   ": saving failed, the changes stay pending: " + error.what());
        return false;
    }
    m_changedKeys.clear();
    m_clearStored = false;
    return true;
}

bool PreferenceStore::SaveIntoFreshStore(const std::string& reason) {
    m_database.reset();
    // The copy is needed because loading the new store writes to m_values and clears it on
    // failure. It is put back in either case, so the getters go on answering as before.
    const KeyMap<Value> values = m_values;
    MoveDamagedFileAside(reason);
    m_values = values;
    if (m_database == nullptr) {
        return false;
    }
    // The new table is empty, so all held keys count as changed, while earlier deletions and a
    // pending clear have nothing left to remove.
    m_changedKeys.clear();
    for (const auto& [key, value] : m_values) {
        m_changedKeys.insert(key);
    }
    m_clearStored = false;
    try {
        WritePending();
    } catch (const SqliteError& error) {
        Log::Error("Preference store " + m_filePath.string() +
                   ": saving into a fresh store failed, the changes stay pending: " + error.what());
        return false;
    }
    m_changedKeys.clear();
    return true;
}

// Needs an open database. IMMEDIATE takes the write lock at once, so a lock held by another
// connection shows before any row is touched. The caller resets the notes after success.
void PreferenceStore::WritePending() {
    m_database->Execute("BEGIN IMMEDIATE");
    // Must come before the rows are written, or it would delete the new values too.
    if (m_clearStored) {
        m_database->Execute("DELETE FROM prefs");
    }
    auto upsert =
        m_database->Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    auto remove = m_database->Prepare("DELETE FROM prefs WHERE key = ?1");
    for (const auto& key : m_changedKeys) {
        const auto* value = Find(key);
        if (value == nullptr) {
            remove.Bind(1, key);
            remove.Step();
            remove.Reset();
            continue;
        }
        upsert.Bind(1, key);
        if (const auto* number = std::get_if<int32_t>(value)) {
            upsert.Bind(2, static_cast<int64_t>(StoredKind::Int));
            upsert.Bind(3, static_cast<int64_t>(*number));
        } else if (const auto* real = std::get_if<float>(value)) {
            upsert.Bind(2, static_cast<int64_t>(StoredKind::Float));
            // Goes through uint32_t so that widening gives no negative number, which Load would
            // skip.
            upsert.Bind(3, static_cast<int64_t>(std::bit_cast<uint32_t>(*real)));
        } else {
            // What remains is a string. A further type in Value needs its own StoredKind, a branch
            // here and one in Load.
            upsert.Bind(2, static_cast<int64_t>(StoredKind::String));
            upsert.Bind(3, std::get<std::string>(*value));
        }
        upsert.Step();
        upsert.Reset();
    }
    m_database->Execute("COMMIT");
}

}  // namespace engine
