#pragma once

// Registers the components of the account, cloud save, nickname, share and more-games screens
// for templates.
void RegisterAccountTypes();
