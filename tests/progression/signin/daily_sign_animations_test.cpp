/*
 * Runs two sign-in animation components on bare game objects: a check mark that fills up and a
 * paper that shakes. The first advances by frame and the second by elapsed time, so each test
 * picks its own step length. Both report their end through a callback, which is counted to show
 * that it comes once.
 */
#include "progression/signin/daily_sign_animations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/framework/engine_fixture.h"

namespace {

using DailySignAnimationsTest = EngineTest;

TEST_F(DailySignAnimationsTest, TheCheckMarkFillsAFrameAtATimeThenCallsBackOnce) {
    engine::GameObject* mark = engine::GameObject::Create("Check");
    engine::Image* image = mark->AddComponent<engine::Image>();
    auto* checker = mark->AddComponent<DailySignCheckerCtrl>();
    int called = 0;
    checker->setVisble(true, 0.2f, [&] { ++called; });
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.2f);
    Step(1.0 / 60, 10);
    EXPECT_NEAR(image->fillAmount(), 0.6f, 1e-4) << "0.04 a frame, whatever the frame time";
    EXPECT_EQ(called, 0);
    // From 0.6 the fill needs ten more frames; the other ten would expose a second callback.
    Step(1.0 / 60, 20);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(called, 1) << "full: called back once, then it stops";

    // Adding 10 tells this callback from the first: 1 + 10 + 10 = 21 after the two direct calls.
    checker->setVisble(false, 0.5f, [&] { called += 10; });
    Step(1.0 / 60, 30);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f) << "not updating";
    checker->ScaleAniStart();
    checker->ThisCallBack();
    EXPECT_EQ(called, 21) << "the template's animation events run the callback";
}

TEST_F(DailySignAnimationsTest, ThePaperShakesByTheListedStepsForAMomentThenGoesBack) {
    engine::GameObject* paper = engine::GameObject::Create("Paper");
    paper->transform()->SetLocalPosition({100, 50, 0});
    auto* shake = paper->AddComponent<DailySignPaperAnimation>();
    int called = 0;
    shake->StartShake([&] { ++called; });
    std::set<std::pair<int, int>> offsets;
    // Thirty steps of 0.01 s cover 0.3 s, half of the shake. The offsets are rounded to whole
    // units, so the set counts distinct positions.
    for (int frame = 0; frame < 30; ++frame) {
        Step(0.01, 1);
        const engine::Vector3 at = paper->transform()->localPosition();
        const int dx = static_cast<int>(std::lround(at.x - 100));
        const int dy = static_cast<int>(std::lround(at.y - 50));
        if (called == 0) {
            EXPECT_LE(std::abs(dx), 2);
            EXPECT_LE(std::abs(dy), 2);
            EXPECT_FALSE(dx == 0 && dy == -2) << "the tenth offset is never drawn";
            offsets.insert({dx, dy});
        }
    }
    EXPECT_GT(offsets.size(), 2u) << "it moves";
    // This brings the total to 0.9 s, past the end at 0.6 s.
    Step(0.1, 6);
    EXPECT_EQ(called, 1) << "after 0.6 s, once";
    EXPECT_EQ(paper->transform()->localPosition(), (engine::Vector3{100, 50, 0}));
}

}  // namespace
