/*
 * Keeps analytics properties in two trees that differ in when they are sent. In User, a write
 * marks the model and the user; OnUpdateTime later calls User::Upload, which has the groups
 * collect their marked models and send them. In Common, a write sends and nothing is marked. A
 * User model holds a reference to its user, and its group holds the model's address, so neither
 * users nor these models may be copied.
 */
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "engine/json/json.h"
#include "framework/date_time.h"

// The analytics data block: user properties uploaded on a schedule of ticks, super properties
// pushed as they are written, and the log-in at start-up. Events are TAData::Event.
class TAData : public DataMgr::GameData {
public:
    // Renaming this key would make existing installs look like first logins again.
    static constexpr const char* kFirstLoginKey = "TA_isFirstLogin";
    static constexpr const char* kChannel = "GooglePlay";

    // User properties: marked when written and sent together on the next upload.
    class User {
    public:
        // A moment as "yyyy-MM-dd HH:mm:ss" of its wall-clock reading.
        struct UTime {
            std::string tValue;
            explicit UTime(const Vorn::DateTime& time);
            UTime() = default;
        };

        class Group;

        // Lets a group keep models of different value types in one list.
        class ModelBase {
        public:
            ModelBase(Group& group, User& user, std::string key);
            virtual ~ModelBase() = default;
            ModelBase(const ModelBase&) = delete;
            ModelBase& operator=(const ModelBase&) = delete;
            const std::string& Key() const { return m_key; }
            bool isChanged = false;
            virtual engine::Json ToJson() const = 0;

        protected:
            // Two marks: the user's lets User::Upload return early, the model's picks the
            // properties that go into the JSON.
            void MarkChanged() {
                m_user.IsDirty(true);
                isChanged = true;
            }

        private:
            User& m_user;
            std::string m_key;
        };

        template <class T>
        class Model final : public ModelBase {
        public:
            using ModelBase::ModelBase;
            const T& Value() const { return m_value; }
            // Marks even when the new value equals the old one, so the property is sent again.
            void Value(T value) {
                MarkChanged();
                m_value = std::move(value);
            }
            engine::Json ToJson() const override;

        private:
            T m_value{};
        };

        class Group {
        public:
            virtual ~Group() = default;
            virtual void Upload() {}
            // The changed properties in declaration order as one JSON object, their marks
            // cleared; false (and an empty text) when none changed.
            bool TryFormat(std::string& text);
            // Called from the ModelBase constructor, so the list follows the members' declaration
            // order.
            void Add(ModelBase& model) { m_models.push_back(&model); }

        protected:
            Group() = default;

        private:
            // Not owned: these point at members of the derived group. The list is built before
            // those members, which lets them register during construction.
            std::vector<ModelBase*> m_models;
        };

        class SetOnceGroup final : public Group {
        public:
            explicit SetOnceGroup(User& user);
            void Upload() override;
            Model<std::string> account_id;
            Model<std::string> channel;
            Model<UTime> register_time;
            Model<std::string> ab_version;
            Model<std::string> install_version;
            Model<UTime> first_game_start_time;
        };

        class SetGroup final : public Group {
        public:
            explicit SetGroup(User& user);
            void Upload() override;
            Model<std::string> device_id;
            Model<std::string> country_code;
            Model<bool> fb_login;
            Model<int> current_level;
            Model<int> current_stage;
            Model<int> total_plays;
            Model<std::string> language;
            Model<int> anime_speed;
            Model<bool> auto_hint;
            Model<bool> right_hand_mode;
            Model<int> total_treasure;
            Model<UTime> last_login_time;
            Model<int> last_coin;
            // Overwritten by Upload itself just before formatting, so a value set elsewhere does
            // not get sent.
            Model<float> current_session_time;
        };

        class AddGroup final : public Group {
        public:
            void Upload() override;
        };

        User();
        User(const User&) = delete;
        User& operator=(const User&) = delete;

        SetOnceGroup& SetOnce() { return m_setOnce; }
        SetGroup& Set() { return m_set; }
        bool IsDirty() const { return isDirty; }
        // Clearing the flag by hand leaves the models' own marks, so those properties go out with
        // the next upload that runs.
        void IsDirty(bool value) { isDirty = value; }
        // Both groups, only when something changed.
        void Upload();

    private:
        bool isDirty = false;
        SetOnceGroup m_setOnce;
        SetGroup m_set;
        AddGroup m_add;
    };

    // Super properties: every write pushes {key: value} to the analytics side at once.
    class Common {
    public:
        template <class T>
        class Model {
        public:
            explicit Model(std::string key) : m_key(std::move(key)) {}
            void Value(T value);

        private:
            std::string m_key;
            T m_value{};
        };

        Common();
        // The properties a new block pushes: stage, stage_id, ab_test, rotation, level.
        void InitData();

        // Construction sends nothing; a key first goes out when its Value is called.
        Model<int> font_size{"font_size"};
        Model<int> anime_speed{"anime_speed"};
        Model<bool> right_hand_mode{"right_hand_mode"};
        Model<bool> auto_hint{"auto_hint"};
        Model<std::string> background_id{"background_id"};
        Model<std::string> effect_id{"effect_id"};
        Model<std::string> card_face_id{"card_face_id"};
        Model<int> card_face_cards{"card_face_cards"};
        Model<std::string> card_back_id{"card_back_id"};
        Model<int> anime_num{"anime_num"};
        Model<int> coin{"coin"};
        Model<int> earned_coins{"earned_coins"};
        Model<int> stage{"stage"};
        Model<int> stage_id{"stage_id"};
        Model<int> normal_stage{"normal_stage"};
        Model<int> challenge_stage{"challenge_stage"};
        Model<float> win_rate{"win_rate"};
        Model<float> normal_win_rate{"normal_win_rate"};
        Model<float> challenge_win_rate{"challenge_win_rate"};
        Model<int> play_days{"play_days"};
        // Takes the same gameInfo().abVersion() that Login stores in the user property ab_version.
        Model<std::string> ab_test{"ab_test"};
        Model<std::string> country_code{"country_code"};
        // TAData::Event::Send refreshes these two before each event it tracks.
        Model<int> avg_fps{"avg_fps"};
        Model<int> ins_fps{"ins_fps"};
        Model<int> rotation{"rotation"};
        Model<int> level{"level"};
        // A first login gives this group fixed starting numbers, apart from current_bg_id, which
        // comes from its source or is 0.
        Model<int> current_bg_inuse{"current_bg_inuse"};
        Model<int> current_bg_own{"current_bg_own"};
        Model<int> current_facecard_own{"current_facecard_own"};
        Model<int> current_faceback_inuse{"current_faceback_inuse"};
        Model<int> current_faceback_own{"current_faceback_own"};
        Model<int> current_effect_inuse{"current_effect_inuse"};
        Model<int> current_effect_own{"current_effect_own"};
        Model<int> current_bg_id{"current_bg_id"};
    };

    class Event;

    // What the log-in asks of features that live above the data layer; each has a neutral
    // answer until its owner installs one.
    struct LoginSources {
        // Calling an empty std::function throws, so every use tests it first and falls back to
        // empty text, 0 or false.
        std::function<std::string()> languageEnName;
        std::function<int()> openStarChestCount;
        std::function<bool()> hasValidSocialLogin;
        std::function<std::string()> countryCode;
        // Read in the TAData constructor, through InitData, so it has to be installed before the
        // block is created; the others are read in Login.
        std::function<bool()> isPortrait;
        std::function<int()> selectedBackgroundThemeIndex;
    };
    static LoginSources& Sources();

    TAData();
    ~TAData() override;

    User& Users() { return m_users; }
    Common& Commons() { return m_Commons; }

    bool isFirstLogin() const;
    void isFirstLogin(bool value);
    // Ends the first-login state without the first-login uploads; a later Login takes the
    // returning branch.
    void SetFirstLoginValue() { isFirstLogin(false); }

    void Login();
    void OnNewDay() override;
    void OnUpdateTime() override;

private:
    // Ticks to wait before each upload, picked by kTargetUpdateIndex.
    std::array<float, 4> kTargetUpdateTime{1, 120, 180, 300};
    // Runs from 0 to 3, the last entry of the table, and stays at 3 until OnNewDay sets it back to
    // 0.
    int kTargetUpdateIndex = 0;
    // Ticks since the last threshold was reached, not since start-up.
    int timer = 0;
    User m_users;
    Common m_Commons;
};
