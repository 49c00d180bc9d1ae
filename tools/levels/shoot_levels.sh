#!/bin/sh
# Screenshots of the fourteen arenas from above, without the screens, under Xvfb.
#   tools/levels/shoot_levels.sh [build dir] [output dir]
# Writes <output>/LevelNN_NAME.png for each level and <output>/arenas.png with all of them.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build/debug}
OUT=${2:-$ROOT/build/arena-shots}
GAME=$BUILD/src/app/tumble-isles
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
cp -r "$ROOT/assets" "$WORK/assets"
python3 - "$WORK/assets/scenes" <<'PY'
import glob, json, os, sys
for path in glob.glob(os.path.join(sys.argv[1], "Level*.json")):
    scene = json.load(open(path))
    kept = []
    for o in scene["objects"]:
        # Without the player's character nothing moves the camera; the bots stand where they start.
        if str(o.get("prefab", "")).startswith("screens/") or o.get("name") in (
                "Match", "UserCharacter", "UserSpawner", "BotsSpawner") or o.get("prefab") == "level/BotsSpawner":
            continue
        if o.get("name") == "Main Camera":
            o["transform"] = {"position": [0, 20, -15], "rotation": [53, 0, 0]}
        o.pop("overrides", None) if o.get("prefab") == "level/Managers" else None
        kept.append(o)
    scene["objects"] = kept
    json.dump(scene, open(path, "w"))
PY
for scene in "$WORK"/assets/scenes/Level*.json; do
    name=$(basename "$scene" .json)
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --assets-dir "$WORK/assets" --data-dir "$WORK/data" \
        --scene "$name" --frames 40 --width 640 --height 480 --screenshot "$OUT/$name.png" >/dev/null
    echo "$OUT/$name.png"
done
python3 "$ROOT/tools/levels/montage.py" "$OUT" "$OUT/arenas.png" && echo "$OUT/arenas.png"
