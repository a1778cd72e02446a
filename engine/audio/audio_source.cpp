/*
 * Plays clips through the shared audio device and keeps a Voice for each sound started. A voice
 * holds a mixer channel or, while the device only records, an end time on the device's clock. Owns
 * decides whether a voice still counts, and pausing, stopping and volume changes ask it before
 * they touch a channel, because the mixer reuses channels for other sounds.
 */
#include "engine/audio/audio_source.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_device.h"
#include "engine/core/type_info.h"

namespace engine {

void AudioSource::Describe(TypeBuilder& type) {
    type.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    for (const Voice& voice : voices_) {
        ApplyVolume(voice);
    }
}

void AudioSource::Play() {
    // The earlier Play ends even if the source now has no clip; one-shots go on.
    Forget([](const Voice& voice) { return !voice.oneShot; });
    StartVoice(clip_.get(), 1.0f, false, loop_);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    StartVoice(clip, std::max(volumeScale, 0.0f), true, false);
}

void AudioSource::StartVoice(AudioClip* clip, float volumeScale, bool oneShot, bool looping) {
    if (clip == nullptr) {
        return;
    }
    // Starting any sound also resumes a paused source, before the new voice joins the list, so its
    // end time is not shifted.
    Resume();
    const bool playing = AudioDevice::EnsureOpen();
    const double now = AudioDevice::Now();
    Voice voice;
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    if (playing) {
        Mix_Chunk* chunk = clip->chunk();
        voice.channel =
            chunk != nullptr ? AudioDevice::PlayOnFreeChannel(chunk, looping ? -1 : 0) : -1;
        // A sound that could not start leaves no voice and no record.
        if (voice.channel < 0) {
            return;
        }
        // The owner is set before ApplyVolume, which skips a voice whose channel belongs to
        // another.
        AudioDevice::ChannelOwner(voice.channel) = GetInstanceID();
        ApplyVolume(voice);
    } else {
        voice.end = looping ? std::numeric_limits<double>::infinity() : now + clip->length();
    }
    AudioDevice::Record(
        {clip->name(), std::clamp(volume_ * volumeScale, 0.0f, 1.0f), now, oneShot});
    // Finished voices are cleared out at the next start, which keeps the list from growing with
    // every one-shot.
    std::erase_if(voices_, [this](const Voice& v) { return !Owns(v); });
    voices_.push_back(voice);
}

bool AudioSource::Owns(const Voice& voice) const {
    if (voice.channel < 0) {
        // While paused, a recorded voice counts even past its end time, since Resume has yet to
        // move that time.
        return AudioDevice::recording() && (paused_ || AudioDevice::Now() < voice.end);
    }
    // Mix_Playing also counts paused channels, so a paused voice keeps its channel.
    return !AudioDevice::recording() &&
           AudioDevice::ChannelOwner(voice.channel) == GetInstanceID() &&
           Mix_Playing(voice.channel) != 0;
}

void AudioSource::Forget(bool (*which)(const Voice&)) {
    for (const Voice& voice : voices_) {
        if (which(voice) && voice.channel >= 0 && Owns(voice)) {
            Mix_HaltChannel(voice.channel);
            AudioDevice::ChannelOwner(voice.channel) = 0;
        }
    }
    std::erase_if(voices_, which);
}

void AudioSource::Stop() {
    Forget([](const Voice&) { return true; });
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) {
        return;
    }
    for (const Voice& voice : voices_) {
        if (voice.channel >= 0 && Owns(voice)) {
            Mix_Pause(voice.channel);
        }
    }
    paused_ = true;
    pausedAt_ = AudioDevice::Now();
}

void AudioSource::Resume() {
    if (!paused_) {
        return;
    }
    const double pausedFor = AudioDevice::Now() - pausedAt_;
    for (Voice& voice : voices_) {
        if (voice.channel >= 0 && Owns(voice)) {
            Mix_Resume(voice.channel);
        }
        // A voice due to end at 12.0, paused at 11.0 and resumed at 15.0, now ends at 16.0. An
        // infinite end stays infinite.
        voice.end += pausedFor;
    }
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && std::ranges::any_of(voices_, [this](const Voice& v) { return Owns(v); });
}

void AudioSource::ApplyVolume(const Voice& voice) const {
    if (voice.channel >= 0 && Owns(voice)) {
        // Volume 0.5 with scale 0.5 gives 0.25, which is 32 of the mixer's 128. A scale above 1
        // can only make up for a lower source volume.
        const float volume = std::clamp(volume_ * voice.volumeScale, 0.0f, 1.0f);
        Mix_Volume(voice.channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
}

}  // namespace engine
