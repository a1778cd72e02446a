#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "framework/mono_singleton.h"

// The one gateway to the stored preferences. A write reaches the store at once; the store is
// saved to disk on the next 1-second tick (of game time) after Save(false), or at quit. A write
// with `backup` records its key and type in the backed-up key map, which is stored as one text
// under kCachedKeysKey; Backup() turns the backed-up keys into one JSON envelope and Recover()
// restores an envelope into the store. All operations are static; the component only ticks.
class PlayerPrefsMgr : public Vorn::TMonoSingleton<PlayerPrefsMgr> {
public:
    enum class ValueType : int { Float = 0, Int = 1, String = 2 };

    // Backed-up keys in insertion order.
    class BackupKeyMap {
    public:
        static constexpr char kKeyListSeparator = ',';

        // Whether a key name can be backed up and listed exactly; logged when not.
        static bool CanHold(std::string_view key);
        std::size_t size() const { return m_entries.size(); }
        bool contains(std::string_view key) const;
        std::optional<ValueType> find(std::string_view key) const;
        void set(const std::string& key, ValueType type);
        bool erase(std::string_view key);
        const std::vector<std::pair<std::string, ValueType>>& entries() const { return m_entries; }

    private:
        std::vector<std::pair<std::string, ValueType>> m_entries;
        std::unordered_map<std::string, std::size_t> m_index;
    };

    static constexpr const char* kCachedKeysKey = "PlayerPrefsMgrCachedKeys";
    static constexpr const char* kDeviceIdKey = "PlayerPrefsMgrDeviceId";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string defaultValue = {});
    static bool HasKey(std::string_view key);

    static void SetInt(const std::string& key, int value, bool backup);
    static void SetFloat(const std::string& key, float value, bool backup);
    static void SetString(const std::string& key, std::string_view value, bool backup);
    static void DeleteKey(const std::string& key, bool backup);
    // Empties the store and the key list with it.
    static void DeleteAll();

    // Joins the texts with the separator and stores them (an empty array changes nothing).
    static void SetStringArray(const std::string& key, std::span<const std::string> stringArray,
                               char separator, bool backup);
    // The stored text split at every separator; empty when the key is absent or holds "".
    static std::vector<std::string> GetStringArray(std::string_view key, char separator);

    // true: saves the store now; false: asks the next tick to save it.
    static void Save(bool directly);

    // Backs up keys that the store holds.
    static void AddBackupKey(const std::string& key, ValueType valueType);
    static void AddBackupKeys(std::span<const std::pair<std::string, ValueType>> keys);

    // The map, read from the stored key list on first use (which also starts the tick).
    static BackupKeyMap& backupKeyMap();

    // The envelope: every backed-up key with its value, the stored key list and the device id.
    static std::string Backup();
    // The envelope's members as Recover restores them. A key that the envelope's key list (else
    // this store's) types gets its value converted exactly to that type (a whole real for an
    // integer); other integers, floats and texts stay as they are, anything else is left out, as
    // is a key name the key list cannot hold.
    // None, logged, when a typed value cannot be converted or the envelope is no object.
    static std::optional<engine::Json> ReadBackup(const engine::Json& envelope);
    // Replaces the whole store by what ReadBackup reads, and lists every restored key in the
    // key list; the local "isSystemPushOpen" and the one-time migration flag survive. False,
    // with nothing touched, when ReadBackup refuses the envelope.
    static bool Recover(const engine::Json& jsonData);
    // The flush: rewrites the key list when it changed, else saves when asked to.
    static void DataBackupProcess();

    // Makes sure the component exists.
    void Init() {}

protected:
    void Update() override;
    void OnApplicationQuit() override;

private:
    static void Record(const std::string& key, ValueType type);
    static std::string KeyListText(const BackupKeyMap& map);
    // Adds the pairs of a stored key list ("key,type,...") to `map`.
    static void ReadKeyList(std::string_view text, BackupKeyMap& map);

    float m_timer = 1;
};
