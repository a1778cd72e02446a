#pragma once

#include <string>

// Scene files are text assets of the bundle "scenes" named by their scene
// (assets/bundles/scenes/game.json is the scene "game").
constexpr const char* kSceneBundle = "scenes";

// Registers the scene; its load builds the file's objects, or logs an error naming the file when
// the bundle has none or it is wrong.
void RegisterBundledScene(const std::string& sceneName);
