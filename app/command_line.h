#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/window_renderer.h"

namespace spider_app {

// What the command line asks of the executable.
struct AppOptions {
    bool headless = false;
    long long frames = 0;  // 0: run until quit
    std::string dataDir;
    bool help = false;
    bool version = false;
    // Window or headless screen size in pixels.
    int width = 540;
    int height = 960;
    // How the window is drawn.
    engine::render::WindowBackEnd renderer = engine::render::kDefaultWindowBackEnd;
    // Where to write the last frame as PNG; empty for none.
    std::string screenshot;
    // A script of taps to play into the game (see ScriptedTaps); empty for none.
    std::string taps;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line was understood
};

// Reads the executable's arguments (without the program name). The environment lookup gives
// the default data folder: $XDG_DATA_HOME/spider, else $HOME/.local/share/spider.
class CommandLine {
public:
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    static ParseResult Parse(const std::vector<std::string>& args, const Environment& environment);
    static std::string DefaultDataDir(const Environment& environment);
    static std::string Usage();
};

}  // namespace spider_app
