/*
 * Checks what alters a graphic's mesh or picture before it is drawn: shadow and outline copies,
 * gradients over the vertices, and finishes that recolour a texture through a ramp. The drawing
 * tests put a graphic in front of a blue backdrop, step a frame and probe pixels whose colour
 * follows from simple arithmetic. Others work without drawing and read gradient keys, vertex
 * colours, the graphic's mesh version or the result of parsing a finish. The mesh version links
 * the two kinds: an effect shows its new settings only if changing them marks the graphic's mesh
 * as changed.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "engine/json/json.h"
#include "engine/render/texture.h"
#include "engine/ui/finish_material.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_effects.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

// Must stay the colour that the fixture sets as the clear colour, as a pixel of this value is
// taken to mean that nothing was drawn there.
constexpr render::Rgba8 kBackdrop{0, 0, 255, 255};
constexpr render::Rgba8 kWhite{255, 255, 255, 255};
constexpr render::Rgba8 kRed{255, 0, 0, 255};

class MeshEffectsTest : public UiTest {
protected:
    MeshEffectsTest() { ui_.SetClearColor(Color::blue()); }

    // A white 40 x 40 square in the middle of the screen (pixels 80..119).
    Image* WhiteSquare() {
        Canvas* canvas = MakeCanvas();
        return Make<Image>("Square", canvas->transform(), {0, 0}, {40, 40});
    }
};

TEST_F(MeshEffectsTest, ShadowDrawsAMovedCopyBeneathTheGraphic) {
    Image* square = WhiteSquare();
    auto* shadow = square->gameObject()->AddComponent<Shadow>();
    shadow->SetEffectColor(Color::red());
    // The copy moves 10 right and 10 down, from 80..120 to 90..130 across and 70..110 up. The
    // probe at (125, 78) therefore sees the copy alone, and (75, 125) neither of the two.
    shadow->SetEffectDistance({10, -10});
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), kWhite));    // the graphic stays on top
    EXPECT_TRUE(Near(PixelAt(125, 78), kRed));       // right of and below it: the copy
    EXPECT_TRUE(Near(PixelAt(75, 125), kBackdrop));  // never on the other side
    EXPECT_TRUE(Near(PixelAt(95, 75), kRed));

    // Half the effect's alpha, and with the graphic's own alpha a faded graphic fades its copy.
    shadow->SetEffectColor({1, 0, 0, 0.5F});
    square->SetColor({1, 1, 1, 0.5F});
    host_.Step();
    const render::Rgba8 faded = PixelAt(125, 78);
    // The two alphas multiply to 0.5 * 0.5 = 0.25, which gives red 255 * 0.25 = 64 over blue 255 *
    // 0.75 = 191. Without the graphic's alpha the effect's 0.5 is left, hence 128 further down.
    EXPECT_NEAR(faded.r, 64, 4);
    EXPECT_NEAR(faded.b, 191, 4);
    shadow->SetUseGraphicAlpha(false);
    host_.Step();
    EXPECT_NEAR(PixelAt(125, 78).r, 128, 4);
}

TEST_F(MeshEffectsTest, OutlineRimsEverySide) {
    Image* square = WhiteSquare();
    auto* outline = square->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(Color::red());
    outline->SetEffectDistance({4, 4});
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), kWhite));
    // The rim reaches 4 pixels beyond the square, covering 76 to 124. The probes take one point on
    // each side and one corner; x = 74 below lies just outside.
    for (const auto& [x, y] : std::array<std::pair<int, int>, 5>{
             {{77, 100}, {122, 100}, {100, 77}, {100, 122}, {78, 78}}}) {
        EXPECT_TRUE(Near(PixelAt(x, y), kRed)) << x << ", " << y;
    }
    EXPECT_TRUE(Near(PixelAt(74, 100), kBackdrop));

    // Switched off, the rim goes.
    outline->SetEnabled(false);
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(77, 100), kBackdrop));
}

TEST_F(MeshEffectsTest, OutlineFollowsTheGlyphsOfAText) {
    Canvas* canvas = MakeCanvas();
    auto* text = Make<Text>("Title", canvas->transform(), {0, 0}, {200, 80});
    text->SetFontSize(48);
    text->SetText("IOI");
    text->SetColor(Color::white());
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(Color::red());
    outline->SetEffectDistance({3, 3});
    host_.Step();
    auto backdrop = [&](int x, int y) {
        const render::Rgba8 p = FramePixel(x, y);
        return p.b > 200 && p.r < 60 && p.g < 60;
    };
    int white = 0;
    int red = 0;
    int bare = 0;
    // The outermost pixels are skipped so that all four neighbours of a pixel lie inside the
    // frame.
    for (int y = 1; y < 199; ++y) {
        for (int x = 1; x < 199; ++x) {
            const render::Rgba8 p = FramePixel(x, y);
            red += p.r > 200 && p.g < 60 && p.b < 60;
            if (p.r > 230 && p.g > 230 && p.b > 230) {
                ++white;
                // Counts glyph pixels that have the bare backdrop directly beside them, which
                // means a gap in the rim.
                bare += backdrop(x - 1, y) || backdrop(x + 1, y) || backdrop(x, y - 1) ||
                        backdrop(x, y + 1);
            }
        }
    }
    // Guards the last check: with no text drawn, no pixel could touch the backdrop and the test
    // would pass on an empty screen.
    EXPECT_GT(white, 200);
    EXPECT_GT(red, white / 3);
    // No glyph pixel touches the backdrop: the rim lies all round.
    EXPECT_EQ(bare, 0);
}

class GradientOn final : public BaseMeshEffect {
public:
    // Keeps its own copy of the gradient and marks the graphic dirty, since the mesh is built
    // again, and ModifyMesh run, only after such a mark.
    void Set(const Gradient& gradient, GradientAxis axis) {
        gradient_ = gradient;
        axis_ = axis;
        SetGraphicDirty();
    }
    void ModifyMesh(render::Mesh& mesh) override { ApplyGradient(mesh, gradient_, axis_, false); }

private:
    Gradient gradient_;
    GradientAxis axis_ = GradientAxis::Horizontal;
};

TEST_F(MeshEffectsTest, GradientShowsEveryKeyAcrossTheGraphic) {
    Canvas* canvas = MakeCanvas();
    auto* bar = Make<Image>("Bar", canvas->transform(), {0, 0}, {200, 200});
    const Gradient gradient{{{0, Color::red()}, {0.5F, Color::green()}, {1, Color::blue()}}, {}};
    struct Case {
        GradientAxis axis;
        // The vertical gradient runs from the top down, so with the origin at the bottom its start
        // point has the larger y.
        int x0, y0, x1, y1, x2, y2;  // start, middle and end points (origin bottom left)
    };
    for (const Case& c : {Case{GradientAxis::Horizontal, 1, 100, 100, 100, 198, 100},
                          Case{GradientAxis::Vertical, 100, 198, 100, 100, 100, 1}}) {
        // The image's one quad is cut at the middle key, so the middle shows green, not the
        // mean of red and blue.
        auto* effect = bar->gameObject()->GetComponent<GradientOn>();
        // The second case reuses the first one's effect. Adding another would run both gradients
        // over the same mesh.
        if (effect == nullptr) {
            effect = bar->gameObject()->AddComponent<GradientOn>();
        }
        effect->Set(gradient, c.axis);
        host_.Step();
        const render::Rgba8 start = PixelAt(c.x0, c.y0);
        const render::Rgba8 middle = PixelAt(c.x1, c.y1);
        const render::Rgba8 end = PixelAt(c.x2, c.y2);
        EXPECT_GT(start.r, 240) << static_cast<int>(c.axis);
        EXPECT_TRUE(Near(middle, {0, 255, 0, 255}, 4)) << static_cast<int>(c.axis);
        EXPECT_GT(end.b, 240) << static_cast<int>(c.axis);
    }
}

TEST(GradientTest, InnerKeysAreTheCutsInsideTheEnds) {
    const Gradient gradient{{{0.25F, Color::red()}, {0.75F, Color::blue()}},
                            {{0, 1}, {0.75F, 0}, {1, 0}}};
    // 0.75 is a key of both the colours and the alphas but is listed once, while the alpha keys at
    // 0 and 1 are left out because the ends need no cut.
    EXPECT_EQ(gradient.InnerKeyTimes(), (std::vector<float>{0.25F, 0.75F}));
    // A gradient without keys gives white.
    EXPECT_EQ(Gradient{}.Evaluate(0.3F), Color::white());
}

TEST(GradientTest, AFanMeshIsColouredAtItsVertices) {
    render::Mesh fan;
    fan.vertices = {{{0, 0}, {}, {}}, {{10, 0}, {}, {}}, {{0, 10}, {}, {}}};
    fan.indices = {0, 1, 2};
    const Gradient gradient{{{0, Color::red()}, {0.5F, Color::green()}, {1, Color::blue()}}, {}};
    ApplyGradient(fan, gradient, GradientAxis::Horizontal, true);
    // A lone triangle is not cut at the middle key as the image's quad is: it keeps its three
    // vertices, and each gets the colour of its own place, red at x = 0 and blue at x = 10. The
    // assert also guards the indexing below.
    ASSERT_EQ(fan.vertices.size(), 3U);
    EXPECT_EQ(fan.vertices[0].color.r, 1);
    EXPECT_EQ(fan.vertices[1].color.b, 1);
}

TEST_F(MeshEffectsTest, EffectChangesMarkTheGraphicsMeshChanged) {
    Image* square = WhiteSquare();
    const std::uint64_t start = square->meshVersion();
    auto* outline = square->gameObject()->AddComponent<Outline>();
    const std::uint64_t added = square->meshVersion();
    EXPECT_GT(added, start);
    // Writing back the value already held must not raise the version, or setting the same value
    // every frame would rebuild the mesh every frame.
    outline->SetEffectColor(outline->effectColor());
    outline->SetEffectDistance(outline->effectDistance());
    EXPECT_EQ(square->meshVersion(), added);
    outline->SetEffectColor(Color::green());
    EXPECT_EQ(square->meshVersion(), added + 1);
    outline->SetEffectDistance({2, 2});
    outline->SetUseGraphicAlpha(false);
    // Two more setters with new values, one step each: the count is exact, so a setter that marks
    // the mesh twice fails here too.
    EXPECT_EQ(square->meshVersion(), added + 3);
    outline->SetEnabled(false);
    EXPECT_EQ(square->meshVersion(), added + 4);
}

// A ramp from dark brown (left) to pale gold (right).
std::unique_ptr<Sprite> Ramp() {
    // One column for each lightness from 0 to 255, all rows alike. Column 0 is (60, 30, 10) and
    // column 255 is (60 + 195, 30 + 190, 10) = (255, 220, 10), the colours that the finish tests
    // expect for black and white.
    render::Image pixels(256, 3);
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 3; ++y) {
            pixels.SetPixel(x, y,
                            {static_cast<std::uint8_t>(60 + x * 195 / 255),
                             static_cast<std::uint8_t>(30 + x * 190 / 255), 10, 255});
        }
    }
    return Sprite::Create(render::Texture::FromPixels(std::move(pixels), "ramp"));
}

TEST_F(MeshEffectsTest, FinishMapsEachTexelsLightnessAlongItsRamp) {
    auto ramp = Ramp();
    FinishMaterial finish(*ramp);
    // Left half white, right half black with half alpha.
    render::Image pixels(8, 8);
    // Eight texels spread over 40 pixels make 5 pixels each, so the probe at x = 85 falls in the
    // white half and x = 115 in the black one.
    pixels.FillRect(0, 0, 4, 8, {255, 255, 255, 255});
    pixels.FillRect(4, 0, 4, 8, {0, 0, 0, 128});
    auto picture = Sprite::Create(render::Texture::FromPixels(std::move(pixels), "cup"));
    Image* square = WhiteSquare();
    square->SetSprite(picture.get());
    const std::uint64_t before = square->meshVersion();
    square->SetFinish(&finish);
    EXPECT_GT(square->meshVersion(), before);
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(85, 100), {255, 220, 10, 255}, 4));
    // Dark brown at half alpha over the blue backdrop.
    EXPECT_TRUE(Near(PixelAt(115, 100), {30, 15, 132, 255}, 4));
    // The finished copy is made once and made again when the picture changes.
    const render::Texture& made = finish.Finished(*picture->texture());
    // The same address twice shows that the second call returned the kept copy. After SetPixels
    // the next call must notice the new content by itself, as nobody tells the finish about it.
    EXPECT_EQ(&finish.Finished(*picture->texture()), &made);
    picture->texture()->SetPixels(render::Image(8, 8, {0, 0, 0, 255}));
    EXPECT_EQ(finish.Finished(*picture->texture()).pixels().Pixel(0, 0),
              (render::Rgba8{60, 30, 10, 255}));
    square->SetFinish(nullptr);
    host_.Step();
    // Without a finish the picture shows its own pixels, which are opaque black since SetPixels
    // above.
    EXPECT_TRUE(Near(PixelAt(85, 100), {0, 0, 0, 255}));
}

TEST(FinishMaterialTest, ReadsItsRampAndRefusesOtherForms) {
    // Knows a single sprite, named "Gold", and looks only at the name and the requested type, so
    // the bundle in the address plays no part. It owns the ramp, so it has to outlive the finish
    // read from it.
    class OneSprite final : public AssetResolver {
    public:
        std::unique_ptr<Sprite> ramp = Ramp();
        Object* Resolve(const AssetAddress& address, const std::type_info& type) const override {
            return address.name == "Gold" && type == typeid(Sprite) ? ramp.get() : nullptr;
        }
    } assets;
    LogCatcherForUi log;
    const auto read = [&](const char* text) {
        // The result of Parse is dereferenced unchecked, so each text here has to be well-formed
        // JSON, the refused ones included.
        return FinishMaterial::FromJson(*json::Parse(text), "finish.json", assets);
    };
    const auto gold = read(R"({"ramp": {"bundle": "art", "asset": "Gold"}})");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Apply({255, 255, 255, 255}), (render::Rgba8{255, 220, 10, 255}));
    EXPECT_EQ(log.errors, 0);
    // In turn: an asset the resolver does not know, a ramp given as a plain string, an array in
    // place of the object, and an object without a ramp.
    for (const char* bad : {R"({"ramp": {"bundle": "art", "asset": "Silver"}})",
                            R"({"ramp": "Gold"})", R"([1, 2])", R"({})"}) {
        EXPECT_EQ(read(bad), nullptr) << bad;
    }
    // One error for each refused form. The total is exact because reading the good form logged
    // none.
    EXPECT_EQ(log.errors, 4);
}

}  // namespace
}  // namespace engine::testing
