#pragma once

// Registers every component type that the scenes and templates name: the engine's UI and
// animation types, the widgets, screen adapters, views and atlas images, the data and theme
// records, the table's types, the game scene's, the shell's dialogs, page and start-up scenes.
// Safe to call again.
void RegisterGameComponentTypes();
