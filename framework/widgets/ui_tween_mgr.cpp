/*
 * Tweens objects towards targets that may move, and reports when each tween ends. DoMove tweens a
 * plain number from 0 to 1 and works out the position itself on each update from a shared
 * TweenerData record. A map from live tween to record lets RefreshTweener find the recorded moves
 * after an orientation change. Completion goes through OnTweenAnimEnd, which runs the callback and
 * drops the map entry; AddTweener uses the same ending but adds nothing to the map.
 */
#include "framework/widgets/ui_tween_mgr.h"

#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/object_tween.h"
#include "framework/log.h"

namespace {

std::string PositionText(engine::Vector3 position) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", position.x, position.y, position.z);
    return text;
}

}  // namespace

void UITweenMgr::OnSingletonInit() {
    tweenerDataDic.clear();
}

engine::Tween UITweenMgr::DoMove(engine::Transform* selfTrans, engine::Transform* targetTrans,
                                 float duration, Callback callback) {
    auto data = std::make_shared<TweenerData>();
    data->selfTrans = selfTrans;
    data->targetTrans = targetTrans;
    data->startPos = selfTrans != nullptr ? selfTrans->position() : engine::Vector3{};
    data->callback = std::move(callback);

    std::weak_ptr<TweenerData> weak = data;
    engine::Tween tween = engine::Tween::To(
        [] { return 0.0f; },
        [weak](float v) {
            const auto record = weak.lock();
            engine::Transform* self = record ? record->selfTrans.get() : nullptr;
            engine::Transform* target = record ? record->targetTrans.get() : nullptr;
            if (self == nullptr || target == nullptr) {
                return;
            }
            const engine::Vector3 start = record->startPos;
            // The target is read afresh on each update: from x 0 to a target at x 10, v 0.5 gives
            // 5, but if the target is at 20 when v reaches 1, the object lands on 20.
            self->SetPosition(start + (target->position() - start) * v);
        },
        1.0f, duration);
    // The completion handler holds a Ref, not a bare this, so if the manager is gone when the
    // tween ends the callback is simply not called.
    engine::Ref<UITweenMgr> self(this);
    tween
        .OnStart([weak] {
            if (const auto record = weak.lock()) {
                if (engine::Transform* moving = record->selfTrans.get()) {
                    record->startPos = moving->position();
                }
            }
        })
        .OnComplete([self, data] {
            if (UITweenMgr* live = self.get()) {
                live->OnTweenAnimEnd(data);
            }
        });
    if (selfTrans != nullptr) {
        engine::LinkTween(tween, selfTrans);
    }
    data->tweener = tween;
    if (Key key = tween.Live()) {
        tweenerDataDic[key] = data;
    }
    return tween;
}

engine::Tween UITweenMgr::AddTweener(engine::Tween tweener, engine::Transform* targetTransform,
                                     Callback callback) {
    const Key key = tweener.Live();
    if (key != nullptr && tweenerDataDic.contains(key)) {
        Vorn::Log::i("AddTweener tweenerDataDic.ContainsKey(_tweener)");
        tweenerDataDic.erase(key);
    }
    auto data = std::make_shared<TweenerData>();
    data->tweener = tweener;
    data->targetTrans = targetTransform;
    data->callback = std::move(callback);
    // A tween's target is an untyped key, so the moved object is not named here.
    Vorn::Log::i("AddTweener tweenerObj {0} endPosition {1}", "",
                 targetTransform != nullptr ? PositionText(targetTransform->position()) : "");
    engine::Ref<UITweenMgr> self(this);
    tweener.OnComplete([self, data] {
        if (UITweenMgr* live = self.get()) {
            live->OnTweenAnimEnd(data);
        }
    });
    return tweener;
}

// The callback runs first, while the record is still in the map and counted by recordCount. The
// search starts only afterwards, so changes the callback makes to the map cannot upset its
// iterator. A record from AddTweener matches no entry and leaves the map as it is.
void UITweenMgr::OnTweenAnimEnd(const std::shared_ptr<TweenerData>& tweenerData) {
    if (tweenerData == nullptr) {
        return;
    }
    if (tweenerData->callback) {
        tweenerData->callback();
    }
    for (auto entry = tweenerDataDic.begin(); entry != tweenerDataDic.end(); ++entry) {
        if (entry->second == tweenerData) {
            tweenerDataDic.erase(entry);
            break;
        }
    }
}

void UITweenMgr::OnOrientationChanged(bool) {
    StartCoroutine(WaitRefreshTweener());
}

engine::Routine UITweenMgr::WaitRefreshTweener() {
    // Waiting for the end of the frame lets the orientation change move things before the
    // positions are read.
    co_await engine::EndOfFrame{};
    RefreshTweener();
}

void UITweenMgr::RefreshTweener() {
    for (auto& [key, data] : tweenerDataDic) {
        if (data->tweener.IsAlive()) {
            if (engine::Transform* moving = data->selfTrans.get()) {
                // Only the start is replaced while v runs on: an object now at 5 and heading for
                // 10 gets 8 at v 0.6 and still 10 at v 1.
                data->startPos = moving->position();
            }
        }
    }
}
