#pragma once

// Registers every widget and motion-effect component, so scene and prefab files can name them.
void RegisterWidgetTypes();
