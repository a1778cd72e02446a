/*
 * Advances a shared list of tweens frame by frame, and kills, completes, pauses or queries them by
 * id or target. The bulk calls first collect shared pointers to the matching tweens and then act
 * on them, so a callback may change the list meanwhile. Killing marks a tween and sets a dirty
 * flag; the list itself shrinks in Compact, which waits until no update is running because Update
 * walks it by index. Tweens that have a parent are skipped, and swept out like killed ones.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween_core.h"

namespace engine {
namespace {

using tween_detail::TweenCore;

struct ManagerState {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    // While set, Compact erases nothing, which keeps the indices and raw pointers of Update valid.
    bool updating = false;
    bool dirty = false;  // some tween left the list
    // The fixed seed makes runs that do not call SetRandomSeed draw the same sequence.
    std::mt19937 random{5489u};
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// False also for a live tween with a parent: the list drops it without killing it.
bool Runs(const TweenCore& tween) {
    return !tween.killed && tween.parent == nullptr;
}

void Compact() {
    auto& state = State();
    if (state.updating || !state.dirty) {
        return;
    }
    state.dirty = false;
    std::erase_if(state.tweens, [](const auto& tween) { return !Runs(*tween); });
}

// Shared pointers keep the matches alive even if a callback run by the caller empties the list.
template <class Match>
std::vector<std::shared_ptr<TweenCore>> Find(Match match) {
    std::vector<std::shared_ptr<TweenCore>> found;
    for (const auto& tween : State().tweens) {
        if (Runs(*tween) && match(*tween)) {
            found.push_back(tween);
        }
    }
    return found;
}

// Counts the matches found at the start, including one that an earlier callback has killed by the
// time its turn comes.
template <class Match>
int KillMatching(Match match, bool complete) {
    const auto found = Find(match);
    for (const auto& tween : found) {
        TweenManager::KillTween(*tween, complete);
    }
    Compact();
    return static_cast<int>(found.size());
}

// Without the IsSet test an unset id would equal the unset id of other tweens and match them all.
auto ById(const TweenId& id) {
    return [id](const TweenCore& tween) {
        return id.IsSet() && tween.extras() != nullptr && tween.extras()->id == id;
    };
}

auto ByTarget(const void* target) {
    return [target](const TweenCore& tween) {
        return target != nullptr && tween.extras() != nullptr && tween.extras()->target == target;
    };
}

}  // namespace

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    auto& state = State();
    state.updating = true;
    // Tweens added by callbacks land past this count and first move in the next update.
    const size_t count = state.tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Stays owned by the list: nothing is removed from it while updating.
        TweenCore* const tween = state.tweens[i].get();
        if (!Runs(*tween)) {
            state.dirty = true;  // killed, or taken into a sequence
            continue;
        }
        // Tested before the playing flag, so a paused tween whose target is gone is dropped too.
        const tween_detail::TweenExtras* extras = tween->extras();
        if (extras && extras->targetAlive && !extras->targetAlive()) {
            // Silently: its callbacks may belong to the object that is gone.
            tween->MarkKilled();
            state.dirty = true;
            continue;
        }
        if (!tween->playing) {
            continue;
        }
        const float step = tween->independentUpdate ? unscaledDeltaTime : deltaTime;
        // A zero step, as from a stopped time scale, neither moves nor completes a tween.
        if (step <= 0.0f) {
            continue;
        }
        tween->elapsed += step;
        tween->Goto(tween->elapsed);
        // A callback run by Goto may already have killed the tween; its onKill must not follow
        // twice.
        if (tween->completed() && !tween->killed) {
            KillTween(*tween, false);
        }
    }
    state.updating = false;
    Compact();
}

int TweenManager::InstallFrameStage(Engine& engine) {
    Clear();
    return engine.AddFrameStage(FrameStage::AfterLateUpdate, kTweenStageOrder, "tweens",
                                [] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

// During an update this only marks the tweens, and the Compact that ends Update removes them.
void TweenManager::Clear() {
    auto& state = State();
    for (const auto& tween : state.tweens) {
        tween->MarkKilled();
    }
    state.dirty = true;
    Compact();
}

void TweenManager::KillTween(TweenCore& tween, bool complete) {
    if (tween.killed) {
        return;
    }
    if (tween.parent != nullptr) {
        Log::Warning("Tween: a tween inside a sequence is killed with its sequence only");
        return;
    }
    if (complete && !tween.completed()) {
        tween.CompleteNow();
        // Completing may run callbacks that kill this same tween, so the flag is read again.
        if (tween.killed) {
            return;
        }
    }
    tween.MarkKilled();
    State().dirty = true;
    if (tween.extras() != nullptr) {
        // The tween is marked and the callback moved out before it runs: a nested kill returns at
        // the top, and nothing here reads the tween afterwards.
        auto onKill = std::move(tween.Extras().onKill);
        tween.Extras().onKill = nullptr;
        if (onKill) {
            onKill();
        }
    }
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    return KillMatching(ById(id), complete);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    return KillMatching(ByTarget(target), complete);
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const TweenCore&) { return true; }, complete);
}

int TweenManager::Complete(const TweenId& id) {
    return Kill(id, true);
}

int TweenManager::CompleteTarget(const void* target) {
    return KillTarget(target, true);
}

// A paused tween stays in the list and in ActiveCount, but IsTweening answers false for it.
int TweenManager::Pause(const TweenId& id) {
    const auto found = Find(ById(id));
    for (const auto& tween : found) {
        tween->playing = false;
    }
    return static_cast<int>(found.size());
}

int TweenManager::Play(const TweenId& id) {
    const auto found = Find(ById(id));
    for (const auto& tween : found) {
        tween->playing = true;
    }
    return static_cast<int>(found.size());
}

bool TweenManager::IsTweening(const TweenId& id) {
    const auto match = ById(id);
    return std::ranges::any_of(State().tweens, [&](const auto& tween) {
        return Runs(*tween) && tween->playing && match(*tween);
    });
}

bool TweenManager::IsTweeningTarget(const void* target) {
    const auto match = ByTarget(target);
    return std::ranges::any_of(State().tweens, [&](const auto& tween) {
        return Runs(*tween) && tween->playing && match(*tween);
    });
}

int TweenManager::ActiveCount() {
    return static_cast<int>(
        std::ranges::count_if(State().tweens, [](const auto& tween) { return Runs(*tween); }));
}

void TweenManager::SetRandomSeed(std::uint32_t seed) {
    State().random.seed(seed);
}

std::mt19937& TweenManager::Random() {
    return State().random;
}

// The tween must not be null, as walks of the list dereference it untested.
std::shared_ptr<TweenCore> TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    State().tweens.push_back(tween);
    return tween;
}

}  // namespace engine
