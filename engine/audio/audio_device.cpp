/*
 * Keeps one process-wide state for the mixer device. EnsureOpen moves it from closed to open or
 * recording, and Close moves it back. When the device is open, a source takes a channel through
 * PlayOnFreeChannel and enters itself as its owner; in both states it notes the play with Record.
 * Clips enter themselves in the same state so that Close can reach their chunks.
 */
#include "engine/audio/audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kFirstChannels = 16;

// Recording lasts until Close, so a missing device is tried, and warned about, once rather than at
// each sound.
enum class DeviceState { Closed, Open, Recording };

struct AudioState {
    DeviceState state = DeviceState::Closed;
    AudioMode mode = AudioMode::Auto;
    std::vector<RecordedPlay> plays;
    std::vector<AudioClip*> clips;
    std::vector<int> owners;  // per mixer channel
    int noOwner = 0;
};

AudioState& State() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialization.
    static AudioState state;
    return state;
}

}  // namespace

void AudioDevice::SetMode(AudioMode mode) {
    // The mode is read only when a closed device is opened, so an open one has to go first.
    Close();
    State().mode = mode;
}

bool AudioDevice::EnsureOpen() {
    auto& state = State();
    if (state.state != DeviceState::Closed) {
        return state.state == DeviceState::Open;
    }
    // Set ahead of the attempts, so every early return below leaves the device in recording; only
    // a full success replaces it.
    state.state = DeviceState::Recording;
    if (state.mode == AudioMode::Headless) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                     "); sounds are recorded, not played");
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL names the driver only after the audio subsystem has started, so this test cannot come
    // earlier, and it has to undo that start.
    if (state.mode == AudioMode::Auto && driver != nullptr && std::string(driver) == "dummy") {
        Log::Info("Audio: the dummy sound driver is in use; sounds are recorded, not played");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        Log::Warning(std::string("Audio: the sound device cannot be opened (") + Mix_GetError() +
                     "); sounds are recorded, not played");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Sized by the number the mixer reports, not the number asked for, to keep one entry per real
    // channel.
    state.owners.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    state.state = DeviceState::Open;
    return true;
}

bool AudioDevice::recording() {
    return State().state == DeviceState::Recording;
}

const std::vector<RecordedPlay>& AudioDevice::recordedPlays() {
    return State().plays;
}

void AudioDevice::ClearRecordedPlays() {
    State().plays.clear();
}

void AudioDevice::Close() {
    auto& state = State();
    if (state.state == DeviceState::Open) {
        // The order matters: channels stop before the chunks they play are freed, and chunks are
        // freed while the mixer is still open.
        Mix_HaltChannel(-1);
        for (AudioClip* clip : state.clips) {
            clip->ReleaseChunk();
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // With the table empty, ChannelOwner answers 0 for channel numbers that sources still hold
    // from before.
    state.owners.clear();
    state.state = DeviceState::Closed;
}

double AudioDevice::Now() {
    if (Engine::HasCurrent()) {
        return Time::realtimeSinceStartupAsDouble();
    }
    // Without an engine, time counts from the first call that gets here.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AudioDevice::Record(RecordedPlay play) {
    auto& plays = State().plays;
    if (plays.size() >= kMaxRecordedPlays) {
        plays.erase(plays.begin());
    }
    plays.push_back(std::move(play));
}

void AudioDevice::AddClip(AudioClip* clip) {
    State().clips.push_back(clip);
}

void AudioDevice::RemoveClip(AudioClip* clip) {
    std::erase(State().clips, clip);
}

int& AudioDevice::ChannelOwner(int channel) {
    auto& state = State();
    if (channel < 0 || static_cast<size_t>(channel) >= state.owners.size()) {
        // A channel outside the table gets a spare slot, reset on each such call, so a value
        // written through the reference does not last.
        state.noOwner = 0;
        return state.noOwner;
    }
    return state.owners[static_cast<size_t>(channel)];
}

int AudioDevice::PlayOnFreeChannel(Mix_Chunk* chunk, int loops) {
    auto& state = State();
    int channel = Mix_PlayChannel(-1, chunk, loops);
    // A full mixer doubles its channels, 16 to 32 for example, and tries once more. New channels
    // start without an owner, and an empty table means the device is not open, so nothing is
    // added.
    if (channel < 0 && !state.owners.empty()) {
        const int more = static_cast<int>(state.owners.size()) * 2;
        state.owners.resize(static_cast<size_t>(Mix_AllocateChannels(more)), 0);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    if (channel < 0) {
        Log::Error(std::string("Audio: a sound cannot be started: ") + Mix_GetError());
    }
    return channel;
}

}  // namespace engine
