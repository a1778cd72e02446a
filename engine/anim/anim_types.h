#pragma once

namespace engine {

// Registers the animation components, so that scene and prefab files can name them.
void RegisterAnimTypes();

}  // namespace engine
