// Stored values as the data blocks read them, then the bookings of a round on top.
// Input: a JSON object of stored values (integers, floats and texts by key).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "data/blocks/data_mgr.h"
#include "data/blocks/difficulty.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "data/blocks/settings.h"
#include "engine/json/json.h"
#include "engine/storage/preference_store.h"
#include "framework/stored_prefs.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

// Replaces the store's whole content with the members of the object, each through the setter for
// its JSON kind. Members of a kind without a setter here are passed over, so their keys stay
// absent.
void Store(const engine::Json& values) {
    engine::PreferenceStore& store = Vorn::StoredPrefs::Store();
    // The data folder outlives an input and fuzz::Start saves the store when it ends, so without
    // this an input would also see the values of the one before.
    store.DeleteAll();
    for (const auto& member : values.items()) {
        const engine::Json& value = member.value();
        switch (engine::json::KindOf(value)) {
            case engine::JsonKind::Int:
                store.SetInt(member.key(), value.get<int>());
                break;
            case engine::JsonKind::Double:
                // Converting a double beyond the float's range is undefined in C++, so such a
                // value is left out: 3e38 is stored, 1e39 is not.
                if (std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) {
                    store.SetFloat(member.key(), static_cast<float>(value.get<double>()));
                }
                break;
            case engine::JsonKind::String:
                store.SetString(member.key(), value.get<std::string>());
                break;
            default:
                break;
        }
    }
}

// What the blocks answer, as one text.
std::string Summary(DataMgr& data) {
    std::string text;
    // The comma after each value keeps neighbours apart: 1 and 23 give "1,23,", while 12 and 3
    // give "12,3,".
    const auto add = [&text](auto value) { text += std::to_string(value) + ","; };
    Player& player = data.player();
    add(player.coins());
    add(player.totalExp());
    add(player.level());
    add(player.playerAbility());
    add(player.totalPlayCount());
    add(player.totalWinCount());
    text += player.name() + ",";
    Settings& settings = data.settings();
    add(settings.suit());
    add(settings.animationSpeed());
    add(settings.sound());
    add(data.gameInfo().showRatePanelCount());
    for (int suit = 0; suit < Record::kModes; ++suit) {
        for (const bool history : {false, true}) {
            const auto& total = data.record().GetTotalRecord(history, suit);
            add(total.score);
            add(total.moves);
            add(total.time);
            add(total.winCount);
            add(total.playCount);
            add(total.totalTime);
        }
        const auto& round = data.record().GetRoundRecord(suit);
        add(round.score);
        add(round.moves);
        add(round.time);
    }
    for (const auto& tier : data.difficulty().explicitDifficulties()) {
        add(tier.level());
        add(tier.progress());
        add(tier.lastDealIsWin());
    }
    return text;
}

// The bookings of a won and a lost round in every suit mode.
void PlayRounds(DataMgr& data) {
    data.CheckUpgrade();
    data.CheckNewDay();
    for (int suit = 0; suit < Record::kModes; ++suit) {
        // Moves and time differ within a round and between the two rounds, so a figure stored in
        // another's place can show up when the text is compared.
        data.record().AddNewRecord(true, suit, 500, 120, 300);
        data.record().AddNewRecord(false, suit, 10, 5, 40);
        data.record().AddLevelRecord(suit, 7);
    }
    // Taken by reference, so that the bookings change the element itself and not a copy.
    for (auto& tier : data.difficulty().explicitDifficulties()) {
        tier.Win(false);
        tier.Win(true);
        tier.Lose();
    }
    data.OnUpdateTime();
}

}  // namespace

// libFuzzer calls this once before the first input. The folder must be named here because each
// fuzz::Start below works on it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseDataFolder("blocks");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto values =
        engine::json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!values || !values->is_object()) {
        return 0;
    }
    std::string played;
    {
        // This start lives only in the inner block. Its destructor saves the store and resets the
        // singletons, which has to happen before the second start opens the same folder.
        const fuzz::Start start(fuzz::HarnessFolder());
        // The values go in before DataMgr is asked for, so whatever the blocks load on being built
        // comes from the input.
        Store(*values);
        PlayRounds(DataMgr::S());
        played = Summary(DataMgr::S());
    }
    // Nothing is stored or played in this second start, so the summary can match only if the first
    // start's state was kept on disk.
    const fuzz::Start again(fuzz::HarnessFolder());
    fuzz::Require(Summary(DataMgr::S()) == played, "what the blocks wrote reads back the same");
    return 0;
}
