/*
 * Forwards the timeline calls of a sequence handle to the SequenceNode behind it and returns the
 * handle for chaining. AsSequence gives null when the node is gone or is a plain tween, and the
 * call then does nothing. The node itself decides whether an entry is still accepted, so a refused
 * one leaves no sign here.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceNode.h"

namespace engine {

namespace {

SequenceNode* AsSequence(const std::shared_ptr<TweenNode>& node) {
    return dynamic_cast<SequenceNode*>(node.get());
}

}  // namespace

// An expired tween handle passes a null node, which SequenceNode::Insert ignores.
Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = AsSequence(node()))
        s->Append(tween.node());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = AsSequence(node()))
        s->Join(tween.node());
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (auto* s = AsSequence(node()))
        s->Insert(time, tween.node());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = AsSequence(node()))
        s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = AsSequence(node()))
        s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = AsSequence(node()))
        s->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (auto* s = AsSequence(node()))
        s->InsertCallback(time, std::move(callback));
    return *this;
}

}  // namespace engine
