/*
 * Builds scene content for the rendering tests. AddMesh puts one coloured mesh object into the
 * active scene and hands back its renderer for further settings; BuildDemoScene uses it to lay out
 * a whole arena from fixed positions, then adds a label and confetti. The label finds its parent
 * by name, so the characters have to be made before it.
 */
#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/WorldText.h"
#include "engine/text/FlagSheet.h"
#include "engine/text/TextResources.h"

namespace render_test {

// The position is local when a parent is given and in world space otherwise. The renderer is
// returned so that a caller can set what has no parameter here, such as roundness, or reach the
// new object through object().
inline engine::MeshRenderer& AddMesh(engine::World& world, const std::string& name, engine::MeshShape shape,
                                     const engine::Vec3& size, const engine::Vec3& position,
                                     const engine::Vec4& color, engine::Object* parent = nullptr) {
    engine::Object& o = world.scenes().active().CreateObject(name, parent);
    if (parent != nullptr) {
        o.transform().SetLocalPosition(position);
    } else {
        o.transform().SetPosition(position);
    }
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->SetColor(color);
    return *r;
}

/// A little arena as the game shows it: an island of grass on the sea, four capsule characters with
/// eyes and blob shadows, a name label with a flag and a burst of confetti.
inline void BuildDemoScene(engine::World& world) {
    using engine::MeshShape;
    using engine::Vec3;
    using engine::Vec4;
    engine::Scene& scene = world.scenes().active();

    engine::Object& cam = scene.CreateObject("Camera");
    cam.transform().SetPosition({0.0f, 7.5f, -9.5f});
    cam.transform().LookAt({0.0f, 0.3f, 0.5f});
    cam.AddComponent<engine::Camera>()->fieldOfView = 50.0f;

    engine::Object& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, 35.0f, 0.0f});
    sun.AddComponent<engine::Light>();

    AddMesh(world, "Sea", MeshShape::Plane, {80.0f, 1.0f, 80.0f}, {0.0f, -1.2f, 0.0f},
            {0.18f, 0.55f, 0.85f, 1.0f});
    // The island is 2 high and centred at y = -1, so its top lies at 0: the ground that walls,
    // characters and shadows are placed against.
    AddMesh(world, "Island", MeshShape::RoundedBox, {12.0f, 2.0f, 12.0f}, {0.0f, -1.0f, 0.0f},
            {0.45f, 0.78f, 0.35f, 1.0f})
        .roundness = 0.4f;
    const Vec4 wall{0.95f, 0.72f, 0.45f, 1.0f};
    // The walls' outer faces lie at 5.75 + 0.25 = 6, the island's edge. The side walls are 11 long
    // and end at z = 5.5, where the north wall begins. The side towards the camera stays open.
    AddMesh(world, "WallN", MeshShape::RoundedBox, {12.0f, 0.6f, 0.5f}, {0.0f, 0.3f, 5.75f}, wall);
    AddMesh(world, "WallE", MeshShape::RoundedBox, {0.5f, 0.6f, 11.0f}, {5.75f, 0.3f, 0.0f}, wall);
    AddMesh(world, "WallW", MeshShape::RoundedBox, {0.5f, 0.6f, 11.0f}, {-5.75f, 0.3f, 0.0f}, wall);
    AddMesh(world, "Bumper", MeshShape::Cylinder, {1.4f, 0.5f, 1.4f}, {0.0f, 0.25f, 2.0f},
            {0.9f, 0.3f, 0.35f, 1.0f});

    const Vec3 spots[] = {{-2.5f, 0.0f, -1.0f}, {1.0f, 0.0f, -2.0f}, {3.0f, 0.0f, 1.0f}, {-1.5f, 0.0f, 2.5f}};
    const Vec4 colors[] = {{0.95f, 0.3f, 0.3f, 1.0f},
                           {0.25f, 0.55f, 0.95f, 1.0f},
                           {0.98f, 0.8f, 0.2f, 1.0f},
                           {0.6f, 0.4f, 0.9f, 1.0f}};
    // A body 1.6 high is raised by 0.8 so that its foot touches the ground.
    for (int i = 0; i < 4; ++i) {
        engine::MeshRenderer& body =
            AddMesh(world, "Character" + std::to_string(i), MeshShape::Capsule, {0.9f, 1.6f, 0.9f},
                    spots[i] + Vec3{0.0f, 0.8f, 0.0f}, colors[i]);
        engine::Object& o = body.object();
        // The target has the height of the body's centre, so the character turns towards the
        // camera's side without tilting.
        o.transform().LookAt(Vec3{0.0f, 0.8f, -9.5f});
        // Eyes are children of the body, in its local space with +z ahead. The eye reaches z =
        // 0.38 + 0.11 = 0.49 and the pupil 0.47 + 0.055 = 0.525, so the pupil shows in front of
        // the white.
        for (float side : {-1.0f, 1.0f}) {
            AddMesh(world, "Eye", MeshShape::Sphere, Vec3{0.22f}, {0.16f * side, 0.35f, 0.38f}, Vec4{1.0f},
                    &o);
            AddMesh(world, "Pupil", MeshShape::Sphere, Vec3{0.11f}, {0.16f * side, 0.35f, 0.47f},
                    {0.05f, 0.05f, 0.08f, 1.0f}, &o);
        }
        auto* blob = o.AddComponent<engine::BlobShadow>();
        blob->radius = 0.85f;
        blob->groundY = 0.0f;
    }

    // Without text resources the scene is still built, only with no label.
    if (auto* text = engine::TextResources::Install(world)) {
        const auto* flags = text->sheets().Find(engine::FlagSheet::kName);
        // A missing sheet or code falls back to index 0, which keeps the sprite tag well formed.
        const int us = flags != nullptr ? flags->FindIndexByCode("US").value_or(0) : 0;
        engine::Object& label = scene.CreateObject("Label", world.FindRoot("Character1"));
        label.transform().SetLocalPosition({0.0f, 1.35f, 0.0f});
        auto* t = label.AddComponent<engine::WorldText>();
        t->text = "<sprite=\"flags\" index=" + std::to_string(us) + "> Ana";
        t->size = 0.55f;
        t->outlineWidth = 0.05f;
    }

    engine::Object& party = scene.CreateObject("Confetti");
    party.transform().SetPosition({3.0f, 1.6f, 1.0f});
    auto* burst = party.AddComponent<engine::ParticleBurst>();
    // Set the count before Play, which creates the particles at once.
    burst->count = 60;
    burst->speed = 6.0f;
    burst->Play();
}

}  // namespace render_test
