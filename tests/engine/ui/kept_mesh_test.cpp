// Each graphic keeps its mesh and builds it again only when something it is made from changes:
// a frame in which nothing changed builds none, and every kind of change shows on the screen
// exactly as a frame built from scratch shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

// Darkens the vertices of its graphic's mesh by a share.
class Darken final : public BaseMeshEffect {
public:
    void SetShare(float share) {
        // The graphic keeps its mesh, so storing a new share would show nothing by itself. Marking
        // the graphic dirty makes it build the mesh again and run ModifyMesh with the new value.
        share_ = share;
        SetGraphicDirty();
    }
    void ModifyMesh(render::Mesh& mesh) override {
        for (render::Vertex& v : mesh.vertices) {
            // Colour is scaled by what the share leaves, so 0.5 halves it and 0.8 keeps a fifth.
            // Alpha is passed on unchanged, so the effect never makes the graphic more
            // transparent.
            v.color = {v.color.r * (1 - share_), v.color.g * (1 - share_), v.color.b * (1 - share_),
                       v.color.a};
        }
    }

private:
    float share_ = 0.5f;
};

render::Image Stripes(int width, int height) {
    render::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The left third is red and the rest blue, for example columns 0 to 4 of 16. Since the
            // split is uneven, a mirrored, shifted or cropped picture gives different pixels.
            image.SetPixel(
                x, y,
                x < width / 3 ? render::Rgba8{220, 60, 40, 255} : render::Rgba8{40, 80, 220, 255});
        }
    }
    return image;
}

// Counts the pixels that differ at all, with no tolerance. The size is taken from `a`, so `b` must
// be at least as large.
int PixelsUnlike(const render::Image& a, const render::Image& b) {
    int unlike = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            unlike += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
        }
    }
    return unlike;
}

// Holds one scene with a sliced image, an image stretched over a panel, a raw image and a text,
// and two renderers of the same size. The base class draws the scene with its kept meshes into
// renderer_; PixelsUnlikeFreshMeshes draws the same state with rebuilt meshes into fresh_, so that
// both can be compared pixel by pixel.
class KeptMeshTest : public UiTest {
protected:
    KeptMeshTest() : UiTest(200, 200), fresh_(200, 200) {
        canvas_ = MakeCanvas();
        Transform* root = canvas_->transform();
        texture_ = render::Texture::FromPixels(Stripes(16, 16), "stripes");
        // Borders of 3 pixels on each side give the sliced image corners that keep their size
        // while its middle stretches, so its mesh depends on both the sprite and the rectangle.
        sprite_ = Sprite::Create(texture_, {}, {0.5f, 0.5f}, {3, 3, 3, 3});
        other_ = Sprite::Create(render::Texture::FromPixels(Stripes(8, 8).Grey(), "grey"));
        image_ = Make<Image>("Image", root, {-50, 50}, {60, 40});
        image_->SetSprite(sprite_.get());
        image_->SetType(ImageType::Sliced);
        // A rectangle stretched over its parent: its size follows the parent's.
        panel_ = MakeRect("Panel", root, {50, 50}, {60, 40});
        stretched_ = Make<Image>("Stretched", panel_, {0, 0}, {0, 0});
        stretched_->rectTransform()->SetAnchorMin({0, 0});
        stretched_->rectTransform()->SetAnchorMax({1, 1});
        stretched_->SetSprite(sprite_.get());
        raw_ = Make<RawImage>("Raw", root, {-50, -50}, {60, 40});
        raw_->SetTexture(texture_);
        text_ = Make<Text>("Text", root, {50, -50}, {90, 50});
        text_->SetText("Kept");
        text_->SetFontSize(20);
        // The first meshes are built here, before a test reads Graphic::meshesBuilt(); otherwise
        // they would be counted against the test.
        host_.Step(2);
    }

    // Pixels of the screen as kept that differ from the same frame with every mesh built again.
    int PixelsUnlikeFreshMeshes() {
        // Rebuilding raises Graphic::meshesBuilt(), so a test must finish its checks on the
        // counter before it calls this. Only these four graphics are rebuilt; one that a test adds
        // itself is drawn as it stands.
        for (Graphic* graphic : {static_cast<Graphic*>(image_), static_cast<Graphic*>(stretched_),
                                 static_cast<Graphic*>(raw_), static_cast<Graphic*>(text_)}) {
            graphic->SetVerticesDirty();
        }
        // No frame is stepped, so time and layout are the same as in the kept picture. The clear
        // colour has to match the screen's own, or every bare pixel would count as different.
        fresh_.BeginFrame({0, 0, 0, 1});
        ui_.DrawCanvases(fresh_);
        return PixelsUnlike(renderer_.screen(), fresh_.screen());
    }

    render::SoftwareRenderer fresh_;
    Canvas* canvas_ = nullptr;
    std::shared_ptr<render::Texture> texture_;
    // The graphics are handed plain pointers from get(), so the fixture stays the owner of both
    // sprites and has to keep them while they are shown.
    std::unique_ptr<Sprite> sprite_;
    std::unique_ptr<Sprite> other_;
    Image* image_ = nullptr;
    RectTransform* panel_ = nullptr;
    Image* stretched_ = nullptr;
    RawImage* raw_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(KeptMeshTest, FrameInWhichNothingChangedBuildsNoMesh) {
    // The counter is shared by all graphics and keeps growing, so the tests compare it with an
    // earlier reading, never with a fixed number.
    const std::uint64_t built = Graphic::meshesBuilt();
    host_.Step(3);
    EXPECT_EQ(Graphic::meshesBuilt(), built);
    // Moving, turning or fading a graphic changes where it is drawn, not its mesh.
    image_->rectTransform()->SetAnchoredPosition({-40, 60});
    panel_->SetLocalScale({1.5f, 1.5f, 1});
    text_->CrossFadeAlpha(0.5f, 0, true);
    const render::Image before = renderer_.screen();
    host_.Step();
    EXPECT_EQ(Graphic::meshesBuilt(), built);
    // Without this check the test would also pass if the changes above never reached the screen.
    EXPECT_GT(PixelsUnlike(renderer_.screen(), before), 0);
    EXPECT_EQ(PixelsUnlikeFreshMeshes(), 0);
}

TEST_F(KeptMeshTest, MovingDotsBuildOnlyTheirOwnMesh) {
    GameObject* effect = MakeRect("Dots", canvas_->transform(), {0, 0}, {0, 0})->gameObject();
    auto* system = effect->AddComponent<ParticleSystem>();
    system->settings.shape = ParticleShape::Box;
    system->settings.shapeScale = {200, 200, 1};
    system->settings.startSpeed = MinMaxCurve::Between(-40, -20);
    system->settings.startSize = 6;
    system->settings.startLifetime = 0.5f;
    // With no steady rate, the ten dots from Emit are the only ones, so the system is certain to
    // run empty. The fixed seed repeats the same dots on every run.
    system->settings.rateOverTime = 0;
    system->SetRandomSeed(5);
    effect->AddComponent<ParticleSystemRenderer>()->sprite = other_.get();
    host_.Step();
    system->Emit(10);
    const std::uint64_t built = Graphic::meshesBuilt();
    host_.Step(4);
    // One build for each of the four frames: the dots' own mesh. The fixture's four graphics add
    // nothing although they share the canvas.
    EXPECT_EQ(Graphic::meshesBuilt(), built + 4);
    // Once the last dot has gone, its empty mesh is built once and kept.
    host_.Step(60);
    // The wait has to outlast the half second that a dot lives. If dots were left, the meshes
    // built below would say nothing about the settled state.
    ASSERT_TRUE(system->particles().empty());
    const std::uint64_t settled = Graphic::meshesBuilt();
    host_.Step(3);
    EXPECT_EQ(Graphic::meshesBuilt(), settled);
}

// What places a kept mesh on the screen changes its screen vertices, not its mesh.
TEST_F(KeptMeshTest, EachChangeOfWhereAKeptMeshShowsShows) {
    struct Case {
        std::string what;
        std::function<void()> change;
        // The stretched image's rectangle follows the panel's size.
        bool buildsMesh = false;
    };
    // Filled in by the cases that add the component and used by later ones, which is why the
    // lambdas capture by reference and the cases must run in this order.
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    const Case cases[] = {
        {"the parent moved",
         [&] {
             panel_->SetAnchoredPosition({40, 40});
         }},
        {"the parent turned",
         [&] {
             panel_->SetLocalEulerAngles({0, 0, 20});
         }},
        {"a graphic moved under another parent",
         [&] { text_->transform()->SetParent(panel_, false); }},
        {"a group's alpha above",
         [&] {
             group = panel_->gameObject()->AddComponent<CanvasGroup>();
             // A frame is drawn with the new group at full alpha first, so what follows tests a
             // change of alpha under a mesh already kept, and not just the arrival of a group.
             host_.Step();
             group->SetAlpha(0.4f);
         }},
        {"the group disabled", [&] { group->SetEnabled(false); }},
        {"a tint faded in code",
         [&] {
             image_->CrossFadeColor({1, 0.2f, 0.2f, 1}, 0, true, true);
         }},
        {"a clip added", [&] { mask = panel_->gameObject()->AddComponent<RectMask2D>(); }},
        {"the clip resized",
         [&] {
             // Both the clip and the stretched image follow the panel's size, and the image needs
             // a new mesh for it. That is why this case alone sets buildsMesh.
             panel_->SetSizeDelta({30, 30});
         },
         true},
        {"the clip taken away", [&] { Object::DestroyImmediate(mask); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Draws the state that the last case left, so `before` differs from the later screen by
        // this case's change alone.
        host_.Step();
        const render::Image before = renderer_.screen();
        c.change();
        // Read after the change, because a change may step a frame of its own.
        const std::uint64_t built = Graphic::meshesBuilt();
        host_.Step();
        EXPECT_GT(PixelsUnlike(renderer_.screen(), before), 0);
        if (!c.buildsMesh) {
            EXPECT_EQ(Graphic::meshesBuilt(), built) << "only the screen vertices change";
        }
        ASSERT_EQ(PixelsUnlikeFreshMeshes(), 0);
    }
}

TEST_F(KeptMeshTest, EachChangeOfWhatFeedsAMeshShows) {
    struct Case {
        std::string what;
        std::function<void()> change;
    };
    Darken* darken = nullptr;
    AnimationClip clip("Swap");
    // Sampling this clip writes the sprite by the property's name instead of calling SetSprite,
    // and the mesh must still be marked as changed. The case before it puts other_ on the image,
    // so writing sprite_ back gives a visible difference.
    clip.AddObjectKeys({"", "Image", "sprite", {{0, Ref<Object>(sprite_.get()), {}}}});
    std::unique_ptr<Sprite> doomed = Sprite::Create(render::Texture::FromPixels(Stripes(4, 4)));
    // The order carries meaning: the fill amount and fill method show only because an earlier case
    // made the image Filled, and the cases on the mesh effect's setting, enabling and destruction
    // need the one that adds it.
    const Case cases[] = {
        {"a colour",
         [&] {
             image_->SetColor({0.3f, 1, 0.3f, 1});
         }},
        {"a size",
         [&] {
             image_->rectTransform()->SetSizeDelta({80, 30});
         }},
        {"a pivot",
         [&] {
             image_->rectTransform()->SetPivot({0, 0});
         }},
        {"the parent's size under stretched anchors",
         [&] {
             panel_->SetSizeDelta({40, 60});
         }},
        {"a sprite", [&] { image_->SetSprite(other_.get()); }},
        {"a sprite written by name", [&] { clip.SampleAnimation(*image_->gameObject(), 0); }},
        {"a sprite destroyed",
         [&] {
             // The sprite is shown for one frame first, so that a mesh made from it exists when
             // the sprite is destroyed.
             stretched_->SetSprite(doomed.get());
             host_.Step();
             doomed.reset();
         }},
        {"the sprite's texture resized", [&] { texture_->SetPixels(Stripes(32, 24)); }},
        {"an image type", [&] { image_->SetType(ImageType::Filled); }},
        {"a fill amount", [&] { image_->SetFillAmount(0.4f); }},
        {"a fill method", [&] { image_->SetFillMethod(ImageFillMethod::Horizontal); }},
        {"a raw image's uv rectangle",
         [&] {
             raw_->SetUvRect({0.5f, 0, 0.5f, 1});
         }},
        {"a raw image's texture",
         [&] { raw_->SetTexture(render::Texture::FromPixels(Stripes(4, 4).Grey())); }},
        {"a text", [&] { text_->SetText("Kept?"); }},
        {"a text's alignment", [&] { text_->SetAlignment(TextAnchor::LowerRight); }},
        {"a text's colour",
         [&] {
             text_->SetColor({1, 0.8f, 0, 1});
         }},
        {"the canvas scale",
         [&] { canvas_->gameObject()->AddComponent<CanvasScaler>()->SetScaleFactor(1.25f); }},
        {"a mesh effect added", [&] { darken = image_->gameObject()->AddComponent<Darken>(); }},
        {"a mesh effect's setting", [&] { darken->SetShare(0.8f); }},
        {"a mesh effect disabled", [&] { darken->SetEnabled(false); }},
        {"a mesh effect enabled", [&] { darken->SetEnabled(true); }},
        {"a mesh effect destroyed", [&] { Object::DestroyImmediate(darken); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_.Step();
        const render::Image before = renderer_.screen();
        // Read before the change, unlike in the test above, so that a mesh built while the change
        // is being made counts too.
        const std::uint64_t built = Graphic::meshesBuilt();
        c.change();
        host_.Step();
        EXPECT_GT(Graphic::meshesBuilt(), built);
        EXPECT_GT(PixelsUnlike(renderer_.screen(), before), 0);
        // Asserted rather than expected: later cases build on this state, so going on after a
        // mismatch would only repeat it.
        ASSERT_EQ(PixelsUnlikeFreshMeshes(), 0);
    }
    // Saves the last screen as a picture for looking at by eye when the variable names a folder.
    // Unset, nothing is written, and the result of the test does not depend on it.
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        renderer_.screen().SavePng(std::string(folder) + "/kept_mesh_changes.png");
    }
}

}  // namespace
}  // namespace engine::testing
