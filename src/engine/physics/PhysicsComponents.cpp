/*
 * Fills a component registry with the physics component types, each under a string built from the
 * type's own kTypeName, so the name stays with its class and a further component type would need a
 * Register line of its own here.
 */
#include "engine/physics/PhysicsComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>(std::string(Rigidbody::kTypeName));
    registry.Register<BoxCollider>(std::string(BoxCollider::kTypeName));
    registry.Register<SphereCollider>(std::string(SphereCollider::kTypeName));
    registry.Register<CapsuleCollider>(std::string(CapsuleCollider::kTypeName));
    registry.Register<MeshCollider>(std::string(MeshCollider::kTypeName));
}

}  // namespace engine
