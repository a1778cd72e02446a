#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/sound/sounds.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "framework/singleton.h"

// Plays the game's short sounds once each on the audio source of the scene's "Canvas", while
// the player's sound setting is on; the clips are named by the game defines and read from the sound
// bundle on first use.
class SFXMgr : public Vorn::TSingleton<SFXMgr> {
public:
    // Whether returning from an app pause unpauses the audio source.
    bool isPauseResumed = true;

    void Basic(BasicSound type);
    void Game(GameSound type);
    void Effect(EffectSound type);
    // Mixes the clip over whatever the source plays.
    void PlaySound(engine::AudioClip* clip);

    void Stop();
    void Pause();
    // Unpauses the source found earlier; no search.
    void Resume();
    // The app was paused (true) or came back (false).
    void OnApplicationPause(bool pauseStatus);

    // The clip of that asset of the sound bundle, loaded once; null when it is missing.
    engine::AudioClip* Clip(const std::string& assetName);
    // Gives a clip directly (built-in or made by tests).
    void AddClip(const std::string& assetName, std::unique_ptr<engine::AudioClip> clip);

private:
    void PlayNamed(const std::string& assetName);
    engine::AudioSource* FindAudioSource();

    engine::Ref<engine::AudioSource> m_audioSource;
    std::map<std::string, std::unique_ptr<engine::AudioClip>> m_clips;
};
