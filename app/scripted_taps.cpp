/*
 * Reads a script into a list of taps ordered by frame, then plays it with an index that moves
 * forward as frames pass. Load hands the file's text to Parse, Install hooks PushDue into the
 * engine's input stage, and PushDue queues a pointer press and release for each tap that is due.
 * The hook keeps this object's address, so the object must be in its final place before Install.
 */
#include "app/scripted_taps.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/input_events.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace spider_app {

std::optional<ScriptedTaps> ScriptedTaps::Parse(const std::string& text, std::string& error) {
    std::vector<Tap> taps;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // The blank test comes first, so front() is not called on an empty line. A '#' after
        // leading spaces does not start a comment.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line.front() == '#') {
            continue;
        }
        std::istringstream fields(line);
        Tap tap;
        std::string target;
        // Skipping white space before getline makes the target start with a visible character, so
        // front() below has one to read and the trimming keeps at least that one.
        if (fields >> tap.frame && tap.frame >= 1 && std::getline(fields >> std::ws, target)) {
            target.erase(target.find_last_not_of(" \t\r") + 1);
            std::istringstream pixel(target);
            std::string extra;
            // Two numbers and nothing after them make a pixel: "30 270 480" passes, while "30 270
            // 480 5" falls through and ends as an error.
            if (pixel >> tap.x >> tap.y && !(pixel >> extra)) {
                taps.push_back(tap);
                continue;
            }
            // A target that starts like a number is taken for a mistyped pixel, not an object
            // name. The cast is needed because isdigit is undefined for negative char values.
            const auto lead = static_cast<unsigned char>(target.front());
            if (!std::isdigit(lead) &&
                std::string_view("+-.").find(target.front()) == std::string_view::npos) {
                tap.object = target;
                taps.push_back(tap);
                continue;
            }
        }
        error =
            "line " + std::to_string(number) + " is not \"FRAME X Y\" or \"FRAME PATH\": " + line;
        return std::nullopt;
    }
    // PushDue stops at the first tap that is not yet due, so the list must be in frame order. The
    // stable sort keeps the file's order for taps in the same frame.
    std::stable_sort(taps.begin(), taps.end(),
                     [](const Tap& a, const Tap& b) { return a.frame < b.frame; });
    return ScriptedTaps(std::move(taps));
}

std::optional<ScriptedTaps> ScriptedTaps::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return Parse(text, error);
}

ScriptedTaps::~ScriptedTaps() {
    if (m_engine != nullptr && m_stage != -1) {
        m_engine->RemoveFrameStage(m_stage);
    }
}

void ScriptedTaps::Install(engine::Engine& engine) {
    m_engine = &engine;
    // Ahead of the input system's stage (order 0), which delivers what is queued.
    m_stage = engine.AddFrameStage(engine::FrameStage::Input, -1, "scripted taps",
                                   [this, &engine] { PushDue(engine); });
}

void ScriptedTaps::PushDue(engine::Engine& engine) {
    const long long frame = engine::Time::frameCount();
    // With taps at frames 3, 3 and 10, frame 3 plays two and leaves the index at 2 until frame 10.
    // Using <= also plays taps whose frame has already passed.
    for (; m_next < m_taps.size() && m_taps[m_next].frame <= frame; ++m_next) {
        const Tap& tap = m_taps[m_next];
        // Scripts count down from the top and the engine up from the bottom: on a screen 960 high,
        // y 100 becomes 860.
        engine::Vector2 at{tap.x, static_cast<float>(engine::Screen::height()) - tap.y};
        if (!tap.object.empty()) {
            const engine::GameObject* object = engine::GameObject::Find(tap.object);
            // Looked up when the tap is due, so the script can name objects made later. A missing
            // one costs its tap and a warning, and the index still moves on.
            if (object == nullptr) {
                engine::Log::Warning("spider: no active object " + tap.object + " to tap");
                continue;
            }
            // World units of the screen canvases are pixels from the bottom left.
            engine::Vector3 middle = object->transform()->position();
            if (const auto* rect =
                    dynamic_cast<const engine::RectTransform*>(object->transform())) {
                const auto corners = rect->GetWorldCorners();
                // Corners 0 and 2 lie opposite each other, so their average is the centre; the
                // position alone is the pivot, which may be elsewhere.
                middle = (corners[0] + corners[2]) * 0.5f;
            }
            at = {middle.x, middle.y};
        }
        for (const auto type :
             {engine::InputEventType::PointerDown, engine::InputEventType::PointerUp}) {
            engine::InputEvent event;
            event.type = type;
            event.position = at;
            engine.input().Push(event);
        }
    }
}

}  // namespace spider_app
