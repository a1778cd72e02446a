/*
 * Tests the components that keep one set of values for portrait and one for landscape, and write
 * the matching set to a canvas, particle system, localized label or animator, or pass it to
 * listeners. A typical test fills both sets, steps once so that the portrait set is applied, then
 * turns the screen and checks the landscape values at once. The fixture sorts log entries into
 * errors and infos, because bad entries in a set are reported there while the rest still applies.
 * The animation adapter is driven through its callback instead.
 */
#include "framework/adapt/component_adapt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/i18n/localization.h"
#include "engine/json/json.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/text.h"
#include "tests/framework/adapt/native_stand_in.h"
#include "tests/framework/engine_fixture.h"

namespace component_adapt_test {

// Declared outside the unnamed namespace, so that its type name is the
// component_adapt_test::TextListener written in the prefab below.
class TextListener : public engine::Component {
public:
    std::vector<std::string> heard;
    void OnLayout(std::string value) { heard.push_back(std::move(value)); }

    static void Describe(engine::TypeBuilder& type) {
        engine::Component::Describe(type);
        // The prefab names the method as a string, so OnLayout has to be registered under exactly
        // this name to be found.
        type.Method("OnLayout", &TextListener::OnLayout);
    }
};

namespace {

using engine::MinMaxCurve;
using engine::Vector3;

class ComponentAdaptTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(540, 960);
        // Called after the size is set, so that the manager records portrait as the state later
        // turns are compared with.
        AdaptMgr::S();
        // The handler holds a pointer to the fixture, which is why TearDown must unsubscribe it.
        m_logHandle = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
            if (entry.type == engine::LogType::Error) {
                errors.push_back(entry.message);
            } else {
                // Everything that is not an Error lands here, warnings included.
                infos.push_back(entry.message);
            }
        });
    }

    void TearDown() override {
        // Done before the base teardown, so entries logged while the engine shuts down no longer
        // reach the fixture.
        engine::Log::Unsubscribe(m_logHandle);
        EngineTest::TearDown();
    }

    // The adapters apply their sets inside CheckOrientation, so no step is needed before checking
    // the result.
    void Turn(bool portrait) {
        engine::Screen::SetSize(portrait ? 540 : 960, portrait ? 960 : 540);
        AdaptMgr::S()->CheckOrientation(false);
    }

    static engine::Json Parse(const std::string& text) {
        auto parsed = engine::json::Parse(text);
        EXPECT_TRUE(parsed.has_value());
        // EXPECT_TRUE does not stop the function, so bad text records a failure and the caller
        // still gets an empty value to work with.
        return parsed.value_or(engine::Json());
    }

    NativeStandIn native;
    std::vector<std::string> errors;
    std::vector<std::string> infos;

private:
    int m_logHandle = 0;
};

TEST_F(ComponentAdaptTest, CameraAdaptKeepsTheScreenCameraDistancePerOrientation) {
    engine::GameObject* object = engine::GameObject::Create("Canvas");
    auto* canvas = object->AddComponent<engine::Canvas>();
    // In this mode the adapter works on the canvas's plane distance, and the orthographicSize
    // field of a set holds that distance.
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    auto* adapt = object->AddComponent<ScreenAdapt::CameraAdapt>();
    canvas->SetPlaneDistance(40);
    // Takes the live distance into the portrait set, so the 40 has to be on the canvas already.
    adapt->Copy2PortraitConfig();
    adapt->LandscapeConfig().orthographicSize = 75;
    Step();
    EXPECT_EQ(canvas->planeDistance(), 40);
    Turn(false);
    EXPECT_EQ(canvas->planeDistance(), 75);
    Turn(true);
    EXPECT_EQ(canvas->planeDistance(), 40);
}

TEST_F(ComponentAdaptTest, ParticleAdaptWritesTheSystemAndItsRendererWhenThereIsOne) {
    for (const bool withRenderer : {true, false}) {
        SCOPED_TRACE(withRenderer ? "with renderer" : "without renderer");
        engine::GameObject* object = engine::GameObject::Create("Sparks");
        object->AddComponent<engine::RectTransform>();
        auto* system = object->AddComponent<engine::ParticleSystem>();
        auto* renderer =
            withRenderer ? object->AddComponent<engine::ParticleSystemRenderer>() : nullptr;
        auto* adapt = object->AddComponent<ScreenAdapt::ParticleAdapt>();
        system->settings.startLifetime = 2;
        if (renderer != nullptr) {
            renderer->minParticleSize = 0.1f;
        }
        // Both sets start as copies of the live values, so the settings above must come first. The
        // landscape changes below then touch that set alone.
        adapt->Copy2PortraitConfig();
        adapt->Copy2LandscapeConfig();
        ScreenAdapt::ParticleConfig& landscape = adapt->LandscapeConfig();
        landscape.shapScale = {3, 1, 1};
        landscape.minParticleSize = 0.3f;
        // The upper bound is kept in constant, so Between(1, 4) shows up as mode TwoConstants with
        // constant 4.
        landscape.startLifetime = MinMaxCurve::Between(1, 4);
        // A plain number becomes a constant curve, here with constant 30.
        landscape.emissionRateOverTime = 30;
        landscape.forceOverLifetimeX = 1;
        landscape.forceOverLifetimeY = -2;
        landscape.forceOverLifetimeZ = 3;
        Step();
        Turn(false);
        // A reference to the live settings, so the checks after the turn back to portrait read the
        // new values through it.
        const engine::ParticleSettings& settings = system->settings;
        EXPECT_EQ(settings.shapeScale, (Vector3{3, 1, 1}));
        EXPECT_EQ(settings.startLifetime.mode, MinMaxCurve::Mode::TwoConstants);
        EXPECT_EQ(settings.startLifetime.constant, 4);
        EXPECT_EQ(settings.rateOverTime.constant, 30);
        EXPECT_EQ(settings.forceX.constant, 1);
        EXPECT_EQ(settings.forceY.constant, -2);
        EXPECT_EQ(settings.forceZ.constant, 3);
        if (renderer != nullptr) {
            EXPECT_EQ(renderer->minParticleSize, 0.3f);
        }
        Turn(true);
        EXPECT_EQ(settings.shapeScale, Vector3::one());
        EXPECT_EQ(settings.startLifetime.mode, MinMaxCurve::Mode::Constant);
        EXPECT_EQ(settings.startLifetime.constant, 2);
        // The test never sets a rate of 10: it is what the system started with, kept by the copy
        // into the portrait set.
        EXPECT_EQ(settings.rateOverTime.constant, 10);
        if (renderer != nullptr) {
            EXPECT_EQ(renderer->minParticleSize, 0.1f);
        }
        // Removed before the next pass, so that this adapter does not react to that pass's turns.
        engine::Object::Destroy(object);
        Step();
    }
}

TEST_F(ComponentAdaptTest, LexiLocalizeAdaptChangesTheCaseAndTranslatesAtOnce) {
    // The package lives on this stack frame while the engine uses it as the main one, so it has to
    // be withdrawn before the test ends.
    engine::Localization package(nullptr, [] { return std::string("en"); });
    package.AddLanguage("English", R"({"code": "en", "terms": {"Play": "play again"}})");
    engine::Localization::SetMain(&package);
    engine::GameObject* object = engine::GameObject::Create("Label");
    object->AddComponent<engine::RectTransform>();
    auto* text = object->AddComponent<engine::Text>();
    auto* localize = object->AddComponent<engine::Localize>();
    // The term Play translates to "play again", which Title turns into "Play Again" and ToUpper
    // into "PLAY AGAIN".
    localize->term = "Play";
    auto* adapt = object->AddComponent<ScreenAdapt::LexiLocalizeAdapt>();
    adapt->PortraitConfig().Modifier = engine::Localize::Modifier::Title;
    adapt->LandscapeConfig().Modifier = engine::Localize::Modifier::ToUpper;
    Step();
    EXPECT_EQ(text->text(), "Play Again");
    Turn(false);
    EXPECT_EQ(localize->primaryTermModifier, engine::Localize::Modifier::ToUpper);
    // No step lies between the turn and this check: the adapter has the label translated again as
    // soon as it changes the modifier.
    EXPECT_EQ(text->text(), "PLAY AGAIN");

    // The screen is in landscape now, so the live modifier is ToUpper and the copy replaces the
    // Title set above.
    adapt->Copy2PortraitConfig();
    EXPECT_EQ(adapt->PortraitConfig().Modifier, engine::Localize::Modifier::ToUpper);
    engine::Object::Destroy(object);
    Step();
    engine::Localization::SetMain(nullptr);
}

// Sets kept in a prefab: curve constants of a particle adapter and the scene-bound listeners of
// a callback adapter, whose broken entry is logged while the others are still called.
TEST_F(ComponentAdaptTest, PrefabSetsReachParticleCurvesAndSceneListeners) {
    // The prefab refers to types by name, so they are registered before it is read.
    engine::RegisterAnimTypes();
    engine::RegisterType<TextListener>();
    engine::RegisterType<ScreenAdapt::ParticleAdapt>();
    engine::RegisterType<ScreenAdapt::CallbackAdapt>();
    // Field paths reach into the curves of a set; mode 3 comes out as TwoConstants in the checks
    // below. The landscape callback lists two targets but one method, so entry 0 is complete and
    // entry 1 has no method to call.
    const auto prefab = engine::Prefab::FromText(R"({
        "name": "Panel",
        "components": [
            {"type": "RectTransform"},
            {"type": "ParticleSystem"},
            {"type": "ScreenAdapt::ParticleAdapt", "fields": {
                "PortraitConfig.startLifetime.constant": 2,
                "LandscapeConfig.startLifetime.mode": 3,
                "LandscapeConfig.startLifetime.constantMin": 1,
                "LandscapeConfig.startLifetime.constant": 5,
                "LandscapeConfig.emissionRateOverTime.multiplier": 2,
                "LandscapeConfig.shapScale": [2, 2, 1]}},
            {"type": "ScreenAdapt::CallbackAdapt", "fields": {
                "PortraitConfig.param": "tall",
                "PortraitConfig.changeCallback.targets": [{"ref": "Panel/Listener"}],
                "PortraitConfig.changeCallback.methods": ["OnLayout"],
                "LandscapeConfig.param": "wide",
                "LandscapeConfig.changeCallback.targets":
                    [{"ref": "Panel/Listener"}, {"ref": "Panel/Listener"}],
                "LandscapeConfig.changeCallback.methods": ["OnLayout"]}}
        ],
        "children": [{"name": "Listener", "components": [
            {"type": "component_adapt_test::TextListener"}]}]
    })",
                                                 "panel.json");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* panel = prefab->Instantiate();
    ASSERT_NE(panel, nullptr);
    auto* system = panel->GetComponent<engine::ParticleSystem>();
    auto* listener =
        panel->transform()->Find("Listener")->gameObject()->GetComponent<TextListener>();
    Step();
    EXPECT_EQ(system->settings.startLifetime.constant, 2);
    // The portrait callback runs once on the first step, without any turn.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"tall"}));
    EXPECT_TRUE(errors.empty());

    Turn(false);
    EXPECT_EQ(system->settings.startLifetime.mode, MinMaxCurve::Mode::TwoConstants);
    EXPECT_EQ(system->settings.startLifetime.constantMin, 1);
    EXPECT_EQ(system->settings.startLifetime.constant, 5);
    EXPECT_EQ(system->settings.rateOverTime.multiplier, 2);
    EXPECT_EQ(system->settings.shapeScale, (Vector3{2, 2, 1}));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"tall", "wide"}));
    // Stops the test if nothing was logged, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    // Entries are counted from 0, so the second target is reported as listener 1.
    EXPECT_NE(errors[0].find("listener 1"), std::string::npos) << errors[0];
}

// Go is the only condition for leaving Idle, and no transition leads to Wide, so Wide can only be
// reached by playing it directly. Level, Weight and Open drive nothing, which lets a test set them
// without moving the state. Slide takes position.x from 0 to 100 over its length of 1.
constexpr const char* kController = R"({
    "name": "Pad",
    "parameters": [{"name": "Level", "type": "int"}, {"name": "Weight", "type": "float"},
                   {"name": "Open", "type": "bool"}, {"name": "Go", "type": "trigger"}],
    "clips": [{"name": "Slide", "length": 1,
               "curves": [{"property": "position.x", "curve": [[0, 0], [1, 100]]}]}],
    "layers": [{"name": "Base", "default": "Idle",
        "states": [{"name": "Idle"}, {"name": "Jump"}, {"name": "Wide", "motion": "Slide"}],
        "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Go"}]}]}]
})";

// Adds an animator running the controller above. Each test attaches its own adapter, so the sets
// can be filled before the first step applies them.
class AnimatorAdaptTest : public ComponentAdaptTest {
protected:
    void SetUp() override {
        ComponentAdaptTest::SetUp();
        controller = engine::AnimatorController::FromJson(Parse(kController), "pad.json");
        // A fatal failure here keeps the test body from running with a null controller.
        ASSERT_TRUE(controller);
        object = engine::GameObject::Create("Pad");
        animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }

    std::string state() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    std::shared_ptr<engine::AnimatorController> controller;
    engine::GameObject* object = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorAdaptTest, SetsTypedParametersWhateverTheCaseThenPlaysTheState) {
    auto* adapt = object->AddComponent<ScreenAdapt::AnimatorAdapt>();
    adapt->PortraitConfig().animParams = {"trigger|Go"};
    // Entries read type|name|value. The type word and the bool value are accepted in mixed or
    // upper case, while a trigger needs no value.
    adapt->LandscapeConfig().animParams = {"INT|Level|4", "Float|Weight|0.25", "bool|Open|TRUE"};
    adapt->LandscapeConfig().animName = "Wide";
    // A normalized time: Wide starts halfway through its clip.
    adapt->LandscapeConfig().startTime = 0.5f;
    Step();
    EXPECT_EQ(state(), "Jump");  // the trigger alone, with no value part
    Turn(false);
    EXPECT_EQ(animator->GetInteger("Level"), 4);
    EXPECT_EQ(animator->GetFloat("Weight"), 0.25f);
    EXPECT_TRUE(animator->GetBool("Open"));
    EXPECT_EQ(state(), "Wide");
    // No step has run since the turn, so the time has not moved on from the start value.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-6);
    EXPECT_EQ(infos.back(), "play Anim:Wide");
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorAdaptTest, BadEntriesAreLoggedAndTheRestStillApplies) {
    auto* adapt = object->AddComponent<ScreenAdapt::AnimatorAdapt>();
    // Four of the five are bad: an unknown type, a value that is not a number, an int with no
    // value, and a bool given as yes. Each logs one error, and the last entry still sets Level to
    // 7.
    adapt->PortraitConfig().animParams = {"vector|Level|1", "int|Level|many", "int|Level",
                                          "bool|Open|yes", "int|Level|7"};
    Step();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "不支持的类型：vector, Pad");
    EXPECT_EQ(animator->GetInteger("Level"), 7);
    EXPECT_FALSE(animator->GetBool("Open"));
    // The set names no state and fires no trigger, so the animator stays in its default state.
    EXPECT_EQ(state(), "Idle");  // no state to play
}

TEST_F(AnimatorAdaptTest, AnimationAdaptShowsTheClipStartInPortraitAndItsEndInLandscape) {
    auto* adapt = object->AddComponent<ScreenAdapt::AnimationAdapt>();
    adapt->m_animName = "Slide";
    // 50 is neither end of the clip, so a result of 0 or 100 proves that the clip was sampled.
    object->transform()->SetLocalPosition({50, 0, 0});
    // Portrait samples Slide at its start, where x is 0; the landscape call below samples its end,
    // where x is 100.
    adapt->OnOrientationChanged(true);
    EXPECT_EQ(object->transform()->localPosition().x, 0);
    adapt->OnOrientationChanged(false);
    EXPECT_EQ(object->transform()->localPosition().x, 100);

    // With a clip name the controller does not have, the adapter leaves the object where it is, so
    // x stays 50.
    adapt->m_animName = "Missing";
    object->transform()->SetLocalPosition({50, 0, 0});
    adapt->OnOrientationChanged(true);
    EXPECT_EQ(object->transform()->localPosition().x, 50);
}

}  // namespace
}  // namespace component_adapt_test
