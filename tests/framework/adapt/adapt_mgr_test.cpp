#include "framework/adapt/adapt_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "framework/adapt/orientation_listeners.h"
#include "tests/framework/adapt/native_stand_in.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::DeviceOrientation;
using engine::Screen;
using engine::ScreenOrientation;
using Type = AdaptMgr::Type;

// The order of the flags matters: CurrentPermissions and the rows of the mode table both fill them
// by position.
struct Permissions {
    bool portrait, upsideDown, left, right;
    bool operator==(const Permissions&) const = default;
};

Permissions CurrentPermissions() {
    return {Screen::autorotateToPortrait(), Screen::autorotateToPortraitUpsideDown(),
            Screen::autorotateToLandscapeLeft(), Screen::autorotateToLandscapeRight()};
}

// Records every event of the four lists, in the order they arrive.
struct Recorder {
    std::vector<std::string> calls;
    // std::to_string turns the flag into 1 or 0, so a portrait canvas event reads "canvas 1".
    void Canvas(bool v) { calls.push_back("canvas " + std::to_string(v)); }
    void Safe(bool v) { calls.push_back("safe " + std::to_string(v)); }
    void Container(bool v) { calls.push_back("container " + std::to_string(v)); }
    void General(bool v) { calls.push_back("general " + std::to_string(v)); }
    void Listen(AdaptMgr& manager) {
        // Registered in another order than they are raised.
        manager.onOrientationChanged.Add(this, &Recorder::General);
        manager.onContainerOrientationChanged.Add(this, &Recorder::Container);
        manager.onIphoneXOrientationChanged.Add(this, &Recorder::Safe);
        manager.onCanvasOrientationChanged.Add(this, &Recorder::Canvas);
    }
};

class AdaptMgrTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(540, 960);
        Screen::SetDeviceOrientation(DeviceOrientation::Portrait);
        // No case expects the manager to request PortraitUpsideDown, so finding it afterwards
        // means the orientation was left alone.
        Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    }
    NativeStandIn native;
};

// One row of the mode table: the fields up to device are the input, the rest is what
// SetOrientation must return and leave on the screen.
struct ModeCase {
    const char* name;
    Type mode;
    // In Auto mode, 1 lets the device decide the orientation and 0 hands the choice to
    // userRotation.
    int autoRotate;
    // With autoRotate 0, a 0 here gives portrait and a 1 gives landscape. The face-down row sets 1
    // with autoRotate 1 to show that it has no effect then.
    int userRotation;
    DeviceOrientation device;
    // False means the device is held in a way the mode does not accept. The orientation is still
    // requested: Portrait mode on a LandscapeLeft device answers false and requests Portrait.
    bool result;
    ScreenOrientation requested;
    Permissions permissions;
};

TEST_F(AdaptMgrTest, ModesAndSettingsChooseTheScreenOrientation) {
    constexpr auto kUnchanged = ScreenOrientation::PortraitUpsideDown;
    // Landscape follows the device only to the right; held upright it falls back to LandscapeLeft.
    // With autoRotate 0 the answer is true however the device is held, and all four permissions
    // are withdrawn. Face up and face down say nothing about the orientation, so Auto keeps the
    // current one.
    const std::vector<ModeCase> cases = {
        {"portrait, device portrait",
         Type::Portrait,
         1,
         0,
         DeviceOrientation::Portrait,
         true,
         ScreenOrientation::Portrait,
         {true, false, false, false}},
        {"portrait, device landscape",
         Type::Portrait,
         1,
         0,
         DeviceOrientation::LandscapeLeft,
         false,
         ScreenOrientation::Portrait,
         {true, false, false, false}},
        {"landscape, device right",
         Type::Lanscape,
         1,
         0,
         DeviceOrientation::LandscapeRight,
         true,
         ScreenOrientation::LandscapeRight,
         {false, false, true, true}},
        {"landscape, device left",
         Type::Lanscape,
         1,
         0,
         DeviceOrientation::LandscapeLeft,
         true,
         ScreenOrientation::LandscapeLeft,
         {false, false, true, true}},
        {"landscape, device portrait",
         Type::Lanscape,
         1,
         0,
         DeviceOrientation::Portrait,
         false,
         ScreenOrientation::LandscapeLeft,
         {false, false, true, true}},
        {"auto on, portrait",
         Type::Auto,
         1,
         0,
         DeviceOrientation::Portrait,
         true,
         ScreenOrientation::Portrait,
         {true, false, true, true}},
        {"auto on, upside down",
         Type::Auto,
         1,
         0,
         DeviceOrientation::PortraitUpsideDown,
         false,
         ScreenOrientation::Portrait,
         {true, false, true, true}},
        {"auto on, landscape right",
         Type::Auto,
         1,
         0,
         DeviceOrientation::LandscapeRight,
         true,
         ScreenOrientation::LandscapeRight,
         {true, false, true, true}},
        {"auto on, face up",
         Type::Auto,
         1,
         0,
         DeviceOrientation::FaceUp,
         true,
         kUnchanged,
         {true, false, true, true}},
        {"auto on, face down",
         Type::Auto,
         1,
         1,
         DeviceOrientation::FaceDown,
         true,
         kUnchanged,
         {true, false, true, true}},
        {"auto off, fixed portrait",
         Type::Auto,
         0,
         0,
         DeviceOrientation::LandscapeRight,
         true,
         ScreenOrientation::Portrait,
         {false, false, false, false}},
        {"auto off, fixed landscape, device right",
         Type::Auto,
         0,
         1,
         DeviceOrientation::LandscapeRight,
         true,
         ScreenOrientation::LandscapeRight,
         {false, false, false, false}},
        {"auto off, fixed landscape, device portrait",
         Type::Auto,
         0,
         1,
         DeviceOrientation::Portrait,
         true,
         ScreenOrientation::LandscapeLeft,
         {false, false, false, false}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        native.autoRotate = c.autoRotate;
        native.userRotation = c.userRotation;
        Screen::SetDeviceOrientation(c.device);
        // The previous row left its own orientation behind, so the marker is put back before each
        // call.
        Screen::SetOrientation(kUnchanged);
        // Every row expects this permission to be false; starting from true proves that the
        // manager clears it.
        Screen::SetAutorotateToPortraitUpsideDown(true);
        EXPECT_EQ(AdaptMgr::S()->SetOrientation(c.mode), c.result);
        EXPECT_EQ(Screen::orientation(), c.requested);
        EXPECT_EQ(CurrentPermissions(), c.permissions);
        // Without the reset a row with the same mode as the one before would be answered from the
        // stored mode. The third landscape row would then return true instead of false.
        AdaptMgr::S()->Reset();
    }
}

TEST_F(AdaptMgrTest, StoredModeAnswersTrueWithoutTouchingTheScreen) {
    Screen::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    AdaptMgr* manager = AdaptMgr::S();
    // False because the device is held in landscape; the mode is stored all the same.
    EXPECT_FALSE(manager->SetOrientation(Type::Portrait));
    // Portrait mode does not request this value, so it can only survive if the second call leaves
    // the screen alone.
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_TRUE(manager->SetOrientation(Type::Portrait));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);
    // A new mode applies at once.
    EXPECT_TRUE(manager->SetOrientation(Type::Lanscape));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(AdaptMgrTest, WakeRecordsTheScreenAndRaisesNothing) {
    Recorder recorder;
    AdaptMgr* manager = AdaptMgr::S();
    recorder.Listen(*manager);
    EXPECT_TRUE(AdaptMgr::isPortrait());
    // The size still equals the one recorded on waking, and false does not force the events.
    manager->CheckOrientation(false);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(AdaptMgrTest, ChecksRaiseTheEventsInOrder) {
    Recorder recorder;
    AdaptMgr* manager = AdaptMgr::S();
    recorder.Listen(*manager);

    // True raises the events although nothing has changed. The safe event carries a different flag
    // from the other three: it is 1 only when the size changed while portrait or landscape stayed
    // the same. That gives 0 here, 1 after 540 x 900, and 0 after the turn to 960 x 540.
    manager->CheckOrientation(true);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"canvas 1", "safe 0", "container 1", "general 1"}));

    recorder.calls.clear();
    Screen::SetSize(540, 900);  // split screen: same shape, new size
    manager->CheckOrientation(false);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"canvas 1", "safe 1", "container 1", "general 1"}));

    recorder.calls.clear();
    Screen::SetSize(960, 540);
    manager->CheckOrientation(false);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"canvas 0", "safe 0", "container 0", "general 0"}));
    EXPECT_FALSE(AdaptMgr::isPortrait());

    recorder.calls.clear();
    Screen::SetSize(700, 700);  // square counts as landscape: only the size changed
    manager->CheckOrientation(false);
    // Index 1 is the safe event, the second of the four to be raised.
    EXPECT_EQ(recorder.calls.at(1), "safe 1");
    EXPECT_FALSE(AdaptMgr::isPortrait());
}

TEST_F(AdaptMgrTest, ListenersAreRemovedByObjectAndMethod) {
    Recorder first;
    Recorder second;
    AdaptMgr* manager = AdaptMgr::S();
    manager->onOrientationChanged.Add(&first, &Recorder::General);
    manager->onOrientationChanged.Add(&second, &Recorder::General);
    manager->onOrientationChanged.Add(&first, &Recorder::Canvas);
    // Object and method must both match, so the General of the second recorder and the Canvas of
    // the first stay registered.
    manager->onOrientationChanged.Remove(&first, &Recorder::General);
    manager->onOrientationChanged.Remove(&first, &Recorder::Safe);  // absent: nothing
    // Forced, because the screen has not changed since the manager woke.
    manager->CheckOrientation(true);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"canvas 1"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"general 1"}));
}

TEST_F(AdaptMgrTest, FocusReappliesTheModeWithFreshSettings) {
    native.autoRotate = 1;
    AdaptMgr* manager = AdaptMgr::S();
    manager->SetOrientation(Type::Auto);
    EXPECT_TRUE(Screen::autorotateToLandscapeLeft());
    native.autoRotate = 0;
    // Gaining focus applies the stored Auto mode again and reads the settings anew. Calling
    // SetOrientation with the same mode would not do, since a stored mode is answered without
    // touching the screen.
    host().SetFocused(true);
    EXPECT_FALSE(Screen::autorotateToLandscapeLeft());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

TEST_F(AdaptMgrTest, CheckAfterAnAutoModeRequestsAutorotation) {
    AdaptMgr* manager = AdaptMgr::S();
    manager->SetOrientation(Type::Auto);
    // SetOrientation in Auto mode asks for a concrete orientation; the check that follows hands
    // over to AutoRotation, even with the size unchanged.
    manager->CheckOrientation(false);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
}

TEST_F(AdaptMgrTest, CanvasSwapsItsReferenceResolutionInLandscape) {
    engine::GameObject* object = engine::GameObject::Create("Canvas");
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::Canvas>();
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    // Set before OrientatableCanvas is added, so that the component finds the portrait reference
    // in place and can swap it later.
    scaler->SetReferenceResolution({1080, 1920});
    auto* canvas = object->AddComponent<OrientatableCanvas>();
    EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{1080, 1920}));
    EXPECT_EQ(scaler->matchWidthOrHeight(), 0);  // 540 / 960 is the reference shape

    // 1600 / 720 is about 2.22, above the 1920 / 1080 of the swapped reference, about 1.78, so the
    // match becomes 1.
    Screen::SetSize(1600, 720);
    AdaptMgr::S()->CheckOrientation(false);
    EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{1920, 1080}));
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1);  // wider than 16:9

    // 1200 / 1000 is 1.2, still landscape but narrower than the reference, so the match returns to
    // 0. The callback is called directly, without the manager's check.
    Screen::SetSize(1200, 1000);
    canvas->OnOrientationChangeCallback(false);
    EXPECT_EQ(scaler->matchWidthOrHeight(), 0);
}

TEST_F(AdaptMgrTest, AdaptUiMovesElementsIntoTheShownContainer) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    auto* portrait = engine::GameObject::Create("Portrait", root->transform())->transform();
    auto* landscape = engine::GameObject::Create("Landscape", root->transform())->transform();
    auto* button = engine::GameObject::Create("Button", landscape)->transform();
    auto* title = engine::GameObject::Create("Title", landscape)->transform();
    engine::GameObject::Create("Other", portrait);

    engine::GameObject* host = engine::GameObject::Create("Adapt");
    // Kept inactive while the groups are filled in, so that the component starts with complete
    // lists.
    host->SetActive(false);
    auto* adapt = host->AddComponent<AdaptUI>();
    // The null element is skipped, and so is the group without a container: the title it names
    // still ends up in the portrait container.
    adapt->m_portraitLayoutGroups = {{portrait, {title, nullptr, button}}, {nullptr, {title}}};
    // This group lists no elements, so after the turn only the active container is checked.
    adapt->m_landscapeLayoutGroups = {{landscape, {}}};
    host->SetActive(true);
    Step();

    EXPECT_TRUE(portrait->gameObject()->activeSelf());
    EXPECT_FALSE(landscape->gameObject()->activeSelf());
    // Other was there first; title and button follow in the order of the list, not in the order
    // they were created.
    ASSERT_EQ(portrait->childCount(), 3);
    EXPECT_EQ(portrait->GetChild(1), title);
    EXPECT_EQ(portrait->GetChild(2), button);

    Screen::SetSize(960, 540);
    AdaptMgr::S()->CheckOrientation(false);
    EXPECT_FALSE(portrait->gameObject()->activeSelf());
    EXPECT_TRUE(landscape->gameObject()->activeSelf());
}

}  // namespace
