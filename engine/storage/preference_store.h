#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine {

class SqliteDatabase;

// The stored preferences: integers, floats and texts by key, kept in "prefs.sqlite" in the data
// folder. Reads come from memory; writes change memory and wait for Save, which writes every
// pending change in one transaction, so a crash leaves either all old or all new values.
// A store file that is damaged or of another layout is moved aside and a fresh store starts.
// Main thread only.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    explicit PreferenceStore(const std::filesystem::path& dataFolder);
    // Saves what is still pending.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // The fallback when the key is missing or holds a value of another type.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string fallback = {}) const;

    bool HasKey(std::string_view key) const;
    // True while no key holds a value.
    bool IsEmpty() const { return m_values.empty(); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending changes; false (with a logged error) when the file could not be
    // written, in which case the changes stay pending for the next Save. A file that turns out
    // damaged is moved aside and a fresh store gets everything.
    bool Save();

    const std::filesystem::path& FilePath() const { return m_filePath; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    template <typename T>
    using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    void Open();
    void Load();
    void MoveDamagedFileAside(const std::string& reason);
    // A file found damaged only on writing: moved aside, and all that memory holds (everything
    // read from it and every change) written into a fresh store.
    bool SaveIntoFreshStore(const std::string& reason);
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    void WritePending();

    std::filesystem::path m_filePath;
    std::unique_ptr<SqliteDatabase> m_database;
    KeyMap<Value> m_values;
    KeySet m_changedKeys;
    bool m_clearStored = false;
};

}  // namespace engine
