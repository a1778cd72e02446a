#pragma once

// Registers the component types of the sign-in and bonus screens.
void RegisterSignInScreens();
