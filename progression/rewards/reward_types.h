#pragma once

// Registers the component types of the lucky spin, the flip card and their buttons.
void RegisterRewardTypes();
