#pragma once

// Registers the bag's component types: both bags' cells and pages, the card-face showcase,
// its detail dialog and the card-face arrival panel.
void RegisterBagTypes();
