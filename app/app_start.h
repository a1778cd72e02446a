#pragma once

namespace engine {
class GameObject;
}

namespace spider_app {

// What the app starts before any scene: the kept object "App" with, in this order, the crash
// reporter (listening from the first frame), the app-service start (the bridge, the start-up
// interstitial, statistics and the object "Global") and the tracking-permission prompt. The
// native classes must answer already. A second call finds the object and starts nothing.
engine::GameObject* StartApp();

// What the game starts after the app: every component type its files name, the shell's hooks
// and the scenes, then the first scene.
void StartGame();

}  // namespace spider_app
