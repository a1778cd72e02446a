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

// The mixer device, opened on first need. When it cannot be opened (no sound card), or when
// headless is asked for, nothing is heard and sources only pretend to play for the clip's
// length. Either way the last sounds started are kept in a record of plays for tests.
class AudioDevice {
public:
    // True: record instead of playing, from now on (closes an open device).
    static void SetHeadless(bool headless);
    // Opens the device when needed; true when sounds are really played.
    static bool EnsureOpen();
    // True while sounds are only recorded, not played (after EnsureOpen failed or headless).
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
