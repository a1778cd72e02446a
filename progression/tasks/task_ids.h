#pragma once

#include <string>

// The identity of every task; its decimal value is part of the task's stored keys. There is no
// 15, and GameAward, RetainBonus, DailyChallengeV2 and DailyWinChest have no task class.
enum class TaskID : int {
    GameAward = 0,
    UpdateChecker = 1,
    UpdateBonus = 2,
    RetainBonus = 3,
    DailySign = 4,
    DailyGoals = 5,
    DailyChallenge = 6,
    DailyChallengeV2 = 7,
    StarChest = 8,
    Rate = 9,
    Backup = 10,
    LanguageSetting = 11,
    IdlePush = 12,
    NoonPush = 13,
    NightPush = 14,
    Guide = 16,
    DailyWinChest = 17,
    GuideSuit = 18,
};

// Sort keys of the launch and back-to-home flows; higher comes first.
enum class TaskAppLaunchPriority : int {
    GameAward = 1201,
    LanguageSetting = 1101,
    UpdateBonus = 1001,
    RetainBonus = 901,
    StarChest = 801,
    DailyGoals = 701,
    DailySign = 601,
    Guide = 401,
    DailyChallenge = 301,
};

// Sort keys of the game-win flow; higher comes first.
enum class TaskGameWinPriority : int {
    GameAward = 0,
    Rate = 1,
    DailySign = 2,
    DailyGoals = 3,
    DailyChallenge = 4,
    StarChest = 5,
};

// The member's name ("DailySign"), or the decimal value for an id without a member.
std::string TaskIDName(TaskID id);
