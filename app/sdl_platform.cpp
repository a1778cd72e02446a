#include "app/sdl_platform.h"

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace spider_app {
namespace {

engine::KeyCode ToKey(SDL_Keycode key) {
    using engine::KeyCode;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        default:
            return KeyCode::Other;
    }
}

}  // namespace

SdlPlatform::~SdlPlatform() {
    if (renderStage_ != 0 && engine::Engine::HasCurrent()) {
        engine::Engine::Current().RemoveFrameStage(renderStage_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

bool SdlPlatform::Open(engine::Engine& engine, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow("Spider Solitaire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        engine::Log::Error(std::string("The window could not open: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    int pixelsWide = width;
    int pixelsHigh = height;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh);
    }
    engine::Screen::SetSize(pixelsWide, pixelsHigh);
    renderStage_ = engine.AddFrameStage(engine::FrameStage::Render, 1000, "window present",
                                        [this] { Present(); });
    SDL_StartTextInput();
    return true;
}

void SdlPlatform::Present() {
    if (renderer_ == nullptr) {
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0x0B, 0x4D, 0x2C, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

void SdlPlatform::PumpEvents(engine::Engine& engine) {
    using engine::InputEvent;
    using engine::InputEventType;
    // SDL counts from the top left in window points; the engine from the bottom left in pixels.
    auto toScreen = [this](int x, int y) {
        int pointsWide = 1;
        int pointsHigh = 1;
        SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
        const float sx = static_cast<float>(engine::Screen::width()) / std::max(1, pointsWide);
        const float sy = static_cast<float>(engine::Screen::height()) / std::max(1, pointsHigh);
        return engine::Vector2{x * sx, engine::Screen::height() - y * sy};
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                engine::Application::Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    InputEvent input;
                    input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown
                                                                   : InputEventType::PointerUp;
                    input.position = toScreen(event.button.x, event.button.y);
                    engine.input().Push(input);
                }
                break;
            case SDL_MOUSEMOTION: {
                InputEvent input;
                input.type = InputEventType::PointerMove;
                input.position = toScreen(event.motion.x, event.motion.y);
                engine.input().Push(input);
                break;
            }
            case SDL_MOUSEWHEEL: {
                InputEvent input;
                input.type = InputEventType::Scroll;
                input.scrollDelta = {static_cast<float>(event.wheel.x),
                                     static_cast<float>(event.wheel.y)};
                engine.input().Push(input);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                InputEvent input;
                input.type =
                    event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                input.key = ToKey(event.key.keysym.sym);
                engine.input().Push(input);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent input;
                input.type = InputEventType::Text;
                input.text = event.text.text;
                engine.input().Push(input);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = event.window.data1;
                        int h = event.window.data2;
                        if (renderer_ != nullptr) {
                            SDL_GetRendererOutputSize(renderer_, &w, &h);
                        }
                        engine::Screen::SetSize(w, h);
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine.SendApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine.SendApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        engine.SendApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (engine::Application::isPaused()) {
                            engine.SendApplicationPause(false);
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace spider_app
