/*
 * Advances the client's transfers and runs due completions before updates.
 */
#include "engine/net/HttpSystem.h"

namespace engine::net {

void HttpSystem::OnBeforeUpdate(World& world) {
    (void)world;
    client_.Poll();
}

}  // namespace engine::net
