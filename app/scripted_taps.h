#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace spider_app {

// Taps played into the game from a text file (--taps): each line "FRAME X Y" taps the screen at
// pixel (X, Y), counted from the top left, and "FRAME PATH" taps the middle of the active
// object found by that name or path (as GameObject::Find finds it), in frame FRAME (the first
// frame is 1). Empty lines and lines starting with '#' are skipped. Installed, it feeds the
// engine's input queue ahead of the input stage until the engine goes.
class ScriptedTaps {
public:
    struct Tap {
        long long frame = 0;
        float x = 0;
        float y = 0;
        // Set: the object to tap instead of the pixel.
        std::string object;
    };

    // The taps of a script text; nothing, with `error` naming the line, when a line does not
    // read as a tap.
    static std::optional<ScriptedTaps> Parse(const std::string& text, std::string& error);
    // The script of a file; nothing, with `error` set, when it cannot be read or parsed.
    static std::optional<ScriptedTaps> Load(const std::string& path, std::string& error);

    const std::vector<Tap>& taps() const { return m_taps; }

    ScriptedTaps(const ScriptedTaps&) = delete;
    ScriptedTaps& operator=(const ScriptedTaps&) = delete;
    ScriptedTaps(ScriptedTaps&&) = default;
    ScriptedTaps& operator=(ScriptedTaps&&) = default;
    ~ScriptedTaps();

    // Starts playing the taps into `engine`, which must outlive this object.
    void Install(engine::Engine& engine);

private:
    explicit ScriptedTaps(std::vector<Tap> taps) : m_taps(std::move(taps)) {}
    void PushDue(engine::Engine& engine);

    std::vector<Tap> m_taps;
    std::size_t m_next = 0;
    engine::Engine* m_engine = nullptr;
    int m_stage = -1;
};

}  // namespace spider_app
