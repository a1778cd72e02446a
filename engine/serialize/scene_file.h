#pragma once

#include <string>
#include <string_view>

#include "engine/serialize/asset_resolver.h"

// A scene file: {"objects": [ <object description>, ... ]} (see object_builder.h).
namespace engine {

// Makes the file's objects at the root of the active scene. False, with an error naming the file
// and the field, when the file is wrong; nothing is left behind then.
bool LoadSceneObjects(const std::string& path, const AssetResolver* assets = nullptr);
// The same for the text of a scene file read elsewhere (from a bundle); `fileName` names it in
// errors.
bool LoadSceneText(std::string_view text, const std::string& fileName,
                   const AssetResolver* assets = nullptr);

// Registers a scene whose builder loads the file (read when the scene loads).
void RegisterSceneFile(std::string sceneName, std::string path,
                       const AssetResolver* assets = nullptr);

}  // namespace engine
