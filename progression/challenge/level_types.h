#pragma once

// Registers the component types of the levels: the experience bar and the level-up dialog.
void RegisterLevelTypes();
