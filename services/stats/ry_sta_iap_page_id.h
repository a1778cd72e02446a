#pragma once

// The screen a purchase was made from, as the payment statistics and "iap.dat" number it.
enum class RyStaIapPageId : int { None = 0, PromoteDialog = 1, Game = 2 };
