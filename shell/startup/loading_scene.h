#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

// The scene "loading": sets the engine up and starts the native services once per process,
// runs the one-time data migration, makes the kept game-defines object, resets the round
// controller, asks for advert consent where it is needed and loads "game".
class LoadingScene final : public engine::Component {
public:
    static constexpr const char* kNextScene = "game";
    static constexpr const char* kUpdateFlagKey = "14.0.0UpdateFlag";
    static constexpr const char* kLastVersionCodeKey = "LastVersionCode";
    // The newest A/B major version whose data the migration wipes.
    static constexpr int kLastWipedMajor = 13;
    static constexpr float kFirstLaunchWait = 2.0f;
    static constexpr float kLaunchWait = 0.3f;

    // The game-defines templates (prefab names): normal, and the green-table variant.
    std::string m_gameDefinesTemplate;
    std::string m_gameDefinesTemplateB;
    engine::Ref<engine::GameObject> m_loadingAniObj;
    engine::Ref<engine::Text> m_loadingText;

    bool bIniting() const { return m_bIniting; }
    bool gameRequested() const { return m_gameRequested; }

    // The migration of old installs: wipes the store when the A/B version is empty or of
    // major version 13 or older, keeps the version, and sets the flag. Runs once.
    static void MigrateOldData();
    // Whether the migration wipes an install of this A/B version.
    static bool IsWipedVersion(const std::string& abVersion);
    // The statistics start's extra text: empty past one win, else the OS and device.
    static std::string StatisticsExtra(int totalWins);
    // True once the services of the process have been started.
    static bool servicesStarted() { return s_servicesStarted; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitAndInit();
    engine::Routine DoGameInit();
    void StartServicesOnce();
    void CreateGameDefines();
    void AskConsent();
    void OnConsentDismiss(bool consented);
    void LoadGame();
    void OnDeveloperChoice(const std::string& name);

    static inline bool s_servicesStarted = false;
    bool m_bIniting = false;
    bool m_consentSubscribed = false;
    bool m_gameRequested = false;
};
