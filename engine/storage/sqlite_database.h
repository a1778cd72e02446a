#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A failed SQLite call, with the library's result code.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int Code() const { return m_code; }
    // The file is not a database, its pages are damaged or its header names an unknown format.
    bool IsDamage() const;
    bool IsOutOfMemory() const;

private:
    int m_code;
};

// A prepared statement; values are bound by position (1 is the first parameter).
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int index, int64_t value);
    void Bind(int index, std::string_view text);
    // True while there is a row to read; false once the statement has run.
    bool Step();
    // Makes the statement ready to run again with new values.
    void Reset();

    enum class ColumnType { Integer, Real, Text, Blob, Null };
    ColumnType TypeOf(int column) const;
    int64_t IntegerAt(int column) const;
    std::string TextAt(int column) const;

private:
    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

// An open SQLite database file. Every failure throws SqliteError.
class SqliteDatabase {
public:
    explicit SqliteDatabase(const std::filesystem::path& file);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs one statement that takes no values; the rows it answers are passed over.
    void Execute(std::string_view sql);
    SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(m_database, sql); }

private:
    sqlite3* m_database = nullptr;
};

}  // namespace engine
