/*
 * Restarts the particle bursts on an object when it is enabled again after having started.
 */
#include "screens/BurstOnEnable.h"

#include "engine/render/ParticleBurst.h"

namespace screens {

void BurstOnEnable::OnEnable() {
    // OnEnable also comes before the component has started; that first call is ignored.
    if (!started())
        return;
    for (engine::ParticleBurst* burst : object().GetComponents<engine::ParticleBurst>()) {
        burst->Stop();
        burst->Play();
    }
}

}  // namespace screens
