/*
 * Checks that theme components turn a bundle name, an asset name or an id into the right picture,
 * template or clip. The first suite writes small bundles, makes a theme on a fresh game object,
 * fills in its names and compares texture names of the form bundle/asset. The second loads the
 * shipped definitions from the source tree and asks the data manager for lookups and current
 * choices. The last runs the same definitions over the packed art and is skipped when that art is
 * absent. The data manager is a singleton, so bundles and definitions have to be in place before a
 * test reads them through it.
 */
#include "cards/themes/themes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/themes/card_game_defines.h"
#include "data/defines/game_defines.h"
#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/image.h"
#include "tests/cards/themes/theme_fixture.h"

namespace {

using CardGame::CardBackTheme;
using CardGame::CardFaceTheme;
using CardGame::Picture;

// A null picture becomes the text "(none)", so a row of a test table can expect a missing picture
// without dereferencing it.
std::string NameOf(const Picture& picture) {
    return picture ? picture->texture()->name() : "(none)";
}

// The id serves twice, as the game object's name and as the theme's own id. Some themes derive
// their bundle or thumbnail name from that id alone, so it must be set before their getters run.
// The tests never delete the returned pointer.
template <class T>
T* Make(const std::string& id) {
    T* theme = engine::GameObject::Create(id)->AddComponent<T>();
    theme->id = id;
    return theme;
}

class CardThemeTest : public ThemeTest {};

// Index arguments count from zero while the asset names count from one, and the expected names
// below pin that shift down.
TEST_F(CardThemeTest, PictureGettersAskForTheirBundlesAndAssetNames) {
    WriteBundle("cardface/face01", FaceAssets());
    // A plain 01 is packed beside 0A so that the "large ace" row shows which one index 0 picks:
    // card_num_0A. Index 1 then goes on with card_num_02.
    WriteBundle("cardnum/largedefault", {"card_num_0A", "card_num_01", "card_num_02"});
    WriteBundle("cardsuit/largedefault", {"card_suit_4_s"});
    WriteBundle("cardback/s01e02", {"card_back"});
    WriteBundle("themethumb", {"face01"});

    // The small number and suit names come from the bundle set here. cardNumLarge gets no name at
    // all, because its bundles are fixed and shared by the faces.
    auto* face = Make<CardFaceTheme>("face01");
    face->cardFace.abName = "cardface/face01";
    face->cardFace.abFileName = "cardface/face01";
    face->cardNum.abName = "cardface/face01";
    face->cardSuit.abName = "cardface/face01";
    // The id alone decides the bundle of a card back: "0102" is split into 01 and 02 and becomes
    // cardback/s01e02.
    auto* back = Make<CardBackTheme>("0102");

    struct Case {
        const char* what;
        // The getter is stored and called later, inside the loop, so that a failure in it is
        // reported under the row's trace text.
        std::function<Picture()> get;
        std::string name;
    };
    // Numbers are padded to two digits: index 8 asks for card_num_09, 9 for card_num_10 and 12 for
    // card_num_13. Suits and heads are not padded, so head index 2 gives card_head_3_b. The rows
    // with 13, -1 and head 3 lie just outside the ranges and must give no picture.
    const std::vector<Case> cases{
        {"face", [&] { return face->cardFace.resource(); }, "cardface/face01/card_face"},
        {"num 8", [&] { return face->cardNum.GetSpriteResources(8); },
         "cardface/face01/card_num_09"},
        {"num 9", [&] { return face->cardNum.GetSpriteResources(9); },
         "cardface/face01/card_num_10"},
        {"num 12", [&] { return face->cardNum.GetSpriteResources(12); },
         "cardface/face01/card_num_13"},
        {"num 13", [&] { return face->cardNum.GetSpriteResources(13); }, "(none)"},
        {"large ace", [&] { return face->cardNumLarge.GetSpriteResources(0); },
         "cardnum/largedefault/card_num_0A"},
        {"large 1", [&] { return face->cardNumLarge.GetSpriteResources(1); },
         "cardnum/largedefault/card_num_02"},
        {"large sub suit", [&] { return face->cardNumLarge.GetSubSuitResources(3); },
         "cardsuit/largedefault/card_suit_4_s"},
        {"main suit", [&] { return face->cardSuit.GetMainSuitResources(0); },
         "cardface/face01/card_suit_1"},
        {"sub suit", [&] { return face->cardSuit.GetSubSuitResources(1); },
         "cardface/face01/card_suit_2_s"},
        {"suit -1", [&] { return face->cardSuit.GetMainSuitResources(-1); }, "(none)"},
        {"king black", [&] { return face->cardSuit.GetHeadBlackResources(2); },
         "cardface/face01/card_head_3_b"},
        {"jack red", [&] { return face->cardSuit.GetHeadRedResources(0); },
         "cardface/face01/card_head_1_r"},
        {"head 3", [&] { return face->cardSuit.GetHeadRedResources(3); }, "(none)"},
        {"thumbnail", [&] { return face->thumbnail(); }, "themethumb/face01"},
        {"card back", [&] { return back->resource(); }, "cardback/s01e02/card_back"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one fails, and the trace names
    // the failing row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NameOf(c.get()), c.name);
    }
    EXPECT_EQ(back->abName(), "cardback/s01e02");
    // These two are static and return C strings, so the text is compared and not the pointer. They
    // need no theme object.
    EXPECT_STREQ(CardFaceTheme::CardNumLarge::GetSpriteFileName(), "cardnum/largedefault");
    EXPECT_STREQ(CardFaceTheme::CardNumLarge::GetSubSuitAbName(), "cardsuit/largedefault");
}

// The bundle exists, holds card_face and is named by abFileName, so the null result can come from
// nothing but the empty abName.
TEST_F(CardThemeTest, FaceBackgroundWithoutAbNameGivesNothing) {
    WriteBundle("cardface/face02", {"card_face"});
    auto* face = Make<CardFaceTheme>("face02");
    face->cardFace.abFileName = "cardface/face02";
    EXPECT_EQ(face->cardFace.resource(), nullptr);
}

// A failed load must not be remembered as the answer, whereas a successful one must be.
TEST_F(CardThemeTest, MissedLoadIsTriedAgainAndALoadIsKept) {
    auto* back = Make<CardBackTheme>("0107");
    EXPECT_EQ(back->resource(), nullptr);
    EXPECT_EQ(back->resource(), nullptr);
    // The bundle appears after two misses. Had the null been cached, the next call would still
    // return null and the ASSERT would end the test.
    WriteBundle("cardback/s01e07", {"card_back"});
    const Picture loaded = back->resource();
    ASSERT_NE(loaded, nullptr);
    // Compares the picture objects themselves: the second call has to return the one already held,
    // not an equal copy.
    EXPECT_EQ(back->resource(), loaded);
}

// A theme's own background is loaded anew on each call, while the shared defaults are held after
// the first load. The two halves of the test show that difference by comparing pictures for
// identity.
TEST_F(CardThemeTest, TableBackgroundLoadsOnEveryCallOrFallsBackToTheDefaults) {
    WriteBundle("tablebg/bg02",
                {"Portrait", "Lanscape", "area_bg", "area_foundation", "area_hand"});
    // The default bundle leaves out area_bg on purpose, since the last check below needs a default
    // that cannot be found.
    WriteBundle("tablebg/bg01", {"Portrait", "area_hand"});
    auto* table = Make<CardGame::TableTheme>("bg02");
    table->tableBg.abName = "tablebg/bg02";
    Picture first = table->tableBg.bgResource();
    EXPECT_EQ(NameOf(first), "tablebg/bg02/Portrait");
    Picture second = table->tableBg.bgResource();
    EXPECT_NE(second, first);
    // Shown twice at once, the picture is decoded and uploaded once.
    EXPECT_EQ(second->texture(), first->texture());
    // The id is copied out now because both pictures, and with them the texture, are let go in the
    // next two lines.
    const std::uint64_t shared = first->texture()->id();
    first.reset();
    second.reset();
    // With no picture left holding it, the old texture must be gone, so a new call uploads again
    // and gets a different id. If either picture above were still held, the old texture would be
    // shared and this would fail.
    EXPECT_NE(table->tableBg.bgResource()->texture()->id(), shared);
    EXPECT_EQ(NameOf(table->tableBg.areaBgResource()), "tablebg/bg02/area_bg");
    EXPECT_EQ(NameOf(table->tableBg.areaIconFoundationResource()), "tablebg/bg02/area_foundation");
    EXPECT_EQ(NameOf(table->tableBg.areaIconHandResource()), "tablebg/bg02/area_hand");

    // This theme has no abName, so its getters turn to the default resources. Until those are set
    // on the data manager the answer is null.
    auto* builtin = Make<CardGame::TableTheme>("builtin");
    EXPECT_EQ(builtin->tableBg.bgResource(), nullptr);
    auto* defaults =
        engine::GameObject::Create("Defaults")->AddComponent<CardGame::DefaultResources>();
    defaults->abName = "tablebg/bg01";
    CardGame::DataMgr::S().defaultResources = defaults;
    const Picture portrait = builtin->tableBg.bgResource();
    EXPECT_EQ(NameOf(portrait), "tablebg/bg01/Portrait");
    // Unlike the theme's own background above, the default one comes back as the same picture on a
    // second call.
    EXPECT_EQ(builtin->tableBg.bgResource(), portrait);
    EXPECT_EQ(NameOf(builtin->tableBg.areaIconHandResource()), "tablebg/bg01/area_hand");
    // Falling back does not promise a picture: tablebg/bg01 was written without area_bg.
    EXPECT_EQ(builtin->tableBg.areaBgResource(), nullptr);
}

TEST_F(CardThemeTest, TableBackgroundFollowsALandscapeScreen) {
    // The orientation is read when the background is asked for, so the size has to be set before
    // that call. A width of 1920 against a height of 1080 selects the landscape asset.
    engine::Screen::SetSize(1920, 1080);
    // Both pictures are present, so the result shows a choice by screen shape and not a fallback
    // to the one that exists.
    WriteBundle("tablebg/bg03", {"Portrait", "Lanscape"});
    auto* table = Make<CardGame::TableTheme>("bg03");
    table->tableBg.abName = "tablebg/bg03";
    EXPECT_EQ(NameOf(table->tableBg.bgResource()), "tablebg/bg03/Lanscape");
}

TEST_F(CardThemeTest, EffectTemplateAndWinClipAreReadWithTheirBundleAssets) {
    // The template names its component by the text "Image", so the type is registered before the
    // template is read.
    engine::RegisterType<engine::Image>();
    // The template's sprite refers back to the bundle that holds the template, so one bundle has
    // to supply both the JSON text and the picture.
    WriteBundle("tableeffect/effect01", {"particle"},
                {{"effect", R"({"name": "Sparks", "components": [{"type": "RectTransform"},
                      {"type": "Image", "fields": {"sprite":
                          {"bundle": "tableeffect/effect01", "asset": "particle"}}}]})"}});
    // The clip is 2 long with a single key at time 1. Its empty path means the object being
    // sampled, so the clip can be played on an object built from another bundle.
    WriteBundle("winanim/win01", {"star"},
                {{"win_animation", R"({"name": "Win", "length": 2, "objects": [{"path": "",
                      "property": "Image.sprite",
                      "keys": [{"time": 1, "asset": {"bundle": "winanim/win01", "asset": "star"}}]}]})"},
                 {"broken", "{"}});
    auto* effect = Make<CardGame::EffectTheme>("effect01");
    effect->abName = "tableeffect/effect01";
    effect->resourceName = "effect";
    ASSERT_NE(effect->resource(), nullptr);
    // Two calls give the same template, so instantiating does not parse it again.
    EXPECT_EQ(effect->resource(), effect->resource());
    engine::GameObject* sparks = effect->resource()->Instantiate();
    ASSERT_NE(sparks, nullptr);
    engine::Image* image = sparks->GetComponent<engine::Image>();
    // A non-null sprite shows that the bundle reference inside the JSON was resolved while the
    // object was built.
    ASSERT_NE(image->sprite(), nullptr);

    auto* win = Make<CardGame::AnimationTheme>("win01");
    win->abName = "winanim/win01";
    win->resourceName = "win_animation";
    ASSERT_NE(win->resource(), nullptr);
    EXPECT_FLOAT_EQ(win->resource()->length(), 2);
    // Time 1.5 lies after the key at 1 and before the end at 2, so the star must have replaced the
    // particle sprite by then.
    win->resource()->SampleAnimation(*sparks, 1.5f);
    EXPECT_EQ(image->sprite()->texture()->name(), "winanim/win01/star");

    // The bundle and the asset name are both valid here, and the id plays no part. The null result
    // therefore comes from the text "{" failing to parse, not from a missing asset.
    auto* broken = Make<CardGame::AnimationTheme>("win02");
    broken->abName = "winanim/win01";
    broken->resourceName = "broken";
    EXPECT_EQ(broken->resource(), nullptr);
}

// The card game's data manager over the shipped definitions.
class CardGameThemeDataTest : public ThemeTest {
protected:
    // The definitions are read straight from the source tree, so this suite needs no packed
    // bundles. They are added to the library before a test first asks the data manager for them.
    void SetUp() override {
        ThemeTest::SetUp();
        PrefabLibrary::S().Add(
            CardGame::DataMgr::kDefinesPrefab,
            engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                 "/assets/bundles/prefabs/CardGameDefines.json"));
    }
};

// Adding or removing a shipped theme means changing these counts. The spot checks rely on list
// order, where the index is one less than the number in the id: index 5 is face06, 7 is bg08 and 3
// is win04.
TEST_F(CardGameThemeDataTest, ShippedDefinitionsHoldEveryTheme) {
    const CardGame::CardGameDefines* defines = CardGame::DataMgr::S().cardGameDefines();
    ASSERT_NE(defines, nullptr);
    EXPECT_EQ(defines->cardFaces().size(), 6u);
    EXPECT_EQ(defines->cardBacks().size(), 8u);
    EXPECT_EQ(defines->tableThemes().size(), 8u);
    EXPECT_EQ(defines->effectThemes().size(), 4u);
    EXPECT_EQ(defines->winAnimationThemes().size(), 6u);
    const CardFaceTheme& face = *defines->cardFaces()[5];
    EXPECT_EQ(face.id, "face06");
    EXPECT_EQ(face.cardNum.abName, "cardface/face06");
    EXPECT_FLOAT_EQ(face.cardColor.redColor.r, 0.8f);
    EXPECT_FLOAT_EQ(face.cardColor.blackColor.b, 0.1f);
    EXPECT_EQ(defines->tableThemes()[7]->tableBg.abName, "tablebg/bg08");
    EXPECT_EQ(defines->winAnimationThemes()[3]->abName, "winanim/win04");
}

// Lookups give the position within the list of the given type, or -1. Getters for the current
// choice give null when the slot or the stored index is out of range.
TEST_F(CardGameThemeDataTest, ThemeIdsAndCurrentChoices) {
    using Type = CardGame::Theme::Type;
    CardGame::DataMgr& data = CardGame::DataMgr::S();
    EXPECT_EQ(data.GetIndexOfThemeItemId(Type::CardBack, "0103"), 2);
    EXPECT_EQ(data.GetIndexOfThemeItemId(Type::TableBg, "bg08"), 7);
    // The id has the form of a table theme's id, but the search covers win animations only, so it
    // is not found.
    EXPECT_EQ(data.GetIndexOfThemeItemId(Type::WinAnimation, "bg01"), -1);
    EXPECT_EQ(data.GetIndexOfThemeItemId(Type::CardFace, "face99"), -1);

    // The face is chosen per slot, with slots 0 to 51, so -1 and 52 are the nearest invalid ones
    // on either side. Slot 51 starts out with the first face.
    EXPECT_EQ(data.GetUsingCardFaceTheme(-1), nullptr);
    EXPECT_EQ(data.GetUsingCardFaceTheme(52), nullptr);
    EXPECT_EQ(data.GetUsingCardFaceTheme(51)->id, "face01");
    // There are six faces, so theme index 9 cannot be resolved. The setter takes it and the getter
    // answers null instead of some other face.
    data.SetUsingCardFaceThemeIndex(5, 9);
    EXPECT_EQ(data.GetUsingCardFaceTheme(5), nullptr);
    // With eight card backs the last valid index is 7, which makes 8 the first one past the end.
    data.SetUsingCardBackThemeIndex(8);
    EXPECT_EQ(data.GetUsingCardBackTheme(), nullptr);
    data.SetUsingTableThemeIndex(2);
    EXPECT_EQ(data.GetUsingTableTheme()->id, "bg03");
}

TEST_F(CardGameThemeDataTest, WinAnimationPrefersTheSpecifiedThenTheEnabledList) {
    CardGame::DataMgr& data = CardGame::DataMgr::S();
    data.SetUsingAnimationThemeIndexes(std::vector<int>{3});
    EXPECT_EQ(data.GetUsingAnimationTheme()->id, "win01");  // specified 0 after start-up
    // A specified index of -1 means no preference, so the enabled list {3} decides and index 3
    // gives win04.
    data.SetSpecifiedAnimationIndex(-1);
    EXPECT_EQ(data.GetUsingAnimationTheme()->id, "win04");
    // An index past the six animations is treated like no preference, so the enabled list is used
    // again.
    data.SetSpecifiedAnimationIndex(99);
    data.SetUsingAnimationThemeIndexes(std::vector<int>{1, 4});
    // The choice among several enabled animations may differ from call to call. Twenty draws check
    // that it stays within indexes 1 and 4, without demanding that both turn up.
    for (int draw = 0; draw < 20; ++draw) {
        const std::string id = data.GetUsingAnimationTheme()->id;
        EXPECT_TRUE(id == "win02" || id == "win05") << id;
    }
    // The specified index is still 99 here, so with no enabled list either, the first animation is
    // the last resort.
    data.SetUsingAnimationThemeIndexes(std::nullopt);
    EXPECT_EQ(data.GetUsingAnimationTheme()->id, "win01");
}

// The shipped definitions over the packed theme bundles: every name they give is drawn.
class ShippedThemeArtTest : public ::testing::Test {
protected:
    // The thumbnail bundle stands for the whole packed set. When it is absent the test is skipped
    // before a host is made, and TearDown still runs, with m_host null.
    void SetUp() override {
        Vorn::Singletons::ResetAll();
        if (!std::filesystem::exists(std::string(SPIDER_STREAMING_ASSETS_DIR) + "/themethumb")) {
            GTEST_SKIP() << "the theme bundles are not packed";
        }
        engine::TestHostSettings settings;
        settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
        m_host = std::make_unique<engine::TestHost>(settings);
        // The particle types are registered for the effect templates that the test instantiates.
        engine::RegisterType<engine::ParticleSystem>();
        engine::RegisterType<engine::ParticleSystemRenderer>();
    }

    // The host goes first, while the singletons still exist. The reset then keeps what this suite
    // loaded from reaching the next test.
    void TearDown() override {
        m_host.reset();
        Vorn::Singletons::ResetAll();
    }

    std::unique_ptr<engine::TestHost> m_host;
};

TEST_F(ShippedThemeArtTest, EveryThemeFindsItsPictures) {
    const CardGame::CardGameDefines* defines = CardGame::DataMgr::S().cardGameDefines();
    ASSERT_NE(defines, nullptr);
    // A missing picture is reported with its name and the loop goes on, so one run lists the gaps
    // in the art.
    const auto expect = [](const Picture& picture, const std::string& what) {
        EXPECT_NE(picture, nullptr) << what;
    };
    for (CardFaceTheme* face : defines->cardFaces()) {
        expect(face->cardFace.resource(), face->id + " face");
        expect(face->thumbnail(), face->id + " thumbnail");
        for (int i = 0; i < 13; ++i) {
            expect(face->cardNum.GetSpriteResources(i), face->id + " number " + std::to_string(i));
            // The large numbers do not depend on the face, so their message leaves out the face
            // id.
            expect(face->cardNumLarge.GetSpriteResources(i), "large number " + std::to_string(i));
        }
        for (int i = 0; i < 4; ++i) {
            expect(face->cardSuit.GetMainSuitResources(i), face->id + " suit " + std::to_string(i));
            expect(face->cardSuit.GetSubSuitResources(i), face->id + " sub " + std::to_string(i));
            expect(face->cardNumLarge.GetSubSuitResources(i), "large sub " + std::to_string(i));
        }
        // Three heads per colour: jack, queen and king at indexes 0, 1 and 2.
        for (int i = 0; i < 3; ++i) {
            expect(face->cardSuit.GetHeadBlackResources(i),
                   face->id + " black " + std::to_string(i));
            expect(face->cardSuit.GetHeadRedResources(i), face->id + " red " + std::to_string(i));
        }
    }
    for (CardBackTheme* back : defines->cardBacks()) {
        expect(back->resource(), back->id);
    }
    for (CardGame::TableTheme* table : defines->tableThemes()) {
        expect(table->thumbnail(), table->id + " thumbnail");
        // The picture is picked by the shape of the screen, so this covers just the orientation
        // that the host starts with.
        expect(table->tableBg.bgResource(), table->id + " background");
        expect(table->tableBg.areaBgResource(), table->id + " area");
        expect(table->tableBg.areaIconFoundationResource(), table->id + " foundation");
        expect(table->tableBg.areaIconHandResource(), table->id + " hand");
    }
    for (CardGame::EffectTheme* effect : defines->effectThemes()) {
        expect(effect->thumbnail(), effect->id + " thumbnail");
        // The template is dereferenced on the next line, so a null one has to stop the test here.
        ASSERT_NE(effect->resource(), nullptr) << effect->id;
        EXPECT_NE(effect->resource()->Instantiate(), nullptr) << effect->id;
    }
    for (CardGame::AnimationTheme* win : defines->winAnimationThemes()) {
        expect(win->thumbnail(), win->id + " thumbnail");
        EXPECT_NE(win->resource(), nullptr) << win->id;
    }
}

}  // namespace
