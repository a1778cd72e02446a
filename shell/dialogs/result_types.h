#pragma once

// Registers the component types of the end-of-round screens: best score, result and the
// multiplied-reward offer.
void RegisterResultScreenTypes();
