#pragma once

// Registers the rate and update dialogs for templates, and their tasks.
void RegisterRateTypes();
