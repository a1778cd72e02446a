#pragma once

namespace engine {

class AnimationClip;
class GameObject;

// The playing of one clip on an object: its time, the sampling and the events crossed. Used by
// the animation components.
class ClipPlayback {
public:
    // Starts at `time` seconds into the clip; events at exactly that time fire on the next
    // Advance. A null clip plays nothing but its time still runs.
    void Start(const AnimationClip* clip, double time);
    void Stop();

    // Moves the time by `delta`, samples the clip on `root` and sends the events whose times
    // were crossed, in order, to `root`'s components by name. A restart or stop from inside an
    // event handler ends the sending.
    void Advance(GameObject& root, double delta);

    const AnimationClip* clip() const { return clip_; }
    bool playing() const { return playing_; }
    // Seconds since the start of the clip (past its length, it goes on counting).
    double time() const { return time_; }
    // time / length; 0 for an empty clip.
    double normalizedTime() const;
    // A clip that does not loop and whose end has been reached.
    bool finished() const;

private:
    void SendEvents(GameObject& root, double from, double to, bool includeFrom);

    const AnimationClip* clip_ = nullptr;
    double time_ = 0;
    bool fresh_ = false;
    bool playing_ = false;
    unsigned generation_ = 0;
};

}  // namespace engine
