/*
 * Plays named skeleton animations on numbered tracks and reports what happened along the way.
 * SetAnimation and AddAnimation fill a track's current entry and its queue; Update moves the track
 * times on, hands over to queued entries and records notices; Apply poses the skeleton from those
 * times and only then calls the handlers. All notices pass through pending_, so no handler runs
 * inside Update or a Set or Clear call, and none is delivered before the next Apply. Each frame
 * calls Update first, then Apply.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// A looping entry sends at most this many cycles of events in one update.
constexpr long long kMaxCyclesPerUpdate = 64;

// The value of a channel pair at `time`; false when there are no keys.
bool Sample(const std::vector<BoneKey>& keys, float time, float& x, float& y) {
    if (keys.empty()) {
        return false;
    }
    if (time <= keys.front().time) {
        x = keys.front().x;
        y = keys.front().y;
        return true;
    }
    if (time >= keys.back().time) {
        x = keys.back().x;
        y = keys.back().y;
        return true;
    }
    // The time now lies strictly between the first and last key, so the key found has one before
    // it. This relies on keys sorted by time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float at, const BoneKey& key) { return at < key.time; });
    const BoneKey& b = *next;
    const BoneKey& a = *(next - 1);
    float span = b.time - a.time;
    // A stepped key holds its value until the next key. Otherwise keys x=10 at 1 s and x=20 at 3 s
    // give t=0.25 and x=12.5 at 1.5 s.
    float t = a.stepped || span <= 0 ? 0 : (time - a.time) / span;
    x = a.x + (b.x - a.x) * t;
    y = a.y + (b.y - a.y) * t;
    return true;
}

}  // namespace

float TrackEntry::animationTime() const {
    double duration = animation_->duration;
    double time = std::max(0.0, trackTime_);
    if (loop_ && duration > 0) {
        double wrapped = std::fmod(time, duration);
        // An exact multiple of the length shows the last frame, not the first: with a length of 2,
        // track time 4 gives 2 and 4.5 gives 0.5.
        return static_cast<float>(wrapped == 0 && time > 0 ? duration : wrapped);
    }
    return static_cast<float>(std::min(time, duration));
}

// The data is kept by address, so it must outlive this state.
AnimationState::AnimationState(const SkeletonData& data) : data_(&data) {}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view name, bool loop) {
    const SkeletonAnimation* animation = data_->FindAnimation(name);
    if (!animation) {
        Log::Error("Skeleton '" + data_->name() + "': no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = animation;
    entry->track_ = track;
    entry->loop_ = loop;
    return entry;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    // Made before the track is touched, so an unknown name leaves the track playing as it was.
    std::shared_ptr<TrackEntry> entry = MakeEntry(track, name, loop);
    if (!entry) {
        return nullptr;
    }
    Track& slot = tracks_[track];
    EndEntries(slot);
    Begin(slot, entry);
    return entry.get();
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    std::shared_ptr<TrackEntry> entry = MakeEntry(track, name, loop);
    if (!entry) {
        return nullptr;
    }
    Track& slot = tracks_[track];
    if (!slot.current) {
        Begin(slot, entry);
        // An empty track has no earlier entry to wait for, so the delay becomes negative track
        // time that counts up to 0. This must follow Begin, which resets the time.
        entry->trackTime_ = -std::max(0.0f, delay);
        return entry.get();
    }
    if (delay <= 0) {
        const TrackEntry& last = slot.queue.empty() ? *slot.current : *slot.queue.back();
        float duration = last.animation_->duration;
        if (last.loop_ && duration > 0 && slot.queue.empty()) {
            // Finds the end of the cycle now playing, at least the first one. A 2 s loop at 4.5 s
            // gives 3 cycles, so 6 s; a delay of -0.5 then starts the new entry at 5.5 s.
            double cycles = std::max(1.0, std::ceil(last.trackTime_ / duration));
            duration = static_cast<float>(duration * cycles);
        }
        delay = std::max(0.0f, duration + delay);
    }
    // Measured on the track time of the entry before it, which Update compares it with.
    entry->delay_ = delay;
    slot.queue.push_back(entry);
    return entry.get();
}

// The fresh mark makes the next Update hold the time still, so the first frame is not skipped by a
// long delta.
void AnimationState::Begin(Track& track, std::shared_ptr<TrackEntry> entry) {
    entry->trackTime_ = 0;
    entry->fresh_ = true;
    track.current = std::move(entry);
}

void AnimationState::EndEntries(Track& track) {
    // Queued entries have not started, so they go without any notice.
    track.queue.clear();
    if (track.current) {
        std::shared_ptr<TrackEntry> ended = std::move(track.current);
        track.current.reset();
        // An entry replaced before its Start sends no End either, so handlers see the two as a
        // pair.
        if (ended->started_) {
            Notify(Notice::End, ended);
        }
    }
}

void AnimationState::ClearTrack(int track) {
    auto found = tracks_.find(track);
    if (found == tracks_.end()) {
        return;
    }
    Track cleared = std::move(found->second);
    tracks_.erase(found);
    EndEntries(cleared);
}

void AnimationState::ClearTracks() {
    std::map<int, Track> cleared = std::move(tracks_);
    tracks_.clear();
    for (auto& [index, track] : cleared) {
        EndEntries(track);
    }
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    // Uses find rather than the index operator, so that asking does not create an empty track.
    auto found = tracks_.find(track);
    return found == tracks_.end() ? nullptr : found->second.current.get();
}

void AnimationState::Update(float delta) {
    for (auto& [index, track] : tracks_) {
        std::shared_ptr<TrackEntry> entry = track.current;
        if (!entry) {
            continue;
        }
        double from = entry->trackTime_;
        bool inclusive = entry->fresh_;
        // A negative delta or time scale holds the time; it never runs backwards.
        double to = inclusive ? from : from + std::max(0.0f, delta * timeScale * entry->timeScale);
        entry->fresh_ = false;
        entry->trackTime_ = to;
        // Recorded before Cross, so Start comes ahead of the events at time 0. A delayed entry
        // gets here once its time reaches 0.
        if (!entry->started_ && to >= 0) {
            entry->started_ = true;
            Notify(Notice::Start, entry);
        }
        Cross(entry, from, to, inclusive);
        // Queued entries whose time has come take over, with the time left in this update.
        while (!track.queue.empty() && track.current->trackTime_ >= track.queue.front()->delay_) {
            std::shared_ptr<TrackEntry> next = track.queue.front();
            track.queue.erase(track.queue.begin());
            // With the current entry at 1.2 s and a delay of 1 s, the next one begins at 0.2 s.
            // The loop repeats, so one long update can pass through several queued entries.
            double left = track.current->trackTime_ - next->delay_;
            Notify(Notice::End, track.current);
            track.current = next;
            next->trackTime_ = left;
            // The time left over has already moved this entry, so the next Update must advance it
            // normally.
            next->fresh_ = false;
            next->started_ = true;
            Notify(Notice::Start, next);
            Cross(next, 0, left, true);
        }
    }
}

void AnimationState::Cross(const std::shared_ptr<TrackEntry>& entry, double from, double to,
                           bool inclusive) {
    if (to < 0) {
        return;
    }
    // The delay ended within this update, so time 0 itself has to count as crossed.
    if (from < 0) {
        from = 0;
        inclusive = true;
    }
    const SkeletonAnimation& animation = *entry->animation_;
    double duration = animation.duration;
    // Leaving out the start of the range keeps an event that falls exactly between two updates
    // from being sent twice.
    auto crossed = [&](double at) { return (at > from || (inclusive && at == from)) && at <= to; };
    if (entry->loop_ && duration > 0) {
        long long first = static_cast<long long>(std::floor(from / duration));
        long long last = static_cast<long long>(std::floor(to / duration));
        // Cycles past the cap send no notices, though the track time still advances in full.
        last = std::min(last, first + kMaxCyclesPerUpdate);
        for (long long cycle = first; cycle <= last; ++cycle) {
            // With a 2 s loop going from 1.5 to 4.5, cycles 0 to 2 are checked: an event at 0.5 is
            // sent for 2.5 and 4.5, and Complete for 2 and 4.
            double start = static_cast<double>(cycle) * duration;
            for (const SkeletonEvent& event : animation.events) {
                if (crossed(start + event.time)) {
                    Notify(Notice::Event, entry, &event);
                }
            }
            double end = start + duration;
            if (end > from && end <= to) {
                Notify(Notice::Complete, entry);
            }
        }
        return;
    }
    // A loop of zero length also ends up here, which avoids a division by zero; it completes once,
    // at time 0.
    for (const SkeletonEvent& event : animation.events) {
        if (event.time <= duration && crossed(event.time)) {
            Notify(Notice::Event, entry, &event);
        }
    }
    if (crossed(duration)) {
        Notify(Notice::Complete, entry);
    }
}

void AnimationState::Notify(Notice notice, const std::shared_ptr<TrackEntry>& entry,
                            const SkeletonEvent* event) {
    // The shared pointer keeps a replaced entry alive until its notices are sent. The event is
    // only pointed to, so the animation data must stay in place until then.
    pending_.push_back({notice, entry, event});
}

void AnimationState::Apply(Skeleton& skeleton) {
    skeleton.SetToSetupPose();
    // Timelines address bones by index, so a skeleton built from other data stays in its setup
    // pose. The notices are still sent.
    if (&skeleton.data() == data_) {
        for (const auto& [index, track] : tracks_) {
            if (!track.current || track.current->trackTime_ < 0) {
                continue;
            }
            float time = track.current->animationTime();
            for (const BoneTimeline& timeline : track.current->animation_->timelines) {
                Bone& bone = skeleton.bones()[static_cast<size_t>(timeline.bone)];
                const BoneData& setup = *bone.data;
                float x = 0;
                float y = 0;
                if (Sample(timeline.translate, time, x, y)) {
                    // Keys are offsets from the setup pose, not from the bone's present value, so
                    // a later track replaces an earlier one on the channels it has keys for. A
                    // setup x of 30 with a key of 15 gives 45.
                    bone.x = setup.x + x;
                    bone.y = setup.y + y;
                }
                if (Sample(timeline.rotate, time, x, y)) {
                    bone.rotation = setup.rotation + x;
                }
                if (Sample(timeline.scale, time, x, y)) {
                    // Scale keys multiply the setup: 2 with a key of 0.5 gives 1.
                    bone.scaleX = setup.scaleX * x;
                    bone.scaleY = setup.scaleY * y;
                }
            }
        }
    }
    // Done before the notices go out, so handlers see the finished pose.
    skeleton.UpdateWorldTransform();
    // Handlers may set animations (adding End notices) or apply again; all is sent in order.
    std::vector<Pending> sending = std::move(pending_);
    // Must be empty before the first handler runs, or an Apply called from a handler would send
    // the same notices again.
    pending_.clear();
    // Goes by index because the list grows inside the loop, which would invalidate iterators.
    for (size_t i = 0; i < sending.size(); ++i) {
        Send(sending[i]);
        if (!pending_.empty()) {
            sending.insert(sending.end(), pending_.begin(), pending_.end());
            pending_.clear();
        }
    }
}

void AnimationState::Send(const Pending& pending) {
    TrackEntry& entry = *pending.entry;
    switch (pending.notice) {
        case Notice::Start:
            if (entry.onStart) {
                entry.onStart(entry);
            }
            break;
        case Notice::Event:
            if (entry.onEvent) {
                entry.onEvent(entry, *pending.event);
            }
            break;
        case Notice::Complete:
            if (entry.onComplete) {
                entry.onComplete(entry);
            }
            break;
        case Notice::End:
            if (entry.onEnd) {
                entry.onEnd(entry);
            }
            break;
    }
    // A copy, so that listeners may add or remove listeners while being called. One removed during
    // this notice can still receive it.
    std::vector<std::pair<int, Listener>> listeners = listeners_;
    for (const auto& [handle, listener] : listeners) {
        listener(pending.notice, entry, pending.event);
    }
}

int AnimationState::AddListener(Listener listener) {
    // Handles count up from 1 and are not reused after a removal, so a stale handle removes
    // nothing.
    int handle = nextHandle_++;
    listeners_.emplace_back(handle, std::move(listener));
    return handle;
}

void AnimationState::RemoveListener(int handle) {
    std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

}  // namespace engine
