/*
 * Plays short sounds by type, by asset name or from a ready clip. The typed calls look up a record
 * in GameDefines and pass its clip name to PlayNamed, which gets the clip from the cache or the
 * sound bundle and gives it to PlaySound. Everything plays through one audio source on the
 * "Canvas" object, so stopping or pausing acts on that source as a whole.
 */
#include "data/sound/sfx_mgr.h"

#include <cstdint>
#include <span>

#include "data/blocks/data_mgr.h"
#include "data/defines/game_defines.h"
#include "data/res/res_mgr.h"
#include "engine/core/game_object.h"

void SFXMgr::Basic(BasicSound type) {
    if (GameDefines* defines = GameDefines::S()) {
        if (const BasicSoundGroup* record = defines->GetBasicSounds(type)) {
            PlayNamed(record->audioClip);
        }
    }
}

void SFXMgr::Game(GameSound type) {
    if (GameDefines* defines = GameDefines::S()) {
        if (const GameSoundGroup* record = defines->GetGameSounds(type)) {
            PlayNamed(record->audioClip);
        }
    }
}

void SFXMgr::Effect(EffectSound type) {
    if (GameDefines* defines = GameDefines::S()) {
        if (const EffectSoundGroup* record = defines->GetEffectSounds(type)) {
            PlayNamed(record->audioClip);
        }
    }
}

void SFXMgr::PlayNamed(const std::string& assetName) {
    if (assetName.empty()) {
        return;
    }
    // Tested before Clip is called, so nothing is loaded or decoded while sound is off. PlaySound
    // tests again because it can also be called directly with a clip.
    if (!CommonDataMgr::S().isOpenSound()) {
        return;
    }
    PlaySound(Clip(assetName));
}

void SFXMgr::PlaySound(engine::AudioClip* clip) {
    if (clip == nullptr || !CommonDataMgr::S().isOpenSound()) {
        return;
    }
    if (engine::AudioSource* source = FindAudioSource()) {
        source->PlayOneShot(clip);
    }
}

void SFXMgr::Stop() {
    engine::AudioSource* source = FindAudioSource();
    if (source != nullptr && source->isPlaying()) {
        source->Stop();
    }
}

void SFXMgr::Pause() {
    if (engine::AudioSource* source = FindAudioSource()) {
        source->Pause();
    }
}

void SFXMgr::Resume() {
    // Uses only the source already found, without searching for the canvas as Pause does.
    if (engine::AudioSource* source = m_audioSource.get()) {
        source->Resume();
    }
}

void SFXMgr::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        Pause();
    } else if (isPauseResumed) {
        Resume();
    }
}

engine::AudioSource* SFXMgr::FindAudioSource() {
    // The search is repeated whenever the kept reference gives null, so a canvas that appears
    // later is still picked up.
    if (m_audioSource.get() == nullptr) {
        if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
            m_audioSource = canvas->GetComponent<engine::AudioSource>();
        }
    }
    return m_audioSource.get();
}

engine::AudioClip* SFXMgr::Clip(const std::string& assetName) {
    if (auto found = m_clips.find(assetName); found != m_clips.end()) {
        return found->second.get();
    }
    const auto data = ResMgr::S().LoadAsset<DataAsset>(kSoundBundleName, assetName);
    // A failed load or decode is not remembered, so the next request for that name tries again.
    if (!data) {
        return nullptr;
    }
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(data->bytes.data()), data->bytes.size());
    auto clip = engine::AudioClip::FromWav(assetName, bytes);
    // The pointer is taken before the move into the map, which leaves the local clip null.
    engine::AudioClip* loaded = clip.get();
    if (clip) {
        m_clips.emplace(assetName, std::move(clip));
    }
    return loaded;
}

void SFXMgr::AddClip(const std::string& assetName, std::unique_ptr<engine::AudioClip> clip) {
    // Replaces a clip already kept under this name. Clip looks here first, so an added clip is
    // used in place of the bundle's.
    m_clips[assetName] = std::move(clip);
}
