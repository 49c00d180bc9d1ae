/*
 * Keeps the disc on the floor by a ray cast in LateUpdate from the parent body's centre of mass. A
 * hit places and tilts the disc to the surface; a miss hides it through Show, which scales it to
 * zero.
 */
#include "characters/GroundDisc.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"

namespace characters {

void GroundDisc::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("lift", lift);
    visitor.Field("reach", reach);
}

void GroundDisc::Awake() {
    body_ = object().GetComponentInParent<engine::Rigidbody>();
    // Must be saved before Show first writes a zero scale, or the disc could not get its size
    // back.
    shownScale_ = transform().localScale();
}

void GroundDisc::LateUpdate() {
    auto* physics = world().FindSystem<engine::PhysicsSystem>();
    if (body_ == nullptr || physics == nullptr || world().FindSystem<engine::RenderSystem>() == nullptr)
        return;
    const int floor = world().layers().FindLayer(kFloorLayer);
    engine::RaycastHit hit;
    // From the body's centre: its feet may point anywhere.
    const engine::Vec3 centre = body_->transform().TransformPoint(body_->centerOfMass());
    // The layer test comes first so that a negative index never reaches the shift.
    const bool found = floor >= 0 && physics->Raycast(centre, engine::math::kDown, reach, hit,
                                                      engine::LayerMask{1} << floor);
    Show(found);
    // Lifting along the normal also works on slopes; on a flat floor at height 0, a lift of 0.02
    // puts the disc at 0.02.
    if (found)
        transform().SetPositionAndRotation(hit.point + hit.normal * lift,
                                           engine::math::LookRotation(engine::math::kForward, hit.normal));
}

void GroundDisc::Show(bool shown) {
    // shown_ starts true to match the untouched scale, so the scale is written only when
    // visibility changes.
    if (shown == shown_)
        return;
    shown_ = shown;
    transform().SetLocalScale(shown ? shownScale_ : engine::Vec3(0.0f));
}

}  // namespace characters
