/*
 * Checks the geometry of transforms and rect transforms, together with edits of the hierarchy.
 * Local values are set on small parent chains and the world values read back are compared with
 * results worked out by hand. The rect tests add anchors, pivots and offsets, which derive a
 * child's place and size from its parent's rectangle. The last test makes a run of changes to one
 * hierarchy and reads the world values after each, to show that kept results are renewed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

using TransformTest = EngineTest;

// Compares with a tolerance because rotations go through floating-point trigonometry and rarely
// give exact values.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    Transform* parent = GameObject::Create("P")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    Transform* child = GameObject::Create("C", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalScale({3, 1, 1});

    // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns by
    // 90 degrees to (0, 2, 0) and moves by the parent's 10 to (10, 2, 0).
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->lossyScale(), {6, 2, 1});
    ExpectNear(child->eulerAngles(), {0, 0, 90});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});

    // The same steps backwards: less the parent's position this is (0, 4, 0), turned back (4, 0,
    // 0), and halved (2, 0, 0).
    child->SetPosition({10, 4, 0});
    ExpectNear(child->localPosition(), {2, 0, 0});
    // World 30 under a parent at 90 is local -60, which is reported as 300.
    child->SetRotation(Quaternion::Euler(0, 0, 30));
    ExpectNear(child->localEulerAngles(), {0, 0, 300});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    Transform* parent = GameObject::Create("P")->transform();
    parent->SetLocalPosition({5, 5, 0});
    parent->SetLocalScale({2, 2, 2});
    for (bool worldStays : {true, false}) {
        SCOPED_TRACE(worldStays);
        Transform* item = GameObject::Create("Item")->transform();
        item->SetLocalPosition({1, 1, 0});
        item->SetParent(parent, worldStays);
        EXPECT_EQ(item->parent(), parent);
        if (worldStays) {
            // Keeping the world place means new local values: the parent is at 5 with scale 2, so
            // the local x becomes (1 - 5) / 2 = -2 and the local scale 0.5.
            ExpectNear(item->position(), {1, 1, 0});
            ExpectNear(item->lossyScale(), {1, 1, 1});
        } else {
            ExpectNear(item->localPosition(), {1, 1, 0});
            // Here the local values stay and the world place moves: 5 + 2 * 1 = 7.
            ExpectNear(item->position(), {7, 7, 0});
        }
    }
}

TEST_F(TransformTest, SiblingOrderAndHierarchyEdits) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* a = GameObject::Create("A", root)->transform();
    Transform* b = GameObject::Create("B", root)->transform();
    Transform* c = GameObject::Create("C", root)->transform();
    auto names = [root] {
        std::string order;
        for (int i = 0; i < root->childCount(); ++i) {
            order += root->GetChild(i)->name();
        }
        return order;
    };
    EXPECT_EQ(names(), "ABC");
    c->SetAsFirstSibling();
    EXPECT_EQ(names(), "CAB");
    c->SetAsLastSibling();
    // The order is back to ABC here. A is taken out first and then put at index 1 of BC, which
    // gives BAC.
    a->SetSiblingIndex(1);
    EXPECT_EQ(names(), "BAC");
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An index past the end gives null.
    EXPECT_EQ(root->GetChild(7), nullptr);

    b->SetParent(c);
    EXPECT_EQ(names(), "AC");
    // B now sits under C, so IsChildOf accepts a grandchild too.
    EXPECT_TRUE(b->IsChildOf(root));
    root->SetParent(b);  // a cycle is refused
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(Count(LogType::Error), 1);

    // A and C become scene roots beside Root, which makes three; B stays under C.
    root->DetachChildren();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 3);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* item = GameObject::Create("Item");
    item->AddComponent<Recorder>();
    // Drops the events of adding the recorder, so that just the effect of reparenting is compared.
    Take();
    item->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(item->activeInHierarchy());
    EXPECT_THAT(Take(), ::testing::ElementsAre("Item.OnDisable"));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const std::vector<Vector3> angles = {{0, 0, 0},    {0, 0, 45},     {30, 0, 0}, {0, 120, 0},
                                         {10, 20, 30}, {80, 200, 350}, {0, 0, 270}};
    for (const Vector3& a : angles) {
        SCOPED_TRACE(::testing::Message() << a.x << "," << a.y << "," << a.z);
        const Quaternion q = Quaternion::Euler(a);
        // Compares rotations, not angles, because different Euler triples can describe the same
        // rotation.
        const Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_NEAR(Quaternion::Angle(q, back), 0, 0.05f);
    }
    // These three fix the direction of a positive turn: about z it takes x to y, about y it takes
    // z to x, and about x it takes y to z.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3(1, 0, 0), {0, 1, 0});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3(0, 1, 0), {0, 0, 1});
}

class RectTransformTest : public EngineTest {
protected:
    RectTransform* MakeRect(const char* name, Transform* parent) {
        // Adding the RectTransform replaces the plain transform that Create made, so callers must
        // keep this pointer and not an earlier one.
        return GameObject::Create(name, parent)->AddComponent<RectTransform>();
    }
};

TEST_F(RectTransformTest, AnchorsPlaceTheRectInItsParent) {
    RectTransform* canvas = MakeRect("Canvas", nullptr);
    canvas->SetAnchorMin({0, 0});
    canvas->SetAnchorMax({0, 0});
    canvas->SetPivot({0, 0});
    canvas->SetSizeDelta({1000, 2000});
    // With both anchors on one point the size is sizeDelta itself, and the zero pivot puts the
    // rectangle's corner at the origin.
    EXPECT_EQ(canvas->rect(), (Rect{0, 0, 1000, 2000}));

    // Stretched with 10-pixel margins left/bottom and 20 right/top.
    RectTransform* panel = MakeRect("Panel", canvas);
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetOffsetMin({10, 10});
    panel->SetOffsetMax({-20, -20});
    // The anchors span the whole canvas, so the width is 1000 - 10 - 20 = 970 and the height 2000
    // - 10 - 20 = 1970. sizeDelta is the difference to the anchored span, hence -30.
    EXPECT_EQ(panel->rect().size(), Vector2(970, 1970));
    EXPECT_EQ(panel->sizeDelta(), Vector2(-30, -30));
    EXPECT_EQ(panel->offsetMin(), Vector2(10, 10));
    EXPECT_EQ(panel->offsetMax(), Vector2(-20, -20));
    const auto corners = panel->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right: 1000 - 20 = 980 and 2000 - 20 =
    // 1980.
    ExpectNear(corners[0], {10, 10, 0});
    ExpectNear(corners[2], {980, 1980, 0});

    // Anchored at the top-right corner, pivot at its own top right.
    RectTransform* badge = MakeRect("Badge", canvas);
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({100, 50});
    badge->SetAnchoredPosition({-5, -5});
    // The anchor lies at (1000, 2000) and the offset of -5 gives (995, 1995). The pivot is the
    // badge's top right, so its bottom left is 100 by 50 further in, at (895, 1945).
    ExpectNear(badge->localPosition(), {995, 1995, 0});
    ExpectNear(badge->GetWorldCorners()[0], {895, 1945, 0});
    // Setting the local position rewrites the anchored one, measured from the anchor: 500 - 1000 =
    // -500 and 1000 - 2000 = -1000.
    badge->SetLocalPosition({500, 1000, 0});
    EXPECT_EQ(badge->anchoredPosition(), Vector2(-500, -1000));

    // Resizing the parent moves and stretches the children with their anchors.
    canvas->SetSizeDelta({500, 1000});
    EXPECT_EQ(panel->rect().size(), Vector2(470, 970));
    // The anchor is now at (500, 1000), and the unchanged offset of (-500, -1000) leads to the
    // origin.
    ExpectNear(badge->localPosition(), {0, 0, 0});
    // Sets the final width whatever the anchors are; with a stretched span of 500 that takes a
    // sizeDelta of -400.
    panel->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_EQ(panel->rect().width, 100);
}

// Writes one Vector2 field as an animation or a template does: by name, behind the setter.
class Vec2Writer final : public FieldVisitor {
public:
    explicit Vec2Writer(Vector2 value) : value_(value) {}
    // The empty overrides leave fields of other types as they are, so a visit to the wrong field
    // changes nothing.
    void Int(int&) override {}
    void Int64(long long&) override {}
    void Float(float&) override {}
    void Double(double&) override {}
    void Bool(bool&) override {}
    void String(std::string&) override {}
    void Vec2(Vector2& value) override { value = value_; }
    void Vec3(Vector3&) override {}
    void Quat(Quaternion&) override {}
    void Colour(Color&) override {}
    void RectValue(Rect&) override {}
    void Enum(int&) override {}
    void ObjectRef(RefAccess&) override {}
    void List(ListAccess&) override {}

private:
    Vector2 value_;
};

// World matrices and rectangles are kept between reads: every way of changing what feeds them
// must show in the next read.
TEST_F(RectTransformTest, KeptWorldValuesFollowEveryChange) {
    RectTransform* canvas = MakeRect("Canvas", nullptr);
    canvas->SetSizeDelta({1000, 2000});
    RectTransform* panel = MakeRect("Panel", canvas);
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetSizeDelta({0, 0});
    RectTransform* leaf = MakeRect("Leaf", panel);
    leaf->SetAnchorMin({1, 1});
    leaf->SetAnchorMax({1, 1});
    leaf->SetSizeDelta({10, 10});
    RectTransform* other = MakeRect("Other", nullptr);
    other->SetSizeDelta({600, 800});
    other->SetLocalPosition({-300, 0, 0});
    // The canvas is centred on the origin, so its top-right corner, where the leaf is anchored, is
    // half its size away.
    ExpectNear(leaf->position(), {500, 1000, 0});
    EXPECT_EQ(leaf->rect().width, 10);

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 position;
    };
    // The cases build on one another: each starts from the state the one before it left, so their
    // order matters.
    const Case cases[] = {
        {"the parent's size",
         [&] {
             // Half of 400 by 600 is (200, 300); the scale of 2 in the next case doubles it to
             // (400, 600).
             canvas->SetSizeDelta({400, 600});
         },
         {200, 300, 0}},
        {"the parent's scale",
         [&] {
             canvas->SetLocalScale({2, 2, 1});
         },
         {400, 600, 0}},
        {"the parent's rotation",
         [&] {
             // A quarter turn takes (x, y) to (-y, x), so (400, 600) becomes (-600, 400).
             canvas->SetLocalEulerAngles({0, 0, 90});
         },
         {-600, 400, 0}},
        {"a size written by name",
         [&] {
             // The panel shrinks from 400 by 600 to 200 by 400. Its corner is at (100, 200),
             // scaled to (200, 400) and turned to (-400, 200).
             Vec2Writer writer({-200, -200});
             panel->typeInfo().FindField("sizeDelta")->visit(*panel, writer);
         },
         {-400, 200, 0}},
        {"a new parent", [&] { panel->transform()->SetParent(other, false); }, {-100, 300, 0}},
        {"the new parent's place",
         [&] {
             // Under its new parent the panel is 600 - 200 by 800 - 200, with its corner at (200,
             // 300). That gave (-100, 300) while the parent stood at x = -300, and gives (200,
             // 300) at the origin.
             other->SetLocalPosition({0, 0, 0});
         },
         {200, 300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reads the matrix before the change so that a kept value exists; a stale one would then
        // show up below.
        static_cast<void>(leaf->localToWorldMatrix());
        c.change();
        ExpectNear(leaf->position(), c.position);
        // The leaf is 10 by 10 around its centre, so its bottom left is (-5, -5) locally. The
        // corners and the matrix must agree on where that is.
        ExpectNear(leaf->GetWorldCorners()[0], leaf->TransformPoint({-5, -5, 0}));
    }
}

}  // namespace
}  // namespace engine::testing
