#pragma once

// Registers the component types of the daily challenge's screens.
void RegisterDailyChallengeTypes();
