/*
 * Runs the writers of all art bundles one after another on the same root folder and then frees the
 * font data that drawing text has left in memory. A new set of pieces joins the run by adding its
 * writer to the list, and it needs the same signature as the others because the list has a single
 * element type.
 */
#include "tools/art/art.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "tools/art/account_pieces.h"
#include "tools/art/ad_pieces.h"
#include "tools/art/bag_pieces.h"
#include "tools/art/bar_pieces.h"
#include "tools/art/card_backs.h"
#include "tools/art/card_faces.h"
#include "tools/art/challenge_pieces.h"
#include "tools/art/chest_pieces.h"
#include "tools/art/effects.h"
#include "tools/art/guide_pieces.h"
#include "tools/art/home_pieces.h"
#include "tools/art/rate_pieces.h"
#include "tools/art/result_pieces.h"
#include "tools/art/reward_pieces.h"
#include "tools/art/shop_pieces.h"
#include "tools/art/sign_pieces.h"
#include "tools/art/tables.h"
#include "tools/art/thumbnails.h"
#include "tools/art/ui_pieces.h"
#include "tools/art/win_animations.h"

namespace art {

std::string WriteAll(const std::filesystem::path& root) {
    for (auto write :
         {WriteFaces,         WriteCardBacks,     WriteTables,          WriteEffects,
          WriteWinAnimations, WriteThumbnails,    WriteUiPieces,        WriteBarPieces,
          WriteAdPieces,      WriteHomePieces,    WriteChallengePieces, WriteResultPieces,
          WriteChestPieces,   WriteBagPieces,     WriteRewardPieces,    WriteGuidePieces,
          WriteShopPieces,    WriteAccountPieces, WriteRatePieces,      WriteSignPieces}) {
        // The first failure ends the run and its text goes to the caller unchanged. Bundles
        // written before it stay on disk.
        if (std::string error = write(root); !error.empty()) {
            return error;
        }
    }
    // Lets go of the fonts Cairo and Fontconfig keep between drawings.
    cairo_debug_reset_static_data();
    // Comes after Cairo's reset, because Cairo's cached fonts hold Fontconfig objects that must be
    // released first. Both calls need all drawing to be over, which holds here since every writer
    // has returned.
    FcFini();
    return {};
}

}  // namespace art
