/*
 * Checks calling component methods by name, either later through Invoke and InvokeRepeating or at
 * once through SendMessage and BroadcastMessage. The listener registers its handlers in Describe,
 * which ties a string to a member function, and each handler appends a line to heard. A test sends
 * a name, steps the host where time matters, then compares heard and the number of logged errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Listener : public Component {
public:
    std::vector<std::string> heard;

    // The frame number goes into the entry, so a test can tell in which frame a delayed call ran.
    void Ping() { heard.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void Say(const std::string& text) { heard.push_back("Say " + text); }
    void Count(int n) { heard.push_back("Count " + std::to_string(n)); }

    static void Describe(TypeBuilder& type) {
        Component::Describe(type);
        type.Method("Ping", &Listener::Ping)
            .Method("Say", &Listener::Say)
            .Method("Count", &Listener::Count);
    }
};

// Inherits Ping and overrides Say.
class LoudListener : public Listener {
public:
    void Shout(const std::string& text) { heard.push_back("SAY " + text); }
    static void Describe(TypeBuilder& type) {
        Listener::Describe(type);
        // Say is not virtual, so the override works by name alone: the base description registers
        // "Say" first and this entry then takes its place. The listener must answer once, with
        // "SAY hi".
        type.Method("Say", &LoudListener::Shout);
    }
};

using MessageTest = EngineTest;

TEST_F(MessageTest, InvokeCallsTheNamedMethodAfterItsDelay) {
    auto* listener = GameObject::Create("L")->AddComponent<Listener>();
    listener->Invoke("Ping", 0.5f);
    EXPECT_TRUE(listener->IsInvoking("Ping"));
    // 0.45 s falls short of the 0.5 s delay; the further 0.1 s brings the clock to 0.55 s.
    host.StepSeconds(0.45);
    EXPECT_TRUE(listener->heard.empty());
    host.StepSeconds(0.1);
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_FALSE(listener->IsInvoking());

    listener->Invoke("Missing", 1);
    EXPECT_EQ(this->Count(LogType::Error), 1);
}

TEST_F(MessageTest, InvokeRepeatingUntilCancelled) {
    host.SetFrameDelta(0.1);
    auto* listener = GameObject::Create("L")->AddComponent<Listener>();
    listener->InvokeRepeating("Ping", 0.2f, 0.3f);
    host.Step(9);  // due at 0.2, 0.5, 0.8
    EXPECT_THAT(listener->heard, ElementsAre("Ping@2", "Ping@5", "Ping@8"));
    listener->CancelInvoke("Ping");
    EXPECT_FALSE(listener->IsInvoking("Ping"));
    // Uncancelled, the calls would go on at 1.1 and 1.4 s, within these five frames.
    host.Step(5);
    EXPECT_EQ(listener->heard.size(), 3u);
}

TEST_F(MessageTest, InvokesGoOnWhileDisabledAndEndWithTheComponent) {
    auto* listener = GameObject::Create("L")->AddComponent<Listener>();
    listener->Invoke("Ping", 0.1f);
    // Disabling the component does not hold back a pending call.
    listener->SetEnabled(false);
    host.StepSeconds(0.2);
    EXPECT_EQ(listener->heard.size(), 1u);

    auto* doomed = GameObject::Create("D")->AddComponent<Listener>();
    doomed->InvokeRepeating("Ping", 0.1f, 0.1f);
    Object::DestroyImmediate(doomed->gameObject());
    host.StepSeconds(0.5);
    EXPECT_EQ(this->Count(LogType::Error), 0);
}

TEST_F(MessageTest, SendMessageReachesEveryComponentWithTheMethod) {
    GameObject* object = GameObject::Create("O");
    auto* plain = object->AddComponent<Listener>();
    auto* loud = object->AddComponent<LoudListener>();
    object->SendMessage("Say", std::string("hi"));
    object->SendMessage("Ping");
    object->SendMessage("Count", 3);
    EXPECT_THAT(plain->heard, ElementsAre("Say hi", "Ping@0", "Count 3"));
    EXPECT_THAT(loud->heard, ElementsAre("SAY hi", "Ping@0", "Count 3"));

    // Both listeners have Count. The total of three fits one error for each of them, one for the
    // first "Nobody" and none where DontRequireReceiver is given.
    object->SendMessage("Count", std::string("three"));  // wrong argument type
    object->SendMessage("Nobody");
    object->SendMessage("Nobody", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(this->Count(LogType::Error), 3);
}

TEST_F(MessageTest, BroadcastReachesActiveDescendants) {
    GameObject* root = GameObject::Create("Root");
    auto* top = root->AddComponent<Listener>();
    GameObject* shown = GameObject::Create("Shown", root->transform());
    auto* child = shown->AddComponent<Listener>();
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    auto* silent = hidden->AddComponent<Listener>();
    // The root hears its own broadcast, but an inactive child is passed over even though its
    // listener is there.
    hidden->SetActive(false);
    root->BroadcastMessage("Say", "all");
    EXPECT_THAT(top->heard, ElementsAre("Say all"));
    EXPECT_THAT(child->heard, ElementsAre("Say all"));
    EXPECT_TRUE(silent->heard.empty());
}

}  // namespace
}  // namespace engine::testing
