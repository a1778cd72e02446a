/*
 * Checks what RyStaRecord passes to the native classes when a level is won, the app is opened, a
 * payment is made or a banner is requested. ScriptedNative objects take the place of those
 * classes: they record the arguments of the calls and answer the questions about open days and
 * country from the fixture's fields. A test sets the fields, calls RyStaRecord and compares the
 * recorded calls. The records pile up until they are cleared, so a test that acts several times
 * clears them in between.
 */
#include "services/stats/ry_sta_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/prefs/player_prefs_mgr.h"
#include "native/scripted_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::NativeText;
using engine::NativeValue;
using Args = std::vector<NativeValue>;

// Puts the string into the NativeText alternative, the one the recorded text arguments hold, so
// that whole argument lists can be compared at once.
NativeValue Text(const std::string& text) {
    return NativeValue(NativeText(text));
}

// The calls that reach the social, Firebase and attribution classes, as one list of lines.
class RyStaRecordTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The bodies stay empty because the tests read the recorded arguments, not an effect of
        // the call.
        facebook_.Define("logEvent", [](const NativeText&, const NativeText&) {});
        firebase_.Define("analyticsLogEvent", [](const NativeText&, const NativeText&) {});
        adjust_.Define("adjustTrackEvent", [](const NativeText&) {});
        // Reads days_ when called, not when defined, so a test can change the day count between
        // two resumes. The country below works the same way.
        sta_.Define("getAppOpenDays", [this] { return std::int32_t{days_}; });
        sta_.Define("onPay",
                    [](float, const NativeText&, std::int32_t, std::int32_t, const NativeText&) {});
        torJni_.Define("getCountryCode", [this] { return country_; });
        torJni_.Define("showAD", [](bool, bool, std::int32_t, const NativeText&) {});
    }

    // The lines are grouped by class, Facebook first, then Firebase, then Adjust, whatever order
    // the calls came in. An event sent with an empty second argument ends in a space, as in "fb
    // level10 ", while a null one would end in "(null)", so the two cannot be confused.
    std::vector<std::string> Milestones() const {
        std::vector<std::string> lines;
        for (const auto& call : facebook_.CallsOf("logEvent")) {
            lines.push_back("fb " + std::get<NativeText>(call.arguments[0]).value_or("(null)") +
                            " " + std::get<NativeText>(call.arguments[1]).value_or("(null)"));
        }
        for (const auto& call : firebase_.CallsOf("analyticsLogEvent")) {
            lines.push_back("firebase " +
                            std::get<NativeText>(call.arguments[0]).value_or("(null)") + " " +
                            std::get<NativeText>(call.arguments[1]).value_or("(null)"));
        }
        for (const auto& call : adjust_.CallsOf("adjustTrackEvent")) {
            lines.push_back("adjust " + std::get<NativeText>(call.arguments[0]).value_or(""));
        }
        return lines;
    }
    // Clears just the three classes that Milestones() reads; the payment and banner records are
    // left alone.
    void ClearMilestones() {
        facebook_.ClearCalls();
        firebase_.ClearCalls();
        adjust_.ClearCalls();
    }

    int days_ = 0;
    std::string country_ = "us";
    native::ScriptedNative facebook_{"com.pelago.velmo.template.NexoFB"};
    native::ScriptedNative firebase_{"com.pelago.velmo.template.NexoFirebase"};
    native::ScriptedNative adjust_{"com.nexo.velmo.NexoAdjust"};
    native::ScriptedNative sta_{"com.quarn.velmogameshow.VelmoSta"};
    native::ScriptedNative torJni_{"com.pelago.velmo.template.TorJni"};
};

TEST_F(RyStaRecordTest, AWinOnAMilestoneLogsItsEventToBothWrappersAndSendsItsToken) {
    // Only an exact milestone counts. Win 10 gives three lines, while 11 right after it gives
    // none, as do 1 and 151 on either side of the range tried here. The number in the token is not
    // the win count: 10 goes with lvq003.
    const struct {
        int win;
        std::vector<std::string> lines;
    } cases[] = {
        {10, {"fb level10 ", "firebase level10 ", "adjust lvq003"}},
        {3, {"fb level3 ", "firebase level3 ", "adjust lvq001"}},
        {150, {"fb level150 ", "firebase level150 ", "adjust lvq013"}},
        {11, {}},
        {1, {}},
        {151, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.win);
        ClearMilestones();
        RyStaRecord::OnEventLevelPassed(c.win);
        EXPECT_EQ(Milestones(), c.lines);
    }
}

TEST_F(RyStaRecordTest, AnOpenDaySendsItsMilestoneOnceOnTheFirstResumeWithThatCount) {
    days_ = 7;
    RyStaRecord::OnEventAppOpen();
    EXPECT_EQ(Milestones(),
              (std::vector<std::string>{"fb day7 ", "firebase day7 ", "adjust dyq006"}));
    EXPECT_EQ(RyStaRecord::LastOpenDays(), 7);
    // Without this the lines of the first resume would still be listed and hide whether the second
    // one sent anything.
    ClearMilestones();
    RyStaRecord::OnEventAppOpen();
    EXPECT_TRUE(Milestones().empty()) << "later resumes that day send nothing";

    // No clearing is needed from here on, since the list was just found empty and stays so through
    // day 11.
    days_ = 11;
    RyStaRecord::OnEventAppOpen();
    EXPECT_TRUE(Milestones().empty()) << "11 is no milestone";
    // The count is stored even when nothing is sent, so the stored value is the last count seen,
    // not the last milestone.
    EXPECT_EQ(RyStaRecord::LastOpenDays(), 11) << "but the count is kept";
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains(RyStaRecord::kLastOpenDaysKey));

    days_ = 28;
    RyStaRecord::OnEventAppOpen();
    EXPECT_EQ(Milestones(),
              (std::vector<std::string>{"fb day28 ", "firebase day28 ", "adjust dyq013"}))
        << "a count that jumped sends only its own milestone";
}

TEST_F(RyStaRecordTest, TheFirstPaymentLevelIsWrittenOnceAndNeverByOne) {
    // An unwritten level reads as 1, so 1 doubles as "not set yet". Writing 1 therefore leaves the
    // place free and the later 6 is still taken, whereas 9 finds it occupied.
    EXPECT_EQ(RyStaRecord::FirstPayMaxLevel(), 1);
    RyStaRecord::FirstPayMaxLevel(1);
    EXPECT_EQ(RyStaRecord::FirstPayMaxLevel(), 1);
    RyStaRecord::FirstPayMaxLevel(6);
    EXPECT_EQ(RyStaRecord::FirstPayMaxLevel(), 6);
    RyStaRecord::FirstPayMaxLevel(9);
    EXPECT_EQ(RyStaRecord::FirstPayMaxLevel(), 6) << "the first real write wins";
}

TEST_F(RyStaRecordTest, PaymentsAreReportedWithTheLevelBeforeTheKindAndThePageAsJson) {
    // Payments of kind Dollars are held back for the country code CN in upper or lower case, with
    // or without a page; the Coins row with "Cn" still goes out. A page becomes a small JSON text
    // with its number, 2 for Game and 1 for PromoteDialog, and None becomes an empty string.
    const struct {
        std::string country;
        VelSta::IapType kind;
        RyStaIapPageId page;
        bool reported;
        std::string extra;
    } cases[] = {
        {"us", VelSta::IapType::Dollars, RyStaIapPageId::Game, true, R"({"page_id":2})"},
        {"us", VelSta::IapType::Dollars, RyStaIapPageId::None, true, ""},
        {"CN", VelSta::IapType::Dollars, RyStaIapPageId::Game, false, ""},
        {"cn", VelSta::IapType::Dollars, RyStaIapPageId::None, false, ""},
        {"Cn", VelSta::IapType::Coins, RyStaIapPageId::PromoteDialog, true, R"({"page_id":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country + c.extra);
        sta_.ClearCalls();
        // The country changes within one run, so a value remembered from the first payment would
        // wrongly let the "CN" row through.
        country_ = c.country;
        RyStaRecord::OnPay(1.99F, 20, c.kind, c.page, 8);
        const auto calls = sta_.CallsOf("onPay");
        // Stops the test on a wrong count, which keeps calls[0] below from reading an empty list.
        ASSERT_EQ(calls.size(), c.reported ? 1U : 0U);
        if (c.reported) {
            // The order differs from that of OnPay: the level, last there, comes third here,
            // before the kind, and the integer 20 arrives as the text "20".
            EXPECT_EQ(calls[0].arguments,
                      (Args{NativeValue(1.99F), Text("20"), NativeValue(std::int32_t{8}),
                            NativeValue(std::int32_t{static_cast<int>(c.kind)}), Text(c.extra)}));
        }
    }
}

TEST_F(RyStaRecordTest, ABannerRequestReachesTheCoreBridgeUnchanged) {
    // Has to exist before the request, so that a question about a bought no-ads product is
    // answered with no.
    native::ScriptedNative billing("com.velmo.billing.NexoIap");
    billing.Define("isIAPNoAD", [] { return false; });
    RyStaRecord::ShowAD(true, true, NativeText("tok"), RyStaBannerTracker::SpreadBanner);
    const auto calls = torJni_.CallsOf("showAD");
    ASSERT_EQ(calls.size(), 1U);
    // The tracker travels as its number, 2 for SpreadBanner, and moves ahead of the token, which
    // ShowAD takes third and the native call last.
    EXPECT_EQ(calls[0].arguments, (Args{NativeValue(true), NativeValue(true),
                                        NativeValue(std::int32_t{2}), Text("tok")}));
}

}  // namespace
