/*
 * Drains SDL's event queue into the engine. Pointer, key, wheel and text events are queued as
 * engine input, while size, focus, pause and quit take effect as they are read. Attach must come
 * before PumpEvents, which needs the window to convert positions. WaitForEvent just sleeps until
 * something arrives and leaves it for the next PumpEvents.
 */
#include "app/sdl_platform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_system.h"

namespace spider_app {
namespace {

// Several SDL keys may share one engine key, as the back key does with Escape. Keys without a
// counterpart become Other, so their presses are still reported.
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

void SdlPlatform::Attach(SDL_Window* window) {
    window_ = window;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    // Asks for pixels, not window points, because the two differ on high-density displays and the
    // engine's screen is measured in pixels.
    SDL_GetWindowSizeInPixels(window_, &pixelsWide, &pixelsHigh);
    engine::Screen::SetSize(pixelsWide, pixelsHigh);
    // Typed characters come from SDL_TEXTINPUT events, which SDL sends while text input is
    // started; the key events carry no text.
    SDL_StartTextInput();
}

void SdlPlatform::WaitForEvent(double seconds) {
    // The null pointer leaves the event in the queue. Rounding up turns 0.0004 seconds into 1 ms
    // instead of 0, which would return at once and keep the caller spinning; a negative time
    // becomes 0.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000)));
}

void SdlPlatform::PumpEvents(engine::Engine& engine) {
    using engine::InputEvent;
    using engine::InputEventType;
    // SDL counts from the top left in window points; the engine from the bottom left in pixels.
    auto toScreen = [this](int x, int y) {
        // With a window of 540x960 points and a screen of 1080x1920 pixels both scales are 2, so a
        // click at (100, 50) becomes (200, 1820). The sizes are read for each event, so one that
        // follows a resize in the same queue uses the new shape. The lower bound of 1 prevents a
        // division by zero.
        int pointsWide = 1;
        int pointsHigh = 1;
        SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
        const float sx = static_cast<float>(engine::Screen::width()) / std::max(1, pointsWide);
        const float sy = static_cast<float>(engine::Screen::height()) / std::max(1, pointsHigh);
        return engine::Vector2{x * sx, engine::Screen::height() - y * sy};
    };
    // SDL is called just when the setting differs from the one last applied, not on each pump.
    if (engine::Screen::neverSleep() != screenSaverOff_) {
        screenSaverOff_ = engine::Screen::neverSleep();
        if (screenSaverOff_) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                // The loop goes on after this, so events queued behind the quit are still handled.
                engine::Application::Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Presses of other mouse buttons are dropped; a touch-style game has one pointer.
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
                // Sent whether or not a button is held, so moves without a press reach the input
                // system too.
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
                // Repeats of a held key arrive from SDL as further key-down events and are passed
                // on as such.
                input.type =
                    event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                input.key = ToKey(event.key.keysym.sym);
                engine.input().Push(input);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent input;
                input.type = InputEventType::Text;
                // UTF-8, so one character may take several bytes.
                input.text = event.text.text;
                engine.input().Push(input);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The window's content may be lost when it is uncovered, and an idle UI
                        // that presents just changes would not draw it again by itself. Before a
                        // UI system exists there is nothing to ask.
                        if (engine::UiSystem* ui = engine::UiSystem::current()) {
                            ui->RequestRedraw();
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = 0;
                        int h = 0;
                        // The event's own numbers are in window points, so the pixel size is read
                        // from the window.
                        SDL_GetWindowSizeInPixels(window_, &w, &h);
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
                        // SDL also reports a restore when a maximized window returns to its normal
                        // size; the check keeps that from sending a resume without a pause before
                        // it.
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
