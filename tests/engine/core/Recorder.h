/*
 * Turns engine callbacks into text: the overrides pass a fixed name to one helper, which joins it
 * to the label and appends it, so several recorders on one vector give a single history in call
 * order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

/// A component that writes every lifecycle call it gets into a shared journal as "<label>.<call>".
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) { journal_.push_back(label_ + "." + call); }
    // A reference, so the vector must outlive the component, whose OnDestroy still writes to it.
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace testing_support
