/*
 * Takes the app from the loading screen to the game scene. Start leads either straight or through
 * the developer's A/B buttons to DoGameInit, which settles the A/B version, waits, and then runs
 * the one-time and per-visit steps in a fixed order. The last of these, the consent question, ends
 * in LoadGame at once or when the player has answered. The static s_servicesStarted outlives the
 * scene, so a later visit in the same process skips the services, while the consent and load flags
 * belong to one visit.
 */
#include "shell/startup/loading_scene.h"

#include <sys/utsname.h>

#include <charconv>
#include <string>

#include "bridge/platform.h"
#include "bridge/sdk_adjust.h"
#include "bridge/tor_jni.h"
#include "bridge/vel_ad.h"
#include "bridge/vel_cloud.h"
#include "bridge/vel_game_plugin.h"
#include "bridge/vel_sta.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/s3_config.h"
#include "data/defines/game_defines.h"
#include "data/prefs/player_prefs_mgr.h"
#include "data/res/localization_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/input/input_system.h"
#include "engine/json/json.h"
#include "engine/serialize/prefab.h"
#include "framework/debug_logger.h"
#include "framework/log.h"
#include "framework/stored_prefs.h"
#include "services/ab/ab_test_mgr.h"
#include "services/analytics/ta_data.h"
#include "services/analytics/ta_events.h"
#include "services/appservice/ry_init.h"
#include "services/iap/iap_mgr.h"
#include "shell/game/game_mgr.h"
#include "shell/startup/ab_version_buttons.h"

namespace {

constexpr int kTargetFrameRate = 60;

}  // namespace

void LoadingScene::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_gameDefinesTemplate", &LoadingScene::m_gameDefinesTemplate)
        .Field("m_gameDefinesTemplateB", &LoadingScene::m_gameDefinesTemplateB)
        .Field("m_loadingAniObj", &LoadingScene::m_loadingAniObj)
        .Field("m_loadingText", &LoadingScene::m_loadingText);
}

// The flag is still false on the first visit, since StartServicesOnce sets it later; once it is
// set, the engine settings below are left as they are.
void LoadingScene::Awake() {
    if (s_servicesStarted) {
        return;
    }
    // The desktop keeps the screen awake while the window shows.
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    engine::Input::SetMultiTouchEnabled(false);
}

void LoadingScene::Start() {
    const std::string loading = Loc::Get("Loading");
    if (engine::Text* text = m_loadingText.get()) {
        text->SetText(loading);
    }
    engine::Log::Info("countryCode:" + loading);
    if (engine::GameObject* animation = m_loadingAniObj.get()) {
        animation->SetActive(true);
    }
    VelGamePlugin::SendGameState("launch");
    m_bIniting = false;
    // The buttons come up only in test mode and while no A/B version is stored. Start-up then
    // stands still until OnDeveloperChoice is called.
    if (TorJni::IsTestOn("testloading") && !PlayerPrefsMgr::HasKey(ABTestMgr::kStoredKey)) {
        AbVersionButtons::Create(transform(),
                                 [this](const std::string& name) { OnDeveloperChoice(name); });
        return;
    }
    StartCoroutine(WaitAndInit());
}

void LoadingScene::OnDeveloperChoice(const std::string& name) {
    // DoGameInit sets this flag and nothing clears it during the visit, so a further tap cannot
    // start a second initialisation.
    if (m_bIniting) {
        engine::Log::Info("Game is initing...");
        return;
    }
    if (name != AbVersionButtons::kRandom) {
        engine::Log::Info(name);
    }
    // The choice goes in before DoGameInit starts, because DoGameInit generates a version itself
    // when it finds none stored.
    AbVersionButtons::Choose(name);
    StartCoroutine(DoGameInit());
    // Turns off every direct child of this transform, whatever it is.
    for (int i = 0; i < transform()->childCount(); ++i) {
        transform()->GetChild(i)->gameObject()->SetActive(false);
    }
}

engine::Routine LoadingScene::WaitAndInit() {
    // Gives up one frame, so that the text and animation set in Start can appear before the
    // heavier work begins.
    co_await engine::NextFrame{};
    co_await DoGameInit();
}

engine::Routine LoadingScene::DoGameInit() {
    m_bIniting = true;
    ABTestMgr& ab = ABTestMgr::S();
    if (!PlayerPrefsMgr::HasKey(ABTestMgr::kStoredKey)) {
        ab.GenerateABVersionByFirebase();
    }
    const bool firstLaunch = ab.IsFirstLaunch();
    // The first launch waits 2 s, later ones 0.3 s. Change_Background is read only after that
    // wait, and only on a first launch; later launches keep the background the player already has.
    co_await engine::WaitForSeconds{firstLaunch ? kFirstLaunchWait : kLaunchWait};
    if (firstLaunch) {
        ab.CancelGetGroup();
        DataMgr::S().player().isGreenBg(DataMgr::S().s3Config().Change_Background());
    }
    StartServicesOnce();
    // Sent separately because StartServicesOnce passes the version on only when it starts
    // statistics itself, which it does not do if they are already running or on a later visit.
    const std::string abVersion = DataMgr::S().gameInfo().abVersion();
    if (!abVersion.empty()) {
        VelSta::SetABVersionByCloud(abVersion);
    }
    MigrateOldData();
    CreateGameDefines();
    // Billing answers that arrive from now on (also late ones) find the purchase manager.
    IAPMgr::S();
    GameMgr::S()->ResetGame();
    // This may already request the next scene. No await follows, so the login and the launch event
    // below still run in the same step.
    AskConsent();
    DebugUtil::Log("===== LoadingScene.DoGameInit ===== isGreenBg = " +
                   std::to_string(DataMgr::S().player().isGreenBg()));
    const ThemeItemBackground* background = DataMgr::S().theme().GetSelectedBackground();
    DebugUtil::Log("===== LoadingScene.DoGameInit ===== cardGameThemeIndex = " +
                   std::to_string(background ? background->cardGameThemeIndex : 0));
    DataMgr::S().taData().Login();
    TAData::Event::Send(TAData::Event::app_launch(true));
}

void LoadingScene::StartServicesOnce() {
    if (s_servicesStarted) {
        return;
    }
    // Set before the work and never reset, so the services get one start per process, however
    // often the scene is loaded.
    s_servicesStarted = true;
    if (!Platform::isInited) {
        Platform::Init(RyInit::kProductId);
    }
    TorJni::DoInitSdk();
    TorJni::CacheStartInterstitial();
    if (TorJni::IsLowEndDevice()) {
        VelAd::EnablePlacement("banner_0", false);
    }
    if (!VelSta::IsStarted()) {
        // The win count decides whether the device details go along: with 0 or 1 wins they do,
        // from 2 on the text is empty.
        const std::string extra = StatisticsExtra(DataMgr::S().player().totalWinCount());
        VelSta::Start(RyInit::StatisticsAppKey(), TorJni::GetDeviceId(),
                      DataMgr::S().gameInfo().abVersion(), "", extra);
    }
    // The app's own start has usually begun statistics already; cloud save starts either way,
    // or its replies would find no parser.
    VelCloud::Start(RyInit::StatisticsAppKey());
    RyAdjust::Launch();
    if (TorJni::IsTestOn("DebuggerLog")) {
        Vorn::DebugLogger::S()->InitDebuggerLog("", true, true);
    }
}

std::string LoadingScene::StatisticsExtra(int totalWins) {
    if (totalWins > 1) {
        return {};
    }
    // If uname fails, both values stay "unknown", so the two keys are present in either case. On
    // success os_info joins system name and release, such as "Linux 5.10", and os_type takes the
    // machine field, such as "aarch64".
    utsname system{};
    std::string os = "unknown";
    std::string model = "unknown";
    if (uname(&system) == 0) {
        os = std::string(system.sysname) + " " + system.release;
        model = system.machine;
    }
    engine::Json extra = engine::Json::object();
    extra["os_info"] = os;
    extra["os_type"] = model;
    return engine::json::Write(extra);
}

// Compares only the part before the first dot, or the whole text when there is none. "13.2.1"
// gives 13 and is wiped, "14.0" gives 14 and is kept. A major part that is not wholly a number,
// such as "13b", or that overflows an int, counts as not wiped; an empty version counts as wiped.
bool LoadingScene::IsWipedVersion(const std::string& abVersion) {
    if (abVersion.empty()) {
        return true;
    }
    const std::string major = abVersion.substr(0, abVersion.find('.'));
    int number = 0;
    const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), number);
    return error == std::errc() && end == major.data() + major.size() && number <= kLastWipedMajor;
}

void LoadingScene::MigrateOldData() {
    engine::PreferenceStore& store = Vorn::StoredPrefs::Store();
    if (store.GetInt(kUpdateFlagKey, 0) != 0) {
        return;
    }
    // A fresh install has no old data: what this launch wrote stays.
    const std::string abVersion = PlayerPrefsMgr::GetString(ABTestMgr::kStoredKey);
    if (!Vorn::StoredPrefs::OpenedEmpty() && IsWipedVersion(abVersion)) {
        engine::Log::Info("LoadingScene: data of version " + abVersion + " wiped");
        PlayerPrefsMgr::DeleteAll();
        DataMgr::S().taData().SetFirstLoginValue();
    }
    // Written back on both paths, because the wipe above takes the version with it. The flag
    // follows last, so a launch that breaks off before this point goes through the migration
    // again.
    PlayerPrefsMgr::SetString(ABTestMgr::kStoredKey, abVersion, true);
    store.SetInt(kUpdateFlagKey, 1);
    store.Save();
}

void LoadingScene::CreateGameDefines() {
    // The object is looked up by name and survives scene loads, so a later visit finds the first
    // one and makes no second. That depends on the SetName call below, since the template may bear
    // another name.
    if (engine::GameObject::Find(GameDefines::kObjectName) == nullptr) {
        const bool green = DataMgr::S().player().isGreenBg();
        // The green variant is used only when its template name is filled in; otherwise a green
        // table gets the normal template too.
        const std::string& name = green && !m_gameDefinesTemplateB.empty() ? m_gameDefinesTemplateB
                                                                           : m_gameDefinesTemplate;
        const auto prefab = PrefabLibrary::S().Get(name);
        engine::GameObject* defines = prefab != nullptr ? prefab->Instantiate() : nullptr;
        if (defines == nullptr) {
            engine::Log::Error("LoadingScene: no game defines template " + name);
        } else {
            defines->SetName(GameDefines::kObjectName);
            engine::Object::DontDestroyOnLoad(defines);
        }
    }
    // Done on every visit, for a kept object as well as a new one.
    if (GameDefines* defines = GameDefines::S()) {
        defines->CalculateCardSize();
    }
}

void LoadingScene::AskConsent() {
    // A non-organic install in the US skips the question whatever NeedConsent says. Any other
    // install skips it only when NeedConsent is false.
    const bool skip =
        (!SDKAdjust::IsOrganic() && VelSta::GetCountryCode() == "us") || !VelAd::NeedConsent();
    if (skip) {
        LoadGame();
        return;
    }
    // Subscribed before the dialog opens, so that even an immediate answer is heard. The flag
    // records that there is a handler to remove.
    VelAd::eventConsentDimiss.Add(this, &LoadingScene::OnConsentDismiss);
    m_consentSubscribed = true;
    VelAd::ShowConsent();
}

void LoadingScene::OnConsentDismiss(bool consented) {
    // Unsubscribes first, so a later dismissal event does not come back here.
    if (m_consentSubscribed) {
        VelAd::eventConsentDimiss.Remove(this, &LoadingScene::OnConsentDismiss);
        m_consentSubscribed = false;
    }
    // Without consent the game goes on too; its adverts stay non-personalised.
    LoadGame();
    if (consented) {
        TAData::Event::Send(TAData::Event::privacy_policy(1));
    }
}

void LoadingScene::LoadGame() {
    // Keeps a repeated call from loading the next scene twice.
    if (m_gameRequested) {
        return;
    }
    m_gameRequested = true;
    engine::SceneManager::LoadSceneAsync(kNextScene);
}

void LoadingScene::OnDestroy() {
    // The scene can go away while the question is still open; the static event would otherwise
    // keep a handler on a destroyed component.
    if (m_consentSubscribed) {
        VelAd::eventConsentDimiss.Remove(this, &LoadingScene::OnConsentDismiss);
        m_consentSubscribed = false;
    }
}
