/*
 * Does the calendar arithmetic of the daily challenge and converts its challenges and month
 * records to text and back. Challenge keeps its day both as a timestamp, which is stored, and as a
 * cached date. DayCode gives the number one slot of DayCodes holds; PackMonthCodes writes the
 * slots as text and UnpackMonthCodes reads them, so the two must agree on slot order and bits per
 * day. Unreadable text is logged and yields an empty result.
 */
#include "progression/challenge/challenge_records.h"

#include <algorithm>
#include <cstddef>

#include "engine/json/json.h"
#include "framework/log.h"
#include "framework/utils.h"

namespace ChallengeRecords {
namespace {

constexpr int kSecondsPerDay = 86400;
constexpr std::size_t kGroupLength = 5;
constexpr std::size_t kGroups = 3;

// True for an empty text as well, so UnpackMonthCodes tests the length before it asks.
bool IsCodeText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return Utils::s_encodeMap.find(c) != std::string_view::npos; });
}

}  // namespace

int DaysInMonth(int year, int month) {
    const std::chrono::year_month_day_last last{std::chrono::year{year} /
                                                std::chrono::month{static_cast<unsigned>(month)} /
                                                std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

Date FirstOfMonth(Date date) {
    return date.year() / date.month() / std::chrono::day{1};
}

// Going through sys_days lets the step back cross month and year ends: 2024-03-15 becomes
// 2024-03-01 and then 2024-02-29.
Date LastOfPreviousMonth(Date date) {
    return Date{std::chrono::sys_days{FirstOfMonth(date)} - std::chrono::days{1}};
}

Date Challenge::day() const {
    // The date is worked out once and then cached: 172800 / 86400 = 2 days gives 1970-01-03. A
    // timestamp of 0 with no cached date counts as unknown and returns Date{}, which is not a
    // valid calendar date.
    if (!m_day && m_dayTimestamp != 0) {
        m_day = Date{std::chrono::sys_days{std::chrono::days{m_dayTimestamp / kSecondsPerDay}}};
    }
    return m_day.value_or(Date{});
}

void Challenge::day(Date date) {
    // Both forms are set together, because day() no longer looks at the timestamp once the cache
    // is filled.
    m_day = date;
    m_dayTimestamp =
        static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count() * kSecondsPerDay);
}

std::string Challenge::ToJson() const {
    engine::Json json = engine::Json::object();
    json["type"] = type;
    json["info1"] = info1;
    json["info2"] = info2;
    json["info3"] = info3;
    json["info4"] = info4;
    json["isDone"] = isDone;
    json["isNowDone"] = isNowDone;
    json["m_dayTimestamp"] = m_dayTimestamp;
    return engine::json::Write(json);
}

std::optional<Challenge> Challenge::FromJson(std::string_view text) {
    const auto json = engine::json::Parse(text);
    if (!json || !json->is_object()) {
        Vorn::Log::e("TaskDailyChallenge: the challenge in play is not a JSON object: {0}",
                     std::string(text));
        return std::nullopt;
    }
    Challenge challenge;
    // A member of the wrong type is treated like an absent one: the field keeps its default.
    auto readInt = [&](const char* key, int& field) {
        const auto it = json->find(key);
        if (it != json->end() && it->is_number_integer()) {
            field = it->get<int>();
        }
    };
    auto readBool = [&](const char* key, bool& field) {
        const auto it = json->find(key);
        if (it != json->end() && it->is_boolean()) {
            field = it->get<bool>();
        }
    };
    readInt("type", challenge.type);
    readInt("info1", challenge.info1);
    readInt("info2", challenge.info2);
    readInt("info3", challenge.info3);
    readInt("info4", challenge.info4);
    readBool("isDone", challenge.isDone);
    readBool("isNowDone", challenge.isNowDone);
    readInt("m_dayTimestamp", challenge.m_dayTimestamp);
    return challenge;
}

void MonthlyRecord::selectedDay(int day) {
    if (dailyRecords.empty()) {
        return;
    }
    // A day outside the month moves to the nearest end: with 30 days, 0 becomes day 1 and 40
    // becomes day 30.
    const int index = std::clamp(day - 1, 0, static_cast<int>(dailyRecords.size()) - 1);
    DailyRecord& chosen = *dailyRecords[static_cast<std::size_t>(index)];
    if (chosen.dayType == DailyRecord::DayType::None ||
        chosen.dayType == DailyRecord::DayType::Locked) {
        return;
    }
    // The old day is reset before the new one is marked, so choosing the selected day again still
    // ends as Selected. A refused day has returned by now and leaves the old selection as it was.
    if (DailyRecord* previous = selectedDailyRecord()) {
        previous->dayType = DailyRecord::DayType::Opened;
    }
    _selectedDay = index + 1;
    chosen.dayType = DailyRecord::DayType::Selected;
}

DailyRecord* MonthlyRecord::selectedDailyRecord() const {
    if (_selectedDay < 1 || _selectedDay > static_cast<int>(dailyRecords.size())) {
        return nullptr;
    }
    return dailyRecords[static_cast<std::size_t>(_selectedDay - 1)];
}

DayCodes UnpackMonthCodes(std::string_view text) {
    DayCodes codes{};
    if (text.empty()) {
        return codes;
    }
    const std::size_t packed = kGroups * kGroupLength;
    const bool hasDay31 = text.size() == packed + 1;
    if ((text.size() != packed && !hasDay31) || !IsCodeText(text.substr(0, packed))) {
        Vorn::Log::e("TaskDailyChallenge: unreadable month record \"{0}\"", std::string(text));
        return codes;
    }
    for (std::size_t group = 0; group < kGroups; ++group) {
        const int value = Utils::Int30Decode(text.substr(group * kGroupLength, kGroupLength));
        for (std::size_t k = 0; k < 10; ++k) {
            // The first day of a group sits in the lowest bits: 20 is binary 010 100, so the first
            // day reads 4 and the second 2. Ten days take 30 bits, which fit an int.
            codes[group * 10 + k] = (value >> (3 * k)) & 7;
        }
    }
    if (hasDay31) {
        const char last = text[packed];
        codes[30] = last >= '0' && last <= '9' ? last - '0' : 0;
    }
    return codes;
}

std::string PackMonthCodes(const DayCodes& codes, int daysInMonth) {
    std::string text;
    for (int group = 0; group < static_cast<int>(kGroups); ++group) {
        int value = 0;
        for (int k = 0; k < 10; ++k) {
            const int day = group * 10 + k + 1;
            // Slots past the month's end are written as 0, so a short month still fills all three
            // groups.
            if (day <= daysInMonth) {
                value |= (codes[static_cast<std::size_t>(day - 1)] & 7) << (3 * k);
            }
        }
        text += Utils::Int30Encode(value);
    }
    if (daysInMonth == 31) {
        text += std::to_string(codes[30]);
    }
    return text;
}

int DayCode(const Challenge& challenge) {
    // Tested before isDone, so a challenge with both flags set stores 4 and not 2.
    if (challenge.isNowDone) {
        return 4;
    }
    return challenge.isDone ? 2 : 0;
}

}  // namespace ChallengeRecords
