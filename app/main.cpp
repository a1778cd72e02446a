// The Spider executable: reads the command line, prepares the data folder, answers the native
// calls with the desktop stand-in, starts the app's services and runs the engine, in a window or
// headless.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_start.h"
#include "app/command_line.h"
#include "app/orientation_follower.h"
#include "app/scripted_taps.h"
#include "app/sdl_platform.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
#include "engine/render/window_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/singleton.h"
#include "native/desktop_native.h"

namespace {

constexpr engine::Color kTableGreen = engine::Color::FromBytes(0x0B, 0x4D, 0x2C);

std::optional<std::string> GetEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Runs the engine until it quits or has run its frames; the engine and its objects are gone when
// it returns.
int RunGame(const spider_app::AppOptions& options) {
    // Declared before the engine, which destroys its objects while these still exist.
    std::unique_ptr<engine::render::Renderer> renderer;
    spider_app::SdlPlatform platform;
    // The runtime atlas draws its pages with the renderer until the engine has gone.
    struct AtlasRendererReset {
        AtlasRendererReset() = default;
        ~AtlasRendererReset() { Ostra::DynamicAtlasMgr::S().SetRenderer(nullptr); }
        AtlasRendererReset(const AtlasRendererReset&) = delete;
        AtlasRendererReset& operator=(const AtlasRendererReset&) = delete;
    } const atlasRendererReset;
    engine::EngineSettings settings;
    settings.persistentDataPath = options.dataDir;
    settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
    settings.version = SPIDER_VERSION_NAME;
    settings.screenWidth = options.width;
    settings.screenHeight = options.height;
    engine::Host host(std::move(settings));
    engine::TweenManager::InstallFrameStage(host.engine());
    engine::NativeMessages::InstallFrameStage(host.engine());

    if (options.headless) {
        renderer =
            std::make_unique<engine::render::SoftwareRenderer>(options.width, options.height);
    } else {
        engine::render::Window window = engine::render::OpenWindow(
            options.renderer, {"Spider Solitaire", options.width, options.height, true});
        if (window.renderer == nullptr) {
            return 1;
        }
        platform.Attach(window.window);
        // The window shows the table's colour at once, while the game starts behind it.
        window.renderer->BeginFrame({kTableGreen.r, kTableGreen.g, kTableGreen.b, kTableGreen.a});
        window.renderer->Present();
        engine::Application::SetURLOpener([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) {
                engine::Log::Warning(std::string("spider: cannot open an address: ") +
                                     SDL_GetError());
            }
        });
        renderer = std::move(window.renderer);
    }
    Ostra::DynamicAtlasMgr::S().SetRenderer(renderer.get());
    engine::InputSystem input(host.engine());
    engine::UiSystem ui(host.engine(), renderer.get());
    ui.SetClearColor(kTableGreen);
    ui.SetKeepLastFrame(!options.screenshot.empty());
    // A window shows only frames that changed, so an idle table costs next to nothing.
    ui.SetPresentOnlyChanges(!options.headless);

    // As a phone build set to auto-rotate: the window keeps its shape until the game asks.
    engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
    spider_app::OrientationFollower orientation(host.engine(), *renderer);
    const native::DesktopNative desktop(
        {options.dataDir,
         [] { return std::pair(engine::Screen::width(), engine::Screen::height()); },
         !options.headless});
    std::optional<spider_app::ScriptedTaps> taps;
    if (!options.taps.empty()) {
        std::string error;
        taps = spider_app::ScriptedTaps::Load(options.taps, error);
        if (!taps) {
            std::fprintf(stderr, "spider: %s\n", error.c_str());
            return 2;
        }
        taps->Install(host.engine());
    }
    spider_app::StartApp();
    spider_app::StartGame();

    host.Run(options.headless ? nullptr : &platform, options.frames);
    if (!options.screenshot.empty() && !ui.lastFrame().SavePng(options.screenshot)) {
        std::fprintf(stderr, "spider: cannot write the screenshot %s\n",
                     options.screenshot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    spider_app::MapLargeBlocksApart();
    using spider_app::CommandLine;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const spider_app::ParseResult parsed = CommandLine::Parse(args, GetEnvironment);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "spider: %s\n%s", parsed.error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    const spider_app::AppOptions& options = parsed.options;
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("spider %s (%d)\n", SPIDER_VERSION_NAME, SPIDER_VERSION_CODE);
        return 0;
    }

    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        std::fprintf(stderr, "spider: cannot create the data folder %s: %s\n",
                     options.dataDir.c_str(), error.message().c_str());
        return 1;
    }

    const int result = RunGame(options);
    // The game's managers outlive the scenes but hold sounds the audio statics keep.
    Vorn::Singletons::ResetAll();
    return result;
}
