#pragma once

namespace engine {

// Registers every UI component type, so scene and prefab files can name them.
void RegisterUiTypes();

}  // namespace engine
