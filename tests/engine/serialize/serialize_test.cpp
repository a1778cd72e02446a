/*
 * Checks that objects described in JSON, or copied from live ones, come out with the right fields,
 * children and references. Text goes through a prefab or a registered scene file, which builds the
 * tree, fills the fields of a test component and links references by path; templates add named
 * pieces that the placing text can override. Broken input has to leave one error that names its
 * place, and no objects behind. The fixture registers the component type before any text is read
 * and supplies the fake assets, and the log it inherits is cleared between cases so that errors
 * can be counted one case at a time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/core/scene.h"
#include "engine/serialize/instantiate.h"
#include "engine/serialize/prefab.h"
#include "engine/serialize/scene_file.h"
#include "tests/engine/core/engine_fixture.h"

// Outside namespace engine, so that the type names read "serialize_test::Holder".
namespace serialize_test {

using namespace engine;
using engine::testing::EngineTest;
using engine::testing::Recorder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// JSON gives a suit by its number, so the order matters: "suit": 2 in kBoard has to become Clubs.
enum class Suit { Spades, Hearts, Clubs, Diamonds };

// An asset type for references by bundle and name.
class Sprite : public Object {};

// Has a field for each kind of value the tests read from JSON: numbers, text, vectors, colours, an
// enum, lists, and references to objects, components and assets. It can also be the thing another
// Holder refers to.
class Holder : public Component {
public:
    int count = 0;
    long long big = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector2 offset;
    Vector3 where;
    Quaternion turn;
    Color tint;
    Rect area;
    Suit suit = Suit::Spades;
    std::vector<int> numbers;
    std::vector<std::string> words;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<Transform>> marks;
    Ref<Sprite> face;
    // Tells when the fields were filled: it stays -1 if Awake never ran, and becomes 0 if Awake
    // ran before speed was set. It is left out of Describe, so JSON has no key for it.
    float speedSeenInAwake = -1;

    // The names given here are the keys used in the JSON "fields" object. A key without an entry
    // here is refused as an unknown field, so a new member needs its own line before a file can
    // set it.
    static void Describe(TypeBuilder& type) {
        Component::Describe(type);
        type.Field("count", &Holder::count)
            .Field("big", &Holder::big)
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("label", &Holder::label)
            .Field("offset", &Holder::offset)
            .Field("where", &Holder::where)
            .Field("turn", &Holder::turn)
            .Field("tint", &Holder::tint)
            .Field("area", &Holder::area)
            .Field("suit", &Holder::suit)
            .Field("numbers", &Holder::numbers)
            .Field("words", &Holder::words)
            .Field("target", &Holder::target)
            .Field("peer", &Holder::peer)
            .Field("marks", &Holder::marks)
            .Field("face", &Holder::face);
    }

protected:
    void Awake() override { speedSeenInAwake = speed; }
};

// Stands in for asset bundles. It knows one sprite, cards/ace, and whatever template texts a test
// puts into the map; it answers any other request with null or no value.
class FakeAssets : public AssetResolver {
public:
    Sprite ace;
    Object* Resolve(const AssetAddress& address, const std::type_info& type) const override {
        // The type has to match exactly, so asking for cards/ace as anything but a Sprite finds
        // nothing.
        const bool found =
            address.bundle == "cards" && address.name == "ace" && type == typeid(Sprite);
        // Inside a const method ace is seen as const, while the interface returns a plain pointer.
        // The cast takes off only that const, since ace itself is not declared const.
        return found ? const_cast<Sprite*>(&ace) : nullptr;
    }
    // Templates by "bundle/asset".
    std::map<std::string, std::string> templates;
    // Joins bundle and name with a slash to form the map key, so asset "Button" in bundle "ui" is
    // looked up as "ui/Button". The text is returned as a copy, and a missing key gives nullopt
    // rather than an empty text.
    std::optional<std::string> TemplateText(const AssetAddress& address) const override {
        const auto found = templates.find(address.bundle + "/" + address.name);
        return found == templates.end() ? std::nullopt : std::optional(found->second);
    }
};

class SerializeTest : public EngineTest {
protected:
    // The type has to be registered before a test reads JSON, because components are found there
    // by type name. The journal is static, so a pointer set by another test would otherwise still
    // be in place here.
    SerializeTest() {
        RegisterType<Holder>();
        Recorder::journal = nullptr;
    }

    // Writes the text to the temporary directory and returns the full path. The name gets the
    // prefix "serialize_", which the tests then look for in error messages: "bad.json" is reported
    // as "serialize_bad.json". Writing the same name again replaces the file.
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path =
            std::filesystem::path(::testing::TempDir()) / ("serialize_" + name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone opens the returned path.
        std::ofstream(path) << text;
        return path.string();
    }

    FakeAssets assets;
};

// A reference path starts with the name of the root, as in "Board/Pile/Card", and may point to an
// object described further down. The fields target and peer use the same path; the field's type
// decides whether the object or its Holder is meant. The value of big does not fit in 32 bits, and
// Pile is switched off so that Card is inactive through its parent.
constexpr const char* kBoard = R"({
  // Comments are allowed.
  "name": "Board",
  "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [300, 200], "pivot": [0, 1]}},
    {"type": "serialize_test::Holder", "fields": {
      "count": 7, "big": 5000000000, "speed": 2.5, "flag": true, "label": "hi",
      "offset": [1, 2], "where": [1, 2, 3], "turn": {"euler": [0, 0, 90]},
      "tint": "#FF000080", "area": [0, 0, 10, 20], "suit": 2,
      "numbers": [1, 2, 3], "words": ["a", "b"],
      "target": {"ref": "Board/Pile/Card"}, "peer": {"ref": "Board/Pile/Card"},
      "marks": [{"ref": "Board"}, null, {"ref": "Board/Pile"}],
      "face": {"bundle": "cards", "asset": "ace"}
    }}
  ],
  "children": [
    {"name": "Pile", "active": false, "children": [
      {"name": "Card", "components": [
        {"type": "serialize_test::Holder", "fields": {"tint": [0, 1, 0]}}
      ]}
    ]}
  ]
})";

TEST_F(SerializeTest, PrefabSetsEveryFieldKindBeforeAwake) {
    const auto prefab = Prefab::FromText(kBoard, "board.json", &assets);
    ASSERT_NE(prefab, nullptr);
    GameObject* board = prefab->Instantiate();
    ASSERT_NE(board, nullptr);
    // The new root is renamed, yet the paths in the text still begin with plain "Board" and have
    // to resolve.
    EXPECT_EQ(board->name(), "Board(Clone)");

    // The RectTransform entry has to be the object's transform itself, not an extra component
    // beside a plain one.
    const auto* rect = dynamic_cast<RectTransform*>(board->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta(), Vector2(300, 200));
    const Holder* h = board->GetComponent<Holder>();
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->big, 5000000000LL);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    // Equal to speed only if the fields were set before Awake ran.
    EXPECT_FLOAT_EQ(h->speedSeenInAwake, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->offset, Vector2(1, 2));
    EXPECT_EQ(h->where, Vector3(1, 2, 3));
    // The angle has been through a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(h->turn.eulerAngles().z, 90, 1e-3);
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(h->area, (Rect{0, 0, 10, 20}));
    EXPECT_EQ(h->suit, Suit::Clubs);
    EXPECT_THAT(h->numbers, ElementsAre(1, 2, 3));
    EXPECT_THAT(h->words, ElementsAre("a", "b"));

    GameObject* card = board->transform()->Find("Pile/Card")->gameObject();
    EXPECT_EQ(h->target.get(), card);
    EXPECT_EQ(h->peer.get(), card->GetComponent<Holder>());
    ASSERT_EQ(h->marks.size(), 3u);
    EXPECT_EQ(h->marks[0].get(), board->transform());
    // A null in the list keeps its place as an empty reference, so the entry after it stays at
    // index 2.
    EXPECT_EQ(h->marks[1], nullptr);
    EXPECT_EQ(h->face.get(), &assets.ace);
    EXPECT_FALSE(card->activeInHierarchy());
    // The colour was given as three numbers without alpha, and still has to equal the full green.
    EXPECT_EQ(card->GetComponent<Holder>()->tint, Color::green());
}

TEST_F(SerializeTest, BrokenPrefabsAreRefusedNamingFileAndField) {
    const std::string holder = "serialize_test::Holder";
    // Wraps the given fields in a prefab with one object, P, that has one Holder. References that
    // are meant to work inside it therefore start with "P".
    auto with = [&](const std::string& fields) {
        return R"({"name": "P", "components": [{"type": ")" + holder + R"(", "fields": {)" +
               fields + "}}]}";
    };
    // Each case pairs a text with the pieces its error message has to contain. The pieces name the
    // place as well as the reason: in [1, "two"] the bad entry is 'numbers'[1], counted from 0.
    // The count 99999999999 is a whole number but too large for a 32-bit int, so it gets a
    // different message from 1.5.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {R"({"name": "P", "components": [{"type": "Nope"}]})", {"Nope", "unknown component type"}},
        {with(R"("colour": 1)"), {"'colour'", "unknown field"}},
        {with(R"("count": 1.5)"), {"'count'", "whole number"}},
        {with(R"("count": 99999999999)"), {"'count'", "out of range"}},
        {with(R"("speed": "fast")"), {"'speed'", "number"}},
        {with(R"("offset": [1])"), {"'offset'", "[x, y]"}},
        {with(R"("tint": "#GG0000")"), {"'tint'", "colour"}},
        {with(R"("numbers": [1, "two"])"), {"'numbers'[1]", "whole number"}},
        {with(R"("target": {"ref": "P/Missing"})"), {"'target'", "P/Missing"}},
        {with(R"("target": {"ref": "P", "extra": 1})"), {"'target'", "extra"}},
        {with(R"("face": {"bundle": "cards", "asset": "joker"})"), {"'face'", "joker"}},
        {with(R"("target": {"bundle": "cards", "asset": "ace"})"), {"'target'", "asset"}},
        {R"({"name": "P", "children": [{"name": "C"}], "components": [{"type": ")" + holder +
             R"(", "fields": {"peer": {"ref": "P/C"}}}]})",
         {"'peer'", "has no"}},
        {with(R"("marks": {"ref": "P"})"), {"'marks'", "list"}},
        {R"({"name": "P", "colour": 3})", {"object 'P'", "'colour'"}},
        {R"({"components": []})", {"\"name\""}},
        {R"({"name": "P", "children": [{"name": "C", "active": 1}]})", {"'P/C'", "active"}},
        // The child of an unnamed root is still a child when the clean-up runs.
        {R"({"name": "", "children": [{"name": "c"}, 5]})", {"child of ''", "object description"}},
    };
    const int rootsBefore = SceneManager::GetActiveScene().rootCount();
    for (const auto& [text, mentions] : cases) {
        SCOPED_TRACE(text);
        // Without this the errors of earlier cases would be counted again below.
        logged.clear();
        const auto prefab = Prefab::FromText(text, "broken.json", &assets);
        // These texts are valid JSON, so a prefab is still made; the mistakes come to light when
        // it is instantiated.
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->Instantiate(), nullptr);
        // Exactly one error is wanted for each broken text. This is an ASSERT because the lines
        // below read logged.back(), which needs an entry to be there.
        ASSERT_EQ(Count(LogType::Error), 1);
        EXPECT_THAT(logged.back().message, HasSubstr("broken.json"));
        for (const std::string& mention : mentions) {
            EXPECT_THAT(logged.back().message, HasSubstr(mention));
        }
        // Objects built before the mistake was found have to be gone again. One step gives delayed
        // clean-up its turn before the roots are counted.
        host.Step();
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), rootsBefore);
    }
}

TEST_F(SerializeTest, UnreadableOrInvalidFilesAreRefused) {
    EXPECT_EQ(Prefab::Load("/nonexistent/dir/p.json"), nullptr);
    // The text stops after the colon and is not valid JSON, so loading itself fails; no prefab is
    // made that could fail later.
    EXPECT_EQ(Prefab::Load(WriteFile("bad.json", "{\"name\": ")), nullptr);
    ASSERT_EQ(Count(LogType::Error), 2);
    EXPECT_THAT(logged[0].message, HasSubstr("/nonexistent/dir/p.json"));
    EXPECT_THAT(logged[1].message, HasSubstr("serialize_bad.json"));
}

TEST_F(SerializeTest, SceneFilesLoadByNameAndRefuseBrokenContent) {
    // A scene has a list of roots instead of a single one, and a reference may start at any of
    // them: Canvas points to its neighbour Camera.
    RegisterSceneFile("table", WriteFile("table.json", R"({"objects": [
        {"name": "Camera"},
        {"name": "Canvas", "children": [{"name": "Button"}], "components": [
          {"type": "serialize_test::Holder",
           "fields": {"target": {"ref": "Camera"}}}]}
    ]})"));
    // A is fine and comes before the broken B, which shows below that a mistake anywhere empties
    // the whole scene.
    RegisterSceneFile("broken", WriteFile("broken_scene.json", R"({"objects": [
        {"name": "A"}, {"name": "B", "components": [{"type": "Missing"}]}
    ]})"));
    // The objects are looked up right after this call, with no step in between, so the load has to
    // be finished when it returns.
    SceneManager::LoadScene("table");
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponent<Holder>()->target.get(), GameObject::Find("Camera"));
    EXPECT_NE(GameObject::Find("Canvas/Button"), nullptr);

    SceneManager::LoadScene("broken");
    // The broken scene still becomes the active one under its own name, but without objects; the
    // roots of "table" are gone too.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "broken");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    ASSERT_EQ(Count(LogType::Error), 1);
    EXPECT_THAT(logged.back().message, HasSubstr("serialize_broken_scene.json"));
    EXPECT_THAT(logged.back().message, HasSubstr("Missing"));
}

// Only the child is switched off in the file. A root that is still active, with one inactive
// child, shows that the child's settings were not applied to the root and that the child did not
// become a root itself.
TEST_F(SerializeTest, AnUnnamedRootKeepsItsChildrenBelowIt) {
    RegisterSceneFile("unnamed", WriteFile("unnamed.json", R"({"objects": [
        {"name": "", "children": [{"name": "c", "active": false}]}
    ]})"));
    SceneManager::LoadScene("unnamed");
    const std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(roots[0]->activeSelf());
    ASSERT_EQ(roots[0]->children().size(), 1u);
    EXPECT_EQ(roots[0]->children()[0]->name(), "c");
    EXPECT_FALSE(roots[0]->children()[0]->activeSelf());
    EXPECT_EQ(Count(LogType::Error), 0);
}

// The original mixes references to objects within its own tree with references to Outside. The
// copy has to point to its own counterparts for the first kind and keep the second kind as it is.
TEST_F(SerializeTest, InstantiateCopiesDeeplyAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* original = GameObject::Create("Pile");
    original->transform()->SetLocalPosition({4, 5, 0});
    Holder* top = original->AddComponent<Holder>();
    GameObject* card = GameObject::Create("Card", original->transform());
    Holder* cardHolder = card->AddComponent<Holder>();
    GameObject* hidden = GameObject::Create("Hidden", original->transform());
    hidden->SetActive(false);
    top->speed = 3;
    top->numbers = {4, 5};
    top->target = card;
    top->peer = cardHolder;
    // One mark points outside the tree and one inside, so each list entry has to be decided
    // separately.
    top->marks = {outside->transform(), hidden->transform()};
    top->face = &assets.ace;
    cardHolder->target = outside;

    Transform* parent = GameObject::Create("Parent")->transform();
    // Given a component, Instantiate copies its whole object with the children and returns the
    // matching component of the copy.
    Holder* copy = Instantiate(*top, parent);
    ASSERT_NE(copy, nullptr);
    GameObject* copyRoot = copy->gameObject();
    EXPECT_EQ(copyRoot->name(), "Pile(Clone)");
    EXPECT_EQ(copyRoot->transform()->parent(), parent);
    // The local position is kept as it was, now relative to the new parent.
    EXPECT_EQ(copyRoot->transform()->localPosition(), Vector3(4, 5, 0));
    // The copy's Awake already saw the copied speed, so fields are filled before Awake here as
    // well.
    EXPECT_FLOAT_EQ(copy->speedSeenInAwake, 3);
    EXPECT_THAT(copy->numbers, ElementsAre(4, 5));

    GameObject* copyCard = copyRoot->transform()->Find("Card")->gameObject();
    GameObject* copyHidden = copyRoot->transform()->Find("Hidden")->gameObject();
    EXPECT_NE(copyCard, card);
    EXPECT_EQ(copy->target.get(), copyCard);
    EXPECT_EQ(copy->peer.get(), copyCard->GetComponent<Holder>());
    EXPECT_EQ(copy->marks[0].get(), outside->transform());
    EXPECT_EQ(copy->marks[1].get(), copyHidden->transform());
    EXPECT_FALSE(copyHidden->activeSelf());
    EXPECT_EQ(copy->face.get(), &assets.ace);
    EXPECT_EQ(copyCard->GetComponent<Holder>()->target.get(), outside);

    // The copy lives on its own.
    Object::DestroyImmediate(original);
    // Had the reference not been remapped, it would point to the card that was just destroyed with
    // the original.
    EXPECT_EQ(copy->target.get(), copyCard);
}

// A button, a frame that places it in its header, both placed by a dialog.
class TemplateTest : public SerializeTest {
protected:
    // A template's own references start with its own root name, such as "Button/Label", whatever
    // name it is later placed under.
    TemplateTest() {
        assets.templates["ui/Button"] = R"({"name": "Button", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
            {"type": "serialize_test::Holder",
             "fields": {"label": "button", "target": {"ref": "Button/Label"}}}],
          "children": [
            {"name": "Label", "components": [
              {"type": "serialize_test::Holder", "fields": {"label": "caption", "tint": "#FFFFFF"}}]},
            {"name": "Icon"}]})";
        // The path to the label goes through "Close", the name given to the button where it is
        // placed, and not through "Button".
        assets.templates["ui/Frame"] = R"({"name": "Frame", "components": [
            {"type": "serialize_test::Holder", "fields": {"target": {"ref": "Frame/Header/Close/Label"}}}],
          "children": [{"name": "Header", "children": [
            {"template": {"bundle": "ui", "asset": "Button"}, "name": "Close",
             "overrides": {"Label": {"serialize_test::Holder": {"label": "x"}}}}]}]})";
    }

    // Gives null both when the text yields no prefab and when instantiating it fails, so a test
    // has to read the log to tell why.
    GameObject* Place(const std::string& text) {
        const auto prefab = Prefab::FromText(text, "dialog.json", &assets);
        return prefab ? prefab->Instantiate() : nullptr;
    }

    // The path starts below the root and leaves out its name: "OK/Caption" here is
    // "Dialog/OK/Caption" in a JSON reference. A path that leads nowhere gives null.
    static GameObject* At(GameObject* root, const char* path) {
        Transform* found = root->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
};

TEST_F(TemplateTest, PlacedTemplatesTakeOverridesAndKeepTheirInnerReferences) {
    // Override keys are paths below the placed root, with "." for that root itself, and they use
    // the names from before any override: "Label" is the key although the entry renames it to
    // "Caption". The dialog's own reference uses the new name.
    GameObject* dialog = Place(R"({"name": "Dialog", "components": [
        {"type": "serialize_test::Holder", "fields": {
          "target": {"ref": "Dialog/OK/Caption"}, "peer": {"ref": "Dialog/Panel/Header/Close"}}}],
      "children": [
        {"template": {"bundle": "ui", "asset": "Frame"}, "name": "Panel",
         "overrides": {"Header/Close/Label": {"serialize_test::Holder": {"count": 3}}},
         "children": [{"name": "Body"}]},
        {"template": {"bundle": "ui", "asset": "Button"}, "name": "OK",
         "overrides": {
           ".": {"RectTransform": {"anchoredPosition": [0, 110]}},
           "Label": {"name": "Caption", "serialize_test::Holder": {"label": "OK"}},
           "Icon": {"active": false}},
         "components": [{"type": "serialize_test::Holder", "fields": {"label": "extra"}}]},
        {"template": {"bundle": "ui", "asset": "Button"}, "active": false}]})");
    ASSERT_NE(dialog, nullptr);

    GameObject* ok = At(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    const auto* rect = dynamic_cast<RectTransform*>(ok->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 110));
    // Only anchoredPosition was overridden, so the size still comes from the template.
    EXPECT_EQ(rect->sizeDelta(), Vector2(200, 80));
    GameObject* caption = At(dialog, "OK/Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(ok->GetComponent<Holder>()->target.get(), caption);  // follows the rename
    EXPECT_EQ(caption->GetComponent<Holder>()->label, "OK");
    EXPECT_EQ(caption->GetComponent<Holder>()->tint, Color::white());
    EXPECT_FALSE(At(dialog, "OK/Icon")->activeSelf());
    // The transform, the Holder from the template and the one added where it is placed, in this
    // order. GetComponent is used above for the template's Holder, so the added one is reached by
    // its index, 2.
    ASSERT_EQ(ok->components().size(), 3u);
    EXPECT_EQ(static_cast<Holder*>(ok->components()[2].get())->label, "extra");

    // Two levels down: the frame's reference into the button it places, the frame's and the
    // dialog's overrides of the same object.
    GameObject* closeLabel = At(dialog, "Panel/Header/Close/Label");
    ASSERT_NE(closeLabel, nullptr);
    EXPECT_EQ(At(dialog, "Panel")->GetComponent<Holder>()->target.get(), closeLabel);
    EXPECT_EQ(At(dialog, "Panel/Header/Close")->GetComponent<Holder>()->target.get(), closeLabel);
    // The label comes from the frame's override and the count from the dialog's. They set
    // different fields of one Holder, and neither may undo the other.
    EXPECT_EQ(closeLabel->GetComponent<Holder>()->label, "x");
    EXPECT_EQ(closeLabel->GetComponent<Holder>()->count, 3);
    EXPECT_NE(At(dialog, "Panel/Body"), nullptr);

    // Placed without a "name", a template keeps the name of its own root.
    GameObject* plain = At(dialog, "Button");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_EQ(plain->GetComponent<Holder>()->target.get(), At(dialog, "Button/Label"));
    EXPECT_EQ(At(dialog, "Button/Label")->GetComponent<Holder>()->label, "caption");

    const Holder* own = dialog->GetComponent<Holder>();
    EXPECT_EQ(own->target.get(), caption);
    EXPECT_EQ(own->peer.get(), At(dialog, "Panel/Header/Close")->GetComponent<Holder>());
}

TEST_F(TemplateTest, BrokenPlacementsAreRefusedNamingFileAndKey) {
    // Templates that place themselves, directly here or through each other in A and B below, would
    // never finish building. They have to be refused with the chain spelled out, such as ui/A ->
    // ui/B -> ui/A.
    assets.templates["ui/Loop"] =
        R"({"name": "L", "children": [{"template": {"bundle": "ui", "asset": "Loop"}}]})";
    assets.templates["ui/A"] =
        R"({"name": "A", "children": [{"template": {"bundle": "ui", "asset": "B"}}]})";
    assets.templates["ui/B"] =
        R"({"name": "B", "children": [{"template": {"bundle": "ui", "asset": "A"}}]})";
    // A template may refer only to objects within itself, so a path starting at "Elsewhere" is an
    // error in the template's own file.
    assets.templates["ui/Stray"] = R"({"name": "S", "components": [
        {"type": "serialize_test::Holder", "fields": {"target": {"ref": "Elsewhere"}}}]})";
    // The spelling "overide" is intended: an unknown key has to be reported and not passed over.
    assets.templates["ui/Bad"] = R"({"name": "Bad", "children": [
        {"template": {"bundle": "ui", "asset": "Button"}, "overide": {}}]})";
    assets.templates["ui/BadField"] = R"({"name": "F", "children": [{"name": "G", "components": [
        {"type": "serialize_test::Holder", "fields": {"colour": 1}}]}]})";
    // Builds a dialog D with one placed template. The second argument goes in right after the
    // "template" value, so it has to be empty or begin with a comma.
    auto place = [](const std::string& asset, const std::string& rest) {
        return R"({"name": "D", "children": [{"template": {"bundle": "ui", "asset": ")" + asset +
               R"("})" + rest + "}]}";
    };
    // Builds a placed Button whose overrides hold the given entry for its Label.
    auto label = [&](const std::string& entry) {
        return place("Button", R"(, "overrides": {"Label": )" + entry + "}");
    };
    // The file named depends on where the mistake stands: a bad override belongs to dialog.json, a
    // stray reference to ui/Stray.json. For BadField the message gives both, the object's path in
    // the dialog, D/F/G, and the template it was placed from. RectTransform is a known type, but
    // Label has none, and an override does not add components.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {place("Button", R"(, "overrides": {"Nope/Label": {}})"),
         {"dialog.json", "'Nope/Label'", "no such object"}},
        {label(R"({"Nope": {}})"), {"dialog.json", "Nope", "unknown component type"}},
        {label(R"({"RectTransform": {"pivot": [0, 0]}})"), {"RectTransform", "no such component"}},
        {label(R"({"serialize_test::Holder": {"colour": 1}})"), {"'colour'", "unknown field"}},
        {label(R"({"serialize_test::Holder": {"count": "three"}})"), {"'count'", "whole number"}},
        {label(R"({"active": 1})"), {"'Label'", "true or false"}},
        {place("Missing", ""), {"dialog.json", "no template 'Missing' in bundle 'ui'"}},
        {place("Button", R"(, "overide": {})"), {"dialog.json", "unknown key 'overide'"}},
        {R"({"name": "D", "children": [{"template": "ui/Button"}]})", {"\"template\" needs"}},
        {place("Loop", ""), {"ui/Loop.json", "places itself", "ui/Loop -> ui/Loop"}},
        {place("A", ""), {"ui/A -> ui/B -> ui/A"}},
        {place("Stray", ""), {"ui/Stray.json", "'Elsewhere'", "outside the template"}},
        {place("Bad", ""), {"ui/Bad.json", "unknown key 'overide'"}},
        {place("BadField", ""),
         {"dialog.json", "'D/F/G' (placed from ui/BadField.json)", "'colour'"}},
    };
    const int rootsBefore = SceneManager::GetActiveScene().rootCount();
    for (const auto& [text, mentions] : cases) {
        SCOPED_TRACE(text);
        logged.clear();
        EXPECT_EQ(Place(text), nullptr);
        ASSERT_EQ(Count(LogType::Error), 1);
        for (const std::string& mention : mentions) {
            EXPECT_THAT(logged.back().message, HasSubstr(mention));
        }
        // As with broken prefabs, let delayed clean-up run before checking that no half-built
        // dialog is left among the roots.
        host.Step();
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), rootsBefore);
    }
}

}  // namespace serialize_test
