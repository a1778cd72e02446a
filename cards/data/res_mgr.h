#pragma once

#include "data/res/res_mgr.h"
#include "framework/singleton.h"

namespace CardGame {

// The card game's own bundles, opened from the streaming-assets folder (deciphered when the name
// says so) on first demand and kept for the process; a bundle that fails to open is tried again
// on the next request.
class ResMgr : public Vorn::TSingleton<ResMgr>, public BundleShelf {
public:
    ResMgr();
};

}  // namespace CardGame
