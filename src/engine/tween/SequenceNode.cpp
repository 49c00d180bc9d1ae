/*
 * Plays tweens and callbacks from a list of entries, each with a start time within the round.
 * Entries are taken until the node starts, and the latest end among them is the round's length.
 * Each render walks the list in stored order, firing due callbacks once per round and moving
 * children with Goto to the time since their own start. When the round number changes, the old
 * round is first played to its end and rewound.
 */
#include "engine/tween/SequenceNode.h"

#include <algorithm>

namespace engine {

bool SequenceNode::Open(const TweenNode* child) const {
    if (started)
        return false;
    // A tween already running, finished or placed elsewhere cannot join a timeline.
    return child == nullptr || (!child->nested && !child->started && !child->finished() && child != this);
}

// Starts at the latest end, not at the end of the entry added last: after entries ending at 2 and
// 1.5 seconds the child starts at 2.
void SequenceNode::Append(std::shared_ptr<TweenNode> child) {
    Insert(LoopDuration(), std::move(child));
}

void SequenceNode::Join(std::shared_ptr<TweenNode> child) {
    Insert(lastTime_, std::move(child));
}

void SequenceNode::Insert(float time, std::shared_ptr<TweenNode> child) {
    if (!child || !Open(child.get()))
        return;
    // Keeps Open from accepting the same child a second time.
    child->nested = true;
    lastTime_ = std::max(time, 0.0f);
    entries_.push_back(Entry{lastTime_, std::move(child), {}, 0.0f, false});
}

void SequenceNode::AppendInterval(float seconds) {
    if (!Open(nullptr) || seconds <= 0.0f)
        return;
    entries_.push_back(Entry{LoopDuration(), nullptr, {}, seconds, false});
}

void SequenceNode::PrependInterval(float seconds) {
    if (!Open(nullptr) || seconds <= 0.0f)
        return;
    for (Entry& e : entries_)
        e.time += seconds;
    // Shifted too, so a later Join still lines up with its entry.
    lastTime_ += seconds;
    entries_.insert(entries_.begin(), Entry{0.0f, nullptr, {}, seconds, false});
}

void SequenceNode::AppendCallback(std::function<void()> callback) {
    InsertCallback(LoopDuration(), std::move(callback));
}

void SequenceNode::InsertCallback(float time, std::function<void()> callback) {
    if (!Open(nullptr) || !callback)
        return;
    lastTime_ = std::max(time, 0.0f);
    entries_.push_back(Entry{lastTime_, nullptr, std::move(callback), 0.0f, false});
}

float SequenceNode::LoopDuration() const {
    float end = 0.0f;
    for (const Entry& e : entries_) {
        // A child with delay 0.2, duration 0.5 and two loops placed at 1 ends at 2.2; a callback
        // has no length.
        end = std::max(end, e.time + (e.child ? e.child->TotalDuration() : e.span));
    }
    return end;
}

bool SequenceNode::TargetsAlive() const {
    if (!TweenNode::TargetsAlive())
        return false;
    return std::all_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.child || e.child->TargetsAlive(); });
}

bool SequenceNode::References(const void* target) const {
    if (TweenNode::References(target))
        return true;
    return std::any_of(entries_.begin(), entries_.end(),
                       [target](const Entry& e) { return e.child && e.child->References(target); });
}

// Clears completed but not started, so children can be driven again without another Begin or
// onStart.
void SequenceNode::Rewind() {
    TweenNode::Rewind();
    for (Entry& e : entries_) {
        e.fired = false;
        if (e.child)
            e.child->Rewind();
    }
}

void SequenceNode::Render(float roundTime, int round) {
    if (round != round_) {
        // A new round: finish what the last one left undone, then start over.
        if (round_ >= 0) {
            // With a round of 1 second, a step from 0.9 to 1.1 renders the old round at 1 before
            // the new one at 0.1, so callbacks near its end still fire.
            RenderEntries(LoopDuration());
            Rewind();
        }
        round_ = round;
    }
    RenderEntries(roundTime);
}

void SequenceNode::RenderEntries(float roundTime) {
    // At the round's end every part ends exactly, whatever the rounding of the entries' start times.
    const bool roundEnd = roundTime >= LoopDuration();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // By index: a callback may not add entries (the sequence is closed) but keep this robust anyway.
        Entry& e = entries_[i];
        if (roundTime < e.time || killed)
            continue;
        if (e.callback) {
            if (!e.fired) {
                // Set before the call, so a callback that completes this sequence from within does
                // not fire again.
                e.fired = true;
                auto callback = e.callback;
                callback();
            }
        } else if (e.child && !e.child->finished()) {
            e.child->Goto(roundEnd ? e.child->TotalDuration() : roundTime - e.time);
        }
    }
}

}  // namespace engine
