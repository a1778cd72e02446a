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

// Maps large blocks (decoded pictures, file buffers) apart from the heap, so that they go back to
// the system when freed and what start-up reads and drops does not stay resident. Call it first.
void MapLargeBlocksApart();

// What the game starts after the app: every component type its files name, the shell's hooks
// and the scenes, then the first scene.
void StartGame();

}  // namespace spider_app
