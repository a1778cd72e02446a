/*
 * Describes events as small objects that carry their own name, fields and property list. A caller
 * builds one, sets what the constructor does not, and passes it to Send, which asks eventName for
 * the filter and Format for the JSON; Format in turn walks the pairs from List. Text fields are
 * optional, so one that was not set is sent as null, while numbers and flags have a default or a
 * constructor value. A new field reaches the analytics side only when it is added to its List as
 * well.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "services/analytics/ta_data.h"

// The analytics events. Each type lists its properties in a fixed order; Send drops the kinds
// that are switched off, pushes the two frame-rate super properties and tracks the rest.
class TAData::Event {
public:
    using Text = std::optional<std::string>;
    using Property = std::variant<Text, int, bool>;
    using Properties = std::vector<std::pair<const char*, Property>>;

    class BaseEvent {
    public:
        virtual ~BaseEvent() = default;
        // Send compares this text to decide what to drop, so renaming an event can change whether
        // it is sent.
        virtual std::string_view eventName() const = 0;
        // Copies the fields on each call, so the JSON shows their state at the moment of
        // formatting. The names are kept as plain pointers and have to outlive the list; string
        // literals do.
        virtual Properties List() const = 0;
        // The properties as one JSON object, members in order; a null text as null.
        std::string Format() const;
    };

    // Uses the event only during the call, so a temporary will do.
    static void Send(const BaseEvent& evt);

    class app_launch final : public BaseEvent {
    public:
        // The flag is supplied by the caller; it is not read from TAData::isFirstLogin.
        explicit app_launch(bool isFirstLaunch) : is_first_launch(isFirstLaunch) {}
        bool is_first_launch;
        std::string_view eventName() const override { return "app_launch"; }
        Properties List() const override { return {{"is_first_launch", is_first_launch}}; }
    };

    class button final : public BaseEvent {
    public:
        // The values index kButtonNames in ta_events.cpp. An entry inserted in the middle shifts
        // the ones after it, so both lists have to change together; play, 14, is the last of 15
        // names.
        enum class type {
            suits_2_try_now = 0,
            suits_2_not_now = 1,
            continue_or_not_ok = 2,
            continue_or_not_no = 3,
            settings = 4,
            settings_close = 5,
            themes = 6,
            themes_close = 7,
            daily_challenge = 8,
            daily_challenge_close = 9,
            daily_challenge_play = 10,
            lucky_spin = 11,
            lucy_spin_close = 12,
            game_video_100 = 13,
            play = 14,
        };
        explicit button(type id);
        Text button_id;
        std::string_view eventName() const override { return "button"; }
        Properties List() const override { return {{"button_id", button_id}}; }
    };

    class panel final : public BaseEvent {
    public:
        // Same pairing with kPanelNames: 0 to 10 for its 11 names.
        enum class type {
            win_animation = 0,
            level_up = 1,
            star_add_effect = 2,
            result = 3,
            sart_reward = 4,
            challenge_yourself = 5,
            daily_goals_reward = 6,
            continue_or_not = 7,
            change_any_time = 8,
            x7_reward = 9,
            daily_sign = 10,
        };
        explicit panel(type id);
        Text panel_id;
        std::string_view eventName() const override { return "panel"; }
        Properties List() const override { return {{"panel_id", panel_id}}; }
    };

    class game_start final : public BaseEvent {
    public:
        // All text, stage_id and seed_num included, so a number set here goes out as a quoted
        // string.
        Text stage_id, game_mode, game_id, game_type, start_type, seed_num;
        std::string_view eventName() const override { return "game_start"; }
        Properties List() const override {
            return {{"stage_id", stage_id},   {"game_mode", game_mode},   {"game_id", game_id},
                    {"game_type", game_type}, {"start_type", start_type}, {"seed_num", seed_num}};
        }
    };

    class game_finish final : public BaseEvent {
    public:
        Text stage_id, game_mode, game_id, game_type;
        // An untouched flag is sent as false and an untouched count as 0, which look the same as a
        // real false or 0; an untouched seed_num is sent as null.
        bool is_clear = false, is_die = false;
        int die_num = 0, hint_num = 0, undo_num = 0, magic_num = 0;
        Text seed_num;
        bool is_move = false, is_tap = false;
        int magic_position_logo = 0, magic_position_big = 0, magic_position_banner = 0;
        std::string_view eventName() const override { return "game_finish"; }
        Properties List() const override {
            // The order of the JSON members comes from here and matches the order of the fields
            // above.
            return {{"stage_id", stage_id},
                    {"game_mode", game_mode},
                    {"game_id", game_id},
                    {"game_type", game_type},
                    {"is_clear", is_clear},
                    {"is_die", is_die},
                    {"die_num", die_num},
                    {"hint_num", hint_num},
                    {"undo_num", undo_num},
                    {"magic_num", magic_num},
                    {"seed_num", seed_num},
                    {"is_move", is_move},
                    {"is_tap", is_tap},
                    {"magic_position_logo", magic_position_logo},
                    {"magic_position_big", magic_position_big},
                    {"magic_position_banner", magic_position_banner}};
        }
    };

    class pile_collection final : public BaseEvent {
    public:
        int piles = 0;
        Text stage_id, game_mode, game_id, game_type;
        std::string_view eventName() const override { return "pile_collection"; }
        Properties List() const override {
            return {{"piles", piles},
                    {"stage_id", stage_id},
                    {"game_mode", game_mode},
                    {"game_id", game_id},
                    {"game_type", game_type}};
        }
    };

    class first_move final : public BaseEvent {
    public:
        // The same four texts that open game_start and game_finish, without the seed.
        Text stage_id, game_mode, game_id, game_type;
        std::string_view eventName() const override { return "first_move"; }
        Properties List() const override {
            return {{"stage_id", stage_id},
                    {"game_mode", game_mode},
                    {"game_id", game_id},
                    {"game_type", game_type}};
        }
    };

    class coin_earn final : public BaseEvent {
    public:
        // Starts at 0 with a null gain_type; both are set after construction.
        int earn = 0;
        Text gain_type;
        std::string_view eventName() const override { return "coin_earn"; }
        Properties List() const override { return {{"earn", earn}, {"gain_type", gain_type}}; }
    };

    class coin_cost final : public BaseEvent {
    public:
        coin_cost() = default;
        // Inside the initialiser's parentheses cost is the parameter, outside them the member. An
        // empty costType is sent as "", not as null, because the optional then holds a value.
        coin_cost(int cost, std::string costType) : cost(cost), cost_type(std::move(costType)) {}
        int cost = 0;
        Text cost_type;
        std::string_view eventName() const override { return "coin_cost"; }
        Properties List() const override { return {{"cost", cost}, {"cost_type", cost_type}}; }
    };

    class game_progress_record final : public BaseEvent {
    public:
        // Reads the player's wins through DataMgr, so the player data has to be ready when the
        // event is built.
        explicit game_progress_record(int progressId);
        int progress_id;
        // A number here, while game_start and game_finish carry stage_id as text. 9 wins, the last
        // count at which Send lets this event through, give 10.
        int stage_id;
        std::string_view eventName() const override { return "game_progress_record"; }
        Properties List() const override {
            return {{"progress_id", progress_id}, {"stage_id", stage_id}};
        }
    };

    class function final : public BaseEvent {
    public:
        // The caller gives two texts; stage_id is worked out as in game_progress_record, and the
        // same 10-win limit applies in Send.
        function(std::string functionId, std::string inOutType);
        Text function_id;
        Text in_out_type;
        int stage_id;
        std::string_view eventName() const override { return "function"; }
        Properties List() const override {
            return {
                {"function_id", function_id}, {"in_out_type", in_out_type}, {"stage_id", stage_id}};
        }
    };

    class ad_should_show final : public BaseEvent {
    public:
        ad_should_show(int adPosition, std::string adType)
            : ad_position(adPosition), ad_type(std::move(adType)) {}
        int ad_position;
        Text ad_type;
        std::string_view eventName() const override { return "ad_should_show"; }
        Properties List() const override {
            return {{"ad_position", ad_position}, {"ad_type", ad_type}};
        }
    };

    class reward_button_show final : public BaseEvent {
    public:
        // Has the same payload as reward_ad_click; the event name tells the two apart.
        explicit reward_button_show(int adPosition) : ad_position(adPosition) {}
        int ad_position;
        std::string_view eventName() const override { return "reward_button_show"; }
        Properties List() const override { return {{"ad_position", ad_position}}; }
    };

    class reward_ad_click final : public BaseEvent {
    public:
        explicit reward_ad_click(int adPosition) : ad_position(adPosition) {}
        int ad_position;
        std::string_view eventName() const override { return "reward_ad_click"; }
        Properties List() const override { return {{"ad_position", ad_position}}; }
    };

    class privacy_policy final : public BaseEvent {
    public:
        explicit privacy_policy(int accepted) : accept(accepted) {}
        // An int rather than a bool, so 1 is sent as 1 and not as true.
        int accept;
        std::string_view eventName() const override { return "privacy_policy"; }
        Properties List() const override { return {{"accept", accept}}; }
    };

    class game_exp final : public BaseEvent {
    public:
        // Takes text, so "120" goes out as a string, not as a number.
        explicit game_exp(std::string value) : experience(std::move(value)) {}
        Text experience;
        std::string_view eventName() const override { return "game_exp"; }
        Properties List() const override { return {{"experience", experience}}; }
    };
};
