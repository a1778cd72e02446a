/*
 * Loads the theme definitions, the tutorial deals and the seed lists once when the singleton
 * starts, then serves them from memory. Deal text passes from the bundle through splitting and
 * integer parsing into lists of rounds, where bad entries are logged and dropped instead of
 * failing the load. A seeded round holds only its number until its cards are first asked for,
 * while a tutorial round carries its cards from the start. Theme choices are kept as plain indexes
 * and are checked against the definitions only when a theme is read.
 */
#include "cards/data/data_mgr.h"

#include <charconv>
#include <cstdint>

#include "cards/data/res_mgr.h"
#include "cards/data/seeded_random.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/serialize/prefab.h"

namespace CardGame {

namespace {

// The position in this array is the numeric game mode, and the position in kListAssets the numeric
// difficulty, so reordering either one hands out the wrong deals.
constexpr std::array<const char*, DataMgr::kGameModeCount> kModeBundles{
    "datas/spider/1suit", "datas/spider/2suits", "datas/spider/3suits", "datas/spider/4suits"};
constexpr std::array<const char*, DataMgr::kDifficultyListCount> kListAssets{"Easy", "Standard"};
constexpr const char* kNewPlayerBundle = "datas/spider/newplayer";

// Keeps empty parts: "1,,2" gives three parts and an empty text gives one, so callers must skip
// empties themselves. The parts are views into text and are valid only as long as it is.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A decimal integer with optional sign and surrounding white space; the error message otherwise.
template <class T>
std::optional<T> ParseInteger(std::string_view entry, std::string& error) {
    std::string_view digits = Trim(entry);
    // std::from_chars accepts a minus sign but no plus sign, so a plus is dropped first.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    T value{};
    const auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (code == std::errc::result_out_of_range) {
        error = "Value was either too large or too small.";
        return std::nullopt;
    }
    // Comparing end with the end of the text rejects trailing characters: "12a" would otherwise be
    // read as 12.
    if (digits.empty() || code != std::errc{} || end != digits.data() + digits.size()) {
        error = "Input string was not in a correct format.";
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> LoadText(const std::string& bundle, const std::string& asset) {
    auto text = ResMgr::S().LoadAsset<TextAsset>(bundle, asset);
    if (!text) {
        return std::nullopt;
    }
    return std::move(text->text);
}

template <class T>
T* ThemeAt(const std::vector<T*>& themes, int index) {
    // The sign is tested before the cast, because a negative index would become a huge unsigned
    // number. The -1 of a failed id search therefore ends up as null here.
    if (index < 0 || static_cast<size_t>(index) >= themes.size()) {
        return nullptr;
    }
    return themes[static_cast<size_t>(index)];
}

}  // namespace

const Spider::Table::Deal& DataMgr::BuiltinRound::datas() {
    // The deal is kept after the first read, so changing randomSeed later has no effect on a round
    // whose cards were already read.
    if (!m_datas) {
        m_datas = DealFromSeed(randomSeed);
    }
    return *m_datas;
}

void DataMgr::OnSingletonInit() {
    PreloadDefines();
    PreloadGuideLevelData();
    PreloadSpiderDatas();
}

void DataMgr::PreloadDefines() {
    CardGameDefines::RegisterTypes();
    m_defines = nullptr;
    if (const auto prefab = PrefabLibrary::S().Get(kDefinesPrefab)) {
        if (engine::GameObject* object = prefab->Instantiate()) {
            object->SetName(CardGameDefines::kObjectName);
            engine::Object::DontDestroyOnLoad(object);
            m_defines = object->GetComponent<CardGameDefines>();
        }
    }
    if (!m_defines) {
        engine::Log::Error("CardGame.DataMgr: no theme definitions");
    }
    // All choices and settings fall back to their defaults here, so a player's saved choices have
    // to be applied after this call, and applied again if it is repeated.
    m_cardFaceThemeIndexes.fill(0);
    m_cardBackThemeIndex = 0;
    m_tableThemeIndex = 0;
    m_effectThemeIndex = 0;
    m_specifiedAnimationIndex = 0;
    m_animationThemeIndexes.reset();
    m_settings = Setting{};
}

int DataMgr::GetIndexOfThemeItemId(Theme::Type type, const std::string& id) const {
    return m_defines ? m_defines->IndexOfId(type, id) : -1;
}

void DataMgr::SetUsingCardFaceThemeIndex(int cardIndex, int themeIndex) {
    if (cardIndex < 0 || cardIndex >= kCardFaceCount) {
        engine::Log::Error("CardGame.DataMgr: no card face " + std::to_string(cardIndex));
        return;
    }
    // Only the card index is checked here; an unsuitable theme index is stored as it is and makes
    // the getter return null.
    m_cardFaceThemeIndexes[static_cast<size_t>(cardIndex)] = themeIndex;
}

CardFaceTheme* DataMgr::GetUsingCardFaceTheme(int cardIndex) const {
    if (!m_defines || cardIndex < 0 || cardIndex >= kCardFaceCount) {
        return nullptr;
    }
    return ThemeAt(m_defines->cardFaces(), m_cardFaceThemeIndexes[static_cast<size_t>(cardIndex)]);
}

CardBackTheme* DataMgr::GetUsingCardBackTheme() const {
    return m_defines ? ThemeAt(m_defines->cardBacks(), m_cardBackThemeIndex) : nullptr;
}

TableTheme* DataMgr::GetUsingTableTheme() const {
    return m_defines ? ThemeAt(m_defines->tableThemes(), m_tableThemeIndex) : nullptr;
}

EffectTheme* DataMgr::GetUsingEffectTheme() const {
    return m_defines ? ThemeAt(m_defines->effectThemes(), m_effectThemeIndex) : nullptr;
}

AnimationTheme* DataMgr::GetUsingAnimationTheme() const {
    if (!m_defines) {
        return nullptr;
    }
    const auto& themes = m_defines->winAnimationThemes();
    // The specified index starts at 0, which is in range as soon as one animation exists. The
    // enabled list is therefore consulted only after the specified index has been set out of
    // range, for example to -1.
    if (AnimationTheme* specified = ThemeAt(themes, m_specifiedAnimationIndex)) {
        return specified;
    }
    if (!m_animationThemeIndexes) {
        return ThemeAt(themes, 0);
    }
    if (m_animationThemeIndexes->empty()) {
        return nullptr;
    }
    // The upper bound has to be exclusive: three entries allow picks 0, 1 and 2. A new pick is
    // made on each call, so a caller that needs the same theme twice should keep the pointer.
    const int pick = engine::Random::Range(0, static_cast<int>(m_animationThemeIndexes->size()));
    return ThemeAt(themes, (*m_animationThemeIndexes)[static_cast<size_t>(pick)]);
}

void DataMgr::PreloadGuideLevelData() {
    // Cleared before loading, so a missing asset leaves an empty list and not the deals of an
    // earlier load.
    m_SpiderGuideRounds.clear();
    if (const auto text = LoadText(kNewPlayerBundle, "card1")) {
        m_SpiderGuideRounds = ParseGuideRounds(*text);
    }
}

void DataMgr::PreloadSpiderDatas() {
    for (size_t mode = 0; mode < kModeBundles.size(); ++mode) {
        for (size_t list = 0; list < kListAssets.size(); ++list) {
            auto& rounds = m_SpiderRounds[mode][list];
            rounds.clear();
            if (const auto text = LoadText(kModeBundles[mode], kListAssets[list])) {
                rounds = ParseSeedList(*text, kListAssets[list]);
            }
        }
    }
    m_SpiderNewPlayerRounds.clear();
    if (const auto text = LoadText(kNewPlayerBundle, "Easy")) {
        // Labelled "newplayer" although the asset is called "Easy", which keeps these rounds
        // distinct from those of the regular Easy lists.
        m_SpiderNewPlayerRounds = ParseSeedList(*text, "newplayer");
    }
}

DataMgr::RoundList& DataMgr::GetBuiltinSpiderRounds(Difficulty difficulty,
                                                    Spider::GameMode gameMode) {
    // Only Easy and Standard have a slot, so at() throws std::out_of_range for Hard and Expert.
    return m_SpiderRounds.at(static_cast<size_t>(gameMode)).at(static_cast<size_t>(difficulty));
}

DataMgr::BuiltinRound DataMgr::GetSpiderChallangeRound(int year, int month, int day) {
    // The numbers are joined without padding, so 2026-1-11 and 2026-11-1 both read 2026111 and
    // share a deal. Padding them would change the deal of existing dates.
    const std::string digits = std::to_string(year) + std::to_string(month) + std::to_string(day);
    BuiltinRound round;
    std::string error;
    if (const auto seed = ParseInteger<int32_t>(digits, error)) {
        round.randomSeed = *seed;
    } else {
        engine::Log::Error(error + " challenge date = " + digits);
    }
    return round;
}

DataMgr::RoundList DataMgr::ParseSeedList(std::string_view text, const std::string& gameFile) {
    RoundList rounds;
    for (const std::string_view entry : Split(text, ',')) {
        if (entry.empty()) {
            continue;
        }
        std::string error;
        const auto seed = ParseInteger<int32_t>(entry, error);
        if (!seed) {
            engine::Log::Warning(error + " strdata = " + std::string(entry));
            continue;
        }
        BuiltinRound& round = rounds.emplace_back();
        round.randomSeed = *seed;
        round.gameFile = gameFile;
        // Taken after the round was appended, so ids have no gaps: "7,x,9" gives seed 7 id 0 and
        // seed 9 id 1.
        round.gameId = static_cast<int>(rounds.size()) - 1;
    }
    return rounds;
}

DataMgr::RoundList DataMgr::ParseGuideRounds(std::string_view text) {
    RoundList rounds;
    int position = 0;
    for (const std::string_view line : Split(text, '\n')) {
        if (line.empty()) {
            continue;
        }
        // Counted before the line is checked, so a skipped line still uses up its id: if the
        // second of three lines is bad, the remaining rounds have ids 0 and 2.
        const int gameId = position++;
        std::vector<uint8_t> cards;
        std::string error;
        for (const std::string_view entry : Split(line, ',')) {
            const auto card = ParseInteger<int>(entry, error);
            // Stopping early leaves the list short, and the count check below then rejects the
            // whole line. The range must be tested before the cast to uint8_t, which would turn
            // 256 into card 0.
            if (!card || *card < 0 || *card >= Spider::Table::kCardCount) {
                break;
            }
            cards.push_back(static_cast<uint8_t>(*card));
        }
        // The count is compared first, which also guarantees that the copy below fits the
        // fixed-size deal exactly.
        if (cards.size() != Spider::Table::kCardCount || !Spider::Table::IsValidDeal(cards)) {
            engine::Log::Warning("tutorial deal " + std::to_string(gameId) +
                                 " is not 104 distinct card indexes; skipped");
            continue;
        }
        Spider::Table::Deal deal{};
        std::copy(cards.begin(), cards.end(), deal.begin());
        BuiltinRound& round = rounds.emplace_back();
        // With the cards stored, datas() returns them and never uses randomSeed, which stays 0 for
        // tutorial rounds.
        round.set_datas(deal);
        round.gameFile = "Round1";
        round.gameId = gameId;
    }
    return rounds;
}

}  // namespace CardGame
