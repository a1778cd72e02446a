/*
 * Makes the bag's component classes known to the engine's type registry, one call per class, with
 * the base cell ahead of the win-animation cell derived from it.
 */
#include "progression/bag/bag_types.h"

#include "engine/core/type_info.h"
#include "framework/views/list_view.h"
#include "progression/bag/bag_card_face_dialog.h"
#include "progression/bag/bag_cells.h"
#include "progression/bag/bag_dialog.h"
#include "progression/bag/card_face_new_comming_panel.h"
#include "progression/bag/card_face_table_view.h"

void RegisterBagTypes() {
    // Comes from the framework's list views, not from the bag.
    engine::RegisterType<Vorn::UListItemView>();
    engine::RegisterType<BagBaseCell>();
    engine::RegisterType<BagWinAnimationCell>();
    engine::RegisterType<BagCardFaceCell>();
    engine::RegisterType<CardFaceTableView>();
    engine::RegisterType<BagCardFaceDialogCell>();
    engine::RegisterType<BagCardFaceDialog>();
    engine::RegisterType<BagDialog>();
    engine::RegisterType<CardFaceAnimation>();
    engine::RegisterType<CardFaceNewCommingPanel>();
}
