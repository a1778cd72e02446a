/*
 * Maps task ids to the names that tasks take as their taskName.
 */
#include "progression/tasks/task_ids.h"

std::string TaskIDName(TaskID id) {
    // The switch has no default, so compilers that check enum switches can point out a newly added
    // member without a case here.
    switch (id) {
        case TaskID::GameAward:
            return "GameAward";
        case TaskID::UpdateChecker:
            return "UpdateChecker";
        case TaskID::UpdateBonus:
            return "UpdateBonus";
        case TaskID::RetainBonus:
            return "RetainBonus";
        case TaskID::DailySign:
            return "DailySign";
        case TaskID::DailyGoals:
            return "DailyGoals";
        case TaskID::DailyChallenge:
            return "DailyChallenge";
        case TaskID::DailyChallengeV2:
            return "DailyChallengeV2";
        case TaskID::StarChest:
            return "StarChest";
        case TaskID::Rate:
            return "Rate";
        case TaskID::Backup:
            return "Backup";
        case TaskID::LanguageSetting:
            return "LanguageSetting";
        case TaskID::IdlePush:
            return "IdlePush";
        case TaskID::NoonPush:
            return "NoonPush";
        case TaskID::NightPush:
            return "NightPush";
        case TaskID::Guide:
            return "Guide";
        case TaskID::DailyWinChest:
            return "DailyWinChest";
        case TaskID::GuideSuit:
            return "GuideSuit";
    }
    // Reached for a value without a case: an id cast from 15 gives "15". An enum class may hold
    // such a value, so the function still needs a result after the switch.
    return std::to_string(static_cast<int>(id));
}
