#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace engine {

/// Tweens, callbacks and pauses placed on one timeline. Entries at the same time run in the order they
/// were added, so a tween appended after another starts from the value the first one left.
class SequenceNode final : public TweenNode {
public:
    SequenceNode() { ease = Ease::Linear; }

    void Append(std::shared_ptr<TweenNode> child);
    /// At the same time as the entry added last.
    void Join(std::shared_ptr<TweenNode> child);
    void Insert(float time, std::shared_ptr<TweenNode> child);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float time, std::function<void()> callback);

    float LoopDuration() const override;
    bool TargetsAlive() const override;
    bool References(const void* target) const override;
    void Rewind() override;

protected:
    void Render(float roundTime, int round) override;

private:
    struct Entry {
        float time = 0.0f;
        std::shared_ptr<TweenNode> child;
        std::function<void()> callback;
        /// A pause: only stretches the timeline.
        float span = 0.0f;
        bool fired = false;
    };

    /// Whether entries may still be added: a sequence is fixed once it has started.
    bool Open(const TweenNode* child) const;
    void RenderEntries(float roundTime);

    std::vector<Entry> entries_;
    float lastTime_ = 0.0f;
    int round_ = -1;
};

}  // namespace engine
