#pragma once

#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip;

// One sound started, as the device's record of plays keeps it.
struct RecordedPlay {
    std::string clip;
    float volume = 1;  // the source's volume times the one-shot scale
    double time = 0;   // real seconds since start-up
    bool oneShot = true;
};

enum class AudioMode {
    Auto,      // the sound device; recorded only without one or on SDL's dummy driver
    Headless,  // recorded only
    Device,    // the sound device, the dummy driver too; recorded only without one
};

// The mixer device, opened on first need. Without a device (no sound card: one warning), on
// SDL's dummy driver in Auto mode, or when headless, nothing is mixed and sources only
// pretend to play for the clip's length, on the engine's real-time clock. Either way the last
// sounds started are kept in a record of plays for tests.
class AudioDevice {
public:
    // Closes an open device; the next sound opens it in the new mode.
    static void SetMode(AudioMode mode);
    // Opens the device when needed; true when sounds are really mixed.
    static bool EnsureOpen();
    // True while sounds are only recorded, not mixed (after EnsureOpen).
    static bool recording();

    // The last kMaxRecordedPlays sounds started, oldest first.
    static constexpr size_t kMaxRecordedPlays = 1000;
    static const std::vector<RecordedPlay>& recordedPlays();
    static void ClearRecordedPlays();

    // Closes the device; the next sound opens it again (and may log its warning again).
    static void Close();

    // Real seconds since start-up: the engine's clock when there is an engine.
    static double Now();

    // Book-keeping for clips and sources.
    static void Record(RecordedPlay play);
    static void AddClip(AudioClip* clip);
    static void RemoveClip(AudioClip* clip);
    // The channel's current owner (a source's instance id), 0 for none.
    static int& ChannelOwner(int channel);
    // Plays a chunk on a free channel, adding channels when all are busy; -1 on failure.
    static int PlayOnFreeChannel(Mix_Chunk* chunk, int loops);
};

}  // namespace engine
