/*
 * Plays one clip at a time by handing it to a playback object that LateUpdate advances by the
 * game's delta time. Both Play overloads end in PlayClip, which replaces whatever was playing. The
 * playing clip is held by a reference that can become empty, so each update checks it before
 * advancing.
 */
#include "engine/anim/animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Animation::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically);
}

// The list holds plain references and the owned list holds the shared pointer. The reference is
// taken first, because the move leaves the argument empty.
void Animation::AddClip(std::shared_ptr<AnimationClip> added) {
    if (!added) {
        return;
    }
    clips.emplace_back(added.get());
    owned_.push_back(std::move(added));
}

// The default clip wins over a listed clip of the same name.
AnimationClip* Animation::GetClip(std::string_view name) const {
    if (clip && clip->name() == name) {
        return clip.get();
    }
    for (const Ref<AnimationClip>& candidate : clips) {
        if (candidate && candidate->name() == name) {
            return candidate.get();
        }
    }
    return nullptr;
}

bool Animation::Play() {
    return PlayClip(clip ? clip.get() : nullptr);
}

bool Animation::Play(std::string_view name) {
    AnimationClip* found = GetClip(name);
    if (!found) {
        Log::Warning("Animation on '" + gameObject()->path() + "': no clip \"" + std::string(name) +
                     "\"");
    }
    return PlayClip(found);
}

bool Animation::PlayClip(AnimationClip* played) {
    if (!played) {
        return false;
    }
    playing_ = played;
    playback_.Start(played, 0);
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    playback_.Stop();
}

bool Animation::isPlaying() const {
    return playing_ && playback_.playing();
}

bool Animation::IsPlaying(std::string_view name) const {
    return isPlaying() && playing_->name() == name;
}

void Animation::Start() {
    if (playAutomatically && clip) {
        Play();
    }
}

void Animation::LateUpdate() {
    if (!playing_) {
        playback_.Stop();
        return;
    }
    if (!playback_.playing()) {
        return;
    }
    // Advancing may destroy this component or start another clip. Both references are checked
    // afterwards, so that a newly started clip is not stopped in place of the finished one.
    Ref<Animation> self(this);
    Ref<AnimationClip> played = playing_;
    playback_.Advance(*gameObject(), Time::deltaTime());
    if (self && played == playing_ && playback_.finished()) {
        Stop();
    }
}

}  // namespace engine
