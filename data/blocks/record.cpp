/*
 * Loads, updates and stores the game statistics. Round and total records are read from the
 * preferences on first access, kept in per-mode slots and written back as six comma-separated
 * integers. AddNewRecord is the path a finished game takes through all three kinds of record. The
 * started deals are separate: the constructor reads them from one JSON text, and AddLevelRecord
 * rewrites that text as a whole.
 */
#include "data/blocks/record.h"

#include <algorithm>
#include <charconv>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/json/json.h"
#include "framework/log.h"

namespace {

std::string Key(const std::string& suffix) {
    return Record::kPrefix + suffix;
}

std::string ModeKey(const char* name, std::size_t mode) {
    return Key(name + std::to_string(mode));
}

const char* TotalName(bool isHistory) {
    return isHistory ? "history_" : "daily_";
}

// Six decimal integers, or nothing.
std::optional<std::array<int, 6>> ReadSix(const std::string& key) {
    const std::vector<std::string> pieces = PlayerPrefsMgr::GetStringArray(key, ',');
    // A key that is not stored also ends here, without a warning, and the caller keeps its
    // defaults.
    if (pieces.size() != 6) {
        return std::nullopt;
    }
    std::array<int, 6> values{};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string& piece = pieces[i];
        const auto [end, error] =
            std::from_chars(piece.data(), piece.data() + piece.size(), values[i]);
        // The number must fill the whole piece: "12" is accepted, while "12x" is refused although
        // its first digits parse, and so are an empty piece and a value too large for int.
        if (error != std::errc() || end != piece.data() + piece.size() || piece.empty()) {
            Vorn::Log::w("Record: unreadable stored record under " + key);
            return std::nullopt;
        }
    }
    return values;
}

// Must write the order that the getters read. A round goes out as score, moves and time, each
// followed by its flag as 1 or 0, for example "620,1,95,0,300,1".
void StoreSix(const std::string& key, const std::array<int, 6>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    PlayerPrefsMgr::SetString(key, text, true);
    PlayerPrefsMgr::Save(false);
}

}  // namespace

void Record::TotalRecord::Clear() {
    score = 0;
    moves = kNone;
    time = kNone;
    winCount = 0;
    playCount = 0;
    totalTime = 0;
}

Record::Record() {
    const std::string text = PlayerPrefsMgr::GetString(Key("LevelTotalRecord"));
    // Stays as the message when there is no text at all; a failed parse replaces it with its own.
    std::string error = "the record is not stored";
    const auto parsed = text.empty() ? std::nullopt : engine::json::Parse(text, {}, &error);
    const engine::Json* list = parsed ? engine::json::Member(*parsed, "levelRecords") : nullptr;
    if (list == nullptr || !list->is_array()) {
        if (parsed) {
            error = "no list of level records";
        }
        Vorn::Log::w("ex.msg = " + error);
        return;
    }
    for (const engine::Json& entry : *list) {
        if (!entry.is_object()) {
            Vorn::Log::w("ex.msg = a level record is not an object");
            // One bad entry discards the whole list, including the entries already taken over.
            m_levelRecordDic.clear();
            return;
        }
        // Goes through the same insertion as a new deal, so order and the limit per mode hold for
        // stored data too. A missing member counts as 0.
        AddLevelRecordToMap({engine::json::GetInt(entry, "game_mode", 0),
                             engine::json::GetInt(entry, "game_id", 0)});
    }
}

// Keeps the array index in range by folding outside values onto the nearest mode: -1 becomes 0 and
// 7 becomes 3.
std::size_t Record::Mode(int suit) {
    return static_cast<std::size_t>(std::clamp(suit, 0, kModes - 1));
}

Record::RoundRecord& Record::GetRoundRecord(int suit) {
    const std::size_t mode = Mode(suit);
    auto& slot = m_roundRecord[mode];
    if (!slot) {
        // The slot gets its defaults before the read, so a missing or unreadable record leaves an
        // empty one in place and is not read again. Callers get a reference to the slot; changes
        // to it reach the preferences only through StoreRound.
        slot = RoundRecord{};
        if (const auto values = ReadSix(ModeKey("round_", mode))) {
            *slot = {(*values)[0],      (*values)[1] == 1, (*values)[2],
                     (*values)[3] == 1, (*values)[4],      (*values)[5] == 1};
        }
    }
    return *slot;
}

Record::TotalRecord& Record::GetTotalRecord(bool isHistory, int suit) {
    const std::size_t mode = Mode(suit);
    auto& slot = (isHistory ? m_historyRecord : m_dailyRecord)[mode];
    if (!slot) {
        slot = TotalRecord{};
        // The stored six have no room for the "new" flags, so these are false after loading.
        if (const auto values = ReadSix(ModeKey(TotalName(isHistory), mode))) {
            slot->score = (*values)[0];
            slot->moves = (*values)[1];
            slot->time = (*values)[2];
            slot->winCount = (*values)[3];
            slot->playCount = (*values)[4];
            slot->totalTime = (*values)[5];
        }
    }
    return *slot;
}

void Record::StoreRound(int suit) {
    const RoundRecord& r = GetRoundRecord(suit);
    StoreSix(ModeKey("round_", Mode(suit)),
             {r.score, r.scoreNew, r.moves, r.movesNew, r.time, r.timeNew});
}

void Record::StoreTotal(bool isHistory, int suit) {
    const TotalRecord& r = GetTotalRecord(isHistory, suit);
    StoreSix(ModeKey(TotalName(isHistory), Mode(suit)),
             {r.score, r.moves, r.time, r.winCount, r.playCount, r.totalTime});
}

// Compares the game with today's bests, then books it into the daily and the all-time totals.
// Comparisons are strict, so equalling a best is not a new one. With a daily best of 500 points
// and 90 moves, a win with 620 points in 95 moves sets scoreNew but not movesNew, and the daily
// bests become 620 and 90.
void Record::AddNewRecord(bool aIsWin, int suit, int score, int moves, int time) {
    RoundRecord& round = GetRoundRecord(suit);
    TotalRecord& daily = GetTotalRecord(false, suit);
    TotalRecord& history = GetTotalRecord(true, suit);
    if (aIsWin) {
        // Needs the daily bests as they were before this game, so it has to precede the booking
        // below.
        round = {score, daily.score < score, moves, moves < daily.moves, time, time < daily.time};
    } else {
        round.Clear();
    }
    StoreRound(suit);

    // Every game adds to playCount, but only a win adds to winCount and totalTime, so totalTime /
    // winCount is the average time of a win.
    const auto book = [&](TotalRecord& total) {
        total.score = std::max(total.score, score);
        total.moves = std::min(total.moves, moves);
        total.time = std::min(total.time, time);
        total.winCount += aIsWin ? 1 : 0;
        total.playCount += 1;
        if (aIsWin) {
            total.totalTime += time;
        }
    };
    // Set before booking: afterwards the best already includes this game and the comparison could
    // never be true.
    daily.scoreNew = daily.score < score;
    daily.movesNew = moves < daily.moves;
    daily.timeNew = time < daily.time;
    book(daily);
    StoreTotal(false, suit);

    history.scoreNew = history.score < score;
    book(history);
    StoreTotal(true, suit);

    lastRound(static_cast<int>(Mode(suit)));
    // The lastRound setter does not save by itself.
    PlayerPrefsMgr::Save(false);
}

int Record::lastRound() const {
    return PlayerPrefsMgr::GetInt(Key("lastRound"), 0);
}

void Record::lastRound(int value) {
    PlayerPrefsMgr::SetInt(Key("lastRound"), value, true);
}

// Both the slots and the keys have to go: a loaded slot would go on showing the old numbers after
// its key is deleted. The list of started deals is left alone.
void Record::Reset() {
    for (std::size_t mode = 0; mode < kModes; ++mode) {
        const int suit = static_cast<int>(mode);
        GetRoundRecord(suit).Clear();
        GetTotalRecord(false, suit).Clear();
        GetTotalRecord(true, suit).Clear();
        for (const char* name : {"round_", "daily_", "history_"}) {
            PlayerPrefsMgr::DeleteKey(ModeKey(name, mode), true);
        }
        PlayerPrefsMgr::DeleteKey(Key("lastRound"), true);
        PlayerPrefsMgr::Save(false);
    }
}

// Clears today's totals only; the last round and the all-time totals carry over.
void Record::OnNewDay() {
    for (std::size_t mode = 0; mode < kModes; ++mode) {
        GetTotalRecord(false, static_cast<int>(mode)).Clear();
        PlayerPrefsMgr::DeleteKey(ModeKey("daily_", mode), true);
        PlayerPrefsMgr::Save(false);
    }
}

void Record::AddLevelRecordToMap(const LevelRecord& levelRecord) {
    auto found =
        std::find_if(m_levelRecordDic.begin(), m_levelRecordDic.end(),
                     [&](const auto& entry) { return entry.first == levelRecord.game_mode; });
    if (found == m_levelRecordDic.end()) {
        m_levelRecordDic.emplace_back(levelRecord.game_mode, std::vector<LevelRecord>{});
        // The insertion may have moved the vector's storage, so the earlier iterator cannot be
        // used any more.
        found = std::prev(m_levelRecordDic.end());
    }
    found->second.push_back(levelRecord);
    // Drops the oldest: with deals 1 to 5 held, adding 6 leaves 2 to 6. Repeats are not merged, so
    // a deal started twice takes two places.
    if (found->second.size() > kMaxLevelRecords) {
        found->second.erase(found->second.begin());
    }
}

// Writes the deals mode by mode, oldest first, which lets the constructor rebuild the same lists
// by inserting them in order.
void Record::AddLevelRecord(int _gameMode, int _game_id) {
    AddLevelRecordToMap({_gameMode, _game_id});
    engine::Json list = engine::Json::array();
    for (const auto& [mode, records] : m_levelRecordDic) {
        for (const LevelRecord& levelRecord : records) {
            engine::Json entry = engine::Json::object();
            entry["game_mode"] = levelRecord.game_mode;
            entry["game_id"] = levelRecord.game_id;
            list.push_back(std::move(entry));
        }
    }
    engine::Json root = engine::Json::object();
    root["levelRecords"] = std::move(list);
    PlayerPrefsMgr::SetString(Key("LevelTotalRecord"), engine::json::Write(root), true);
    PlayerPrefsMgr::Save(false);
}

// Looks only at the deals still held for the mode, so one pushed out by later deals counts as not
// played.
bool Record::IsPlayedLevel(int _gameMode, int _game_id) const {
    const auto found = std::find_if(m_levelRecordDic.begin(), m_levelRecordDic.end(),
                                    [&](const auto& entry) { return entry.first == _gameMode; });
    if (found == m_levelRecordDic.end()) {
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const LevelRecord& r) { return r.game_id == _game_id; });
}
