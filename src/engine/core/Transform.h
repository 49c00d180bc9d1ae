#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

/// Placement of an object: local position, rotation and scale relative to its parent, and the
/// ordered children. Y is up, +Z forward, +X right. The world matrix is cached and recomputed when
/// this transform or an ancestor changes.
class Transform {
public:
    explicit Transform(Object& owner) : object_(&owner), hierarchyStamp_(NewStamp()) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *object_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`, or nullptr when out of range.
    Transform* GetChild(int index) const;
    /// A descendant by a path of names ("Model/Head"), or nullptr.
    Transform* Find(std::string_view path) const;
    /// Re-parents; `keepWorld` keeps the world placement (else the local values are kept).
    /// A parent inside this transform's own subtree is refused.
    bool SetParent(Transform* newParent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;
    int siblingIndex() const;

    // Local placement.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring shear.
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    /// Sets world position and rotation at once.
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    /// Rotates about the world `axis` through `point` by `degrees`, moving the position too.
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    /// Rotates by Euler angles in degrees, about the local axes (or the world axes).
    void Rotate(const Vec3& degrees, bool worldSpace = false);
    void Translate(const Vec3& delta, bool worldSpace = true);
    /// Points the forward axis at `target`.
    void LookAt(const Vec3& target, const Vec3& worldUp = math::kUp);

    /// Grows on every change of this transform's own local values; lets other systems notice moves.
    std::uint64_t version() const { return version_; }
    /// Grows on every change of any transform on this thread: while it stands still, nothing has moved.
    static std::uint64_t changeCount() { return changes_; }
    /// A stamp of the whole hierarchy this transform is in (its root and everything below): it changes when
    /// any of them changes or a subtree joins or leaves, and no two hierarchies ever carry the same one.
    /// While it stands still, nothing in the hierarchy has moved, so a watcher can skip the whole of it.
    std::uint64_t hierarchyStamp() const { return root_->hierarchyStamp_; }

private:
    friend class Object;
    friend class World;
    void MarkDirty();
    /// Records a change of the local values: this transform's version and its hierarchy's stamp.
    void NoteChange();
    void DetachFromParent();
    void SetRoot(Transform* root);
    static std::uint64_t NewStamp() { return ++changes_; }

    Object* object_;
    Transform* parent_ = nullptr;
    Transform* root_ = this;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
    /// Meaningful on a root only: the stamp of its hierarchy.
    std::uint64_t hierarchyStamp_;
    static thread_local std::uint64_t changes_;
};

}  // namespace engine
