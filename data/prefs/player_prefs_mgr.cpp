/*
 * Stores typed preferences and keeps a map from key to type for those to be backed up. The map is
 * read from its stored text list at first use; later changes only raise dirty flags, which
 * DataBackupProcess flushes about once a second and at quit. Backup writes the listed values, the
 * stored list and the device id into one JSON object. Recover converts such an object completely
 * before it wipes the store, so a refused backup leaves the stored values as they were.
 */
#include "data/prefs/player_prefs_mgr.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/native_queries.h"
#include "framework/stored_prefs.h"

namespace {

using ValueType = PlayerPrefsMgr::ValueType;

// This value belongs to the device: Recover reads it before the wipe and writes it over whatever
// the backup held.
constexpr const char* kSystemPushOpenKey = "isSystemPushOpen";
// The start-up migration's guard; a restore must not make it run again.
constexpr const char* kUpdateFlagKey = "14.0.0UpdateFlag";

// The manager's process state: the map (absent until first use) and the two dirty flags.
class PrefsState : public Vorn::TSingleton<PrefsState> {
public:
    // An empty optional means the stored list has not been read yet, which is different from a map
    // without keys.
    std::optional<PlayerPrefsMgr::BackupKeyMap> backupKeyMap;
    bool isSaveDirty = false;
    bool isKeysBackupDirty = false;
};

engine::PreferenceStore& Store() {
    return Vorn::StoredPrefs::Store();
}

// std::from_chars accepts neither leading white space nor a plus sign, so both are removed first.
// " +2 " gives 2, while "2x" fails because parsing stops before the end, and a lone "+" fails
// because nothing is left.
bool ParseTypeNumber(std::string_view text, int& number) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return false;
    }
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc() && ptr == end;
}

// The pieces are views into the text, which must outlive them. There is at least one piece: empty
// text gives one empty piece, and "a,1," gives "a", "1" and an empty one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // At the last piece the length computed from npos is far too large, and substr cuts it to
        // the end of the text.
        pieces.push_back(text.substr(start, at - start));
        if (at == std::string_view::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

// A stored value of whatever type it has, to be written back after the store is wiped.
using StoredValue = std::variant<std::monostate, int, float, std::string>;

// Finds the type by asking twice with different defaults: equal answers mean that a value of that
// type is stored, unequal ones that the defaults came back. A stored 7 answers 7 twice and is an
// integer; a stored "x" answers 0 and 1 for both number types and is read as text. This relies on
// the store returning the default for a value of another type.
StoredValue ReadAnyType(std::string_view key) {
    const engine::PreferenceStore& store = Store();
    if (!store.HasKey(key)) {
        // The empty alternative makes WriteBack write nothing, so an absent key is not created.
        return {};
    }
    if (store.GetInt(key, 0) == store.GetInt(key, 1)) {
        return store.GetInt(key);
    }
    if (store.GetFloat(key, 0) == store.GetFloat(key, 1)) {
        return store.GetFloat(key);
    }
    return store.GetString(key);
}

void WriteBack(const std::string& key, const StoredValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        // Backup is off here and below, so writing the value back does not put the key in the
        // list.
        PlayerPrefsMgr::SetInt(key, *number, false);
    } else if (const float* real = std::get_if<float>(&value)) {
        PlayerPrefsMgr::SetFloat(key, *real, false);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        PlayerPrefsMgr::SetString(key, *text, false);
    }
}

std::string ListText(const engine::Json& envelope) {
    const auto list = envelope.find(PlayerPrefsMgr::kCachedKeysKey);
    return list != envelope.end() && list->is_string() ? list->get<std::string>() : std::string();
}

// ReadKeyList casts list numbers to the enum without a range check, so a type outside the three
// can occur. It is turned into no type here.
std::optional<ValueType> KnownType(std::optional<ValueType> type) {
    if (type == ValueType::Int || type == ValueType::Float || type == ValueType::String) {
        return type;
    }
    return std::nullopt;
}

const char* TypeName(ValueType type) {
    switch (type) {
        case ValueType::Int:
            return "integer";
        case ValueType::Float:
            return "number";
        case ValueType::String:
            return "text";
    }
    return "value";
}

// `value` as a stored value of `type`: a whole real becomes an integer, any number within
// float's range a float; none when it cannot become one exactly.
std::optional<engine::Json> AsType(const engine::Json& value, ValueType type) {
    const engine::JsonKind kind = engine::json::KindOf(value);
    switch (type) {
        case ValueType::Int: {
            if (kind == engine::JsonKind::Int) {
                return value;
            }
            if (kind != engine::JsonKind::Double) {
                return std::nullopt;
            }
            const double number = value.get<double>();
            // 3.0 becomes 3, while 3.5 fails the first test and 3000000000.0 the range test.
            // Infinity equals its own truncation, so it is the range test that refuses it.
            if (number != std::trunc(number) || !(number >= std::numeric_limits<int>::min() &&
                                                  number <= std::numeric_limits<int>::max())) {
                return std::nullopt;
            }
            return engine::Json(static_cast<int>(number));
        }
        case ValueType::Float: {
            // The comparison is negated so that NaN, for which it is false, is refused along with
            // numbers that are too large. Integers are accepted too, and reals are rounded to the
            // nearest float.
            if (!value.is_number() ||
                !(std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())) {
                return std::nullopt;
            }
            return engine::json::FromFloat(static_cast<float>(value.get<double>()));
        }
        case ValueType::String:
            return kind == engine::JsonKind::String ? std::optional<engine::Json>(value)
                                                    : std::nullopt;
    }
    return std::nullopt;
}

// A member no key list types: integers, floats and texts as they are; anything else is left out.
std::optional<engine::Json> Untyped(const std::string& key, const engine::Json& value) {
    switch (engine::json::KindOf(value)) {
        case engine::JsonKind::Int:
        case engine::JsonKind::String:
            return value;
        case engine::JsonKind::Double: {
            // A real out of range loses only this member, whereas a failed conversion to a known
            // type makes ReadBackup refuse everything.
            std::optional<engine::Json> real = AsType(value, ValueType::Float);
            if (!real) {
                engine::Log::Error("PlayerPrefsMgr.Recover: " + key + " is out of float range");
            }
            return real;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// ---- BackupKeyMap ----

bool PlayerPrefsMgr::BackupKeyMap::CanHold(std::string_view key) {
    // The envelope would hold such a name as replacement text, the same for two of them.
    if (!engine::json::WritesExactly(key)) {
        engine::Log::Error("PlayerPrefsMgr: a key name that is not valid UTF-8 is not backed up");
        return false;
    }
    // The stored list would read it back as other keys.
    if (key.find(kKeyListSeparator) != std::string_view::npos) {
        engine::Log::Error("PlayerPrefsMgr: a key name with a comma is not backed up");
        return false;
    }
    return true;
}

bool PlayerPrefsMgr::BackupKeyMap::contains(std::string_view key) const {
    return find(key).has_value();
}

std::optional<ValueType> PlayerPrefsMgr::BackupKeyMap::find(std::string_view key) const {
    // The index holds each key's position in m_entries, which keeps the keys in the order they
    // were added. Both must change together.
    const auto it = m_index.find(std::string(key));
    if (it == m_index.end()) {
        return std::nullopt;
    }
    return m_entries[it->second].second;
}

void PlayerPrefsMgr::BackupKeyMap::set(const std::string& key, ValueType type) {
    if (!CanHold(key)) {
        return;
    }
    const auto it = m_index.find(key);
    if (it != m_index.end()) {
        // A known key keeps its position and the size stays the same; callers compare sizes to
        // notice a new key.
        m_entries[it->second].second = type;
        return;
    }
    // The size before the append is the position the new entry will get, so this line must come
    // first.
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(key, type);
}

bool PlayerPrefsMgr::BackupKeyMap::erase(std::string_view key) {
    const auto it = m_index.find(std::string(key));
    if (it == m_index.end()) {
        return false;
    }
    // The position is copied because erasing the index entry invalidates the iterator.
    const std::size_t slot = it->second;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(slot));
    // Entries behind the removed one have moved down by one: after erasing b from a, b, c, the
    // position of c goes from 2 to 1.
    for (auto& [name, index] : m_index) {
        if (index > slot) {
            --index;
        }
    }
    return true;
}

// ---- reads and writes ----

int PlayerPrefsMgr::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float PlayerPrefsMgr::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string PlayerPrefsMgr::GetString(std::string_view key, std::string defaultValue) {
    return Store().GetString(key, std::move(defaultValue));
}

bool PlayerPrefsMgr::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPrefsMgr::Record(const std::string& key, ValueType type) {
    BackupKeyMap& map = backupKeyMap();
    const std::size_t before = map.size();
    map.set(key, type);
    // The size grows only for a new key that was accepted, so frequent writes to a known key do
    // not cause the list to be written again.
    if (map.size() != before) {
        PrefsState::S().isKeysBackupDirty = true;
    }
}

// Like the other two setters, this changes the store at once but does not request a save; callers
// do that through Save.
void PlayerPrefsMgr::SetInt(const std::string& key, int value, bool backup) {
    Store().SetInt(key, value);
    if (backup) {
        Record(key, ValueType::Int);
    }
}

void PlayerPrefsMgr::SetFloat(const std::string& key, float value, bool backup) {
    Store().SetFloat(key, value);
    if (backup) {
        Record(key, ValueType::Float);
    }
}

void PlayerPrefsMgr::SetString(const std::string& key, std::string_view value, bool backup) {
    Store().SetString(key, value);
    if (backup) {
        Record(key, ValueType::String);
    }
}

void PlayerPrefsMgr::DeleteKey(const std::string& key, bool backup) {
    Store().DeleteKey(key);
    // With backup off the key keeps its place in the list although its value is gone.
    if (backup && backupKeyMap().erase(key)) {
        PrefsState::S().isKeysBackupDirty = true;
    }
}

void PlayerPrefsMgr::DeleteAll() {
    Store().DeleteAll();
    backupKeyMap();  // starts the tick that writes the list
    PrefsState& state = PrefsState::S();
    // The wipe removed the stored list too, so an empty map matches the store and no list write is
    // pending.
    state.backupKeyMap.emplace();
    state.isKeysBackupDirty = false;
}

void PlayerPrefsMgr::SetStringArray(const std::string& key,
                                    std::span<const std::string> stringArray, char separator,
                                    bool backup) {
    // An empty array leaves the earlier value in place; removing it takes DeleteKey.
    if (stringArray.empty()) {
        return;
    }
    std::string text;
    for (std::size_t i = 0; i < stringArray.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        // The pieces must not contain the separator, or GetStringArray will return more of them
        // than were stored.
        text += stringArray[i];
    }
    SetString(key, text, backup);
    PrefsState::S().isSaveDirty = true;
}

std::vector<std::string> PlayerPrefsMgr::GetStringArray(std::string_view key, char separator) {
    const std::string text = GetString(key);
    std::vector<std::string> pieces;
    // Split would give one empty piece here, so a missing key needs its own case to yield no
    // strings.
    if (text.empty()) {
        return pieces;
    }
    for (const std::string_view piece : Split(text, separator)) {
        pieces.emplace_back(piece);
    }
    return pieces;
}

void PlayerPrefsMgr::Save(bool directly) {
    // A direct save leaves an earlier request pending, so the next tick may save again. Indirect
    // requests within one interval are merged into one save.
    if (directly) {
        Store().Save();
    } else {
        PrefsState::S().isSaveDirty = true;
    }
}

void PlayerPrefsMgr::AddBackupKey(const std::string& key, ValueType valueType) {
    // A key without a stored value is not listed, since Backup would otherwise write a default for
    // it.
    if (HasKey(key)) {
        Record(key, valueType);
    }
}

void PlayerPrefsMgr::AddBackupKeys(std::span<const std::pair<std::string, ValueType>> keys) {
    BackupKeyMap& map = backupKeyMap();
    const std::size_t before = map.size();
    for (const auto& [key, type] : keys) {
        if (HasKey(key)) {
            map.set(key, type);
        }
    }
    // One comparison serves the whole batch, so many new keys still lead to a single list write.
    if (map.size() != before) {
        PrefsState::S().isKeysBackupDirty = true;
    }
}

// ---- the key map ----

PlayerPrefsMgr::BackupKeyMap& PlayerPrefsMgr::backupKeyMap() {
    PrefsState& state = PrefsState::S();
    if (state.backupKeyMap) {
        return *state.backupKeyMap;
    }
    if (PlayerPrefsMgr* component = S()) {
        component->Init();
    }
    BackupKeyMap& map = state.backupKeyMap.emplace();
    ReadKeyList(Store().GetString(kCachedKeysKey), map);
    return map;
}

void PlayerPrefsMgr::ReadKeyList(std::string_view text, BackupKeyMap& map) {
    if (text.empty()) {
        return;
    }
    const std::vector<std::string_view> pieces = Split(text, BackupKeyMap::kKeyListSeparator);
    // The list ends with a separator, so "a,1,b,2," splits into five pieces; halving gives two
    // pairs and ignores the empty last piece. A pair with an unreadable number is skipped alone,
    // and a repeated key keeps its first place with the last type.
    for (std::size_t pair = 0; pair < pieces.size() / 2; ++pair) {
        int number = 0;
        if (ParseTypeNumber(pieces[2 * pair + 1], number)) {
            map.set(std::string(pieces[2 * pair]), static_cast<ValueType>(number));
        }
    }
}

std::string PlayerPrefsMgr::KeyListText(const BackupKeyMap& map) {
    std::string text;
    for (const auto& [key, type] : map.entries()) {
        text += key;
        text += BackupKeyMap::kKeyListSeparator;
        text += std::to_string(static_cast<int>(type));
        text += BackupKeyMap::kKeyListSeparator;
    }
    return text;
}

// ---- flush, tick and quit ----

void PlayerPrefsMgr::DataBackupProcess() {
    PrefsState& state = PrefsState::S();
    // Both requests are taken and cleared before the store is written. When the list is dirty, its
    // save also covers the plain request.
    const bool saveWanted = state.isSaveDirty;
    state.isSaveDirty = false;
    if (state.isKeysBackupDirty) {
        state.isKeysBackupDirty = false;
        Store().SetString(kCachedKeysKey, KeyListText(backupKeyMap()));
        Store().Save();
    } else if (saveWanted) {
        Store().Save();
    }
}

void PlayerPrefsMgr::Update() {
    m_timer += engine::Time::deltaTime();
    if (m_timer >= 1) {
        // The timer restarts from 0 and drops the excess: with frames of 0.4 seconds the flush
        // comes at 1.2, so the gap is at least one second.
        m_timer = 0;
        DataBackupProcess();
    }
}

void PlayerPrefsMgr::OnApplicationQuit() {
    // Writes what was requested since the last tick, which would otherwise wait for a tick that no
    // longer comes.
    DataBackupProcess();
}

// ---- the envelope ----

std::string PlayerPrefsMgr::Backup() {
    engine::Json envelope = engine::Json::object();
    for (const auto& [key, type] : backupKeyMap().entries()) {
        switch (type) {
            case ValueType::Int:
                envelope[key] = GetInt(key);
                break;
            case ValueType::Float:
                envelope[key] = engine::json::FromFloat(GetFloat(key));
                break;
            case ValueType::String:
                envelope[key] = GetString(key);
                break;
        }
    }
    // This is the list as last flushed, not the map. Keys added since then have their values in
    // the envelope but are missing from its list, a case Recover fills in. It is set after the
    // loop so that it replaces a listed key of the same name.
    const std::string keyList = GetString(kCachedKeysKey);
    if (!keyList.empty()) {
        envelope[kCachedKeysKey] = keyList;
    }
    const std::string deviceId = Vorn::NativeQueries::GetDeviceId();
    if (!deviceId.empty()) {
        envelope[kDeviceIdKey] = deviceId;
    }
    return engine::json::Write(envelope);
}

std::optional<engine::Json> PlayerPrefsMgr::ReadBackup(const engine::Json& envelope) {
    if (!envelope.is_object()) {
        return std::nullopt;
    }
    BackupKeyMap listed;
    ReadKeyList(ListText(envelope), listed);
    // The local types are needed for members the envelope does not list, so this must run before
    // Recover replaces the map.
    const BackupKeyMap& local = backupKeyMap();
    engine::Json restored = engine::Json::object();
    for (const auto& member : envelope.items()) {
        const std::string& key = member.key();
        if (!BackupKeyMap::CanHold(key)) {
            continue;
        }
        std::optional<ValueType> type = KnownType(listed.find(key));
        // The envelope's own list takes precedence. A key it lists with an unknown type does not
        // fall back to the local type but is judged by its JSON kind.
        if (!type && !listed.contains(key)) {
            type = KnownType(local.find(key));
        }
        std::optional<engine::Json> value =
            type ? AsType(member.value(), *type) : Untyped(key, member.value());
        // With an integer type, 2.0 is restored as 2, but 2.5 refuses the whole backup rather than
        // only this key.
        if (type && !value) {
            engine::Log::Error("PlayerPrefsMgr.Recover: " + key + " holds no exact " +
                               TypeName(*type) + "; the backup is refused");
            return std::nullopt;
        }
        if (value) {
            restored[key] = std::move(*value);
        }
    }
    return restored;
}

bool PlayerPrefsMgr::Recover(const engine::Json& jsonData) {
    const std::optional<engine::Json> restored = ReadBackup(jsonData);
    if (!restored) {
        return false;
    }
    // Both values must be read before the wipe below. The flag is read without assuming its type,
    // so that it can go back with the same one.
    const int systemPushOpen = GetInt(kSystemPushOpenKey, 0);
    const StoredValue updateFlag = ReadAnyType(kUpdateFlagKey);
    Store().DeleteAll();
    // The key list names every restored key: the envelope's list first, then what it lacks (a
    // backup taken before its list was written, or from an older list).
    BackupKeyMap listed;
    ReadKeyList(ListText(jsonData), listed);
    BackupKeyMap& map = PrefsState::S().backupKeyMap.emplace();
    for (const auto& [key, type] : listed.entries()) {
        // Listed keys without a restored value are left out, so the new list does not name keys
        // that are absent from the store.
        if (restored->contains(key)) {
            map.set(key, type);
        }
    }
    for (const auto& member : restored->items()) {
        const std::string& key = member.key();
        const engine::Json& value = member.value();
        ValueType type = ValueType::String;
        if (value.is_number_integer()) {
            // Backup is off because the map is filled directly in this loop; calling the recording
            // setters would raise the dirty flag for a list that is written below anyway.
            SetInt(key, value.get<int>(), false);
            type = ValueType::Int;
        } else if (value.is_number()) {
            SetFloat(key, value.get<float>(), false);
            type = ValueType::Float;
        } else {
            SetString(key, value.get<std::string>(), false);
        }
        // These three are bookkeeping keys: their values are stored like the others, but this step
        // does not add them to the list.
        if (key != kCachedKeysKey && key != kDeviceIdKey && key != kUpdateFlagKey &&
            !map.contains(key)) {
            map.set(key, type);
        }
    }
    // This must follow the loop, which may have stored the backup's values for these two keys.
    SetInt(kSystemPushOpenKey, systemPushOpen, false);
    WriteBack(kUpdateFlagKey, updateFlag);
    // The loop may also have stored the envelope's list under this key; it is replaced by the text
    // of the completed map, so nothing remains for the tick to write.
    Store().SetString(kCachedKeysKey, KeyListText(map));
    PrefsState::S().isKeysBackupDirty = false;
    Store().Save();
    return true;
}
