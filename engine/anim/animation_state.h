#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"

namespace engine {

// One animation on a track: playing (the track's current entry) or queued behind it.
class TrackEntry {
public:
    const SkeletonAnimation& animation() const { return *animation_; }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    // Seconds played; negative while a delay runs.
    float trackTime() const { return static_cast<float>(trackTime_); }
    // The time in the animation shown (wrapped for a loop, held at the end otherwise).
    float animationTime() const;
    float timeScale = 1;

    // Called for this entry only, before the state's listeners.
    std::function<void(TrackEntry&)> onStart;
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&)> onEnd;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

private:
    friend class AnimationState;

    const SkeletonAnimation* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    double trackTime_ = 0;
    // A queued entry starts this long after the entry before it started.
    float delay_ = 0;
    bool fresh_ = true;
    bool started_ = false;
};

// Tracks of animations on a skeleton. A track plays one entry at a time; later tracks pose over
// earlier ones. Times are set by Update; Apply poses the skeleton and then sends what happened
// (start, custom events, complete, end) to the entries and the listeners, in order.
//
// An entry set on a track shows its first frame (and sends its events at 0) on the first
// Update after it was set. A looping entry completes at the end of each cycle; one that does
// not loop completes once and holds its last frame until it is replaced or cleared.
class AnimationState {
public:
    enum class Notice { Start, Event, Complete, End };
    using Listener =
        std::function<void(Notice notice, TrackEntry& entry, const SkeletonEvent* event)>;

    explicit AnimationState(const SkeletonData& data);

    // Replaces the track's entries (the current one ends); null, with an error logged, for an
    // unknown animation. The entry lives until its End has been sent.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues an animation to start `delay` seconds after the last queued one starts; with
    // delay <= 0, that many seconds after it finishes (a loop: its next cycle end).
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    // The track's playing entry; null when the track is empty.
    TrackEntry* GetCurrent(int track) const;

    void Update(float delta);
    // Sets the skeleton to its setup pose, poses it with every track and sends the notices
    // gathered since the last Apply.
    void Apply(Skeleton& skeleton);

    // Listeners of every entry's notices; the handle is for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int handle);

    float timeScale = 1;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };
    struct Pending {
        Notice notice;
        std::shared_ptr<TrackEntry> entry;
        const SkeletonEvent* event;
    };

    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop);
    void Begin(Track& track, std::shared_ptr<TrackEntry> entry);
    void EndEntries(Track& track);
    // Sends the events and completions crossed in (from, to] ([from, to] when `inclusive`).
    void Cross(const std::shared_ptr<TrackEntry>& entry, double from, double to, bool inclusive);
    void Notify(Notice notice, const std::shared_ptr<TrackEntry>& entry,
                const SkeletonEvent* event = nullptr);
    void Send(const Pending& pending);

    const SkeletonData* data_;
    std::map<int, Track> tracks_;
    std::vector<Pending> pending_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextHandle_ = 1;
};

}  // namespace engine
