/*
 * Turns event objects into a name and a JSON text and passes them to SdkTA::Track. Constructors
 * fill in what the caller does not supply: names for button and panel ids, and a stage number from
 * the player's wins. Send first filters by event name and win count, then pushes the frame-rate
 * super properties, and after that formats and tracks the event.
 */
#include "services/analytics/ta_events.h"

#include <array>

#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "engine/json/json.h"
#include "services/analytics/sdk_ta.h"

namespace {

// Indexed by the numeric value of button::type, so order and count must follow that enum: 15 names
// for 0 to 14. Too few names would leave null pointers at the end of the array.
constexpr std::array<const char*, 15> kButtonNames{"suits_2_try_now",
                                                   "suits_2_not_now",
                                                   "continue_or_not_ok",
                                                   "continue_or_not_no",
                                                   "settings",
                                                   "settings_close",
                                                   "themes",
                                                   "themes_close",
                                                   "daily_challenge",
                                                   "daily_challenge_close",
                                                   "daily_challenge_play",
                                                   "lucky_spin",
                                                   "lucy_spin_close",
                                                   "game_video_100",
                                                   "play"};

constexpr std::array<const char*, 11> kPanelNames{
    "win_animation",   "level_up",           "star_add_effect",    "result",
    "sart_reward",     "challenge_yourself", "daily_goals_reward", "continue_or_not",
    "change_any_time", "x7_reward",          "daily_sign"};

// An id outside the table becomes its number as text: 20 gives "20". A negative id turns into a
// huge index in the cast and takes the same way.
template <std::size_t N, class E>
std::string NameOf(const std::array<const char*, N>& names, E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::to_string(static_cast<int>(value));
}

int TotalWins() {
    return DataMgr::S().player().totalWinCount();
}

}  // namespace

std::string TAData::Event::BaseEvent::Format() const {
    engine::Json object = engine::Json::object();
    for (const auto& [name, value] : List()) {
        std::visit(
            [&object, name = name](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, Text>) {
                    object[name] = held ? engine::Json(*held) : engine::Json(nullptr);
                } else {
                    object[name] = held;
                }
            },
            value);
    }
    return engine::json::Write(object);
}

TAData::Event::button::button(type id) : button_id(NameOf(kButtonNames, id)) {}

TAData::Event::panel::panel(type id) : panel_id(NameOf(kPanelNames, id)) {}

// The stage is fixed when the event is built: with 4 wins it is 5, even if a win is counted before
// Send.
TAData::Event::game_progress_record::game_progress_record(int progressId)
    : progress_id(progressId), stage_id(TotalWins() + 1) {}

TAData::Event::function::function(std::string functionId, std::string inOutType)
    : function_id(std::move(functionId)),
      in_out_type(std::move(inOutType)),
      stage_id(TotalWins() + 1) {}

void TAData::Event::Send(const BaseEvent& evt) {
    const std::string_view name = evt.eventName();
    if (name == "button" || name == "panel" || name == "pile_collection") {
        return;
    }
    // The count is read again here: at 9 wins the event still goes out, at 10 it is dropped.
    if ((name == "game_progress_record" || name == "function") && TotalWins() >= 10) {
        return;
    }
    DataMgr& data = DataMgr::S();
    Common& commons = data.taData().Commons();
    // Pushed before Track so that they are up to date when the event is recorded.
    commons.avg_fps.Value(data.gameInfo().avg_fps());
    commons.ins_fps.Value(data.gameInfo().ins_fps());
    SdkTA::Track(std::string(name), evt.Format());
}
