/*
 * Drives an engine by hand, so that a run depends on the calls made and not on the machine's
 * speed. Time moves only through the two manual clocks, which the engine owns and this class keeps
 * pointers to. Input calls put events in the engine's queue and need a later frame to take effect.
 * The object helpers turn scene objects into screen points, and TapObject joins all of this: it
 * runs frames until its target rests, checks by ray cast what lies there, and then taps.
 */
#include "engine/host/test_host.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/input/raycaster.h"

namespace engine {

// Makes the clocks and hands their ownership to the engine's settings, passing raw pointers back
// through the two reference parameters. The pointers are taken before the moves, which leave the
// unique_ptrs null.
EngineSettings TestHost::MakeSettings(TestHostSettings& settings, ManualRealClock*& realClock,
                                      ManualWallClock*& wallClock) {
    auto real = std::make_unique<ManualRealClock>();
    auto wall = std::make_unique<ManualWallClock>();
    wall->Set(settings.startTime);
    wall->SetUtcOffset(settings.utcOffset);
    realClock = real.get();
    wallClock = wall.get();
    EngineSettings engineSettings;
    engineSettings.persistentDataPath = settings.persistentDataPath;
    engineSettings.streamingAssetsPath = settings.streamingAssetsPath;
    engineSettings.version = settings.version;
    engineSettings.realClock = std::move(real);
    engineSettings.wallClock = std::move(wall);
    return engineSettings;
}

// Members are initialised in the order of their declaration: the clock pointers are set to null
// first, then MakeSettings fills them while engine_ is built. Declaring engine_ ahead of them
// would let their null initialisers wipe out what it stored.
TestHost::TestHost(TestHostSettings settings)
    : frameDelta_(settings.frameDelta), engine_(MakeSettings(settings, realClock_, wallClock_)) {}

void TestHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Both clocks move before the frame runs, so code in the frame already reads the new time.
        realClock_->Advance(frameDelta_);
        wallClock_->Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(frameDelta_)));
        engine_.RunFrame(frameDelta_);
    }
}

void TestHost::StepSeconds(double seconds) {
    // The small allowance absorbs rounding: sixty additions of 1/60 may end a hair below 1, which
    // would otherwise cost a 61st frame. The loop ends only through the clock, so the frame delta
    // has to be above zero.
    const double end = realClock_->Seconds() + seconds - 1e-9;
    while (realClock_->Seconds() < end) {
        Step();
    }
}

void TestHost::AdvanceRealTime(double seconds) {
    realClock_->Advance(seconds);
    wallClock_->Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds)));
}

void TestHost::SetLocalTime(std::chrono::local_seconds local) {
    // Local time is UTC plus the offset, so the offset is taken off: 14:00 local at two hours
    // ahead sets the clock to 12:00 UTC.
    const auto offset = wallClock_->UtcOffset(wallClock_->Now());
    wallClock_->Set(std::chrono::sys_seconds{local.time_since_epoch() - offset});
}

void TestHost::PointerDown(Vector2 position, int pointerId) {
    PushInput({InputEventType::PointerDown, pointerId, position, {}, KeyCode::None, {}});
}

void TestHost::PointerMove(Vector2 position, int pointerId) {
    PushInput({InputEventType::PointerMove, pointerId, position, {}, KeyCode::None, {}});
}

void TestHost::PointerUp(Vector2 position, int pointerId) {
    PushInput({InputEventType::PointerUp, pointerId, position, {}, KeyCode::None, {}});
}

void TestHost::Tap(Vector2 position, int pointerId) {
    PointerDown(position, pointerId);
    Step();
    PointerUp(position, pointerId);
}

void TestHost::Drag(Vector2 from, Vector2 to, int moves, int pointerId) {
    PointerDown(from, pointerId);
    Step();
    for (int i = 1; i <= moves; ++i) {
        // Counting from 1 makes the last move land on `to`: from x 0 to 80 in 8 moves gives 10, 20
        // and so on up to 80. With no moves the loop is skipped, so nothing is divided by zero.
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)),
                    pointerId);
        Step();
    }
    PointerUp(to, pointerId);
    Step();
}

std::pair<Vector2, Vector2> TestHost::RectOnScreen(const GameObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        const Vector3 position = object.transform()->position();
        return {{position.x, position.y}, {position.x, position.y}};
    }
    const auto corners = rect->GetWorldCorners();
    return {{corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}};
}

Vector2 TestHost::PointOnScreen(const GameObject& object, float fx, float fy) {
    const auto [low, high] = RectOnScreen(object);
    // A rectangle from x 20 to 120 with fx 0.25 gives 45; fractions outside 0 to 1 give points
    // outside the rectangle.
    return {low.x + (high.x - low.x) * fx, low.y + (high.y - low.y) * fy};
}

Vector2 TestHost::CentreOnScreen(const GameObject& object) {
    return PointOnScreen(object, 0.5F, 0.5F);
}

GameObject* TestHost::TopHitAt(Vector2 position) {
    // Relies on the hits being sorted with the top-most first.
    const auto hits = Raycaster::RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

std::string TestHost::PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* up = object.transform()->parent(); up != nullptr; up = up->parent()) {
        path = up->gameObject()->name() + "/" + path;
    }
    return path;
}

std::string TestHost::TapObject(const GameObject& target, int pointerId) {
    // Any frame run below may destroy the target. The Ref is therefore checked after frames run,
    // and the path is copied now, since the messages may need it when the object is gone.
    const Ref<const GameObject> object(&target);
    const std::string path = PathOf(target);
    const auto where = [&path](Vector2 point) {
        return "the centre of " + path + " (" + std::to_string(static_cast<int>(point.x)) + ", " +
               std::to_string(static_cast<int>(point.y)) + ") ";
    };
    // A finger taps what holds still: while the target moves (a bar sliding in, a panel
    // rising), wait for it, a second at most.
    Vector2 centre = CentreOnScreen(target);
    // At least one frame runs even for a target at rest, because rest shows only as two equal
    // centres in a row. If it is still moving when the time is up, the tap goes ahead at the
    // latest centre.
    for (double waited = 0; waited < kSettleSeconds; waited += frameDelta_) {
        Step();
        if (object.get() == nullptr) {
            return path + " went away before the tap";
        }
        const Vector2 now = CentreOnScreen(*object);
        if (now.x == centre.x && now.y == centre.y) {
            break;
        }
        centre = now;
    }
    // The right and top edges are exclusive: on a screen 800 wide, x 799.5 is inside and 800 is
    // off.
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Screen::width()) ||
        centre.y >= static_cast<float>(Screen::height())) {
        return where(centre) + "lies off the screen";
    }
    const GameObject* top = TopHitAt(centre);
    if (top == nullptr) {
        return where(centre) + "hits nothing";
    }
    // A hit on a child counts as a hit on the target, such as a label drawn over its button.
    if (!top->transform()->IsChildOf(object->transform())) {
        return where(centre) + "is under " + PathOf(*top);
    }
    Tap(centre, pointerId);
    // Tap has run one frame with the finger down, which is enough for the target to react and be
    // destroyed.
    if (object.get() == nullptr) {
        return {};  // it answered the touch itself
    }
    // The lift is queued but not yet delivered, so the same point is tested again to see where it
    // would land. It stays queued even when a miss is answered.
    const GameObject* lifted = TopHitAt(centre);
    if (lifted == nullptr || !lifted->transform()->IsChildOf(object->transform())) {
        return path + " moved from under the finger during the tap";
    }
    return {};
}

void TestHost::KeyDown(KeyCode key) {
    PushInput({InputEventType::KeyDown, 0, {}, {}, key, {}});
}

void TestHost::KeyUp(KeyCode key) {
    PushInput({InputEventType::KeyUp, 0, {}, {}, key, {}});
}

void TestHost::PressKey(KeyCode key) {
    KeyDown(key);
    // No frame runs in between, so both events are waiting when the next frame takes its input.
    KeyUp(key);
}

void TestHost::TypeText(std::string text) {
    PushInput({InputEventType::Text, 0, {}, {}, KeyCode::None, std::move(text)});
}

GameObject* TestHost::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    // "Canvas/Dialog/Ok" splits into the root "Canvas" and the rest "Dialog/Ok". Without a slash
    // the whole path is the root's name and the rest is empty.
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Engine& engine = const_cast<Engine&>(engine_);
    for (Scene* scene : {&engine.activeScene(), &engine.keptScene()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != rootName) {
                continue;
            }
            if (rest.empty()) {
                return root;
            }
            // Roots may share a name, so when the rest is not found under this one the search goes
            // on to the next.
            if (Transform* found = root->transform()->Find(rest)) {
                return found->gameObject();
            }
        }
    }
    return nullptr;
}

}  // namespace engine
