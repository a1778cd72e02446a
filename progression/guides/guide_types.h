#pragma once

// Registers the component types of the guides.
void RegisterGuideTypes();
// Puts the guide and suit-guide tasks in the task manager's list and lets the settings read the
// suit guide's step (once per process).
void RegisterGuideTasks();
