/*
 * Draws the navigation mesh and the last path of each found path finder as debug lines while
 * switched on. OnLateUpdate adds the lines anew each frame, but the mesh edges come from a cached
 * list that RefreshEdges rebuilds only when the triangles differ.
 */
#include "engine/devtools/NavDebugView.h"

#include <algorithm>
#include <tuple>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavPathFinder.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/DebugLines.h"

namespace engine {

namespace {

bool Before(const Vec3& a, const Vec3& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

}  // namespace

void NavDebugView::OnLateUpdate(World& world) {
    // The key is read before the enabled check, so it can also switch the view on.
    if (const InputSystem* input = world.FindSystem<InputSystem>(); input != nullptr) {
        if (input->GetKeyDown(kToggleKey))
            enabled_ = !enabled_;
    }
    if (!enabled_)
        return;
    DebugLines& lines = DebugLines::Install(world);
    if (const NavSystem* nav = world.FindSystem<NavSystem>(); nav != nullptr) {
        RefreshEdges(nav->navMesh().Triangles());
        for (const Edge& edge : edges_)
            lines.AddLine(edge.a, edge.b, kAreaColor);
    }
    for (const NavPathFinder* finder : world.FindComponents<NavPathFinder>()) {
        const std::vector<Vec3>& corners = finder->lastPath().corners;
        lines.AddPolyline(corners, kPathColor);
        for (const Vec3& corner : corners)
            lines.AddCross(corner, kCornerSize, kPathColor);
    }
}

void NavDebugView::RefreshEdges(const std::vector<Vec3>& triangles) {
    // Compares all vertices by value, so an unchanged mesh costs one comparison instead of a sort.
    if (triangles == triangles_)
        return;
    triangles_ = triangles;
    edges_.clear();
    // Neighbouring triangles share the very same vertices, so a shared edge is found by exact comparison.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            Vec3 a = triangles[t + i];
            Vec3 b = triangles[t + (i + 1) % 3];
            // Neighbours may run along a shared edge in opposite directions; putting the smaller
            // end first makes both copies equal.
            if (Before(b, a))
                std::swap(a, b);
            edges_.push_back({a, b});
        }
    }
    const auto less = [](const Edge& l, const Edge& r) {
        return Before(l.a, r.a) || (l.a == r.a && Before(l.b, r.b));
    };
    // unique removes only adjacent repeats, hence the sort: two triangles sharing one edge give 6
    // entries, of which 5 remain.
    std::sort(edges_.begin(), edges_.end(), less);
    const auto same = [](const Edge& l, const Edge& r) { return l.a == r.a && l.b == r.b; };
    edges_.erase(std::unique(edges_.begin(), edges_.end(), same), edges_.end());
}

}  // namespace engine
