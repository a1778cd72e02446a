/*
 * Sets up the card game's bundle shelf with one marker.
 */
#include "cards/data/res_mgr.h"

#include <array>

namespace CardGame {

namespace {

const std::array<std::string, 1> kMarkers{"datas"};

}  // namespace

ResMgr::ResMgr() : BundleShelf(kMarkers) {}

}  // namespace CardGame
