/*
 * Turns WAV bytes into clips. SDL decodes them once to check and measure them, while the clip
 * keeps the undecoded bytes, from which the mixer's chunk is made on demand. A clip is registered
 * with AudioDevice from constructor to destructor, so that closing the device can release its
 * chunk; a later call of chunk() then makes a new one.
 */
#include "engine/audio/audio_clip.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name,
                                              std::span<const std::uint8_t> bytes) {
    SDL_AudioSpec wave{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close the stream, on failure too.
    if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &wave, &samples, &length) == nullptr) {
        Log::Error("Audio clip " + name + " is not a readable WAV file: " + SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(samples);
    // A frame is one sample for each channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes, so 176400
    // bytes at 44100 Hz last 1 second.
    const int frameBytes = SDL_AUDIO_BITSIZE(wave.format) / 8 * wave.channels;
    const float seconds =
        frameBytes > 0 && wave.freq > 0
            ? static_cast<float>(length) / static_cast<float>(frameBytes * wave.freq)
            : 0.0f;
    return std::make_unique<AudioClip>(std::move(name),
                                       std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                       seconds, wave.freq, wave.channels);
}

std::unique_ptr<AudioClip> AudioClip::FromWavFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Audio clip file cannot be read: " + path);
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return FromWav(std::filesystem::path(path).stem().string(), bytes);
}

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> bytes, float length, int frequency,
                     int channels)
    : bytes_(std::move(bytes)), length_(length), frequency_(frequency), channels_(channels) {
    SetName(std::move(name));
    AudioDevice::AddClip(this);
}

AudioClip::~AudioClip() {
    // The device holds plain pointers, so a clip left in its list would be used after its end by
    // Close.
    AudioDevice::RemoveClip(this);
    Unanchor();
}

Mix_Chunk* AudioClip::chunk() {
    // A failure is remembered, so a bad clip is tried and logged once until ReleaseChunk clears
    // the flag. The device must be open by now, as the mixer converts the sound to the device's
    // format.
    if (!chunk_ && !chunkFailed_) {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        chunk_.reset(stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr);
        if (!chunk_) {
            chunkFailed_ = true;
            Log::Error("Audio clip " + name() + " cannot be mixed: " + Mix_GetError());
        }
    }
    return chunk_.get();
}

void AudioClip::ReleaseChunk() {
    chunk_.reset();
    chunkFailed_ = false;
}

}  // namespace engine
