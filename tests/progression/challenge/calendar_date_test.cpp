// The calendar's selected day as players of each language write a day of a month.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "data/res/localization_mgr.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using namespace std::chrono_literals;

class CalendarDateTest : public GameStartTest {};

TEST_F(CalendarDateTest, ReadsAsEachLanguageWritesADayOfAMonth) {
    host().SetUtcOffset(0s);
    host().SetLocalTime(std::chrono::local_days{std::chrono::year{2026} / 3 / 7} + 12h);
    BootToDealtTable();
    // Month names in their own case (the genitive in Russian, the partitive in Finnish) and
    // the East Asian month and day marks.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "March 7"},        {"Chinese", "3月7日"},     {"Japanese", "3月7日"},
        {"Korean", "3월 7일"},         {"German", "7. März"},     {"Russian", "7 марта"},
        {"Finnish", "7. maaliskuuta"}, {"Spanish", "7 de marzo"}, {"Vietnamese", "7 tháng 3"},
    };
    for (const auto& [language, date] : cases) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LocalizationMgr::S().Package().SetCurrentLanguage(language));
        UIDailyChallengeDialog::Show(-1, nullptr);
        Step(kFrame, 2);
        engine::GameObject* calendar =
            UIMgr::S().GetOpenedUIDialogByName(UIDialogName::DailyChallenge);
        ASSERT_NE(calendar, nullptr);
        engine::Transform* shown = calendar->transform()->Find("Panel/Date");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->gameObject()->GetComponent<engine::Text>()->text(), date);
        UIMgr::S().CloseUIDialog(UIDialogName::DailyChallenge);
        Step(kFrame, 30);
    }
}

}  // namespace
}  // namespace spider_app
