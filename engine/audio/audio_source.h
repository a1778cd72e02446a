#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

// Plays clips: its own clip with Play, any clip mixed over whatever plays with PlayOneShot.
// Disabling or destroying the source stops its sounds.
class AudioSource final : public Component {
public:
    Ref<AudioClip> clip() const { return clip_; }
    void SetClip(AudioClip* clip) { clip_ = clip; }
    float volume() const { return volume_; }
    // Clamped to [0, 1]; applies to the sounds already playing too.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Starts the source's clip from the beginning (stopping its earlier Play).
    void Play();
    // Mixes `clip` in at `volumeScale` times the source's volume.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Ends every sound of the source.
    void Stop();
    void Pause();
    void Resume();
    // A sound of the source is playing (paused sounds do not count).
    bool isPlaying() const;

    static void Describe(TypeBuilder& type);

protected:
    void OnDisable() override { Stop(); }

private:
    // One sound started by this source.
    struct Voice {
        int channel = -1;       // on the mixer; -1 while recording
        float volumeScale = 1;  // of a one-shot
        bool oneShot = true;
        double end = 0;  // recording: real time it ends (infinite when looping)
    };

    void StartVoice(AudioClip* clip, float volumeScale, bool oneShot, bool looping);
    bool Owns(const Voice& voice) const;
    void Forget(bool (*which)(const Voice&));
    void ApplyVolume(const Voice& voice) const;

    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
    double pausedAt_ = 0;
    std::vector<Voice> voices_;
};

}  // namespace engine
