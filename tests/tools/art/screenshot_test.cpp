// Headless screenshots of the theme art as the table shows it, written into the test's working
// folder under "theme_art/": a full deck of every card face, every card back, every table
// background in portrait and landscape with its pile areas, every effect playing and every win
// clip part-way through.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"
#include "tests/framework/engine_fixture.h"
#include "tests/tools/art/theme_bundles.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr Vector2 kCard{108, 167};
constexpr Color kRed{0.80f, 0.10f, 0.12f, 1};
constexpr Color kBlack{0.08f, 0.08f, 0.10f, 1};
constexpr float kMediumNumberScale = 0.85f;

class ThemeScreenshotTest : public EngineTest {
protected:
    void TearDown() override {
        ui.reset();
        renderer.reset();
        EngineTest::TearDown();
    }

    // A software screen of this size whose canvas units are its pixels, `scale` to one.
    RectTransform* Screen(int width, int height, float scale = 1) {
        renderer = std::make_unique<engine::render::SoftwareRenderer>(width, height);
        ui = std::make_unique<engine::UiSystem>(engine(), renderer.get());
        engine::Screen::SetSize(width, height);
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        auto* canvas = root->AddComponent<RectTransform>();
        root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->SetScaleFactor(scale);
        return canvas;
    }

    engine::Sprite* Load(const std::string& bundle, const std::string& asset) {
        return sprites.LoadFile(ThemeBundles::Folder(bundle) / (asset + ".png"));
    }

    // An image of the picture, at `position` from the parent's top-left corner (y down).
    engine::Image* Place(engine::Transform* parent, engine::Sprite* sprite, Vector2 position,
                         Vector2 size, Color color = Color::white()) {
        EXPECT_NE(sprite, nullptr);
        engine::GameObject* object = engine::GameObject::Create("Picture", parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({position.x, -position.y});
        rect->SetSizeDelta(size);
        auto* image = object->AddComponent<engine::Image>();
        image->SetSprite(sprite);
        image->SetColor(color);
        return image;
    }

    void Fill(engine::Transform* parent, engine::Sprite* sprite, Color color = Color::white()) {
        engine::GameObject* object = engine::GameObject::Create("Fill", parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto* image = object->AddComponent<engine::Image>();
        image->SetSprite(sprite);
        image->SetColor(color);
    }

    // One card as the card view composes it with the medium card size: the face, the rank tinted
    // red or black at 0.85 in the top-left corner, the small suit beside it, and the main suit
    // or court picture below.
    void Card(engine::Transform* parent, const std::string& face, int suit, int value, Vector2 at) {
        const bool red = suit % 2 == 1;
        engine::Image* front = Place(parent, Load(face, "card_face"), at, kCard);
        engine::Transform* card = front->transform();
        Place(card, Load(face, Numbered("card_num_", value + 1)), {4, 4}, {32, 36},
              red ? kRed : kBlack)
            ->transform()
            ->SetLocalScale({kMediumNumberScale, kMediumNumberScale, 1});
        Place(card, Load(face, "card_suit_" + std::to_string(suit + 1) + "_s"),
              {6 + 32 * kMediumNumberScale, 6}, {20, 20});
        const std::string main =
            value >= 10 ? "card_head_" + std::to_string(value - 9) + (red ? "_r" : "_b")
                        : "card_suit_" + std::to_string(suit + 1);
        Place(card, Load(face, main), {14, 56}, {80, 100});
    }

    void Save(const std::string& name) {
        Step(0.02, 2);
        const std::filesystem::path folder = "theme_art";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(renderer->SavePng(folder / name)) << name;
    }

    // Pixels of the rank corner of the card at `card` that pass `test`.
    template <class Test>
    int CountInRank(Vector2 card, Test test) const {
        int count = 0;
        for (int y = 4; y < 4 + 31; ++y) {
            for (int x = 4; x < 4 + 27; ++x) {
                count += test(renderer->screen().Pixel(static_cast<int>(card.x) + x,
                                                       static_cast<int>(card.y) + y))
                             ? 1
                             : 0;
            }
        }
        return count;
    }

    // The table as a player meets it: the background, the eight collection piles and the stock
    // on top, the ten tableau piles below with a few cards dealt.
    void LayTable(engine::Transform* canvas, const std::string& bundle, float width) {
        const float step = (width - 20) / 10;
        const Vector2 pileSize{std::min(112.0f, step - 4), 163};
        const float top = 60;
        for (int pile = 0; pile < 10; ++pile) {
            if (pile == 8) {
                continue;
            }
            auto* area = Place(canvas, Load(bundle, "area_bg"), {14 + step * pile, top}, pileSize);
            Place(area->transform(), Load(bundle, pile == 9 ? "area_hand" : "area_foundation"),
                  {pileSize.x / 2 - 24, 58}, {48, 48});
        }
        for (int pile = 0; pile < 10; ++pile) {
            const Vector2 at{14 + step * pile, top + 163 + 60};
            Place(canvas, Load(bundle, "area_bg"), at, pileSize);
            if (pile % 3 != 2) {
                Place(canvas, Load("cardback/s01e01", "card_back"), {at.x + 2, at.y}, kCard);
                Card(canvas, "cardface/face01", pile % 4, 12 - pile, {at.x + 2, at.y + 20});
            }
        }
    }

    std::unique_ptr<engine::render::SoftwareRenderer> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    engine::SpriteLibrary sprites;
};

void Felt(engine::Transform* canvas) {
    engine::GameObject* object = engine::GameObject::Create("Felt", canvas);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    object->AddComponent<engine::Image>()->SetColor({0.07f, 0.38f, 0.2f, 1});
}

TEST_F(ThemeScreenshotTest, FullDeckOfEveryFace) {
    for (int face = 1; face <= 6; ++face) {
        const std::string bundle = Numbered("cardface/face", face);
        RectTransform* canvas = Screen(13 * 116 + 8, 4 * 175 + 8);
        Felt(canvas);
        for (int suit = 0; suit < 4; ++suit) {
            for (int value = 0; value < 13; ++value) {
                Card(canvas, bundle, suit, value, {8.0f + 116 * value, 8.0f + 175 * suit});
            }
        }
        Save(Numbered("deck_face", face) + ".png");
        // The aces' ranks are tinted: red on hearts, black on spades.
        EXPECT_GT(CountInRank({8, 8 + 175}, [](auto p) { return p.r > 150 && p.g < 80; }), 30);
        EXPECT_GT(CountInRank({8, 8}, [](auto p) { return std::max({p.r, p.g, p.b}) < 60; }), 30);
        ui.reset();
        renderer.reset();
        engine::GameObject::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(ThemeScreenshotTest, EveryCardBack) {
    RectTransform* canvas = Screen(2 * (8 * 116 + 8), 2 * (175 + 8), 2);
    Felt(canvas);
    for (int back = 1; back <= 8; ++back) {
        Place(canvas, Load(Numbered("cardback/s01e", back), "card_back"),
              {8.0f + 116 * (back - 1), 8}, kCard);
    }
    Save("card_backs.png");
}

TEST_F(ThemeScreenshotTest, EveryBackgroundInBothOrientations) {
    for (int table = 1; table <= 8; ++table) {
        const std::string bundle = Numbered("tablebg/bg", table);
        for (bool portrait : {true, false}) {
            const int width = portrait ? 1080 : 1920;
            const int height = portrait ? 1920 : 1080;
            RectTransform* canvas = Screen(width / 2, height / 2, 0.5f);
            Fill(canvas, Load(bundle, portrait ? "Portrait" : "Lanscape"));
            LayTable(canvas, bundle, static_cast<float>(portrait ? width : 1200));
            Save(bundle.substr(8) + (portrait ? "_portrait.png" : "_landscape.png"));
            ui.reset();
            renderer.reset();
            engine::GameObject::DestroyImmediate(canvas->gameObject());
        }
    }
}

// Each effect playing for a while over the background it suits, as the table shows it.
TEST_F(ThemeScreenshotTest, EveryEffectOverATable) {
    engine::RegisterAnimTypes();
    ThemeBundleAssets assets;
    for (int effect = 1; effect <= 4; ++effect) {
        const std::string bundle = Numbered("tableeffect/effect", effect);
        RectTransform* canvas = Screen(540, 960, 0.5f);
        Fill(canvas, Load(Numbered("tablebg/bg", effect == 3 ? 6 : 5), "Portrait"));
        const auto text = ThemeBundles::Text(bundle, "effect");
        ASSERT_TRUE(text.has_value()) << bundle;
        const auto prefab = engine::Prefab::FromText(*text, bundle, &assets);
        ASSERT_NE(prefab, nullptr) << bundle;
        ASSERT_NE(prefab->Instantiate(canvas), nullptr) << bundle;
        Step(0.5, 8);
        Save(bundle.substr(12) + ".png");
        ui.reset();
        renderer.reset();
        engine::GameObject::DestroyImmediate(canvas->gameObject());
    }
}

// Each win clip part-way through, driving a deck of face-up cards under the table's animation
// pile, as the table view's animator plays it.
TEST_F(ThemeScreenshotTest, EveryWinClipHalfWay) {
    for (int win = 1; win <= 6; ++win) {
        const std::string bundle = Numbered("winanim/win", win);
        const auto text = ThemeBundles::Text(bundle, "win_animation");
        ASSERT_TRUE(text.has_value()) << bundle;
        const auto clip = engine::AnimationClip::FromJson(*engine::json::Parse(*text), bundle);
        ASSERT_NE(clip, nullptr) << bundle;
        RectTransform* canvas = Screen(540, 960, 0.5f);
        Fill(canvas, Load("tablebg/bg01", "Portrait"));
        engine::GameObject* table = engine::GameObject::Create("Table", canvas);
        table->AddComponent<RectTransform>()->SetSizeDelta({1080, 1920});
        engine::GameObject* pile = engine::GameObject::Create("AnimationPile", table->transform());
        pile->AddComponent<RectTransform>();
        engine::GameObject* cards = engine::GameObject::Create("Cards", pile->transform());
        cards->AddComponent<RectTransform>();
        for (int id = 0; id < 104; ++id) {
            engine::GameObject* view =
                engine::GameObject::Create("C_" + std::to_string(id), cards->transform());
            view->AddComponent<RectTransform>()->SetSizeDelta(kCard);
            Card(view->transform(), "cardface/face01", id / 13 % 4, id % 13, {0, 0});
        }
        clip->SampleAnimation(*table, clip->length() * 0.4f);
        Save(bundle.substr(8) + ".png");
        ui.reset();
        renderer.reset();
        engine::GameObject::DestroyImmediate(canvas->gameObject());
    }
}

}  // namespace
