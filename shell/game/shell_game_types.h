#pragma once

// Registers the round's component types, so the scene "game" can name them, and the scene
// itself.
void RegisterShellGameTypes();
