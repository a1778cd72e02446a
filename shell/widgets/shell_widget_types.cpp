/*
 * Registers each component type with the engine by a separate call; a template naming one of them
 * needs this to have run first.
 */
#include "shell/widgets/shell_widget_types.h"

#include "engine/core/type_info.h"
#include "shell/ui/control_block.h"
#include "shell/widgets/life_bar.h"
#include "shell/widgets/notification_bg_effect.h"
#include "shell/widgets/notification_effect.h"

void RegisterShellWidgetTypes() {
    engine::RegisterType<ControlBlock>();
    engine::RegisterType<LifeBar>();
    engine::RegisterType<NotificationBgEffect>();
    engine::RegisterType<NotificationEffect>();
}
