#include "shell/game/game_mgr.h"

#include <string>

#include "data/prefs/player_prefs_mgr.h"

using CardGame::Spider::Round;

int GameMgr::m_firstStepGuidePassed = -1;
int GameMgr::m_firstLevelGuidePassed = -1;

namespace {

bool ReadFlag(int& cache, const char* key) {
    if (cache < 0) {
        cache = PlayerPrefsMgr::GetInt(key, 0);
    }
    return cache > 0;
}

void WriteFlag(int& cache, const char* key, bool value) {
    cache = value ? 1 : 0;
    PlayerPrefsMgr::SetInt(key, cache, true);
}

}  // namespace

void GameMgr::SetPlayingRound(std::unique_ptr<Round> round) {
    m_currentRound = std::move(round);
}

void GameMgr::SaveGame(bool bForce) {
    if (m_currentRound == nullptr) {
        return;
    }
    if (!bForce) {
        const Round::Status status = m_currentRound->status();
        if (m_currentRound->GetUserExtraInfo("DoMagic") == std::optional<std::string>("true") ||
            status == Round::Status::Autocompleting || status == Round::Status::Win) {
            return;
        }
    }
    PlayerPrefsMgr::SetString(kSaveKey, m_currentRound->jsonString(), true);
    PlayerPrefsMgr::Save(false);
}

bool GameMgr::FirstStepGuidePassed() {
    return ReadFlag(m_firstStepGuidePassed, "FirstStepGuidePassed");
}

void GameMgr::FirstStepGuidePassed(bool value) {
    WriteFlag(m_firstStepGuidePassed, "FirstStepGuidePassed", value);
}

bool GameMgr::FirstLevelGuidePassed() {
    return ReadFlag(m_firstLevelGuidePassed, "FirstLevelGuidePassed");
}

void GameMgr::FirstLevelGuidePassed(bool value) {
    WriteFlag(m_firstLevelGuidePassed, "FirstLevelGuidePassed", value);
}
