/*
 * Enters the animation, particle and skeleton component types in the engine's type registry,
 * before scenes or prefabs that name them are loaded.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/skeleton_graphic.h"

namespace engine {

void RegisterAnimTypes() {
    RegisterType<Animator>();
    RegisterType<Animation>();
    RegisterType<ParticleSystem>();
    RegisterType<ParticleSystemRenderer>();
    RegisterType<SkeletonGraphic>();
    RegisterType<BoneFollower>();
}

}  // namespace engine
