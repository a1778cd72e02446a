/*
 * Helpers for canvas size, curves, weighted choice, timestamps, version strings and a 64-character
 * text code for ints. They keep no state of their own between calls: the canvas is looked up
 * afresh each time, and the decode table is built at compile time from the encode alphabet, so
 * both directions of the code follow one string. Text that cannot be parsed gives 0, which valid
 * input can give too, so the return value alone does not tell a caller which happened.
 */
#include "framework/utils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"

namespace {

constexpr char kFirstDecodable = '+';
constexpr char kLastDecodable = 'z';

// Inverts s_encodeMap into one slot for each character from '+' to 'z' (43 to 122, so 80 slots).
// Slots outside the alphabet keep 0, the same value as 'A'. A new alphabet character must lie in
// this range, or the index leaves the array and the constant no longer compiles.
constexpr std::array<std::uint8_t, 80> BuildDecodeMap() {
    std::array<std::uint8_t, 80> map{};
    for (std::size_t i = 0; i < Utils::s_encodeMap.size(); ++i) {
        map[static_cast<std::size_t>(Utils::s_encodeMap[i] - kFirstDecodable)] =
            static_cast<std::uint8_t>(i);
    }
    return map;
}

constexpr std::array<std::uint8_t, 80> s_decodeMap = BuildDecodeMap();

std::chrono::sys_time<Vorn::DateTime::Duration> EpochPlus(double seconds) {
    const auto offset = std::chrono::duration_cast<Vorn::DateTime::Duration>(
        std::chrono::duration<double>(seconds));
    return std::chrono::sys_time<Vorn::DateTime::Duration>(offset);
}

// Floors so that times before 1970 round down as well: -0.5 s becomes -1, where a plain cast would
// give 0.
double WholeSecondsOf(std::chrono::sys_time<Vorn::DateTime::Duration> wallClock) {
    return static_cast<double>(
        std::chrono::floor<std::chrono::seconds>(wallClock).time_since_epoch().count());
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool ParseDecimal(std::string_view text, int& value) {
    text = Trimmed(text);
    // from_chars accepts a leading '-' but neither blanks nor '+', so those are stripped first.
    // The ptr == end test below refuses trailing text such as "12a".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && ptr == end;
}

}  // namespace

engine::Vector2 Utils::GetCanvasSize() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (canvas == nullptr) {
        return engine::Vector2::zero();
    }
    const auto* rect = canvas->GetComponent<engine::RectTransform>();
    return rect == nullptr ? engine::Vector2::zero() : rect->sizeDelta();
}

float Utils::GetCanvasScaleY() {
    return static_cast<float>(engine::Screen::height()) / GetCanvasSize().y;
}

engine::Vector3 Utils::CalculateBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                            engine::Vector3 p2, engine::Vector3 p3) {
    // The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. t is not clamped, so
    // values outside 0 to 1 extrapolate.
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

int Utils::RandomIndex(std::span<const int> prs) {
    std::int64_t sum = 0;
    for (const int weight : prs) {
        sum += weight;
    }
    if (sum <= 0) {
        return 0;
    }
    // Capped so that top + 1, the exclusive upper bound, still fits an int.
    const std::int64_t top = std::min<std::int64_t>(sum, std::numeric_limits<int>::max() - 1);
    const int r = engine::Random::Range(1, static_cast<int>(top) + 1);
    std::int64_t total = 0;
    // With weights {2, 0, 3} r runs from 1 to 5: 1 and 2 give index 0, 3 to 5 give index 2. The
    // sum counts negative weights but the running total skips them, so the total reaches every
    // possible r.
    for (std::size_t i = 0; i < prs.size(); ++i) {
        if (prs[i] > 0) {
            total += prs[i];
        }
        if (total >= r) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

Vorn::DateTime Utils::ConvertFromUnixTimestamp(double timestamp) {
    return {EpochPlus(timestamp), Vorn::DateTimeKind::Utc};
}

double Utils::ConvertToUnixTimestamp(const Vorn::DateTime& date) {
    return WholeSecondsOf(date.ToUniversalTime().wallClock);
}

Vorn::DateTime Utils::ConvertFromLocalTimestamp(double timestamp) {
    return {EpochPlus(timestamp), Vorn::DateTimeKind::Local};
}

double Utils::ConvertToLocalTimestamp(const Vorn::DateTime& date) {
    return WholeSecondsOf(date.ToLocalTime().wallClock);
}

int Utils::ConvertVersionStringToNumber(std::string_view version) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        // After the last dot, npos - start exceeds what is left, and substr cuts it to the end of
        // the text.
        parts.push_back(version.substr(start, dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    // "1.2.3" gives 10203. Numbers order like versions only while the last two parts stay below
    // 100: "1.100.0" and "2.0.0" both give 20000.
    if (parts.size() != 3) {
        return 0;
    }
    std::array<int, 3> numbers{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!ParseDecimal(parts[i], numbers[i])) {
            engine::Log::Error("Version part is not a number: " + std::string(version));
            return 0;
        }
    }
    // Wrapping arithmetic, so absurd parts cannot overflow.
    const auto wide = static_cast<std::int64_t>(numbers[0]) * 10000 +
                      static_cast<std::int64_t>(numbers[1]) * 100 + numbers[2];
    return static_cast<int>(static_cast<std::uint32_t>(wide));
}

std::string Utils::Int30Encode(int num) {
    std::string text;
    // 64 yields the digits 1 and 0, "BA", padded to "AAABA". 'A' is digit 0, so padding leaves the
    // decoded value unchanged.
    while (num > 0) {
        text.insert(text.begin(), s_encodeMap[static_cast<std::size_t>(num % 64)]);
        num /= 64;
    }
    if (text.size() < 5) {
        text.insert(0, 5 - text.size(), 'A');
    }
    return text;
}

int Utils::Int30Decode(std::string_view str) {
    std::uint32_t result = 0;
    for (const char c : str) {
        if (c < kFirstDecodable || c > kLastDecodable) {
            engine::Log::Error("Int30Decode: character outside the code in \"" + std::string(str) +
                               "\"");
            return 0;
        }
        // "AAABA" comes back as 1 * 64 + 0 = 64. Unsigned arithmetic keeps the wrap on long texts
        // well defined.
        result = result * 64u + s_decodeMap[static_cast<std::size_t>(c - kFirstDecodable)];
    }
    return static_cast<int>(result);
}
