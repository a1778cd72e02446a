#pragma once

// Registers the shell's widget components, so its templates can name them.
void RegisterShellWidgetTypes();
