#pragma once

// The star chest's component types and its task.
void RegisterStarChestTypes();
