#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_playback.h"
#include "engine/core/component.h"

namespace engine {

// The older animation component: plays one clip at a time by name on its object, on game time,
// in LateUpdate. A clip that does not loop stops on its last frame.
class Animation final : public Component {
public:
    // Serialised: the default clip, the clips it can play, and whether the default clip starts
    // by itself.
    Ref<AnimationClip> clip;
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;

    // Adds a clip and keeps it alive.
    void AddClip(std::shared_ptr<AnimationClip> added);
    // The clip by name among `clip` and `clips`; null when none.
    AnimationClip* GetClip(std::string_view name) const;

    // Starts the default clip, or the named one, from its start; false when there is none.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    static void Describe(TypeBuilder& type);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool PlayClip(AnimationClip* played);

    std::vector<std::shared_ptr<AnimationClip>> owned_;
    Ref<AnimationClip> playing_;
    ClipPlayback playback_;
};

}  // namespace engine
