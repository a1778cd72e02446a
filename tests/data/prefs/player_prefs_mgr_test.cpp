/*
 * Checks how PlayerPrefsMgr stores preferences, lists the keys to back up with their types, and
 * turns them into a JSON envelope and back. Setting a value with a last argument of true puts its
 * key in a map in memory; DataBackupProcess writes that map to the store as "key,type," text, and
 * this text travels in the envelope too. A test therefore has to flush before the stored list
 * shows a new key, and reads OnDisk to tell saved values from those held in memory.
 */
#include "data/prefs/player_prefs_mgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/json/json.h"
#include "engine/storage/preference_store.h"
#include "framework/native_queries.h"
#include "framework/stored_prefs.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ValueType = PlayerPrefsMgr::ValueType;
using Entries = std::vector<std::pair<std::string, ValueType>>;

class PlayerPrefsMgrTest : public EngineTest {
protected:
    static engine::PreferenceStore& Store() { return Vorn::StoredPrefs::Store(); }

    // The map in memory, in its own order; it can be ahead of the stored text until a flush.
    static Entries MapEntries() { return PlayerPrefsMgr::backupKeyMap().entries(); }

    // The default tells a list that was never written from one that is empty.
    static std::string StoredKeyList() {
        return Store().GetString(PlayerPrefsMgr::kCachedKeysKey, "<absent>");
    }

    // What a fresh process would read from disk.
    engine::PreferenceStore OnDisk() const { return engine::PreferenceStore(dataFolder()); }

    // Backup adds the device id member when an id is installed; the test of unknown types installs
    // none and gets an envelope without it.
    static void UseDeviceId(std::string id) {
        Vorn::NativeQueries::S().Install({.isTestOn = {}, .deviceId = [id] { return id; }});
    }
};

TEST_F(PlayerPrefsMgrTest, StoredKeyListIsParsedPairByPair) {
    // Types are stored as 0 for Float, 1 for Int and 2 for String. A pair whose type is no number
    // is dropped and parsing goes on with the next, so "a,x,b,2," gives b alone. A last name
    // without a type is dropped, a repeated key takes the later type, spaces around the number do
    // no harm, and an unknown number such as 7 is kept.
    const struct {
        const char* text;
        Entries entries;
    } cases[] = {
        {"a,1,b,2,", {{"a", ValueType::Int}, {"b", ValueType::String}}},
        {"a,x,b,2,", {{"b", ValueType::String}}},
        {"a,1,b", {{"a", ValueType::Int}}},
        {"c,0,", {{"c", ValueType::Float}}},
        {"a,1,a,2,", {{"a", ValueType::String}}},
        {"a, 1 ,b,,", {{"a", ValueType::Int}}},
        {"x,7,", {{"x", static_cast<ValueType>(7)}}},
        {"", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        // Dropping the singletons makes each case parse its own text instead of meeting the map of
        // the case before.
        Vorn::Singletons::ResetAll();
        Store().SetString(PlayerPrefsMgr::kCachedKeysKey, test.text);
        EXPECT_EQ(MapEntries(), test.entries);
    }
}

TEST_F(PlayerPrefsMgrTest, TheFlushWritesTheKeyListOnlyWhenTheKeyCountChanged) {
    PlayerPrefsMgr::SetInt("a", 1, true);
    PlayerPrefsMgr::SetFloat("c", 1.5f, true);
    PlayerPrefsMgr::SetInt("plain", 3, false);
    EXPECT_EQ(StoredKeyList(), "<absent>");
    PlayerPrefsMgr::DataBackupProcess();
    EXPECT_EQ(StoredKeyList(), "a,1,c,0,");
    // The flush also saves to disk, with no call to Save.
    EXPECT_EQ(OnDisk().GetString(PlayerPrefsMgr::kCachedKeysKey), "a,1,c,0,");

    // A new type for a known key is recorded but does not ask for a rewrite.
    PlayerPrefsMgr::SetString("a", "text", true);
    PlayerPrefsMgr::DataBackupProcess();
    EXPECT_EQ(StoredKeyList(), "a,1,c,0,");
    EXPECT_THAT(MapEntries(),
                ElementsAre(Pair("a", ValueType::String), Pair("c", ValueType::Float)));

    // A backed-up delete does.
    PlayerPrefsMgr::DeleteKey("c", true);
    // The count falls from 2 to 1, so the list is rewritten, and the String type recorded for "a"
    // reaches the text only now.
    PlayerPrefsMgr::DataBackupProcess();
    EXPECT_EQ(StoredKeyList(), "a,2,");
}

TEST_F(PlayerPrefsMgrTest, AddBackupKeysOnlyTakesStoredKeys) {
    PlayerPrefsMgr::SetInt("held", 1, false);
    // Nothing is stored under this name, so it is ignored; "held" has a value and can be listed
    // although it was set with false.
    PlayerPrefsMgr::AddBackupKey("missing", ValueType::Int);
    PlayerPrefsMgr::AddBackupKey("held", ValueType::Int);
    PlayerPrefsMgr::SetString("other", "x", false);
    const Entries more = {{"other", ValueType::String}, {"gone", ValueType::Float}};
    PlayerPrefsMgr::AddBackupKeys(more);
    PlayerPrefsMgr::DataBackupProcess();
    EXPECT_EQ(StoredKeyList(), "held,1,other,2,");
}

TEST_F(PlayerPrefsMgrTest, StringArrays) {
    const std::vector<std::string> parts = {"a", "", "b c"};
    PlayerPrefsMgr::SetStringArray("list", parts, ';', true);
    EXPECT_EQ(PlayerPrefsMgr::GetString("list"), "a;;b c");
    EXPECT_EQ(PlayerPrefsMgr::GetStringArray("list", ';'), parts);

    // An empty array is not written, so the earlier text stays.
    PlayerPrefsMgr::SetStringArray("list", {}, ';', true);
    EXPECT_EQ(PlayerPrefsMgr::GetString("list"), "a;;b c");

    PlayerPrefsMgr::SetString("empty", "", false);
    // An empty text splits into no parts, not into one empty part.
    EXPECT_TRUE(PlayerPrefsMgr::GetStringArray("empty", ';').empty());
    EXPECT_TRUE(PlayerPrefsMgr::GetStringArray("absent", ';').empty());
}

TEST_F(PlayerPrefsMgrTest, BackupEnvelopeText) {
    UseDeviceId("device-42");
    PlayerPrefsMgr::SetInt("Player_coins", 120, true);
    PlayerPrefsMgr::SetFloat("Setting_volume", 2, true);
    // Written as the short text 0.1, not as the double 0.10000000149011612; the 2 above becomes
    // 2.0, which keeps it apart from an integer.
    PlayerPrefsMgr::SetFloat("Record_ratio", 0.1f, true);
    PlayerPrefsMgr::SetString("Player_name", "Ann \"A\"", true);
    PlayerPrefsMgr::SetInt("AdInfo_todayWatchVideoCount", 4, false);

    // The key list lags until the next flush.
    EXPECT_EQ(PlayerPrefsMgr::Backup(),
              R"({"Player_coins":120,"Setting_volume":2.0,"Record_ratio":0.1,)"
              R"("Player_name":"Ann \"A\"","PlayerPrefsMgrDeviceId":"device-42"})");

    PlayerPrefsMgr::DataBackupProcess();
    PlayerPrefsMgr::DeleteKey("Player_coins", false);  // stays backed up: written as 0
    EXPECT_EQ(PlayerPrefsMgr::Backup(),
              R"({"Player_coins":0,"Setting_volume":2.0,"Record_ratio":0.1,)"
              R"("Player_name":"Ann \"A\"",)"
              R"("PlayerPrefsMgrCachedKeys":"Player_coins,1,Setting_volume,0,Record_ratio,0,)"
              R"(Player_name,2,","PlayerPrefsMgrDeviceId":"device-42"})");
}

TEST_F(PlayerPrefsMgrTest, UnknownTypesStayListedButGiveNoMember) {
    // Type 5 is none of the three types used here, so Backup leaves "odd" out as a member. Its
    // pair still stays in the list, and keeps its place when adding "m" causes a rewrite.
    Store().SetString(PlayerPrefsMgr::kCachedKeysKey, "odd,5,n,1,");
    Store().SetInt("odd", 1);
    Store().SetInt("n", 2);
    EXPECT_EQ(PlayerPrefsMgr::Backup(), R"({"n":2,"PlayerPrefsMgrCachedKeys":"odd,5,n,1,"})");
    PlayerPrefsMgr::SetInt("m", 3, true);
    PlayerPrefsMgr::DataBackupProcess();
    EXPECT_EQ(StoredKeyList(), "odd,5,n,1,m,1,");
}

TEST_F(PlayerPrefsMgrTest, BackedUpFloatsRecoverAsTheSameFloat) {
    // Text rounded above the largest float would no longer fit one, and 0.1 and 1/3 have no exact
    // binary form, so a lossy text would show in the exact comparison below.
    const std::vector<float> values = {std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::min(), 0.1f, 1.0f / 3.0f};
    for (size_t i = 0; i < values.size(); ++i) {
        PlayerPrefsMgr::SetFloat("f" + std::to_string(i), values[i], true);
    }
    PlayerPrefsMgr::DataBackupProcess();
    const std::string envelope = PlayerPrefsMgr::Backup();
    PlayerPrefsMgr::Recover(engine::Json::parse(envelope));
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(PlayerPrefsMgr::GetFloat("f" + std::to_string(i), -1), values[i]) << envelope;
    }
}

TEST_F(PlayerPrefsMgrTest, RecoverReplacesTheStoreAndKeepsTheLocalFlags) {
    // This device: a pushed flag, the migration flag, an unbacked counter and old data.
    PlayerPrefsMgr::SetInt("isSystemPushOpen", 1, true);
    PlayerPrefsMgr::SetInt("14.0.0UpdateFlag", 1, false);
    PlayerPrefsMgr::SetInt("AdInfo_todayWatchVideoCount", 4, false);
    PlayerPrefsMgr::SetInt("Player_coins", 5, true);
    PlayerPrefsMgr::SetString("Local_only", "x", true);
    PlayerPrefsMgr::DataBackupProcess();

    // The members from "flag" to "huge" are of kinds that cannot be stored: no number or text, an
    // integer of 2^32, or a value beyond float. No key list gives them a type, so they are skipped
    // one by one; a listed key with an unfit value would refuse the whole envelope.
    const engine::Json envelope = engine::Json::parse(R"({
        "Player_coins": 900, "Setting_volume": 2.0, "Player_name": "Bea",
        "isSystemPushOpen": 0, "flag": true, "big": 4294967296, "list": [1], "obj": {},
        "nothing": null, "huge": 1e300,
        "PlayerPrefsMgrCachedKeys": "Player_coins,1,Setting_volume,0,Player_name,2,",
        "PlayerPrefsMgrDeviceId": "other-device"})");
    LogCapture log;
    PlayerPrefsMgr::Recover(envelope);

    EXPECT_EQ(PlayerPrefsMgr::GetInt("Player_coins"), 900);
    EXPECT_EQ(PlayerPrefsMgr::GetFloat("Setting_volume"), 2.0f);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Setting_volume", -1), -1);  // restored as a float
    EXPECT_EQ(PlayerPrefsMgr::GetString("Player_name"), "Bea");
    EXPECT_EQ(PlayerPrefsMgr::GetString(PlayerPrefsMgr::kDeviceIdKey), "other-device");
    for (const char* skipped : {"flag", "big", "list", "obj", "nothing", "huge",
                                "AdInfo_todayWatchVideoCount", "Local_only"}) {
        EXPECT_FALSE(PlayerPrefsMgr::HasKey(skipped)) << skipped;
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "huge"));
    // The envelope says 0, yet this device's own 1 wins.
    EXPECT_EQ(PlayerPrefsMgr::GetInt("isSystemPushOpen"), 1);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("14.0.0UpdateFlag"), 1);

    // Saved at once.
    const engine::PreferenceStore disk = OnDisk();
    EXPECT_EQ(disk.GetInt("Player_coins"), 900);
    EXPECT_EQ(disk.GetInt("14.0.0UpdateFlag"), 1);
    // Recover replaces the store instead of merging, so the unbacked counter is gone from disk as
    // well.
    EXPECT_FALSE(disk.HasKey("AdInfo_todayWatchVideoCount"));

    // The restored key list, then the restored keys it lacks; stored at once.
    EXPECT_THAT(MapEntries(), ElementsAre(Pair("Player_coins", ValueType::Int),
                                          Pair("Setting_volume", ValueType::Float),
                                          Pair("Player_name", ValueType::String),
                                          Pair("isSystemPushOpen", ValueType::Int)));
    // The push flag comes last because the envelope's list lacks it; the migration flag is kept in
    // the store but not listed.
    EXPECT_EQ(OnDisk().GetString(PlayerPrefsMgr::kCachedKeysKey),
              "Player_coins,1,Setting_volume,0,Player_name,2,isSystemPushOpen,1,");
}

TEST_F(PlayerPrefsMgrTest, ABackupWithoutAKeyListRecoversWithEveryKeyListed) {
    // Taken before its key list was first written, as a first upload is.
    const engine::Json envelope = engine::Json::parse(R"({
        "Player_coins": 777, "Player_totalExp": 650, "Player_playerAbility": 0,
        "Setting_volume": 0.5, "Player_name": "Bea", "PlayerPrefsMgrDeviceId": "other"})");
    // Without a list the JSON values give the types: 777 becomes Int, 0.5 Float and "Bea" String.
    // The rebuilt list follows the envelope's order and leaves out the device id, which is stored
    // but never listed.
    ASSERT_TRUE(PlayerPrefsMgr::Recover(envelope));
    EXPECT_EQ(OnDisk().GetString(PlayerPrefsMgr::kCachedKeysKey),
              "Player_coins,1,Player_totalExp,1,Player_playerAbility,1,Setting_volume,0,"
              "Player_name,2,");
    // The next backup holds them all again.
    const engine::Json again = engine::Json::parse(PlayerPrefsMgr::Backup());
    EXPECT_EQ(again["Player_coins"], 777);
    EXPECT_EQ(again["Player_totalExp"], 650);
    EXPECT_EQ(again["Player_playerAbility"], 0);
    EXPECT_EQ(again["Setting_volume"], 0.5);
    EXPECT_EQ(again["Player_name"], "Bea");
}

TEST_F(PlayerPrefsMgrTest, ValuesOfAnotherKindAreConvertedExactlyOrRefuseTheBackup) {
    // Typed by the envelope's key list or, without one, by this store's.
    PlayerPrefsMgr::SetInt("Player_coins", 5, true);
    PlayerPrefsMgr::SetString("Player_name", "Ann", true);
    PlayerPrefsMgr::DataBackupProcess();
    const std::string list = R"("PlayerPrefsMgrCachedKeys": "Player_coins,1,Setting_volume,0,")";
    struct Case {
        std::string members;
        bool refused;
    };
    // One unfit value for a typed key refuses the whole envelope. 777.0 is whole and becomes the
    // Int 777, -2e9 fits an int, and 3 is fine for a Float. 777.5 has a fraction, 3e9 is above
    // 2147483647, "777" and true are no numbers, and 1e300 is beyond float. The cases without a
    // list are judged by the types this store has listed, such as String for Player_name.
    const Case cases[] = {
        {R"("Player_coins": 777.0, )" + list, false},
        {R"("Player_coins": 777.0)", false},
        {R"("Player_coins": -2e9, "Setting_volume": 3, )" + list, false},
        {R"("Player_coins": 777.5, )" + list, true},
        {R"("Player_coins": 777.5)", true},
        {R"("Player_coins": 3e9, )" + list, true},
        {R"("Player_coins": "777", )" + list, true},
        {R"("Player_coins": true)", true},
        {R"("Player_name": 5)", true},
        {R"("Setting_volume": 1e300, )" + list, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // An accepted case leaves its own coins behind, so each case starts again from 5.
        PlayerPrefsMgr::SetInt("Player_coins", 5, true);
        const engine::Json envelope = engine::Json::parse("{" + c.members + "}");
        EXPECT_EQ(PlayerPrefsMgr::ReadBackup(envelope).has_value(), !c.refused);
        EXPECT_EQ(PlayerPrefsMgr::Recover(envelope), !c.refused);
        if (c.refused) {
            EXPECT_EQ(PlayerPrefsMgr::GetInt("Player_coins"), 5) << "nothing touched";
            continue;
        }
        // Refused cases have left the loop body by now, and every accepted one holds Player_coins,
        // as 777.0 or -2e9.
        const int expected = envelope["Player_coins"].get<double>() == 777 ? 777 : -2000000000;
        EXPECT_EQ(PlayerPrefsMgr::GetInt("Player_coins", -1), expected) << "stored as an integer";
        if (envelope.contains("Setting_volume")) {
            EXPECT_EQ(PlayerPrefsMgr::GetFloat("Setting_volume", -1), 3.0f);
        }
        // Recovered, the store types its keys as before.
        PlayerPrefsMgr::SetString("Player_name", "Ann", true);
    }
}

TEST_F(PlayerPrefsMgrTest, RecoverKeepsTheMigrationFlagOfAnyType) {
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText);
        // Clears the flag of the first round, which Recover kept.
        Store().DeleteAll();
        if (asText) {
            Store().SetString("14.0.0UpdateFlag", "done");
        } else {
            Store().SetFloat("14.0.0UpdateFlag", 1.5f);
        }
        // The envelope's integer 0 must replace neither the text nor the float; "a" shows that the
        // rest was recovered all the same.
        PlayerPrefsMgr::Recover(engine::Json::parse(R"({"14.0.0UpdateFlag": 0, "a": 1})"));
        if (asText) {
            EXPECT_EQ(PlayerPrefsMgr::GetString("14.0.0UpdateFlag"), "done");
        } else {
            EXPECT_EQ(PlayerPrefsMgr::GetFloat("14.0.0UpdateFlag"), 1.5f);
        }
        EXPECT_EQ(PlayerPrefsMgr::GetInt("a"), 1);
    }
}

TEST_F(PlayerPrefsMgrTest, RecoverIgnoresAnythingButAnObject) {
    PlayerPrefsMgr::SetInt("keep", 7, true);
    for (const char* text : {"[1, 2]", "\"text\"", "3", "null"}) {
        EXPECT_FALSE(PlayerPrefsMgr::Recover(engine::Json::parse(text)));
        EXPECT_EQ(PlayerPrefsMgr::GetInt("keep"), 7) << text;
    }
}

TEST_F(PlayerPrefsMgrTest, BackupThenRecoverRoundTrips) {
    PlayerPrefsMgr::SetInt("i", -3, true);
    PlayerPrefsMgr::SetFloat("f", 3, true);
    // The comma is harmless in a value, since the key list holds only names and types.
    PlayerPrefsMgr::SetString("s", "ü, ; \n", true);
    PlayerPrefsMgr::DataBackupProcess();
    const std::string envelope = PlayerPrefsMgr::Backup();
    // With the store emptied, the values read below can come only from the envelope.
    Store().DeleteAll();
    PlayerPrefsMgr::Recover(engine::Json::parse(envelope));
    EXPECT_EQ(PlayerPrefsMgr::GetInt("i"), -3);
    EXPECT_EQ(PlayerPrefsMgr::GetFloat("f", -1), 3.0f);
    EXPECT_EQ(PlayerPrefsMgr::GetString("s"), "ü, ; \n");
    EXPECT_EQ(PlayerPrefsMgr::Backup(), envelope);
}

TEST_F(PlayerPrefsMgrTest, KeyNamesThatAreNotUtf8AreLeftOutNotMerged) {
    const LogCapture log;
    // The bytes 0xff and 0xfe never occur in UTF-8. Swapped for the replacement character U+FFFD,
    // both names would turn into the same text and one value would overwrite the other, so both
    // are left out and logged.
    PlayerPrefsMgr::SetInt("a\xff", 1, true);
    PlayerPrefsMgr::SetInt("a\xfe", 2, true);
    PlayerPrefsMgr::SetInt("b", 3, true);
    PlayerPrefsMgr::DataBackupProcess();
    EXPECT_EQ(StoredKeyList(), "b,1,");
    const std::string envelope = PlayerPrefsMgr::Backup();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not valid UTF-8"));
    const auto read = engine::json::Parse(envelope);
    ASSERT_TRUE(read.has_value()) << envelope;
    EXPECT_EQ(envelope.find("\xef\xbf\xbd"), std::string::npos) << "no replacement text";
    EXPECT_EQ(engine::json::GetInt(*read, "b", 0), 3) << envelope;
    PlayerPrefsMgr::Recover(*read);
    EXPECT_EQ(PlayerPrefsMgr::Backup(), envelope) << "the envelope recovers as itself";
}

TEST_F(PlayerPrefsMgrTest, KeyNamesWithTheListSeparatorAreLeftOutOfTheKeyList) {
    // "key,type," pairs: a name holding a comma would read back as other keys.
    const LogCapture log;
    // Listed as "x,1,y,1," this name would read back as two Int keys, x and y.
    PlayerPrefsMgr::SetInt("x,1,y", 1, true);
    PlayerPrefsMgr::SetInt("b", 3, true);
    PlayerPrefsMgr::DataBackupProcess();
    EXPECT_EQ(StoredKeyList(), "b,1,");
    const engine::Json envelope = engine::Json::parse(
        R"({"Playe,2,rPrefs": "x", "c": 2, "PlayerPrefsMgrCachedKeys": "c,1,"})");
    // Such a name does not refuse the backup; ReadBackup drops the member and accepts the rest.
    const auto read = PlayerPrefsMgr::ReadBackup(envelope);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->contains("Playe,2,rPrefs"));
    ASSERT_TRUE(PlayerPrefsMgr::Recover(envelope));
    EXPECT_EQ(StoredKeyList(), "c,1,");
    EXPECT_FALSE(PlayerPrefsMgr::HasKey("Playe,2,rPrefs")) << "restored only when it is listed";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "comma"));
}

TEST_F(PlayerPrefsMgrTest, SavesWaitForTheTick) {
    PlayerPrefsMgr::backupKeyMap();  // creates the component
    Step(0.25, 2);                   // the first tick comes at once, then once a second

    PlayerPrefsMgr::SetInt("a", 1, false);
    PlayerPrefsMgr::Save(false);
    // Set after the Save call, yet saved with it: the tick writes the store as it is then.
    PlayerPrefsMgr::SetInt("b", 2, false);
    // The tick came on the first of the two earlier steps, so 0.25 seconds have passed since.
    // These two make 0.75, too few for the next tick, and the single step after them reaches 1.0
    // and saves.
    Step(0.25, 2);
    EXPECT_FALSE(OnDisk().HasKey("a"));
    Step(0.25, 1);
    EXPECT_TRUE(OnDisk().HasKey("a"));
    EXPECT_TRUE(OnDisk().HasKey("b"));

    // Game time drives the tick: a time scale of 0 holds the save back.
    PlayerPrefsMgr::SetInt("c", 3, false);
    PlayerPrefsMgr::Save(false);
    engine::Time::SetTimeScale(0);
    // Eight steps would be 2 seconds, but game time stands still; the save stays pending and is
    // not lost.
    Step(0.25, 8);
    EXPECT_FALSE(OnDisk().HasKey("c"));
    engine::Time::SetTimeScale(1);
    Step(0.25, 4);
    EXPECT_TRUE(OnDisk().HasKey("c"));
}

TEST_F(PlayerPrefsMgrTest, SaveDirectlyAndAtQuit) {
    PlayerPrefsMgr::SetInt("now", 1, false);
    // Saving directly needs no tick, so no Step comes before the check.
    PlayerPrefsMgr::Save(true);
    EXPECT_TRUE(OnDisk().HasKey("now"));

    PlayerPrefsMgr::SetInt("later", 2, true);  // a new backed-up key: the flush saves
    Step(0.25, 1);                             // the component starts
    PlayerPrefsMgr::SetInt("quit", 3, true);
    PlayerPrefsMgr::Save(false);
    // No step follows the last Save call, so only the quit can write "quit" and the list that now
    // names it.
    engine().SendApplicationQuit();
    const engine::PreferenceStore disk = OnDisk();
    EXPECT_TRUE(disk.HasKey("quit"));
    EXPECT_EQ(disk.GetString(PlayerPrefsMgr::kCachedKeysKey), "later,1,quit,1,");
}

}  // namespace
