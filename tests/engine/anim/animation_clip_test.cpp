/*
 * Checks clips on their own, without an animator: curves and object keys written onto a small
 * hierarchy, property names split into kind and channel, and JSON turned into clips or refused.
 * The sampling tests share a root with a child "Icon" that carries a RectTransform and a Tinted
 * component, and they call SampleAnimation directly with a time. The JSON tests need no scene;
 * they look at the returned clip or at the messages in the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/rect_transform.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine::anim_test {

// A picture asset and a component that shows one, as a UI image would.
class Picture final : public Object {};

// Covers the field types that a clip writes in these tests: one channel of a colour, a float, an
// int and an asset reference.
class Tinted : public Component {
public:
    Color color = Color::white();
    float alpha = 1;
    int frame = 0;
    Ref<Picture> sprite;

    // Curve properties reach these fields through the registered names: "anim_test::Tinted.alpha"
    // is the type with its namespace, a dot, then the field name given here.
    static void Describe(TypeBuilder& type) {
        Component::Describe(type);
        type.Field("color", &Tinted::color)
            .Field("alpha", &Tinted::alpha)
            .Field("frame", &Tinted::frame)
            .Field("sprite", &Tinted::sprite);
    }
};

// Resolves two pictures by name.
class PictureShelf final : public AssetResolver {
public:
    // Mutable because Resolve is const yet hands out plain Object pointers to these members. Tests
    // compare the addresses, so the shelf has to outlive the checks that use them.
    mutable Picture star;
    mutable Picture moon;
    // Answers only for the Picture type in the bundle "ui"; a wrong type, bundle or name gives
    // null.
    Object* Resolve(const AssetAddress& address, const std::type_info& type) const override {
        if (type != typeid(Picture) || address.bundle != "ui") {
            return nullptr;
        }
        return address.name == "star" ? &star : address.name == "moon" ? &moon : nullptr;
    }
};

namespace {

// Builds Root with a child Icon. The RectTransform is added to the child only, which lets a test
// aim a rect property at the root and find no target there.
class AnimationClipTest : public AnimTest {
protected:
    AnimationClipTest() {
        root = GameObject::Create("Root");
        child = GameObject::Create("Icon", root->transform());
        child->AddComponent<RectTransform>();
        tinted = child->AddComponent<Tinted>();
    }

    GameObject* root;
    GameObject* child;
    Tinted* tinted;
};

// The clip gives no "length", so it comes out as 1, the time of its last keys. An empty path means
// the sampled object itself, and "Icon" its child.
TEST_F(AnimationClipTest, SampledAtATimeGivesTheKeyFramedValues) {
    PictureShelf shelf;
    auto clip = AnimationClip::FromJson(Parse(R"({
        "name": "Pop",
        "curves": [
            {"property": "position.x", "curve": [[0, 0], [1, 100]]},
            {"path": "Icon", "property": "anchoredPosition.y", "curve": [[0, 10], [1, 20]]},
            {"path": "Icon", "property": "scale.x", "curve": [[0, 1], [0.5, 2], [1, 1]]},
            {"path": "Icon", "property": "rotation.z", "curve": [[0, 0], [1, 90]]},
            {"path": "Icon", "property": "anim_test::Tinted.color.a", "curve": [[0, 0], [1, 1]]},
            {"path": "Icon", "property": "anim_test::Tinted.alpha", "curve": [[0, 1], [1, 0]]},
            {"path": "Icon", "property": "anim_test::Tinted.frame", "curve": [[0, 0], [1, 8]]},
            {"path": "Icon", "property": "active", "curve": {"keys": [[0, 1], [0.8, 0]],
                                                           "tangents": "constant"}}
        ],
        "objects": [{"path": "Icon", "property": "anim_test::Tinted.sprite", "keys": [
            {"time": 0, "asset": {"bundle": "ui", "asset": "star"}},
            {"time": 0.5, "asset": {"bundle": "ui", "asset": "moon"}}]}]
    })"),
                                        "pop.json", &shelf);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 1);
    auto* rect = static_cast<RectTransform*>(child->transform());

    // A quarter of the way, 0 to 100 gives 25 and 10 to 20 gives 12.5. The scale curve has a key
    // at 0.5, so 0.25 is halfway from 1 to 2, which is 1.5. The int field receives 0.25 * 8 = 2.
    clip->SampleAnimation(*root, 0.25f);
    EXPECT_NEAR(root->transform()->localPosition().x, 25, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().y, 12.5f, 1e-4f);
    EXPECT_NEAR(rect->localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(rect->localEulerAngles().z, 22.5f, 1e-3f);
    EXPECT_NEAR(tinted->color.a, 0.25f, 1e-5f);
    EXPECT_EQ(tinted->color.r, 1);  // other channels untouched
    EXPECT_NEAR(tinted->alpha, 0.75f, 1e-5f);
    EXPECT_EQ(tinted->frame, 2);
    EXPECT_EQ(tinted->sprite.get(), &shelf.star);
    EXPECT_TRUE(child->activeSelf());

    // Asset keys and constant tangents do not blend: 0.9 is past the key at 0.5, so the moon is
    // shown, and past the key at 0.8, so the object is inactive.
    clip->SampleAnimation(*root, 0.9f);
    EXPECT_EQ(tinted->sprite.get(), &shelf.moon);
    EXPECT_FALSE(child->activeSelf());

    // Past the end the clip holds its last values.
    clip->SampleAnimation(*root, 5);
    EXPECT_NEAR(root->transform()->localPosition().x, 100, 1e-4f);
    EXPECT_NEAR(rect->localScale().x, 1, 1e-4f);
}

// Covers each way a target can be absent: no such child, no RectTransform, no such component, no
// such field. None of them may stop the sampling.
TEST_F(AnimationClipTest, MissingTargetsAreSkipped) {
    AnimationClip clip("Partial");
    clip.AddCurve("Nowhere", *AnimatedProperty::Parse("position.x"),
                  AnimationCurve::Linear(0, 0, 1, 5));
    clip.AddCurve("", *AnimatedProperty::Parse("anchoredPosition.x"),  // root has no rect
                  AnimationCurve::Linear(0, 0, 1, 5));
    clip.AddCurve("Icon", *AnimatedProperty::Parse("Missing.alpha"),
                  AnimationCurve::Linear(0, 0, 1, 5));
    clip.AddCurve("Icon", *AnimatedProperty::Parse("anim_test::Tinted.missing"),
                  AnimationCurve::Linear(0, 0, 1, 5));
    // This valid curve comes last on purpose: it reaches 5 only if the four before it were passed
    // over instead of ending the loop.
    clip.AddCurve("Icon", *AnimatedProperty::Parse("position.y"),
                  AnimationCurve::Linear(0, 0, 1, 5));
    clip.SampleAnimation(*root, 1);
    EXPECT_EQ(root->transform()->localPosition().x, 0);
    EXPECT_NEAR(child->transform()->localPosition().y, 5, 1e-5f);
}

// The last dotted part is a channel when the property has several numbers: x, y and z are 0 to 2,
// and the alpha of a colour is 3. A value that is written whole has channel -1.
TEST(AnimatedPropertyTest, ParsesPropertyNames) {
    using Kind = AnimatedProperty::Kind;
    struct Case {
        const char* name;
        bool valid;
        Kind kind;
        int channel;
    };
    // In the rows marked false the kind and channel are fillers that are not compared. An anchored
    // position has no z, and a position must name its channel. The type name in a field property
    // may hold "::", so "CardGame::Spider::Card.offset.y" splits into type, field and channel 1.
    const Case cases[] = {
        {"position.z", true, Kind::Position, 2},
        {"anchoredPosition.x", true, Kind::AnchoredPosition, 0},
        {"scale.y", true, Kind::Scale, 1},
        {"rotation.z", true, Kind::Rotation, 2},
        {"active", true, Kind::Active, -1},
        {"Image.color.a", true, Kind::Field, 3},
        {"CanvasGroup.alpha", true, Kind::Field, -1},
        {"CardGame::Spider::Card.offset.y", true, Kind::Field, 1},
        {"anchoredPosition.z", false, Kind::Position, 0},
        {"position", false, Kind::Position, 0},
        {"position.q", false, Kind::Position, 0},
        {"Image.color.q", false, Kind::Position, 0},
        {"Image..a", false, Kind::Position, 0},
        {"a.b.c.d", false, Kind::Position, 0},
        {"", false, Kind::Position, 0},
    };
    for (const Case& c : cases) {
        auto parsed = AnimatedProperty::Parse(c.name);
        // An assertion, since the lines below read through the optional.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.name;
        if (parsed) {
            EXPECT_EQ(parsed->kind, c.kind) << c.name;
            EXPECT_EQ(parsed->channel, c.channel) << c.name;
        }
    }
}

// The events are listed out of order in the text. The two at 0.5 must keep their written order,
// Hit before Count, so sorting by time has to be stable.
TEST(AnimationClipJsonTest, KeepsEventsInTimeOrderWithTheirArguments) {
    auto parsed = json::Parse(R"({"name": "Wand", "length": 2, "loop": true, "events": [
        {"time": 1.5, "function": "Done"},
        {"time": 0.5, "function": "Hit", "string": "wand"},
        {"time": 0.5, "function": "Count", "int": 3},
        {"time": 1, "function": "Scale", "float": 0.5}]})");
    auto clip = AnimationClip::FromJson(*parsed, "wand.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Wand");
    EXPECT_EQ(clip->length(), 2);
    EXPECT_TRUE(clip->loop());
    ASSERT_EQ(clip->events().size(), 4u);
    EXPECT_EQ(clip->events()[0].functionName, "Hit");
    // The argument is a variant whose type follows the key used in the JSON: "string", "int" or
    // "float". Reading it as another type would throw.
    EXPECT_EQ(std::get<std::string>(clip->events()[0].argument), "wand");
    EXPECT_EQ(std::get<int>(clip->events()[1].argument), 3);
    EXPECT_EQ(std::get<float>(clip->events()[2].argument), 0.5f);
    // "Done" has no argument key, so the variant stays at monostate; it also comes last although
    // it was written first.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events()[3].argument));
}

// Each row breaks one thing, and the log must name the place as a path that starts with the file
// name passed in, such as bad.json.curves[0].curve for a key with a time but no value. The unknown
// key "speed" is refused too, not ignored.
TEST(AnimationClipJsonTest, ABrokenClipIsLoggedWithItsPlaceAndGivesNothing) {
    struct Case {
        const char* text;
        const char* place;
    };
    const Case cases[] = {
        {R"({"length": 1})", "bad.json.name"},
        {R"({"name": "A", "speed": 2})", "\"speed\""},
        {R"({"name": "A", "curves": [{"property": "colour", "curve": [[0, 1]]}]})",
         "bad.json.curves[0]"},
        {R"({"name": "A", "curves": [{"property": "scale.x", "curve": [[0]]}]})",
         "bad.json.curves[0].curve"},
        {R"({"name": "A", "events": [{"time": "soon", "function": "F"}]})",
         "bad.json.events[0].time"},
        {R"({"name": "A", "objects": [{"property": "scale.x", "keys": []}]})",
         "bad.json.objects[0]"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so a message from an earlier row cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(AnimationClip::FromJson(*json::Parse(c.text), "bad.json")) << c.text;
        EXPECT_TRUE(log.Contains(c.place))
            << c.text << " -> " << (log.lines.empty() ? "" : log.lines[0]);
    }
}

}  // namespace
}  // namespace engine::anim_test
