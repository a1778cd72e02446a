#pragma once

#include <functional>
#include <string>

namespace engine {

// Facts about the running application, set by the app at start, and the request to quit.
class Application {
public:
    // Folder for files that survive restarts (stored preferences and game files).
    static const std::string& persistentDataPath();
    // Folder of the read-only content shipped with the game.
    static const std::string& streamingAssetsPath();
    static const std::string& version();
    static bool isFocused();
    static bool isPaused();
    // Asks the host to stop after the current frame (OnApplicationQuit is sent then).
    static void Quit();
    static bool quitRequested();
    // Hands the address ("https:", "mailto:" ...) to the opener the window host set; without
    // one (headless) it is logged and dropped.
    static void OpenURL(const std::string& url);
    // Empty: none.
    static void SetURLOpener(std::function<void(const std::string&)> opener);
};

}  // namespace engine
