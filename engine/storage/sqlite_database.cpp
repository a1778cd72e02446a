/*
 * Wraps SQLite connections and prepared statements in objects that own them, and turns failing
 * result codes into SqliteError. A database hands its connection to the statements it prepares,
 * which borrow it for running and for error texts. Statements must therefore be gone before their
 * database: sqlite3_close refuses to close a connection that still has some.
 */
#include "engine/storage/sqlite_database.h"

#include <sqlite3.h>

namespace engine {

namespace {

// How long a call may block its thread waiting for another connection's lock before it fails as
// busy.
constexpr int kBusyTimeoutMs = 2000;

// sqlite3_errmsg describes the connection's latest call, so this must run before another call is
// made on it.
[[noreturn]] void Fail(sqlite3* database, int code, std::string_view context) {
    std::string message(context);
    message += ": ";
    message += database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    throw SqliteError(code, message);
}

void Check(sqlite3* database, int code, std::string_view context) {
    if (code != SQLITE_OK) {
        Fail(database, code, context);
    }
}

}  // namespace

bool SqliteError::IsDamage() const {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = m_code & 0xff;
    // A header naming a schema format the library does not know is answered with the generic
    // code and this message.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
           (primary == SQLITE_ERROR &&
            std::string_view(what()).find("unsupported file format") != std::string_view::npos);
}

bool SqliteError::IsOutOfMemory() const {
    return (m_code & 0xff) == SQLITE_NOMEM;
}

// The length is passed along, so sql needs no terminator. Only the first statement in the text is
// compiled. When preparing fails, SQLite leaves no statement behind, so the throw leaks nothing.
SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : m_database(database) {
    Check(m_database,
          sqlite3_prepare_v2(m_database, sql.data(), static_cast<int>(sql.size()), &m_statement,
                             nullptr),
          "prepare");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::Bind(int index, int64_t value) {
    Check(m_database, sqlite3_bind_int64(m_statement, index, value), "bind");
}

// SQLITE_TRANSIENT has SQLite copy the text at once, so the caller's buffer need not outlive this
// call.
void SqliteStatement::Bind(int index, std::string_view text) {
    Check(m_database,
          sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          "bind");
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code != SQLITE_DONE) {
        Fail(m_database, code, "step");
    }
    return false;
}

// The result of sqlite3_reset is passed over because it repeats the error that Step has already
// thrown. A statement that has been stepped must be reset before it accepts new values.
void SqliteStatement::Reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

// Ask for the type before reading the value: a conversion made by TextAt leaves the reported type
// undefined.
SqliteStatement::ColumnType SqliteStatement::TypeOf(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return ColumnType::Integer;
        case SQLITE_FLOAT:
            return ColumnType::Real;
        case SQLITE_TEXT:
            return ColumnType::Text;
        case SQLITE_BLOB:
            return ColumnType::Blob;
        default:
            return ColumnType::Null;
    }
}

int64_t SqliteStatement::IntegerAt(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

// The text is fetched first because that may convert the value, and the byte count must be that of
// the result. Using the count keeps embedded zero characters; NULL gives an empty string.
std::string SqliteStatement::TextAt(int column) const {
    const auto* text = sqlite3_column_text(m_statement, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column));
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
    const int code = sqlite3_open_v2(file.c_str(), &m_database,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = std::string("open: ") + sqlite3_errstr(code);
        // SQLite usually hands out a connection even when opening fails, and the destructor does
        // not run for a constructor that throws, so it is closed here.
        sqlite3_close(m_database);
        throw SqliteError(code, message);
    }
    sqlite3_extended_result_codes(m_database, 1);
    sqlite3_busy_timeout(m_database, kBusyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(m_database);
}

void SqliteDatabase::Execute(std::string_view sql) {
    SqliteStatement statement(m_database, sql);
    while (statement.Step()) {
    }
}

}  // namespace engine
