#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

/// What reading an animation file came to: the value, or null and an error that names the file and the
/// JSON path ("anim/Character.controller.json: states[2].transitions[0].when[1]: no parameter \"Movin\"").
template <class T>
struct AnimationLoadResult {
    std::shared_ptr<T> value;
    std::string error;

    bool ok() const { return value != nullptr; }
};

/// Reads clips and controllers from JSON text. The formats are meant to be written by hand:
///
/// Clip: `{"length": 0.6, "loop": true, "bones": {"LeftLeg": {"rotation": [[0, [30, 0, 0]], [0.3, [-30, 0,
/// 0]]], "position": [[t, [x, y, z]], ...], "scale": [...]}}, "events": [{"time": 0.15, "function":
/// "LeftLegOnGround"}]}` — rotations are Euler angles in degrees; `length` defaults to the latest key or
/// event (1 s when none).
///
/// Controller: `{"parameters": {"Moving": "bool", "SpeedFactor": {"type": "float", "default": 1}, "Kick":
/// "trigger"}, "defaultState": "Idle", "states": [{"name": "Run", "clip": "Run", "speed": 1,
/// "speedParameter": "SpeedFactor", "behaviours": [{"type": "ActivateTrails", "OnOff": true}], "transitions":
/// [{"to": "Idle", "when": ["!Moving"], "exitTime": 0.9, "duration": 0.1, "offset": 0}]}], "anyState":
/// [{"to": "Fall", "when":
/// ["Jerking"], "canTransitionToSelf": false}]}` — a condition is "Name" (bool or trigger set), "!Name" (bool
/// not set), or "Name > 0.5", "Name < 2", "Name == 3", "Name != 3"; or {"parameter", "mode", "threshold"}
/// with the modes If, IfNot, Greater, Less, Equals, NotEqual. Unknown keys are errors.
class AnimationLoader {
public:
    /// Finds a clip by name for a controller's state; null with `error` set when there is none.
    using ClipResolver =
        std::function<std::shared_ptr<const AnimationClip>(std::string_view name, std::string& error)>;

    /// `source` names the text in errors (a file path); `defaultName` is used when the text has no "name".
    static AnimationLoadResult<AnimationClip> ParseClip(std::string_view text, std::string_view source,
                                                        std::string_view defaultName);
    static AnimationLoadResult<AnimatorController> ParseController(std::string_view text,
                                                                   std::string_view source,
                                                                   std::string_view defaultName,
                                                                   const ClipResolver& clips);
};

}  // namespace engine
