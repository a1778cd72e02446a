/*
 * Turns the argument strings into options in one pass from left to right and stops at the first
 * argument it cannot accept. An option with a value checks the next argument and then steps over
 * it, so the loop does not read the value as an option. When an option is repeated, the later
 * value wins. On failure the error text is set and the options hold just what was read up to
 * there, so a caller checks the error first.
 */
#include "app/command_line.h"

#include <charconv>

namespace spider_app {
namespace {

std::optional<long long> PositiveNumber(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops before the end and is refused, as are an
    // empty text, a leading space or a plus sign. A value too large for long long comes back as an
    // error, not wrapped.
    if (error != std::errc() || stop != end || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// "WxH" with both sides positive and at most 16384.
bool ParseSize(std::string_view text, int& width, int& height) {
    // The split is at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
    // for the height, which PositiveNumber refuses.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    const auto w = PositiveNumber(text.substr(0, x));
    const auto h = PositiveNumber(text.substr(x + 1));
    // The limit is checked before the casts, so both sides fit an int. The outputs are written
    // after both sides pass, so a bad size leaves them as they were.
    if (!w || !h || *w > 16384 || *h > 16384) {
        return false;
    }
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

}  // namespace

std::string CommandLine::DefaultDataDir(const Environment& environment) {
    // A variable that is set but empty counts as unset and falls through to the next choice. With
    // neither variable the result is relative to the working directory.
    if (const auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty()) {
        return *xdg + "/spider";
    }
    if (const auto home = environment("HOME"); home && !home->empty()) {
        return *home + "/.local/share/spider";
    }
    return ".local/share/spider";
}

ParseResult CommandLine::Parse(const std::vector<std::string>& args,
                               const Environment& environment) {
    ParseResult result;
    AppOptions& options = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Guards each read of args[i + 1]; for the last argument it is false, and an option that
        // needs a value then reports its error.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--frames") {
            const auto frames = hasValue ? PositiveNumber(args[i + 1]) : std::nullopt;
            if (!frames) {
                result.error = "--frames needs a positive whole number";
                return result;
            }
            options.frames = *frames;
            ++i;
        } else if (arg == "--data-dir") {
            if (!hasValue || args[i + 1].empty()) {
                result.error = "--data-dir needs a folder";
                return result;
            }
            options.dataDir = args[++i];
        } else if (arg == "--size") {
            if (!hasValue || !ParseSize(args[i + 1], options.width, options.height)) {
                result.error = "--size needs WIDTHxHEIGHT in pixels, such as 540x960";
                return result;
            }
            ++i;
        } else if (arg == "--renderer") {
            const auto backEnd =
                hasValue ? engine::render::ParseWindowBackEnd(args[i + 1]) : std::nullopt;
            if (!backEnd) {
                result.error = "--renderer needs software or opengl";
                return result;
            }
            options.renderer = *backEnd;
            ++i;
        } else if (arg == "--screenshot") {
            if (!hasValue || args[i + 1].empty()) {
                result.error = "--screenshot needs a file";
                return result;
            }
            options.screenshot = args[++i];
        } else if (arg == "--taps") {
            if (!hasValue || args[i + 1].empty()) {
                result.error = "--taps needs a file";
                return result;
            }
            options.taps = args[++i];
        } else {
            result.error = "unknown option " + arg;
            return result;
        }
    }
    // Done after the loop, so the environment is asked just when no --data-dir was given. It also
    // runs for --help and --version.
    if (options.dataDir.empty()) {
        options.dataDir = DefaultDataDir(environment);
    }
    return result;
}

std::string CommandLine::Usage() {
    return "Usage: spider [options]\n"
           "  --headless       run without a window or video\n"
           "  --frames N       quit after N frames\n"
           "  --data-dir DIR   folder for stored preferences and saved files\n"
           "                   (default: $XDG_DATA_HOME/spider or ~/.local/share/spider)\n"
           "  --size WxH       screen size in pixels (default 540x960)\n"
           "  --renderer R     how the window is drawn: software (the default: the processor\n"
           "                   draws, only what changes is shown) or opengl\n"
           "  --screenshot F   write the last frame drawn to the PNG file F\n"
           "  --taps F         tap the screen as the file F says, a line \"FRAME X Y\" a tap\n"
           "                   at pixel X, Y from the top left\n"
           "  --version        print the version and exit\n"
           "  --help           print this help and exit\n";
}

}  // namespace spider_app
