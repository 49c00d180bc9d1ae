#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimationSystem::OnUpdate(World& world) {
    const float deltaTime = world.time().deltaTime;
    for (Animator* animator : world.FindComponents<Animator>()) {
        // An earlier animator's event may have switched this one off; destroyed ones live to the frame's end.
        if (animator->isActiveAndEnabled()) {
            animator->Update(deltaTime);
        }
    }
}

}  // namespace engine
