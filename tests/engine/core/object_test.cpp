/*
 * Checks how long engine objects live and how they are found. The lifetime tests hold Ref handles
 * across immediate, end-of-frame and delayed destruction and expect them to compare equal to null
 * afterwards, which a raw pointer cannot do. The query tests build small hierarchies and look up
 * components by type, or objects by name and path, with active and inactive branches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

using ObjectTest = EngineTest;

class Marker : public Component {};
// The derived type lets the tests look up a component by its base class.
class SpecialMarker : public Marker {};

TEST_F(ObjectTest, RefsReadNullOnceTheObjectIsDestroyed) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<Marker> markerRef = child->AddComponent<Marker>();
    Ref<Transform> transformRef = child->transform();

    // Destroy just marks the parent here; the child, its marker and its transform go with it when
    // the frame ends.
    Object::Destroy(parent);
    EXPECT_TRUE(parent->destroyPending());
    EXPECT_EQ(childRef.get(), child);  // still there until the frame ends
    host.Step();
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(markerRef, nullptr);
    EXPECT_EQ(transformRef, nullptr);
    EXPECT_FALSE(markerRef);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
    GameObject* object = GameObject::Create("O");
    Ref<Marker> marker = object->AddComponent<Marker>();
    Object::DestroyImmediate(marker.get());
    EXPECT_EQ(marker, nullptr);
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    // The one component left is the transform.
    EXPECT_EQ(object->components().size(), 1u);

    // An object cannot lose its transform: the call logs an error and leaves it in place.
    Object::DestroyImmediate(object->transform());  // refused
    EXPECT_EQ(Count(LogType::Error), 1);
    EXPECT_NE(object->transform(), nullptr);
}

TEST_F(ObjectTest, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> object = GameObject::Create("O");
    Object::Destroy(object.get(), 0.5f);
    // 0.4 s is before the 0.5 s deadline, and the next 0.2 s passes it at 0.6 s.
    host.StepSeconds(0.4);
    EXPECT_NE(object, nullptr);
    host.StepSeconds(0.2);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ObjectTest, RefsCastAndCompareByIdentity) {
    GameObject* object = GameObject::Create("O");
    SpecialMarker* special = object->AddComponent<SpecialMarker>();
    Ref<Marker> base = Ref<SpecialMarker>(special);
    Ref<Component> component = base;
    EXPECT_EQ(component.As<SpecialMarker>().get(), special);
    // A cast to an unrelated type gives a null reference instead of failing.
    EXPECT_EQ(component.As<Transform>(), nullptr);
    EXPECT_TRUE(base == Ref<SpecialMarker>(special));
    EXPECT_EQ(object->GetComponent<Marker>(), special);
    EXPECT_NE(special->GetInstanceID(), object->GetInstanceID());
    EXPECT_EQ(special->name(), "O");
}

TEST_F(ObjectTest, ComponentQueriesSearchTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    Marker* onB = b->AddComponent<Marker>();
    Marker* onRoot = root->AddComponent<SpecialMarker>();
    // The root now holds two components that count as Marker. The single lookup returns the one
    // added first, and the search through the children finds three, with the one on B.
    root->AddComponent<Marker>();

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), onRoot);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), onB);
    EXPECT_EQ(b->GetComponentInParent<SpecialMarker>(), onRoot);
    EXPECT_EQ(root->GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 3u);

    a->SetActive(false);
    // B is inactive through its parent A, so the search skips its marker unless inactive objects
    // are asked for. The root's total drops from three to two.
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true), onB);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
}

TEST_F(ObjectTest, RectTransformReplacesThePlainTransform) {
    GameObject* object = GameObject::Create("UI");
    object->transform()->SetLocalPosition({3, 4, 5});
    // Held as a Ref because adding the RectTransform destroys the old transform, and a raw pointer
    // would dangle.
    Ref<Transform> old = object->transform();
    auto* rect = object->AddComponent<RectTransform>();
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(object->transform(), rect);
    EXPECT_EQ(rect->localPosition(), Vector3(3, 4, 5));
    // A second add returns the existing RectTransform, so pointers to it stay good.
    EXPECT_EQ(object->AddComponent<RectTransform>(), rect);
    EXPECT_EQ(object->components().size(), 1u);
}

TEST_F(ObjectTest, FindByNameAndPathSkipsInactiveObjects) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    GameObject* button = GameObject::Create("Button", panel->transform());
    EXPECT_EQ(GameObject::Find("Button"), button);
    EXPECT_EQ(GameObject::Find("Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("/Canvas/Panel/Button"), button);
    // A leading slash ties the path to a scene root, and Panel is not one. The next path fails
    // because Button is not a direct child of Canvas.
    EXPECT_EQ(GameObject::Find("/Panel/Button"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Button"), nullptr);
    EXPECT_EQ(canvas->transform()->Find("Panel/Button"), button->transform());
    EXPECT_EQ(button->path(), "Canvas/Panel/Button");

    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    // Searching from a transform, or through the host, still reaches inactive objects, unlike
    // GameObject::Find.
    EXPECT_EQ(canvas->transform()->Find("Panel/Button"), button->transform());
    EXPECT_EQ(host.Find("Canvas/Panel/Button"), button);
}

}  // namespace
}  // namespace engine::testing
