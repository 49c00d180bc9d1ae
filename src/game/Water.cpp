/*
 * Moves a prepared splash to where a collider entered, then destroys it after a delay. The used
 * count is also the index of the next splash, so with three prepared the fourth entry gets none.
 */
#include "game/Water.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

void Water::OnTriggerEnter(engine::Collider& other) {
    if (splashesUsed < 0 || static_cast<std::size_t>(splashesUsed) >= waterSplashes.size())
        return;
    engine::Ref<engine::Object> splashRef = waterSplashes[static_cast<std::size_t>(splashesUsed)];
    // Counted before the null check, so an empty slot costs one entry its splash but does not
    // block the later ones.
    ++splashesUsed;
    engine::Object* splash = splashRef.get();
    if (splash == nullptr)
        return;
    const engine::Vec3 at = other.transform().position();
    engine::Transform& t = splash->transform();
    // Detached first, so that the local scale of 1 set next is also the world scale.
    t.SetParent(nullptr, true);
    t.SetLocalScale(engine::Vec3(1.0f));
    t.SetPosition(engine::Vec3(at.x, transform().position().y, at.z));
    t.SetRotation(engine::math::Euler(engine::Vec3(90.0f, 0.0f, 0.0f)));
    splash->SetActive(true);
    StartRoutine(DestroyLater(splashRef));
}

engine::Routine Water::DestroyLater(engine::Ref<engine::Object> splash) {
    co_await engine::wait::Seconds{kSplashLifetimeSeconds};
    if (engine::Object* o = splash.get())
        o->Destroy();
}

void Water::Fields(engine::FieldVisitor& v) {
    v.Field("waterSplashes", waterSplashes);
    v.Field("splashesUsed", splashesUsed);
}

}  // namespace game
