/*
 * Turns shadows, trails, particles and text labels into textured triangles. `GatherEffects`
 * empties three batches, then each gather step walks one component type in the world and appends
 * to them: ground shadows to `shadows`, text outlines to `outlines`, and the rest to `effects`.
 * Trails, particles and labels are turned towards the camera here on the CPU, so the batches suit
 * only the view they were gathered with.
 */
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderGpu.h"
#include "engine/render/Trail.h"
#include "engine/render/WorldText.h"
#include "engine/text/TextResources.h"

namespace engine {

using draw::V;

void RenderSystem::Gpu::GatherEffects(World& world, const draw::View& view) {
    // The gather steps only append, so clearing has to come first or the previous call's quads
    // would remain.
    shadows.Clear();
    outlines.Clear();
    effects.Clear();
    GatherShadows(world);
    GatherTrails(world, view.eye);
    GatherParticles(world, view);
    GatherLabels(world, view);
}

void RenderSystem::Gpu::GatherShadows(World& world) {
    for (BlobShadow* blob : world.FindComponents<BlobShadow>()) {
        const float alpha = blob->CurrentOpacity();
        const float r = blob->CurrentRadius();
        if (alpha <= 0.0f || r <= 0.0f)
            continue;
        const Vec3 p = blob->transform().position();
        // Lifted slightly so the quad does not share a plane with the ground and flicker against
        // it. The object's own height does not move the quad.
        const float y = blob->groundY + 0.02f;
        const Vec4 c{0.0f, 0.0f, 0.0f, alpha};
        shadows.AddQuad(BuiltinTextures::kBlob, V({p.x - r, y, p.z - r}, {0, 0}, c),
                        V({p.x + r, y, p.z - r}, {1, 0}, c), V({p.x + r, y, p.z + r}, {1, 1}, c),
                        V({p.x - r, y, p.z + r}, {0, 1}, c));
    }
}

void RenderSystem::Gpu::GatherTrails(World& world, const Vec3& eye) {
    const float now = world.time().time;
    std::vector<Trail::Point> ribbon;
    for (Trail* trail : world.FindComponents<Trail>()) {
        ribbon.assign(trail->points().begin(), trail->points().end());
        // The ribbon ends at the object, between recorded points too.
        const Vec3 head = trail->transform().position();
        // The newest recorded point can lag behind the object, so its present position closes the
        // gap; the distance test avoids a zero-length last piece.
        if (trail->emitting && !ribbon.empty() && math::Distance(ribbon.back().position, head) > 1e-4f)
            ribbon.push_back({head, now});
        if (ribbon.size() < 2)
            continue;
        auto& out = effects.For(TextureLibrary::kWhite);
        Vec3 prevL{0.0f};
        Vec3 prevR{0.0f};
        Vec4 prevC{0.0f};
        for (std::size_t i = 0; i < ribbon.size(); ++i) {
            // The direction at a point runs between its neighbours; at either end the point stands
            // in for the missing one. Crossing it with the line to the eye gives a sideways vector
            // that keeps the ribbon facing the camera.
            const Vec3 before = ribbon[i > 0 ? i - 1 : i].position;
            const Vec3 after = ribbon[i + 1 < ribbon.size() ? i + 1 : i].position;
            const float fresh = trail->Freshness(ribbon[i], now);
            Vec3 side = glm::cross(after - before, eye - ribbon[i].position);
            // Width and alpha both shrink with freshness: width 0.4 at freshness 0.5 gives 0.1 to
            // each side and half the alpha.
            side = math::Normalized(side) * (trail->width * 0.5f * fresh);
            const Vec3 l = ribbon[i].position - side;
            const Vec3 r = ribbon[i].position + side;
            Vec4 c = trail->color;
            c.a *= fresh;
            if (i > 0) {
                out.insert(out.end(), {V(prevL, {0, 0}, prevC), V(prevR, {1, 0}, prevC), V(r, {1, 1}, c),
                                       V(prevL, {0, 0}, prevC), V(r, {1, 1}, c), V(l, {0, 1}, c)});
            }
            prevL = l;
            prevR = r;
            prevC = c;
        }
    }
}

void RenderSystem::Gpu::GatherParticles(World& world, const draw::View& view) {
    const Vec3 camRight = view.right;
    const Vec3 camUp = view.up;
    for (ParticleBurst* burst : world.FindComponents<ParticleBurst>()) {
        std::string_view texture = TextureLibrary::kWhite;
        float aspect = 0.6f;
        if (burst->preset == ParticlePreset::Splash) {
            texture = BuiltinTextures::kDisc;
            aspect = 1.0f;
        } else if (burst->preset == ParticlePreset::StarBurst) {
            texture = BuiltinTextures::kStar;
            aspect = 1.0f;
        }
        for (const ParticleBurst::Particle& p : burst->particles()) {
            const float angle = glm::radians(p.rotation);
            const float half = p.size * 0.5f;
            const Vec3 ax = (camRight * std::cos(angle) + camUp * std::sin(angle)) * half;
            const Vec3 ay = (camUp * std::cos(angle) - camRight * std::sin(angle)) * (half * aspect);
            Vec4 c = p.color;
            // Alpha stays full until the last third of life, then fades linearly: with a lifetime
            // of 1.5, age 1.0 is still full and age 1.25 is at half.
            const float left = 1.0f - p.age / std::max(p.lifetime, 1e-3f);
            c.a *= std::clamp(left * 3.0f, 0.0f, 1.0f);
            effects.AddQuad(texture, V(p.position - ax + ay, {0, 0}, c), V(p.position + ax + ay, {1, 0}, c),
                            V(p.position + ax - ay, {1, 1}, c), V(p.position - ax - ay, {0, 1}, c));
            ++stats.particles;
        }
    }
}

void RenderSystem::Gpu::GatherLabels(World& world, const draw::View& view) {
    const Vec3 camRight = view.right;
    const Vec3 camUp = view.up;
    const TextResources* text = world.Find<TextResources>();
    for (WorldText* label : world.FindComponents<WorldText>()) {
        const TextLayoutResult* layout = label->Layout(text);
        if (layout == nullptr || layout->quads.empty())
            continue;
        ++stats.labels;
        const Vec3 anchor = label->transform().position() + label->offset;
        const float scale = label->size / WorldText::kLayoutPixels;
        auto place = [&](const TextQuad& q, const Vec4& color, SpriteBatch& batch) {
            const Vec2 mn = q.min;
            const Vec2 mx = q.max;
            // Layout y grows downwards, so it is subtracted along the camera's up.
            auto at = [&](float x, float y) { return anchor + camRight * (x * scale) - camUp * (y * scale); };
            batch.AddQuad(q.texture, V(at(mn.x, mn.y), q.uvMin, color),
                          V(at(mx.x, mn.y), {q.uvMax.x, q.uvMin.y}, color), V(at(mx.x, mx.y), q.uvMax, color),
                          V(at(mn.x, mx.y), {q.uvMin.x, q.uvMax.y}, color));
        };
        // The width is a fraction of the text size: `scale` divides by `kLayoutPixels` and cancels
        // this factor, so 0.1 on a label of size 2 is 0.2 world units.
        const float outline = label->outlineWidth * WorldText::kLayoutPixels;
        if (outline > 0.0f) {
            for (const TextQuad& q : layout->quads) {
                if (q.sprite)
                    continue;
                Vec4 c = label->outlineColor;
                // Scaled by both alphas so an outline fades with its letter.
                c.a *= q.color.a * label->color.a;
                place(text->font().OutlineOf(q, outline), c, outlines);
            }
        }
        // Sprites keep their own colours and take only the alpha, while glyphs are tinted by the
        // label's colour.
        for (const TextQuad& q : layout->quads) {
            if (q.sprite)
                place(q, Vec4{1, 1, 1, q.color.a * label->color.a}, effects);
            else
                place(text->font().Grown(q, FontAtlas::kDrawMargin), q.color * label->color, effects);
        }
    }
}

}  // namespace engine
