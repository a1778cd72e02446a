#pragma once

// Wires the hooks that the data, framework and analytics layers leave for the shell: the save
// before a language reload, the quit question of the back key, the low frame-rate report and
// the analytics log-in's inputs. Safe to call again.
void InstallShellSeams();
