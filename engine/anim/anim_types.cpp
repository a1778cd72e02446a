#include "engine/anim/anim_types.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"

namespace engine {

void RegisterAnimTypes() {
    RegisterType<Animator>();
    RegisterType<Animation>();
}

}  // namespace engine
