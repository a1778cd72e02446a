/*
 * Follows two notification effects through their timelines: a picture with a number that flies out
 * of or into a target image, and a badge that flies along a curve to a point. Each test adds the
 * template it needs, calls the static Show, finds the opened effect under the canvas and checks
 * position, scale, colour and callback after set stretches of time. The stretches add up within a
 * test, so changing one Run shifts every check after it. Without a template Show opens nothing,
 * which has a test of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "shell/widgets/notification_bg_effect.h"
#include "shell/widgets/notification_effect.h"
#include "shell/widgets/shell_widget_types.h"
#include "tests/shell/widgets/shell_widget_fixture.h"

namespace {

// The refs are paths that start at the root's own name, so renaming an object here means changing
// the ref to it as well. The root stretches over its parent, and the number starts with zero
// alpha, which lets the first test see when it appears.
constexpr const char* kNumberBadge = R"({
  "name": "NotificationEffect",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "NotificationEffect", "fields": {"m_imageTarget": {"ref": "NotificationEffect/Badge"},
                                              "m_textNum": {"ref": "NotificationEffect/Num"}}}
  ],
  "children": [
    {"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Num", "components": [{"type": "RectTransform"},
                                   {"type": "Text", "fields": {"color": "#FFFFFF00"}}]}
  ]
})";

// The canvas group starts at alpha 0, so the badge is invisible until the effect raises it. The
// icon's colour #336699 is 0.2, 0.4, 0.6 as fractions of 255, the values the curve test expects
// when Show is given no colour of its own.
constexpr const char* kFlyingBadge = R"({
  "name": "NotificationBgEffect",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "NotificationBgEffect", "fields": {
      "m_trBgk": {"ref": "NotificationBgEffect/Badge"},
      "m_goBgk": {"ref": "NotificationBgEffect/Badge/Bg"},
      "m_imageTarget": {"ref": "NotificationBgEffect/Badge/Bg/Icon"},
      "m_textNum": {"ref": "NotificationBgEffect/Badge/Bg/Num"},
      "m_canvasGroup": {"ref": "NotificationBgEffect/Badge"}}}
  ],
  "children": [
    {"name": "Badge", "components": [{"type": "RectTransform"},
                                     {"type": "CanvasGroup", "fields": {"alpha": 0}}],
     "children": [
       {"name": "Bg", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
         {"name": "Icon", "components": [{"type": "RectTransform"},
                                         {"type": "Image", "fields": {"color": "#336699"}}]},
         {"name": "Num", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}
  ]
})";

// Compares x and y to within half a unit and leaves z out, since animated positions need not land
// on exact numbers.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.5f) << what;
}

class NotificationEffectsTest : public ShellWidgetTest {
protected:
    void SetUp() override {
        ShellWidgetTest::SetUp();
        RegisterShellWidgetTypes();
        sprite = engine::Sprite::Create(
            engine::render::Texture::FromPixels(engine::render::Image(40, 30)));
        // The target stands off the middle, so a flight has a distance to cover, and its 20 by 20
        // size differs from the sprite's 40 by 30, so a copy at native size can be told from a
        // copy of the target's size.
        target = Make<engine::Image>("Target", canvas, {60, -50}, {20, 20});
        target->SetSprite(sprite.get());
        target->SetColor({1, 0.2f, 0.2f, 1});
        Run(1.0 / 60);
    }
    void AddNumberBadge() {
        AddTemplate<UIEffectNameGroup>(
            UIEffectName::NotificationEffect,
            engine::Prefab::FromText(kNumberBadge, "NotificationEffect.json"));
    }
    void AddFlyingBadge() {
        AddTemplate<UIEffectNameGroup>(
            UIEffectName::NotificationBgEffect,
            engine::Prefab::FromText(kFlyingBadge, "NotificationBgEffect.json"));
    }
    // Looks the effects up afresh on each call, so an empty result also shows that an effect has
    // been taken away.
    template <class T>
    std::vector<T*> Open() const {
        return canvas->gameObject()->GetComponentsInChildren<T>();
    }
    engine::Vector3 Centre() const { return canvas->position(); }

    std::unique_ptr<engine::Sprite> sprite;
    engine::Image* target = nullptr;
    int called = 0;
};

TEST_F(NotificationEffectsTest, TheNumberFliesOutOfThePictureToAboveTheMiddleAndFades) {
    AddNumberBadge();
    // True sends the picture from the target to above the middle. The 160 is the width to fill:
    // 160 / 40 gives the final scale of 4.
    NotificationEffect::Show(true, "-1", target, 160, [this] { ++called; });
    ASSERT_EQ(Open<NotificationEffect>().size(), 1u);
    NotificationEffect* effect = Open<NotificationEffect>().front();
    engine::Image* badge = effect->m_imageTarget.get();
    engine::Text* text = effect->m_textNum.get();
    EXPECT_EQ(badge->sprite(), sprite.get()) << "a copy of the picture";
    EXPECT_EQ(badge->color(), (engine::Color{1, 0.2f, 0.2f, 1}));
    EXPECT_EQ(badge->rectTransform()->rect().width, 40) << "at its native size";
    EXPECT_EQ(effect->scale(), 4) << "four 40-pixel copies fit in 160";
    EXPECT_EQ(text->text(), "-1");
    ExpectNear(badge->transform()->position(), target->transform()->position(), "starts on it");
    const engine::Vector3 above = Centre() + engine::Vector3{0, NotificationEffect::kOffsetY, 0};
    ExpectNear(text->transform()->position(), above, "the number waits above the middle");

    Run(0.45);
    ExpectNear(badge->transform()->position(), above, "the copy arrives under the number");
    EXPECT_FLOAT_EQ(badge->transform()->localScale().x, 4);
    // Exact zero: at 0.45 seconds the picture has landed, but the number has not begun to fade in.
    EXPECT_EQ(text->color().a, 0) << "the number shows after a pause";
    // Now 1.0 second in: the number can be read, and the callback has not run because the fade-out
    // is still to come.
    Run(0.55);
    EXPECT_GT(text->color().a, 0.6f) << "then shows";
    EXPECT_EQ(called, 0);
    // At 1.4 seconds both parts have faded out and the callback has run.
    Run(0.4);
    EXPECT_EQ(badge->color().a, 0);
    EXPECT_EQ(text->color().a, 0);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(effect->isPlaying());
    // Another second past the end would reveal a second call.
    Run(1);
    EXPECT_EQ(called, 1) << "called back once";
}

TEST_F(NotificationEffectsTest, TheNumberGrowsInTheMiddleAndFliesIntoThePictureOnGameTime) {
    AddNumberBadge();
    // False reverses the flight: the picture grows above the middle and ends in the target. Here
    // the width to fill is 80, so the scale peaks at 80 / 40 = 2.
    NotificationEffect::Show(false, "+5", target, 80, [this] { ++called; });
    NotificationEffect* effect = Open<NotificationEffect>().front();
    engine::Image* badge = effect->m_imageTarget.get();
    EXPECT_EQ(badge->color(), (engine::Color{1, 1, 1, 0})) << "white, and hidden at first";
    ExpectNear(badge->transform()->position(),
               Centre() + engine::Vector3{0, NotificationEffect::kOffsetY, 0}, "above the middle");
    Run(0.35);
    EXPECT_FLOAT_EQ(badge->color().a, 1);
    EXPECT_FLOAT_EQ(badge->transform()->localScale().x, 2);

    // Nothing moves while the game's time stands still.
    engine::Time::SetTimeScale(0);
    // Taken after the clock stops, so any change during the next three seconds would come from
    // something that ignores the time scale.
    const engine::Color number = effect->m_textNum->color();
    Run(3);
    EXPECT_EQ(effect->m_textNum->color(), number);
    EXPECT_EQ(called, 0);
    // The time scale is global, so it is put back before the rest of the flight can run.
    engine::Time::SetTimeScale(1);

    // The frozen seconds do not count, so this reaches 0.35 + 1.75 = 2.1 seconds of game time,
    // when the picture has shrunk to nothing inside the target.
    Run(1.75);
    ExpectNear(badge->transform()->position(), target->transform()->position(), "into it");
    EXPECT_EQ(badge->transform()->localScale().x, 0);
    EXPECT_EQ(called, 1);
}

TEST_F(NotificationEffectsTest, WithoutATemplateNothingOpensAndNothingCallsBack) {
    // Neither template was added in this test. The callback must stay silent too, so a caller
    // cannot rely on it to continue when no effect opens.
    NotificationEffect::Show(true, "-1", target, 160, [this] { ++called; });
    NotificationBgEffect::Show("3", sprite.get(), {}, {}, [this] { ++called; }, {});
    Run(3);
    EXPECT_TRUE(Open<NotificationEffect>().empty());
    EXPECT_TRUE(Open<NotificationBgEffect>().empty());
    EXPECT_EQ(called, 0);
}

TEST_F(NotificationEffectsTest, ANumberBadgeCurvesToItsTargetThenGoesAway) {
    AddFlyingBadge();
    struct Case {
        engine::Color color;
        engine::Color shown;
    };
    // A colour of all zeros keeps the template's.
    for (const Case& c :
         {Case{{0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 1}}, Case{{1, 0, 0, 1}, {1, 0, 0, 1}}}) {
        // Both cases share one fixture, so the count is cleared for each of them.
        called = 0;
        const engine::Vector3 end = target->transform()->position();
        engine::Vector3 arrived;
        NotificationBgEffect::Show(
            "12", sprite.get(), {0, 0, 0}, end,
            [&] {
                ++called;
                // The position is read inside the callback, because the effect is gone one frame
                // later and could not be asked then.
                arrived = Open<NotificationBgEffect>().front()->m_trBgk->position();
            },
            c.color);
        ASSERT_EQ(Open<NotificationBgEffect>().size(), 1u);
        NotificationBgEffect* effect = Open<NotificationBgEffect>().front();
        EXPECT_TRUE(effect->m_goBgk->activeSelf());
        EXPECT_EQ(effect->m_imageTarget->sprite(), sprite.get());
        const engine::Color shown = effect->m_imageTarget->color();
        EXPECT_NEAR(shown.r, c.shown.r, 0.01f);
        EXPECT_NEAR(shown.b, c.shown.b, 0.01f);
        EXPECT_EQ(effect->m_textNum->text(), "12");
        EXPECT_EQ(effect->m_textNum->fontSize(), NotificationBgEffect::kNumFontSize);
        engine::Transform* badge = effect->m_trBgk.get();
        // A start of all zeros stands for a default place, 120 units above the middle, and not for
        // the world's origin.
        ExpectNear(badge->position(), Centre() + engine::Vector3{0, 120, 0},
                   "a start of zero is just above the middle");
        EXPECT_FLOAT_EQ(badge->localScale().x, 0.45f);

        // By 0.3 seconds the badge has grown from 0.45 to full size and become opaque, but has not
        // left its place.
        Run(0.3);
        EXPECT_FLOAT_EQ(badge->localScale().x, 1) << "popped in";
        EXPECT_FLOAT_EQ(effect->m_canvasGroup->alpha(), 1);
        ExpectNear(badge->position(), Centre() + engine::Vector3{0, 120, 0}, "waits to fly");
        // On the way the curve swings out to the left of the straight line.
        Run(0.2);
        // At 0.5 seconds. The target lies 60 units right of the middle, so a straight flight would
        // not pass left of it; a smaller x proves the curve.
        EXPECT_LT(badge->position().x, Centre().x);
        // At 0.9 seconds the badge has arrived and the callback has run once; removal is checked a
        // frame later.
        Run(0.4);
        EXPECT_EQ(called, 1);
        ExpectNear(arrived, end, "arrives on the target");
        Run(1.0 / 60);
        EXPECT_TRUE(Open<NotificationBgEffect>().empty()) << "gone when it arrives";
    }
}

TEST_F(NotificationEffectsTest, AnItemBadgeCarriesTheItemFromItsPlaceAndAnnouncesTheFlight) {
    AddFlyingBadge();
    int announced = 0;
    // The listener takes a plain function, which cannot capture a local, so the count is reached
    // through a static pointer. It is assigned on a line of its own because a static's initialiser
    // runs just once, while announced is a new variable on each run of the test.
    static int* counter = nullptr;
    counter = &announced;
    // The unary plus turns the lambda into a function pointer, which works because it captures
    // nothing.
    const Vorn::OnEvent listener(+[](int, const Vorn::EventParams&) { ++*counter; });
    Vorn::EventSystem::S().Register(UICommonMessage::StartFlyThemeItem, listener);
    engine::RectTransform* item = MakeRect("Item", canvas, {-40, 30}, {50, 50});
    // A scale other than 1 makes the reset to full size visible in the checks below.
    item->SetLocalScale({0.2f, 0.2f, 1});
    Run(1.0 / 60);
    // Saved before Show, which moves the item under the badge and so changes its local position.
    const engine::Vector3 start = item->position();
    NotificationBgEffect::Show(item, false, start, target->transform()->position(), {});
    // Taking the listener off straight after Show means the message must be sent during the call
    // itself, and leaves no listener behind that points at a dead local.
    Vorn::EventSystem::S().UnRegister(UICommonMessage::StartFlyThemeItem, listener);
    EXPECT_EQ(announced, 1);
    NotificationBgEffect* effect = Open<NotificationBgEffect>().front();
    EXPECT_FALSE(effect->m_goBgk->activeSelf()) << "the item alone, without the plate";
    EXPECT_EQ(item->parent(), effect->m_trBgk.get());
    EXPECT_EQ(item->localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(item->localScale(), (engine::Vector3{1, 1, 1}));
    // Later siblings draw over earlier ones, so the item must be the last child.
    EXPECT_EQ(effect->m_trBgk->GetChild(effect->m_trBgk->childCount() - 1), item) << "on top";
    ExpectNear(effect->m_trBgk->position(), start, "from the item's place");
    Run(1);
    EXPECT_TRUE(Open<NotificationBgEffect>().empty());
}

}  // namespace
