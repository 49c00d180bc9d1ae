#!/usr/bin/env python3
"""Writes the boot scene, the shared level prefab and the fourteen level scenes.

Every level is a small floating arena at height 0 built from the same blocks: floor pieces on the layer
"Arena" (boxes, or prisms for round islands), fences tagged "Fence" (some turning), a "Hole" trigger
below the edges, the "Fog" clouds and the "Water" sea with its splashes, bot spawn points and player
start points, the player's character and the bots, the screens, the match and the managers.

Pieces that overlap never share their top: a bridge lies a little below the islands it joins. The
player's character runs toward its front from the start of the fight, so it is turned, in the scene, to
a heading that keeps an unsteered run on the arena from every start point (into a fence that holds it,
or across the floor); the start points are chosen for that heading and the bots come in off those runs.

Run from anywhere: python3 tools/levels/make_levels.py  (python3 standard library only).
"""

import json
import math
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

LEVEL_NAMES = [
    "Level01_ARENA", "Level02_BRIDGE", "Level03_CUBE", "Level04_CUBEPLUS", "Level05_EIGHT",
    "Level06_PLUS", "Level07_S", "Level08_SPINNER", "Level09_TRIANGLE", "Level10_TRIPLET",
    "Level11_CITY_01", "Level12_BEACH", "Level13_MOVING_FENCE", "Level14_BOWTIE",
]

USER_PREFAB = "UserCharacter"
BOT_PREFAB = "Bot"
SPAWNER_PREFAB = "level/BotsSpawner"
MANAGERS_PREFAB = "level/Managers"

FLOOR_THICKNESS = 1.0
FENCE_HEIGHT = 0.55
# City roofs: pitched steeper than anything walks or rests on.
ROOF_PITCH = 60.0
ROOF_THICKNESS = 0.12
# Palm trunks: their colliders end in a steep point above the height a kick lands characters at.
PALM_WIDTH = 0.35
PALM_HEIGHT = 2.4
PALM_SPIRE = 0.6
FENCE_THICKNESS = 0.18
HOLE_TOP = -1.6
WATER_HEIGHT = -2.2
FOG_TOP = -2.4
SPAWN_SPACING = 1.3
EDGE_MARGIN = 0.9
# A bridge lies this much below the islands it joins: its ends reach into them, and two tops in one plane
# would fight over every pixel where they overlap. A capsule rides over a step this small.
BRIDGE_DROP = 0.03
# The player's character runs toward its front from the start of the fight, steered or not, at about this
# speed (metres a second). From every start point, a player who does not touch the screen yet must still
# be on the arena this long: running over the floor, or pressed against a fence or a block that stops it.
RUN_SPEED = 3.5
START_SURVIVAL = 7.0
# Bots come in at least this far from those runs where the arena leaves room for it.
RUN_CLEARANCE = 2.0
# The character's capsule: it meets a fence or a block this far before its middle reaches it.
CHARACTER_RADIUS = 0.3

# The eight character colours: water look and sky look (entry i of one stands for entry i of the other).
WATER_COLORS = ["#E03131", "#1C7ED6", "#2F9E44", "#F08C00", "#9C36B5", "#0CA678", "#E64980", "#495057"]
SKY_COLORS = ["#FF6B6B", "#4DABF7", "#69DB7C", "#FFD43B", "#DA77F2", "#38D9A9", "#F783AC", "#ADB5BD"]

# Four ranks of three levels; the last level has no upper end, so every victory count has a rank.
RANKS = [
    ("Rookie", [(0, 1), (2, 3), (4, 5)]),
    ("Brawler", [(6, 9), (10, 13), (14, 19)]),
    ("Champion", [(20, 29), (30, 39), (40, 49)]),
    ("Legend", [(50, 74), (75, 99), (100, 2147483647)]),
]

# Floor looks per level: (sky top, water top, underside rock, fence).
PALETTES = {
    "grass": ("#5BC46A", "#F2D27A", "#8D6E63", "#FFFFFF"),
    "stone": ("#A9B4C2", "#E0C98F", "#6E625A", "#FF6B6B"),
    "ice": ("#8FC9F2", "#F5E2A0", "#5C6B7A", "#FFFFFF"),
    "candy": ("#F59AC0", "#F7D6C8", "#9A5561", "#FFFFFF"),
    "lava": ("#F2A05A", "#F2C48C", "#5F3D2E", "#FFE066"),
    "mint": ("#4FD1B0", "#F2E6B0", "#5D7D66", "#FFFFFF"),
    "sand": ("#F2CF63", "#F7E08A", "#A57B55", "#FFFFFF"),
    "city": ("#8A939C", "#C8CDD2", "#4A4A4A", "#FFD43B"),
}


def r3(v):
    return [round(float(x), 4) for x in v]


def mat(color, transparent=False):
    m = {"color": color}
    if transparent:
        m["transparent"] = True
    return m


class Level:
    """Collects the parts of one level scene."""

    def __init__(self, name, palette, bots):
        self.name = name
        self.palette = PALETTES[palette]
        self.bot_count = bots
        self.floors = []      # arena children
        self.fences = []      # arena children
        self.decor = []       # arena children
        self.mesh_settings = []
        self.spawn_areas = []  # callables yielding candidate (x, z)
        self.footprints = []  # every floor piece's outline, seen from above
        self.user_starts = []
        self.user_yaw = 0.0
        self.fence_count = 0

    # Floor pieces -------------------------------------------------------------------------------
    def _floor_look(self, obj_name, sky, water):
        self.mesh_settings.append({
            "meshRenderer": "@/Arena/%s#MeshRenderer" % obj_name,
            "skyEnvironment": [{"materialIndex": 0, "material": mat(sky)}],
            "waterEnvironment": [{"materialIndex": 0, "material": mat(water)}],
        })

    def box(self, x, z, sx, sz, yaw=0.0, spawn=True, sky=None, water=None, shape="RoundedBox", top=0.0):
        name = "Floor%02d" % (len(self.floors) + 1)
        sky = sky or self.palette[0]
        water = water or self.palette[1]
        self.footprints.append(("box", x, z, sx, sz, yaw))
        self.floors.append({
            "name": name, "layer": "Arena",
            "transform": {"position": r3([x, top - FLOOR_THICKNESS / 2, z]), "rotation": r3([0, yaw, 0])},
            "components": [
                {"type": "MeshRenderer", "shape": shape, "size": r3([sx, FLOOR_THICKNESS, sz]),
                 "roundness": 0.12, "materials": [mat(water)]},
                {"type": "BoxCollider", "size": r3([sx, FLOOR_THICKNESS, sz]), "friction": 0.4},
            ],
            "children": [{
                "name": "Underside",
                "transform": {"position": [0, -0.9, 0]},
                "components": [{"type": "MeshRenderer", "shape": "RoundedBox",
                                "size": r3([sx * 0.86, 0.9, sz * 0.86]), "roundness": 0.3,
                                "materials": [mat(self.palette[2])]}],
            }],
        })
        self._floor_look(name, sky, water)
        if spawn:
            self.spawn_areas.append(("box", x, z, sx, sz, yaw))
        return name

    def disc(self, x, z, radius, spawn=True, sky=None, water=None, segments=28):
        name = "Floor%02d" % (len(self.floors) + 1)
        sky = sky or self.palette[0]
        water = water or self.palette[1]
        self.footprints.append(("disc", x, z, radius))
        vertices, indices = prism(radius, FLOOR_THICKNESS, segments)
        self.floors.append({
            "name": name, "layer": "Arena",
            "transform": {"position": r3([x, -FLOOR_THICKNESS / 2, z])},
            "components": [
                {"type": "MeshRenderer", "shape": "Cylinder", "size": r3([2 * radius, FLOOR_THICKNESS, 2 * radius]),
                 "materials": [mat(water)]},
                {"type": "MeshCollider", "vertices": vertices, "indices": indices, "friction": 0.4},
            ],
            "children": [{
                "name": "Underside",
                "transform": {"position": [0, -1.1, 0]},
                "components": [{"type": "MeshRenderer", "shape": "Cylinder",
                                "size": r3([1.6 * radius, 1.4, 1.6 * radius]),
                                "materials": [mat(self.palette[2])]}],
            }],
        })
        self._floor_look(name, sky, water)
        if spawn:
            self.spawn_areas.append(("disc", x, z, radius))
        return name

    def triangle(self, cx, cz, side, pointing=1, strips=7):
        """A stepped triangle: `strips` boxes narrowing toward the tip (+z when pointing is 1)."""
        height = side * math.sqrt(3) / 2
        depth = height / strips
        for i in range(strips):
            t = (i + 0.5) / strips
            width = side * (1 - t) + 0.35
            z = cz + pointing * (-height / 3 + t * height)
            self.box(cx, z, width, depth + 0.02, spawn=width > 2.2, shape="Box")

    # Fences -------------------------------------------------------------------------------------
    def fence(self, x, z, length, yaw, parent=None, color=None):
        self.fence_count += 1
        f = {
            "name": "Fence%02d" % self.fence_count,
            "tag": "Fence",
            "transform": {"position": r3([x, FENCE_HEIGHT / 2, z]), "rotation": r3([0, yaw, 0])},
            "components": [
                {"type": "MeshRenderer", "shape": "RoundedBox", "size": r3([length, FENCE_HEIGHT, FENCE_THICKNESS]),
                 "roundness": 0.07, "materials": [mat(color or self.palette[3])]},
                {"type": "BoxCollider", "size": r3([length, FENCE_HEIGHT, FENCE_THICKNESS]), "friction": 0.0},
                {"type": "Fence"},
            ],
        }
        if parent is not None:
            parent.setdefault("children", []).append(f)
        else:
            self.fences.append(f)
        return f

    def fence_along(self, a, b, start, end, inset=0.3):
        """A straight fence over the part `start`..`end` (0..1) of the edge from a to b, moved `inset` to the
        left of the edge (the inside when the outline runs counter-clockwise seen from above)."""
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        ux, uz = dx / length, dz / length
        mid = (start + end) / 2
        x = a[0] + dx * mid - uz * inset
        z = a[1] + dz * mid + ux * inset
        self.fence(x, z, length * (end - start), -math.degrees(math.atan2(dz, dx)))

    def ring_fence(self, x, z, radius, pieces=12, keep=lambda k: k % 2 == 0):
        """Chords around a circle, every piece where `keep` says, so the edge has openings."""
        chord = 2 * radius * math.sin(math.pi / pieces) * 0.92
        for k in range(pieces):
            if not keep(k):
                continue
            theta = 2 * math.pi * (k + 0.5) / pieces
            px, pz = x + (radius - 0.12) * math.cos(theta), z + (radius - 0.12) * math.sin(theta)
            self.fence(px, pz, chord, -math.degrees(theta) - 90.0)

    def edge_fences(self, x, z, sx, sz, parts):
        """Straight fences along a rectangle's edges: parts = list of (side, from, to) in 0..1."""
        for side, a, b in parts:
            if side in ("n", "s"):
                zz = z + (sz / 2 - 0.12) * (1 if side == "n" else -1)
                x0 = x - sx / 2 + a * sx
                x1 = x - sx / 2 + b * sx
                self.fence((x0 + x1) / 2, zz, x1 - x0, 0.0)
            else:
                xx = x + (sx / 2 - 0.12) * (1 if side == "e" else -1)
                z0 = z - sz / 2 + a * sz
                z1 = z - sz / 2 + b * sz
                self.fence(xx, (z0 + z1) / 2, z1 - z0, 90.0)

    def spinner(self, x, z, arms, length, steps):
        pivot = {
            "name": "Spinner%02d" % (sum(1 for f in self.fences if f.get("spinner")) + 1),
            "spinner": True,
            "transform": {"position": r3([x, 0, z])},
            "components": [{"type": "FenceRotator", "rotationSteps": [
                {"delay": d, "duration": t, "speed": s} for d, t, s in steps]}],
            "children": [{
                "name": "Hub",
                "transform": {"position": [0, FENCE_HEIGHT / 2, 0]},
                "components": [{"type": "MeshRenderer", "shape": "Cylinder", "size": [0.5, FENCE_HEIGHT + 0.1, 0.5],
                                "materials": [mat("#FA5252")]}],
            }],
        }
        for k in range(arms):
            yaw = 180.0 * k / arms
            f = self.fence(0, 0, length, yaw, parent=pivot, color="#FA5252")
            f["transform"]["position"] = [0, FENCE_HEIGHT / 2, 0]
        self.fences.append(pivot)

    # Decor --------------------------------------------------------------------------------------
    def obstacle(self, x, z, sx, sy, sz, color, shape="RoundedBox", name=None):
        """A solid block on the arena (a building, a rock) that pushes like a fence. It is on the floor's
        layer so that the bots' walkable area leaves out the ground it stands on: paths go round it."""
        self.decor.append({
            "name": name or "Block%02d" % (len(self.decor) + 1),
            "tag": "Fence", "layer": "Arena",
            "transform": {"position": r3([x, sy / 2, z])},
            "components": [
                {"type": "MeshRenderer", "shape": shape, "size": r3([sx, sy, sz]), "roundness": 0.08,
                 "materials": [mat(color)]},
                {"type": "BoxCollider", "size": r3([sx, sy, sz]), "friction": 0.0},
                {"type": "Fence"},
            ],
        })

    def building(self, x, z, sx, wall, sz, color, name):
        """A house with a steep gable roof: the roof is too steep to stand on or to be walkable (characters
        slide off it back to the street), so no character can come to rest where nobody can reach it. The
        walls are a solid box and the roof the exact prism over them; both push like fences and are cut out
        of the walkable area."""
        hz = sz / 2
        rise = hz * math.tan(math.radians(ROOF_PITCH))
        section = [(-hz, wall), (hz, wall), (0.0, wall + rise)]  # the roof; the walls are a solid box
        vertices, indices = extruded(section, sx)
        slope = math.hypot(hz, rise)
        # The walls and the steps under the roof are solid boxes: the roof is a hollow mesh, and a character
        # kicked hard enough through it must be pushed out again, not shut in.
        def solid(size):
            return [{"type": "BoxCollider", "size": r3(size), "friction": 0.0}, {"type": "Fence"}]
        children = [{"name": "Walls", "tag": "Fence", "layer": "Arena", "transform": {"position": r3([0, wall / 2, 0])},
                     "components": [{"type": "MeshRenderer", "shape": "Box", "size": r3([sx, wall, sz]),
                                     "materials": [mat(color)]}] + solid([sx, wall, sz])}]
        for side in (-1, 1):  # the two roof slopes, their outer faces on the collider's
            normal = (side * math.sin(math.radians(ROOF_PITCH)), math.cos(math.radians(ROOF_PITCH)))
            cz = side * hz / 2 - normal[0] * ROOF_THICKNESS / 2
            cy = wall + rise / 2 - normal[1] * ROOF_THICKNESS / 2
            children.append({
                "name": "Roof%s" % ("South" if side < 0 else "North"),
                "transform": {"position": r3([0, cy, cz]), "rotation": r3([side * ROOF_PITCH, 0, 0])},
                "components": [{"type": "MeshRenderer", "shape": "Box",
                                "size": r3([sx + 0.1, ROOF_THICKNESS, slope]), "materials": [mat("#C0504D")]}]})
        steps = 5
        for i in range(steps - 1):  # the gable ends, filled in steps under the slopes
            t = (i + 1.0) / steps
            size = [sx - 0.02, rise / steps, sz * (1 - t)]
            children.append({
                "name": "Gable%d" % (i + 1), "tag": "Fence", "layer": "Arena",
                "transform": {"position": r3([0, wall + rise * i / steps + rise / steps / 2, 0])},
                "components": [{"type": "MeshRenderer", "shape": "Box", "size": r3(size),
                                "materials": [mat(color)]}] + solid(size)})
        self.decor.append({
            "name": name, "tag": "Fence", "layer": "Arena", "footprint": [sx, wall + rise, sz],
            "transform": {"position": r3([x, 0, z])},
            "components": [
                {"type": "MeshCollider", "vertices": vertices, "indices": indices, "friction": 0.0},
                {"type": "Fence"},
            ],
            "children": children,
        })

    def palm(self, x, z):
        """A palm: its trunk pushes like a fence and ends in a point, so that a character kicked onto it
        slides off instead of lying on top where nobody can reach it."""
        half = PALM_WIDTH / 2
        trunk = [(-half, 0.0), (half, 0.0), (half, PALM_HEIGHT), (0.0, PALM_HEIGHT + PALM_SPIRE), (-half, PALM_HEIGHT)]
        vertices, indices = spire(trunk)
        self.decor.append({
            "name": "Palm%02d" % (len(self.decor) + 1),
            "tag": "Fence", "layer": "Arena",  # cut out of the walkable area, like a block
            "footprint": [PALM_WIDTH, PALM_HEIGHT + PALM_SPIRE, PALM_WIDTH],
            "transform": {"position": r3([x, 0, z])},
            "components": [
                {"type": "MeshCollider", "vertices": vertices, "indices": indices, "friction": 0.0},
                {"type": "Fence"},
            ],
            "children": [
                {"name": "Trunk", "transform": {"position": [0, 1.1, 0]},
                 "components": [{"type": "MeshRenderer", "shape": "Cylinder", "size": [0.3, 2.2, 0.3],
                                 "materials": [mat("#A47148")]}]},
                {"name": "Leaves", "transform": {"position": [0, 2.3, 0]},
                 "components": [{"type": "MeshRenderer", "shape": "Sphere", "size": [1.6, 0.5, 1.6],
                                 "materials": [mat("#37B24D")]}]},
            ],
        })

    def decoration(self, x, y, z, size, color, shape="Sphere"):
        """Looks only: no collider."""
        self.decor.append({
            "name": "Decor%02d" % (len(self.decor) + 1),
            "transform": {"position": r3([x, y, z])},
            "components": [{"type": "MeshRenderer", "shape": shape, "size": r3(size), "materials": [mat(color)]}],
        })

    # Points -------------------------------------------------------------------------------------
    def candidates(self):
        out = []
        for area in self.spawn_areas:
            if area[0] == "box":
                _, x, z, sx, sz, yaw = area
                nx = max(1, int((sx - 2 * EDGE_MARGIN) / SPAWN_SPACING) + 1)
                nz = max(1, int((sz - 2 * EDGE_MARGIN) / SPAWN_SPACING) + 1)
                c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
                for i in range(nx):
                    for j in range(nz):
                        lx = 0.0 if nx == 1 else -sx / 2 + EDGE_MARGIN + i * (sx - 2 * EDGE_MARGIN) / (nx - 1)
                        lz = 0.0 if nz == 1 else -sz / 2 + EDGE_MARGIN + j * (sz - 2 * EDGE_MARGIN) / (nz - 1)
                        out.append((x + c * lx + s * lz, z - s * lx + c * lz))
            else:
                _, x, z, radius = area
                out.append((x, z))
                ring = SPAWN_SPACING
                while ring <= radius - EDGE_MARGIN:
                    n = max(4, int(2 * math.pi * ring / SPAWN_SPACING))
                    for k in range(n):
                        a = 2 * math.pi * k / n + ring
                        out.append((x + ring * math.cos(a), z + ring * math.sin(a)))
                    ring += SPAWN_SPACING
        return out

    def solid_boxes(self, margin):
        """The blocks, buildings and palms standing on the floor, seen from above: (x, z, half x, half z)
        grown by `margin`."""
        for d in self.decor:
            footprint = d.get("footprint")
            if footprint is None:
                box = next((c for c in d["components"] if c["type"] == "BoxCollider"), None)
                footprint = box["size"] if box is not None else None
            if footprint is None:
                continue
            pos = d["transform"]["position"]
            yield pos[0], pos[2], footprint[0] / 2 + margin, footprint[2] / 2 + margin

    def blocked(self, p):
        for f in self.fences:
            if f.get("spinner"):
                hub = f["transform"]["position"]
                if math.hypot(p[0] - hub[0], p[1] - hub[2]) < 1.4:
                    return True
        return any(abs(p[0] - x) < hx and abs(p[1] - z) < hz for x, z, hx, hz in self.solid_boxes(0.6))

    def on_floor(self, p):
        for f in self.footprints:
            if f[0] == "box":
                _, x, z, sx, sz, yaw = f
                c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
                dx, dz = p[0] - x, p[1] - z
                if abs(c * dx - s * dz) <= sx / 2 and abs(s * dx + c * dz) <= sz / 2:
                    return True
            elif math.hypot(p[0] - f[1], p[1] - f[2]) <= f[3]:
                return True
        return False

    def pushed_out(self, p):
        """Where a character pressing toward p ends up: out of every fixed fence and block it would go into,
        so that it slides along them (the turning fences move on and are left out)."""
        reach = FENCE_THICKNESS / 2 + CHARACTER_RADIUS
        x, z = p
        for f in self.fences:
            if f.get("spinner"):
                continue
            (fx, _, fz), yaw = f["transform"]["position"], f["transform"]["rotation"][1]
            half = f["components"][0]["size"][0] / 2
            ax, az = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
            along = max(-half, min(half, (x - fx) * ax + (z - fz) * az))
            cx, cz = fx + along * ax, fz + along * az
            d = math.hypot(x - cx, z - cz)
            if 1e-9 < d < reach:
                x, z = cx + (x - cx) * reach / d, cz + (z - cz) * reach / d
        for bx, bz, hx, hz in self.solid_boxes(CHARACTER_RADIUS):
            if min(hx, hz) < 0.5 + CHARACTER_RADIUS:
                continue  # a character glances off a palm's trunk and runs on
            dx, dz = x - bx, z - bz
            if abs(dx) < hx and abs(dz) < hz:
                if hx - abs(dx) < hz - abs(dz):
                    x = bx + math.copysign(hx, dx)
                else:
                    z = bz + math.copysign(hz, dz)
        return x, z

    def unsteered_run(self, p, front, longest=START_SURVIVAL + 3.0, step=0.02):
        """Where a character at p that runs toward `front` without being steered goes, sliding along what
        stops it: the time it stays over the floor (`longest` when it is still there by then) and the
        places it passes, one every tenth of a second."""
        t, path = 0.0, [p]
        stride = RUN_SPEED * step
        while t < longest:
            t += step
            q = self.pushed_out((p[0] + stride * front[0], p[1] + stride * front[1]))
            # Its push toward the front is far stronger than the speed limit: held at a slant, it slides
            # along at full speed.
            moved = math.dist(p, q)
            if 1e-4 < moved < stride:
                q = self.pushed_out((p[0] + (q[0] - p[0]) * stride / moved, p[1] + (q[1] - p[1]) * stride / moved))
            p = q
            if not self.on_floor(p):
                return t, path
            if len(path) < t / 0.1:
                path.append(p)
        return longest, path

    def way_until_stopped(self, p, front):
        """How far an unsteered run from p goes before a fence or a block holds it (or it ends)."""
        path = self.unsteered_run(p, front)[1]
        way = 0.0
        for a, b in zip(path, path[1:]):
            if math.dist(a, b) < 0.02:
                break
            way += math.dist(a, b)
        return round(way, 2)

    def swept(self, p):
        """Whether a turning fence sweeps over p."""
        for pivot in (f for f in self.fences if f.get("spinner")):
            hub = pivot["transform"]["position"]
            arm = max(c["components"][0]["size"][0] for c in pivot["children"] if c.get("tag") == "Fence") / 2
            if math.hypot(p[0] - hub[0], p[1] - hub[2]) < arm + FENCE_THICKNESS / 2 + CHARACTER_RADIUS:
                return True
        return False

    def crosses_spinner(self, p, front):
        """Whether an unsteered run from p passes where a turning fence sweeps."""
        return any(self.swept(q) for q in self.unsteered_run(p, front)[1])

    def starts_for(self, cands, front):
        """Up to four start points a little apart, the ones nearest the middle from which an unsteered run
        toward `front` stays on the arena long enough, and the shortest time of theirs."""
        starts, shortest = [], float("inf")
        for p in cands:
            # The fences turn during the countdown already: a start in their sweep would be pushed away.
            if self.swept(p) or not all(math.dist(p, q) >= 2.0 for q in starts):
                continue
            time, _ = self.unsteered_run(p, front)
            if time < START_SURVIVAL:
                continue
            starts.append(p)
            shortest = min(shortest, time)
            if len(starts) == 4:
                break
        return starts, shortest

    def pick_points(self):
        cands = [p for p in self.candidates() if not self.blocked(p)]
        # Player starts: up to four of the candidates nearest the middle, spread out a little, with one
        # heading for all of them from which an unsteered run keeps the character on the arena. The
        # headings looked at turn its front away from the camera or sideways, so that the player sees
        # where it runs.
        cands.sort(key=lambda p: (round(math.hypot(p[0], p[1]), 3), p[0], p[1]))
        best = None
        for k in range(13):
            angle = math.radians(15.0 * k)  # from +x through +z to -x
            front = (round(math.cos(angle), 6), round(math.sin(angle), 6))
            starts, shortest = self.starts_for(cands, front)
            centrality = sum(math.hypot(x, z) for x, z in starts)
            key = (len(starts), round(min(shortest, START_SURVIVAL + 3.0), 1), -round(centrality, 2))
            if best is None or key > best[0]:
                best = (key, starts, front)
        _, starts, front = best
        if len(starts) < 2:
            sys.exit("%s: only %d start points that keep an unsteered player on the arena for %.0f s"
                     % (self.name, len(starts), START_SURVIVAL))
        # The first start, where a new player meets the level, is the one whose run is stopped soonest: the
        # shorter the way, the fewer bots it crosses.
        # Turning fences sweep characters off: a way clear of them comes first.
        starts.sort(key=lambda p: (self.crosses_spinner(p, front), self.way_until_stopped(p, front)))
        self.user_starts = starts
        # A character's front is its negative forward axis; the yaw turns forward (+z) to -front.
        self.user_yaw = round(math.degrees(math.atan2(-front[0], -front[1])), 4) % 360.0
        # Bot spawn points: spread over the whole arena, farthest-first from the starts, and off the ways an
        # unsteered player runs in its first seconds while there are enough others: a bot that comes in on
        # that way kicks a new player off before the player has touched the screen.
        runs = [q for start in starts for q in self.unsteered_run(start, front, START_SURVIVAL)[1]]
        chosen = []
        need = self.bot_count + 6
        for pool in ([p for p in cands if min(math.dist(p, q) for q in runs) >= RUN_CLEARANCE], list(cands)):
            pool = [p for p in pool if p not in chosen]
            while pool and len(chosen) < need:
                def score(p):
                    ds = [math.dist(p, q) for q in chosen] or [99.0]
                    return min(ds)
                far = [p for p in pool if math.dist(p, starts[0]) >= 2.6]
                if not far:
                    break
                best = max(far, key=lambda p: (round(score(p), 3), -p[0], -p[1]))
                chosen.append(best)
                pool.remove(best)
        if len(chosen) < self.bot_count:
            sys.exit("%s: only %d spawn points for %d bots" % (self.name, len(chosen), self.bot_count))
        return chosen


def spire(section):
    """A closed solid of square cross-section whose half width follows the outline `section` ((z, y) points
    from the foot up, as `extruded` takes them; only those with z > 0 count) up to a point at its top: a
    square trunk ending in a pyramid."""
    layers = [(zx, y) for zx, y in section if zx > 0]
    vertices, indices = [], []
    for half, y in layers:
        vertices += [[-half, y, -half], [half, y, -half], [half, y, half], [-half, y, half]]
    vertices.append([0, max(y for _, y in section), 0])
    top = len(vertices) - 1
    indices += [0, 1, 2, 0, 2, 3]  # the foot
    for layer in range(len(layers) - 1):
        a, b = 4 * layer, 4 * (layer + 1)
        for k in range(4):
            indices += [a + k, a + (k + 1) % 4, b + (k + 1) % 4, a + k, b + (k + 1) % 4, b + k]
    last = 4 * (len(layers) - 1)
    for k in range(4):
        indices += [last + k, last + (k + 1) % 4, top]
    return outward([r3(v) for v in vertices], indices)


def outward(vertices, indices):
    """Turns every face of a convex solid to face away from its middle."""
    centre = [sum(v[i] for v in vertices) / len(vertices) for i in range(3)]
    for t in range(0, len(indices), 3):
        p, q, r = (vertices[i] for i in indices[t:t + 3])
        u = [q[i] - p[i] for i in range(3)]
        w = [r[i] - p[i] for i in range(3)]
        normal = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        if sum(normal[i] * (p[i] - centre[i]) for i in range(3)) < 0:
            indices[t + 1], indices[t + 2] = indices[t + 2], indices[t + 1]
    return vertices, indices


def extruded(section, length):
    """A closed prism: the convex polygon `section` of (z, y) points, counter-clockwise seen from +x, extruded
    along x over `length` centred on the origin; faces wound outward."""
    n = len(section)
    h = length / 2
    vertices = [[-h, y, z] for z, y in section] + [[h, y, z] for z, y in section]
    indices = []
    for k in range(1, n - 1):  # the end caps
        indices += [0, k + 1, k]
        indices += [n, n + k, n + k + 1]
    for k in range(n):  # the sides
        a, b = k, (k + 1) % n
        indices += [a, b, n + b, a, n + b, n + a]
    return outward([r3(v) for v in vertices], indices)


def prism(radius, height, segments):
    """A closed polygonal prism centred on the origin (top at +height/2), for a round floor's collider."""
    vertices, indices = [], []
    h = height / 2
    vertices.append([0, h, 0])
    vertices.append([0, -h, 0])
    for k in range(segments):
        a = 2 * math.pi * k / segments
        x, z = round(radius * math.cos(a), 4), round(radius * math.sin(a), 4)
        vertices.append([x, h, z])
        vertices.append([x, -h, z])
    for k in range(segments):
        t0, b0 = 2 + 2 * k, 3 + 2 * k
        t1, b1 = 2 + 2 * ((k + 1) % segments), 3 + 2 * ((k + 1) % segments)
        indices += [0, t1, t0, 1, b0, b1, t0, t1, b1, t0, b1, b0]
    return vertices, indices


# ------------------------------------------------------------------------------------------------
# The fourteen arenas.

def level01(L):  # a round arena with a broken ring of fences
    L.disc(0, 0, 7.0)
    # Pairs of pieces that meet at the four sides' middles, openings between them.
    L.ring_fence(0, 0, 7.0, pieces=16, keep=lambda k: k % 4 in (0, 3))


def level02(L):  # two islands and a bridge
    L.disc(-7.2, 0, 4.8)
    L.disc(7.2, 0, 4.8)
    L.box(0, 0, 6.0, 2.2, spawn=False, sky="#C9A27E", water="#C9A27E", top=-BRIDGE_DROP)
    L.ring_fence(-7.2, 0, 4.8, pieces=12, keep=lambda k: k in (2, 3, 8, 9))
    L.ring_fence(7.2, 0, 4.8, pieces=12, keep=lambda k: k in (2, 3, 8, 9))


def level03(L):  # the top of a cube, fenced at the corners
    L.box(0, 0, 12.0, 12.0)
    parts = []
    for side in "nsew":
        parts += [(side, 0.0, 0.22), (side, 0.78, 1.0)]
    L.edge_fences(0, 0, 12.0, 12.0, parts)
    L.decoration(0, -5.5, 0, [9, 9, 9], L.palette[2], shape="RoundedBox")


def level04(L):  # a cube top with a tab on every side
    L.box(0, 0, 10.0, 10.0)
    for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        L.box(dx * 7.0, dz * 7.0, 4.0 if dx else 4.6, 4.6 if dx else 4.0)
    L.edge_fences(0, 0, 10.0, 10.0, [(s, 0.0, 0.2) for s in "nsew"] + [(s, 0.8, 1.0) for s in "nsew"])


def level05(L):  # a figure eight: two rounds that meet at a waist
    L.disc(0, -4.3, 5.0)
    L.disc(0, 4.3, 5.0)
    L.ring_fence(0, -4.3, 5.0, pieces=12, keep=lambda k: k in (7, 8, 9, 10))
    L.ring_fence(0, 4.3, 5.0, pieces=12, keep=lambda k: k in (1, 2, 3, 4))


def level06(L):  # a plus
    L.box(0, 0, 15.0, 4.6)
    L.box(0, 4.9, 4.6, 5.2)
    L.box(0, -4.9, 4.6, 5.2)
    L.edge_fences(0, 0, 15.0, 4.6, [("e", 0.15, 0.85), ("w", 0.15, 0.85)])
    L.edge_fences(0, 0, 4.6, 15.0, [("n", 0.15, 0.85), ("s", 0.15, 0.85)])


def level07(L):  # an S
    for z in (-6.0, 0.0, 6.0):
        L.box(0, z, 12.0, 3.2)
    L.box(4.4, -3.0, 3.2, 2.9)
    L.box(-4.4, 3.0, 3.2, 2.9)
    L.edge_fences(0, -6.0, 12.0, 3.2, [("s", 0.1, 0.9)])
    L.edge_fences(0, 6.0, 12.0, 3.2, [("n", 0.1, 0.9)])


def level08(L):  # a spinner: a turning cross in the middle of a round arena
    L.disc(0, 0, 7.2)
    L.ring_fence(0, 0, 7.2, pieces=16, keep=lambda k: k % 4 != 0)
    L.spinner(0, 0, arms=2, length=8.0, steps=[(1.0, 3.0, 45.0), (2.0, 2.0, -70.0), (0.5, 4.0, 30.0)])


def level09(L):  # a triangle, fenced toward its tip
    L.triangle(0, 0, 16.0)
    height = 16.0 * math.sqrt(3) / 2
    left, right, tip = (-8.0, -height / 3), (8.0, -height / 3), (0.0, 2 * height / 3)
    # The fences stop well short of the tip: two meeting there would make a wedge that holds a lying body.
    L.fence_along(right, tip, 0.25, 0.75)
    L.fence_along(tip, left, 0.25, 0.75)
    L.decoration(0, -4.0, -1.5, [6, 6, 6], L.palette[2], shape="Sphere")


def level10(L):  # three islands joined by narrow bridges, each fenced on its far side
    centres = []
    for k in range(3):
        outward = 90 + 120 * k
        a = math.radians(outward)
        centres.append((6.8 * math.cos(a), 6.8 * math.sin(a)))
        L.disc(centres[-1][0], centres[-1][1], 3.9)
        # The four pieces of twelve that face away from the middle.
        L.ring_fence(centres[-1][0], centres[-1][1], 3.9, pieces=12,
                     keep=lambda p, o=outward: abs((30 * p + 15 - o + 180) % 360 - 180) < 60)
    for k in range(3):
        (x0, z0), (x1, z1) = centres[k], centres[(k + 1) % 3]
        yaw = -math.degrees(math.atan2(z1 - z0, x1 - x0))
        L.box((x0 + x1) / 2, (z0 + z1) / 2, 6.0, 1.6, yaw=yaw, spawn=False, sky="#C9A27E", water="#C9A27E",
              top=-BRIDGE_DROP)


def level11(L):  # a city block: streets between buildings
    L.box(0, 0, 15.0, 15.0, sky="#868E96", water="#ADB5BD")
    colors = ["#74C0FC", "#FFA8A8", "#FFE066", "#B2F2BB", "#D0BFFF", "#FFC078"]
    k = 0
    for bx in (-4.5, 4.5):
        for bz in (-4.5, 4.5):
            L.building(bx, bz, 2.6, 1.4 + 0.6 * (k % 3), 2.6, colors[k % len(colors)], name="Building%02d" % (k + 1))
            k += 1
    L.building(0, 0, 1.6, 1.0, 1.6, colors[4], name="Kiosk")
    for k in range(-3, 4):  # road markings
        if k != 0:
            L.decoration(2.0 * k, 0.01, 0, [0.9, 0.02, 0.14], "#FFFFFF", shape="Box")
            L.decoration(0, 0.01, 2.0 * k, [0.14, 0.02, 0.9], "#FFFFFF", shape="Box")
    L.edge_fences(0, 0, 15.0, 15.0, [(s, 0.3, 0.7) for s in "nsew"])


def level12(L):  # a beach: sand, palms, a lifeguard's flags and a broken ring of groynes
    L.disc(0, 0, 7.6, sky="#F7DC8A", water="#F2E6B0")
    L.ring_fence(0, 0, 7.6, pieces=16, keep=lambda k: k % 4 in (1, 2))
    for x, z in ((-3.8, 3.0), (4.2, 2.2), (-1.0, -4.6), (3.0, -4.0)):
        L.palm(x, z)
    L.decoration(5.6, 0.12, 4.0, [1.6, 0.1, 0.8], "#FF8787", shape="RoundedBox")
    L.decoration(-5.6, 0.12, -2.0, [1.6, 0.1, 0.8], "#74C0FC", shape="RoundedBox")


def level13(L):  # a long deck swept by three turning fences
    L.box(0, 0, 16.0, 10.0)
    L.spinner(-5.0, 0, arms=1, length=5.0, steps=[(0.5, 2.5, 60.0), (1.5, 2.0, -80.0)])
    L.spinner(0.0, 0, arms=2, length=4.5, steps=[(1.0, 3.0, -50.0), (0.5, 1.5, 90.0), (2.0, 2.0, 40.0)])
    L.spinner(5.0, 0, arms=1, length=5.0, steps=[(0.8, 2.0, 70.0), (1.2, 3.0, -45.0)])
    L.edge_fences(0, 0, 16.0, 10.0, [("n", 0.05, 0.3), ("n", 0.7, 0.95), ("s", 0.05, 0.3), ("s", 0.7, 0.95)])


def level14(L):  # a bow tie: two triangles tip to tip, fenced at the wide ends
    for sign in (-1, 1):
        height = 11.0
        strips = 6
        depth = height / strips
        for i in range(strips):
            t = (i + 0.5) / strips
            width = 12.0 * t + 1.6
            x = sign * (0.8 + t * height)
            L.box(x, 0, depth + 0.02, width, spawn=width > 3.0, shape="Box")
        # A fence across the middle of each wide end.
        end = sign * (0.8 + height)
        L.fence_along((end, -sign * 6.8), (end, sign * 6.8), 0.3, 0.7)
    L.box(0, 0, 2.0, 2.2, spawn=False)


BUILDERS = [level01, level02, level03, level04, level05, level06, level07, level08, level09, level10,
            level11, level12, level13, level14]
PALETTE_OF = ["grass", "mint", "stone", "ice", "candy", "grass", "lava", "stone", "ice", "mint", "city",
              "sand", "candy", "lava"]
BOTS_OF = [9, 10, 9, 11, 10, 10, 10, 9, 9, 11, 12, 10, 10, 11]


# ------------------------------------------------------------------------------------------------
# Shared parts.

def managers_prefab():
    return {
        "name": "Managers",
        "components": [
            {"type": "Config",
             "characterColors": [mat(c) for c in WATER_COLORS],
             "characterSkyColors": [mat(c) for c in SKY_COLORS],
             "ranks": [{"name": n, "levels": [{"minVictories": a, "maxVictories": b} for a, b in lv]}
                       for n, lv in RANKS]},
            {"type": "Profile", "config": "@/#Config", "userCharacter": None},
            {"type": "LevelSelector", "levelsNames": LEVEL_NAMES, "profile": "@/#Profile"},
        ],
    }


def environment_objects(splashes=6):
    hole = {
        "name": "Hole", "tag": "Hole",
        "transform": {"position": [0, HOLE_TOP - 2.0, 0]},
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [120, 4, 120]}],
    }
    fog_clouds = []
    for k in range(12):
        a = 2 * math.pi * (k + 0.3) / 12
        rr = 14.0 + 5.0 * (k % 3)
        fog_clouds.append({
            "name": "Cloud%02d" % (k + 1),
            "transform": {"position": r3([rr * math.cos(a), 2.2 - 0.6 * (k % 2), rr * math.sin(a)])},
            "components": [{"type": "MeshRenderer", "shape": "Sphere",
                            "size": r3([5 + (k % 4), 1.6, 4 + (k % 3)]),
                            "materials": [mat("#F8F9FA")]}],
        })
    fog = {
        "name": "Fog", "tag": "Fog", "active": False,
        "transform": {"position": [0, FOG_TOP - 4.0, 0]},
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [120, 8, 120]}],
        "children": [{
            "name": "CloudSea",
            "transform": {"position": [0, 2.0, 0]},
            "components": [{"type": "MeshRenderer", "shape": "Disc", "size": [90, 1, 90],
                            "materials": [mat("#E7F5FF")]}],
        }] + fog_clouds,
    }
    splash_children = [{
        "name": "Splash%02d" % (k + 1), "active": False,
        "components": [{"type": "ParticleBurst", "preset": "Splash", "count": 40, "speed": 3.5,
                        "lifetime": 1.2, "gravity": 1.0, "size": 0.12}],
    } for k in range(splashes)]
    water = {
        "name": "Water", "tag": "Water",
        "transform": {"position": [0, WATER_HEIGHT, 0]},
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [120, 2, 120], "center": [0, -1, 0]},
            {"type": "Water", "waterSplashes": ["@/Water/Splash%02d" % (k + 1) for k in range(splashes)]},
        ],
        "children": [{
            "name": "Sea",
            "components": [{"type": "MeshRenderer", "shape": "Plane", "size": [120, 1, 120],
                            "materials": [mat("#4DABF7")]}],
        }] + splash_children,
    }
    return [hole, fog, water]


def screens():
    return [
        {"prefab": "screens/HomeScreen", "overrides": {"": {"HomeScreen": {
            "profile": "@/Managers#Profile", "coreGameEntrance": "@/Match#CoreGameEntrance"}}}},
        {"prefab": "screens/TutorialScreen"},
        {"prefab": "screens/GamePlayScreen"},
        {"prefab": "screens/ReviveScreen"},
        {"prefab": "screens/ContinueScreen", "overrides": {"": {"ContinueScreen": {
            "userCharacter": "@/UserCharacter#UserCharacter", "confetti": "@/Confetti"}}}},
        {"prefab": "screens/Confetti", "overrides": {"": {"Confetti": {"mainCamera": "@/Main Camera#Camera"}}}},
        {"prefab": "screens/AdBanner"},
        {"prefab": "screens/SaveNotice"},
        {"prefab": "screens/AdPanel"},
    ]


def match_objects():
    return [
        {"name": "Match", "components": [
            {"type": "CoreGameEntrance", "tutorialScreen": "@/TutorialScreen#TutorialScreen",
             "gameLoop": "@/Match#CoreGameLoop", "userCharacter": "@/UserCharacter#UserCharacter",
             "botsSpawner": "@/BotsSpawner#BotsSpawner"},
            {"type": "CoreGameLoop", "userCharacter": "@/UserCharacter#UserCharacter",
             "gamePlayScreen": "@/GamePlayScreen#GamePlayScreen", "revival": "@/Match#Revival",
             "exit": "@/Match#CoreGameExit", "botsSpawner": "@/BotsSpawner#BotsSpawner",
             "levelSelector": "@/Managers#LevelSelector"},
            {"type": "CoreGameExit", "continueScreen": "@/ContinueScreen#ContinueScreen",
             "profile": "@/Managers#Profile", "levelSelector": "@/Managers#LevelSelector"},
            {"type": "Revival", "userCharacter": "@/UserCharacter#UserCharacter",
             "reviveScreen": "@/ReviveScreen#ReviveScreen"},
        ]},
        # The spawner prefab carries the nickname pool, the flag quotas and the bots' targets; the level
        # links it to its own managers and player.
        {"prefab": SPAWNER_PREFAB, "overrides": {"": {
            "BotsSpawner": {"config": "@/Managers#Config", "profile": "@/Managers#Profile",
                            "userCharacter": "@/UserCharacter#UserCharacter"},
            "BotsTargetsProvider": {"userCharacter": "@/UserCharacter#UserCharacter"}}}},
    ]


def build_level(index):
    name = LEVEL_NAMES[index]
    L = Level(name, PALETTE_OF[index], BOTS_OF[index])
    BUILDERS[index](L)
    spawn = L.pick_points()
    starts = L.user_starts
    sx, sz = starts[0]
    objects = [
        {"name": "Main Camera", "transform": {"position": r3([sx, 6.8, sz - 6.8]), "rotation": [45, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 200, "clearColor": "#8FD3FF"}]},
        {"name": "Light", "transform": {"rotation": [55, 35, 0]},
         "components": [{"type": "Light", "intensity": 0.75, "color": "#FFF6E5", "skyColor": "#8C99B3",
                         "groundColor": "#4D4640"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"prefab": MANAGERS_PREFAB,
         "overrides": {"": {"Profile": {"userCharacter": "@/UserCharacter#UserCharacter"}}}},
    ]
    objects += match_objects()
    objects.append({"name": "UserSpawner", "components": [
        {"type": "UserSpawner", "spawnPoints": ["@/UserStarts/Start%02d" % (k + 1) for k in range(len(starts))],
         "userCharacter": "@/UserCharacter#UserCharacter", "levelSelector": "@/Managers#LevelSelector",
         "profile": "@/Managers#Profile"}]})
    objects.append({
        "name": "Arena",
        "components": [{"type": "Arena", "profile": "@/Managers#Profile", "water": "@/Water", "fog": "@/Fog",
                        "meshSettings": L.mesh_settings}],
        "children": L.floors + [strip_internal(f) for f in L.fences + L.decor],
    })
    objects += environment_objects()
    objects.append({"name": "SpawnPoints", "children": [
        {"name": "SpawnPoint%02d" % (k + 1), "transform": {"position": r3([x, 0.05, z])},
         "components": [{"type": "SpawnPoint"}]} for k, (x, z) in enumerate(spawn)]})
    # The player's character keeps the scene's heading wherever its start puts it: toward the open floor.
    heading = r3([0, L.user_yaw, 0])
    objects.append({"name": "UserStarts", "children": [
        {"name": "Start%02d" % (k + 1), "transform": {"position": r3([x, 0.05, z]), "rotation": heading}}
        for k, (x, z) in enumerate(starts)]})
    objects.append({"name": "UserCharacter", "prefab": USER_PREFAB,
                    "transform": {"position": r3([sx, 0.05, sz]), "rotation": heading}})
    for k in range(L.bot_count):
        x, z = spawn[k]
        objects.append({"name": "Bot%02d" % (k + 1), "prefab": BOT_PREFAB, "transform": {"position": r3([x, 0.05, z])}})
    objects += screens()
    return {"objects": objects}


def strip_internal(obj):
    obj = dict(obj)
    obj.pop("spinner", None)
    obj.pop("footprint", None)
    return obj


def boot_scene():
    return {"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera", "clearColor": "#8FD3FF"}]},
        {"prefab": MANAGERS_PREFAB},
        {"name": "Startup", "components": [{"type": "Startup", "selector": "@/Managers#LevelSelector"}]},
        {"name": "AdsDisplay", "components": [{"type": "AdsDisplay"}]},
        {"name": "AnalyticsTracker", "components": [{"type": "AnalyticsTracker"}]},
        {"prefab": "orbello/Orbello"},
    ]}


def compact(text):
    """Puts every list of plain numbers (positions, sizes, mesh data) on one line."""
    number_list = re.compile(r"\[\s*(-?[0-9.eE+-]+(?:\s*,\s*-?[0-9.eE+-]+)*)\s*\]")
    text = number_list.sub(lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    # A mesh's vertex list: one vertex per entry, the whole list on one line.
    vertex_list = re.compile(r"\[\s*(\[[^\[\]]*\](?:\s*,\s*\[[^\[\]]*\])+)\s*\]")
    return vertex_list.sub(lambda m: "[" + re.sub(r"\]\s*,\s*\[", "], [", m.group(1)) + "]", text)


def write(path, data):
    path = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = compact(json.dumps(data, indent=1, separators=(",", ": "))) + "\n"
    with open(path, "w") as f:
        f.write(text)
    return path


def main():
    write(os.path.join("prefabs", MANAGERS_PREFAB + ".json"), managers_prefab())
    write(os.path.join("scenes", "Boot.json"), boot_scene())
    for i, name in enumerate(LEVEL_NAMES):
        write(os.path.join("scenes", name + ".json"), build_level(i))
    print("wrote Boot, %d levels and %s" % (len(LEVEL_NAMES), MANAGERS_PREFAB))


if __name__ == "__main__":
    main()
