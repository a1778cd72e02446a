/*
 * Turns a round's saved fields into one JSON object and reads such an object back under strict
 * checks. Writing goes field by field without validation. Reading asks for the same keys through
 * small typed helpers that throw on a missing key, a wrong type or a bad range; Parse catches the
 * error in one place, logs it and answers nullopt, so a caller gets a complete record or none. The
 * key names in ToJson and Parse must match, since renaming one side alone makes newly saved rounds
 * unreadable.
 */
#include <string>

#include "cards/spider/round.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace CardGame::Spider {

namespace {

// The returned reference points into the record and is good only while the record lives. Testing
// for the key first gives an error that names it.
const Json& Field(const Json& record, const char* key) {
    if (!record.contains(key)) {
        throw FormatError(std::string("missing ") + key);
    }
    return record.at(key);
}

int IntField(const Json& record, const char* key) {
    return ReadIntMember(record, key);
}

// A counter the round only raises.
int CountField(const Json& record, const char* key) {
    const int value = IntField(record, key);
    if (value < 0) {
        throw FormatError(std::string(key) + " is negative");
    }
    return value;
}

// The bounds are inclusive, so `last` is the highest enumerator: for m_status that is Win, 5, and
// a 6 is refused before the caller casts the number to the enum.
int EnumField(const Json& record, const char* key, int last) {
    const int value = IntField(record, key);
    if (value < 0 || value > last) {
        throw FormatError(std::string(key) + " out of range");
    }
    return value;
}

bool BoolField(const Json& record, const char* key) {
    const Json& value = Field(record, key);
    // Numbers do not pass for booleans: a stored 0 or 1 is refused.
    if (!value.is_boolean()) {
        throw FormatError(std::string(key) + " is not a boolean");
    }
    return value.get<bool>();
}

std::string TextField(const Json& record, const char* key) {
    const Json& value = Field(record, key);
    // An empty string passes, and the content of the text is not examined here.
    if (!value.is_string()) {
        throw FormatError(std::string(key) + " is not a string");
    }
    return value.get<std::string>();
}

// Seconds of play, from 0 to the round's longest clock.
float TimeField(const Json& record, const char* key) {
    const Json& value = Field(record, key);
    // The comparisons are negated so that a NaN, for which both are false, is refused too. They
    // run on the double, before it is narrowed; the limit, 100 * 24 * 60 * 60 = 8640000, is below
    // 2^24 and therefore exact as a float.
    if (!value.is_number() || !(value.get<double>() >= 0) ||
        !(value.get<double>() <= Round::kMaxTimePassed)) {
        throw FormatError(std::string(key) + " is not a time from 0 to " +
                          std::to_string(static_cast<int>(Round::kMaxTimePassed)) + " seconds");
    }
    return static_cast<float>(value.get<double>());
}

Table::Deal DealField(const Json& record, const char* key) {
    const Json& value = Field(record, key);
    if (!value.is_array() || value.size() != Table::kCardCount) {
        throw FormatError(std::string(key) + " is not an array of 104 numbers");
    }
    Table::Deal deal{};
    for (size_t i = 0; i < deal.size(); ++i) {
        const Json& entry = value[i];
        // The range is tested at 64 bits, before narrowing to uint8_t, where 256 would turn into a
        // valid-looking 0.
        if (!entry.is_number_integer() || entry.get<int64_t>() < 0 ||
            entry.get<int64_t>() >= Table::kCardCount) {
            throw FormatError(std::string(key) + " holds a bad card id");
        }
        deal[i] = static_cast<uint8_t>(entry.get<int>());
    }
    // Length and range still let a duplicate through, such as two 5s and no 6; this check refuses
    // it.
    if (!Table::IsValidDeal(deal)) {
        throw FormatError(std::string(key) + " is not a permutation of 0..103");
    }
    return deal;
}

}  // namespace

std::string SavedRound::ToJson() const {
    Json record = Json::object();
    // Enums are stored as their numbers, so reordering the enumerators would change what existing
    // saves mean.
    record["m_gameMode"] = static_cast<int>(m_gameMode);
    record["m_defaultDatas"] = Json::array();
    for (const uint8_t id : m_defaultDatas) {
        record["m_defaultDatas"].push_back(id);
    }
    record["m_timePassed"] = engine::json::FromFloat(m_timePassed);
    record["m_moves"] = m_moves;
    record["m_scores"] = m_scores;
    record["m_status"] = static_cast<int>(m_status);
    record["m_tableSnapshot"] = m_tableSnapshot;
    record["m_userStepsSnapshot"] = m_userStepsSnapshot;
    record["m_isDirty"] = m_isDirty;
    record["m_isDie"] = m_isDie;
    record["m_userExtraData"] = m_userExtraData;
    record["m_dieNum"] = m_dieNum;
    record["m_magicNum"] = m_magicNum;
    record["m_hintNum"] = m_hintNum;
    record["m_undoNum"] = m_undoNum;
    record["magicWandCount"] = magicWandCount;
    record["is_move"] = is_move;
    record["is_tap"] = is_tap;
    record["magic_position_logo"] = magic_position_logo;
    record["magic_position_big"] = magic_position_big;
    record["magic_position_banner"] = magic_position_banner;
    return engine::json::Write(record);
}

std::optional<SavedRound> SavedRound::Parse(std::string_view text) {
    try {
        const Json record = Json::parse(text);
        if (!record.is_object()) {
            throw FormatError("the record is not an object");
        }
        // Filled as the checks go but handed out only after the last field has passed, so a
        // failure halfway exposes no partly read record. Keys that are not asked for are ignored.
        SavedRound saved;
        saved.m_gameMode = static_cast<GameMode>(
            EnumField(record, "m_gameMode", static_cast<int>(GameMode::FourSuit)));
        saved.m_defaultDatas = DealField(record, "m_defaultDatas");
        saved.m_timePassed = TimeField(record, "m_timePassed");
        saved.m_moves = CountField(record, "m_moves");
        // Read without a sign check, unlike the counters, so a negative score is accepted.
        saved.m_scores = IntField(record, "m_scores");
        saved.m_status = static_cast<RoundStatus>(
            EnumField(record, "m_status", static_cast<int>(RoundStatus::Win)));
        saved.m_tableSnapshot = TextField(record, "m_tableSnapshot");
        saved.m_userStepsSnapshot = TextField(record, "m_userStepsSnapshot");
        saved.m_isDirty = BoolField(record, "m_isDirty");
        saved.m_isDie = BoolField(record, "m_isDie");
        saved.m_userExtraData = TextField(record, "m_userExtraData");
        saved.m_dieNum = CountField(record, "m_dieNum");
        saved.m_magicNum = CountField(record, "m_magicNum");
        saved.m_hintNum = CountField(record, "m_hintNum");
        saved.m_undoNum = CountField(record, "m_undoNum");
        saved.magicWandCount = IntField(record, "magicWandCount");
        saved.is_move = BoolField(record, "is_move");
        saved.is_tap = BoolField(record, "is_tap");
        saved.magic_position_logo = CountField(record, "magic_position_logo");
        saved.magic_position_big = CountField(record, "magic_position_big");
        saved.magic_position_banner = CountField(record, "magic_position_banner");
        return saved;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("SavedRound.Parse: ") + error.what());
        return std::nullopt;
    }
}

}  // namespace CardGame::Spider
