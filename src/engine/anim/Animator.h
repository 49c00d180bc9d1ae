#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Plays an `AnimatorController` on a model: keeps the parameter values, runs the state machine, poses the
/// named bones found under its object, calls the state behaviours and sends the clips' animation events to
/// the components of its own object by name (`Object::SendMessage`, which reaches what components declare
/// with `FieldVisitor::Method`). The `AnimationSystem` advances every active animator once per frame after
/// the updates; `Update(dt)` advances one by hand at once.
///
/// Within one advance, time is cut at every exit time and at the end of every crossfade, so a long step plays
/// like many short ones: each event fires once per pass over its time, in time order, and transitions happen
/// where they would have. Event receivers and behaviours may set parameters, and may call `Update` again
/// (that time is played right after the current advance).
class Animator final : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";

    /// The id of a parameter or state name (32-bit FNV-1a); compute once and keep it.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
        }
        return static_cast<int>(hash);
    }

    /// The controller to load from the world's `AnimationLibrary` when the animator wakes.
    std::string controllerName;
    /// Multiplies every advance; 0 pauses, negative counts as 0.
    float speed = 1.0f;

    /// Loads the named controller from the world's `AnimationLibrary` and starts it in its default state.
    /// False, with the reason logged, when there is no library or no such controller (the animator then keeps
    /// what it had).
    bool SetController(std::string_view name);
    /// Starts `controller` in its default state; null stops animating. Parameter values restart at defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters by name or by `StringToHash`. An unknown name, or one of another type, is logged once and
    // otherwise ignored; reads of it give 0 / false.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    /// Stays set until a transition that tests it fires, or `ResetTrigger`.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    /// Bools and triggers.
    bool GetBool(int hash) const;
    bool HasParameter(int hash) const;

    /// The state playing, or, during a crossfade, the one fading out. Empty without a controller.
    AnimatorStateInfo GetCurrentState() const;
    /// During a crossfade, the state fading in; empty otherwise.
    AnimatorStateInfo GetNextState() const;
    bool IsInTransition() const { return inTransition_; }

    /// Switches to the named state at once, `normalizedTime` passes in, leaving the current one (and a
    /// crossfade) with their exit calls. An unknown name is logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0.0f);

    /// Advances by `deltaTime` seconds now, firing what the time passes, and poses the bones.
    void Update(float deltaTime);

    /// The first behaviour of type T on the named state, or nullptr.
    template <class T>
    T* FindBehaviour(std::string_view state) const {
        const int index = controller_ ? controller_->FindState(state) : -1;
        if (index < 0) {
            return nullptr;
        }
        for (const auto& behaviour : behaviours_[static_cast<std::size_t>(index)]) {
            if (auto* typed = dynamic_cast<T*>(behaviour.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    using Component::Update;
    void Awake() override;

private:
    struct Playing {
        int state = -1;
        /// Seconds into the state at its own speed, counted over every pass.
        float time = 0.0f;
        /// Just entered: events exactly at `time` still fire.
        bool fresh = true;
    };
    struct ParameterValue {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };
    struct Bone {
        Ref<Object> object;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 restScale{1.0f};
    };
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };

    void Bind();
    void BindBones();
    void BindBehaviours();
    int Parameter(int hash, AnimatorParameterType type, bool trigger = false) const;
    const AnimatorState& StateOf(const Playing& playing) const;
    float StateSpeed(const AnimatorState& state) const;
    AnimatorStateInfo InfoOf(const Playing& playing) const;

    void Advance(float deltaTime);
    bool TryTransition(int& transitionsLeft);
    bool CanFire(const AnimatorTransition& transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition) const;
    /// State-local seconds at which the next exit time of the current state is reached, or a negative number.
    float NextExitBoundary() const;
    void StartTransition(const AnimatorTransition& transition);
    void FinishTransition();
    void AdvanceSegment(float step, float snapTime);
    void Dispatch(const AnimationEvent& event);
    void FireEnter(const Playing& playing);
    void FireExit(const Playing& playing);
    void SamplePose(const Playing& playing, std::vector<Pose>& pose) const;
    void ApplyPose();
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    /// A controller set from inside an advance waits for its end.
    std::shared_ptr<const AnimatorController> pendingController_;
    bool controllerPending_ = false;
    std::vector<ParameterValue> values_;
    Playing current_;
    Playing next_;
    bool inTransition_ = false;
    const AnimatorTransition* transition_ = nullptr;
    float transitionElapsed_ = 0.0f;
    bool entered_ = false;
    bool advancing_ = false;
    float deferred_ = 0.0f;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::vector<Bone> bones_;
    /// Per state, per track of its clip: the index in `bones_`, or -1 for a bone the model lacks.
    std::vector<std::vector<int>> trackBones_;
    std::vector<Pose> poseA_;
    std::vector<Pose> poseB_;
    /// Problems already logged, so a per-frame call logs once.
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
