/*
 * Writes small bundles to a temporary folder and checks that a resolver turns their entries into
 * engine objects: sprites, particle settings and animation clips. The resolver gets its bundles
 * through a lookup function by name, picks what to build from the requested type, and hands out
 * the same object when asked again. Prefabs and clips that name a bundle picture go through that
 * resolver, so they end up sharing one sprite with direct callers.
 */
#include "engine/assets/bundle_asset_resolver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/host/test_host.h"
#include "engine/render/image.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/image.h"

namespace {

using engine::AssetAddress;

// One bundle "fx" with a picture and its nine-slice borders, particle settings, a clip that names
// the picture, a template that shows it and a text that is no JSON.
class BundleAssetResolverTest : public ::testing::Test {
protected:
    // If an ASSERT fails here the test body is skipped, but TearDown still runs and removes the
    // folder.
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("spider_resolver_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        // Saved and read back only to get real PNG bytes, which is what a Picture entry holds.
        engine::render::Image(2, 2, {0, 0, 255, 255}).SavePng(m_folder / "dot.png");
        std::ifstream in(m_folder / "dot.png", std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        std::vector<std::byte> bytes(png.size());
        std::memcpy(bytes.data(), png.data(), png.size());

        engine::AssetBundleWriter writer;
        writer.Add("dot", engine::AssetKind::Picture, bytes);
        // The trailing comment is part of the stored text, so settings must be read by a parser
        // that allows comments.
        writer.AddText("sparks", R"({"maxParticles": 20} // a comment)");
        // The empty path means the object being sampled itself, not a child of it.
        writer.AddText("pop", R"({"name": "Pop", "length": 0.5, "objects": [{"path": "",
            "property": "Image.sprite",
            "keys": [{"time": 0, "asset": {"bundle": "fx", "asset": "dot"}}]}]})");
        writer.AddText("broken", "{");
        // The first and third numbers are the left and right borders, which the prefab test reads
        // back as 1 each. The entry is keyed by the picture's name.
        writer.AddText("SpriteBorders", R"({"dot": [1, 0, 1, 0]})");
        // Type 1 is the sliced image type, as the prefab test confirms.
        writer.AddText("Badge", R"({"name": "Badge", "components": [{"type": "RectTransform"},
            {"type": "Image", "fields": {"sprite": {"bundle": "fx", "asset": "dot"}, "type": 1}}]})");
        ASSERT_TRUE(writer.WriteToFile(m_folder / "fx"));
        m_bundle = engine::AssetBundle::LoadFromFile(m_folder / "fx");
        ASSERT_NE(m_bundle, nullptr);

        engine::AssetBundleWriter broken;
        broken.Add("dot", engine::AssetKind::Picture, bytes);
        // Two numbers where four are needed make the borders malformed while the picture itself
        // stays good.
        broken.AddText("SpriteBorders", R"({"dot": [1, 0]})");
        ASSERT_TRUE(broken.WriteToFile(m_folder / "bad"));
        m_badBundle = engine::AssetBundle::LoadFromFile(m_folder / "bad");
        ASSERT_NE(m_badBundle, nullptr);
    }

    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The lookup hands out borrowed pointers and null for any name but the two. It captures the
    // fixture, so a resolver must not outlive the test.
    engine::BundleAssetResolver Resolver() {
        return engine::BundleAssetResolver([this](const std::string& name) {
            return name == "fx" ? m_bundle.get() : name == "bad" ? m_badBundle.get() : nullptr;
        });
    }

    // Declared first, so it is set up before the bundles and torn down after them.
    engine::TestHost m_host;
    std::filesystem::path m_folder;
    std::unique_ptr<engine::AssetBundle> m_bundle;
    std::unique_ptr<engine::AssetBundle> m_badBundle;  // its borders are malformed
};

TEST_F(BundleAssetResolverTest, MakesEachKindOnceAndAnswersNullForTheRest) {
    const engine::BundleAssetResolver resolver = Resolver();
    struct Case {
        AssetAddress address;
        const std::type_info& type;
        bool found;
    };
    // Covers the ways to get null: a missing entry, text that does not parse, an unknown bundle,
    // and a type the resolver does not make even though the entry exists.
    const Case cases[] = {
        {{"fx", "dot"}, typeid(engine::Sprite), true},
        {{"fx", "sparks"}, typeid(engine::ParticleSettingsAsset), true},
        {{"fx", "pop"}, typeid(engine::AnimationClip), true},
        {{"fx", "missing"}, typeid(engine::Sprite), false},
        {{"fx", "missing"}, typeid(engine::AnimationClip), false},
        {{"fx", "broken"}, typeid(engine::ParticleSettingsAsset), false},
        {{"other", "dot"}, typeid(engine::Sprite), false},
        {{"fx", "dot"}, typeid(engine::GameObject), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.name + " " + c.type.name());
        engine::Object* first = resolver.Resolve(c.address, c.type);
        EXPECT_EQ(first != nullptr, c.found);
        // Asking twice must give the same pointer, so a found object is kept and shared, and a
        // failed request stays null.
        EXPECT_EQ(resolver.Resolve(c.address, c.type), first);
    }
    // Malformed borders leave the pictures whole, without borders.
    const auto* plain =
        static_cast<engine::Sprite*>(resolver.Resolve({"bad", "dot"}, typeid(engine::Sprite)));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->border().left, 0);
    const auto* settings = static_cast<engine::ParticleSettingsAsset*>(
        resolver.Resolve({"fx", "sparks"}, typeid(engine::ParticleSettingsAsset)));
    EXPECT_EQ(settings->settings.maxParticles, 20);
}

TEST_F(BundleAssetResolverTest, PrefabsTemplatesAndClipsReachTheBundlePictures) {
    const engine::BundleAssetResolver resolver = Resolver();
    // Prefab text names its components by type, so Image has to be registered before the prefabs
    // below are made.
    engine::RegisterType<engine::Image>();
    const auto prefab = engine::Prefab::FromText(
        R"({"name": "Icon", "components": [{"type": "RectTransform"},
            {"type": "Image", "fields": {"sprite": {"bundle": "fx", "asset": "dot"}}}]})",
        "icon.json", &resolver);
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* icon = prefab->Instantiate();
    ASSERT_NE(icon, nullptr);
    auto* image = icon->GetComponent<engine::Image>();
    // Compares pointers: the prefab must share the resolver's sprite, not hold an equal copy.
    EXPECT_EQ(image->sprite(), resolver.Resolve({"fx", "dot"}, typeid(engine::Sprite)));

    EXPECT_EQ(image->sprite()->border().left, 1);
    EXPECT_EQ(image->sprite()->border().right, 1);

    const auto placing = engine::Prefab::FromText(
        R"({"name": "Bar", "children": [{"template": {"bundle": "fx", "asset": "Badge"},
            "overrides": {".": {"RectTransform": {"sizeDelta": [40, 10]}}}}]})",
        "bar.json", &resolver);
    engine::GameObject* bar = placing->Instantiate();
    ASSERT_NE(bar, nullptr);
    // The placed template is found under its own root name, "Badge", as the placing text gives it
    // no other. The size override must leave its sprite and type as the template set them.
    const auto* badge =
        bar->transform()->Find("Badge")->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(badge->sprite(), image->sprite());
    EXPECT_EQ(badge->type(), engine::ImageType::Sliced);

    // Cleared first, so the check at the end passes only if the clip itself puts the sprite back
    // from its key at time 0.
    image->SetSprite(nullptr);
    const auto* clip = static_cast<engine::AnimationClip*>(
        resolver.Resolve({"fx", "pop"}, typeid(engine::AnimationClip)));
    clip->SampleAnimation(*icon, 0);
    EXPECT_EQ(image->sprite(), resolver.Resolve({"fx", "dot"}, typeid(engine::Sprite)));
}

}  // namespace
