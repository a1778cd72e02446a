#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "framework/mono_singleton.h"

// Moves UI objects towards other objects that may themselves be moving: every update re-aims
// at the target's position at that moment, so the move ends exactly on it.
class UITweenMgr : public Vorn::TMonoSingleton<UITweenMgr> {
public:
    using Callback = std::function<void()>;

    struct TweenerData {
        engine::Tween tweener;
        engine::Ref<engine::Transform> selfTrans;
        engine::Ref<engine::Transform> targetTrans;
        engine::Vector3 startPos;
        Callback callback;
    };

    void OnSingletonInit() override;

    // A tween of `selfTrans`'s world position to `targetTrans` over `duration` seconds; the
    // caller may ease, delay or sequence it. The start is read again when it starts.
    engine::Tween DoMove(engine::Transform* selfTrans, engine::Transform* targetTrans,
                         float duration, Callback callback = {});
    // Lets a tween made elsewhere report its end through `callback`.
    engine::Tween AddTweener(engine::Tween tweener, engine::Transform* targetTransform,
                             Callback callback);
    void OnTweenAnimEnd(const std::shared_ptr<TweenerData>& tweenerData);

    void OnOrientationChanged(bool isPortrait);
    // Every recorded move starts again from where its object is now.
    void RefreshTweener();

    // Moves that have not completed (killed ones stay).
    int recordCount() const { return static_cast<int>(tweenerDataDic.size()); }

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

private:
    using Key = std::shared_ptr<const engine::tween_detail::TweenCore>;

    engine::Routine WaitRefreshTweener();

    std::map<Key, std::shared_ptr<TweenerData>> tweenerDataDic;
};
