/*
 * Keeps a tree of placements and works out world values from local ones on demand. The local
 * setters store a value and call NoteChange, which renews the stamp on the hierarchy's root and
 * marks the cached matrices of the subtree stale. Reading a matrix rebuilds it from the parent's,
 * going up only as far as ancestors are stale too. The world setters convert into the parent's
 * space and then use the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Follows the path one name at a time: "Model/Head" looks for Model among the children, then for
// Head among that child's. The first match is taken without going back, so a second Model is not
// searched. An empty path gives nullptr, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->object().name() == head) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as a child of itself, which is how SetParent also refuses itself as the new
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    // Must come before SetRoot: afterwards root_ no longer leads to the hierarchy that is losing
    // this subtree.
    root_->hierarchyStamp_ = NewStamp();
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    SetRoot(this);
    hierarchyStamp_ = NewStamp();
}

void Transform::SetRoot(Transform* root) {
    root_ = root;
    for (Transform* child : children_)
        child->SetRoot(root);
}

void Transform::NoteChange() {
    ++version_;
    root_->hierarchyStamp_ = NewStamp();
    MarkDirty();
}

bool Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_)
        return true;
    if (newParent && newParent->IsChildOf(*this))
        return false;
    // World values depend on the old parent, so they are read before detaching.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        SetRoot(parent_->root_);
    }
    if (keepWorld) {
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        const Quat parentRotation = parent_ ? parent_->rotation() : math::Identity();
        localRotation_ = glm::normalize(glm::inverse(parentRotation) * worldRotation);
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
        // Undoes the parent's scale per axis: world scale 2 under a parent scale of 4 is stored as
        // 0.5. A zero axis on the parent stores 0 instead of dividing.
        localScale_ = Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                           parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                           parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
    }
    // Needed even when the local values are kept, because the new parent changes the world
    // matrices of the whole subtree.
    NoteChange();
    object_->OnParentChanged();
    return true;
}

thread_local std::uint64_t Transform::changes_ = 0;

void Transform::MarkDirty() {
    // A dirty transform always has dirty descendants, so the walk can stop here.
    if (dirty_)
        return;
    dirty_ = true;
    for (Transform* child : children_)
        child->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    NoteChange();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    NoteChange();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    NoteChange();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with position (1, 0, 0), scale 2
        // and no rotation, the local point (1, 0, 0) becomes (3, 0, 0) in the parent's space.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

// Multiplies the local rotations up to the root on each call instead of reading the matrix, so
// scale does not get into the result.
Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// The offset from the pivot is turned: position (3, 0, 0) around (1, 0, 0) by 180 degrees about Y
// has offset 2 on X, which becomes -2, and ends at (-1, 0, 0).
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat turn = math::AngleAxis(degrees, axis);
    const Vec3 offset = position() - point;
    SetPosition(point + turn * offset);
    SetRotation(turn * rotation());
}

void Transform::Rotate(const Vec3& degrees, bool worldSpace) {
    const Quat turn = math::Euler(degrees);
    if (worldSpace) {
        SetRotation(turn * rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 direction = target - position();
    // A target at nearly the same place gives no direction, so the rotation stays as it was.
    if (math::Magnitude(direction) < math::kEpsilon)
        return;
    SetRotation(math::LookRotation(direction, worldUp));
}

}  // namespace engine
