#pragma once

// Registers the component types of the game page's bars and in-game popups for templates.
void RegisterShellBarTypes();
