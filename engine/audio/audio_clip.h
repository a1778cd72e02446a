#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A sound loaded from a WAV file. The mixer's copy is made when the audio device first plays
// the clip, so clips load and report their length without a device.
class AudioClip final : public Object {
public:
    // A clip from the bytes of a WAV file; null, with a logged error, when they are not one.
    static std::unique_ptr<AudioClip> FromWav(std::string name,
                                              std::span<const std::uint8_t> bytes);
    // A clip from a WAV file, named after the file without folder and extension.
    static std::unique_ptr<AudioClip> FromWavFile(const std::string& path);

    ~AudioClip() override;

    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // The mixer's sound, made on first use; null when the mixer cannot read it.
    Mix_Chunk* chunk();
    // Forgets the mixer's sound (the device is closing).
    void ReleaseChunk();

    AudioClip(std::string name, std::vector<std::uint8_t> bytes, float length, int frequency,
              int channels);

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };

    std::vector<std::uint8_t> bytes_;
    float length_;
    int frequency_;
    int channels_;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk_;
    bool chunkFailed_ = false;
};

}  // namespace engine
