/*
 * Turns a stream of raw input events into per-frame state that callers can query. `Sample` expires
 * last frame's edges, then appends the newly polled events to one queue and applies them from the
 * front. `Apply` returns false when an event has to wait, which stops the queue there, so later
 * events keep their order and carry over to the next frame. Buttons and keys share `Press` and
 * `Release`, while touches are tracked by phase in their own slots.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Used both when storing and when looking up keys, so "A" and "a" meet in one entry. The lambda
// takes `unsigned char` because `std::tolower` is undefined for negative values other than EOF.
std::string LowerCase(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool ValidButton(int button) {
    return button >= 0 && button < InputSystem::kMouseButtons;
}

bool Gone(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void InputSystem::OnBeforeUpdate(World& world) {
    (void)world;
    Sample();
}

void InputSystem::Sample() {
    // Has to run before events are applied, or it would wipe the edges this frame is about to
    // report.
    BeginFrame();
    polled_.clear();
    if (source_ != nullptr)
        source_->Poll(polled_);
    scripted_.Poll(polled_);
    for (InputEvent& e : polled_)
        pending_.push_back(std::move(e));
    polled_.clear();
    // Stops at the first refused event and leaves it at the front. With mouse down, mouse up and
    // key down queued together, the first frame takes only the mouse down; the next takes the
    // other two, though the key had no conflict of its own.
    while (!pending_.empty() && Apply(pending_.front()))
        pending_.pop_front();
}

void InputSystem::BeginFrame() {
    for (Button& b : mouse_)
        b.down = b.up = false;
    // An entry that isn't held has already shown its `up` for a frame; dropping it keeps the map
    // from growing with each key name seen.
    std::erase_if(keys_, [](const auto& entry) { return !entry.second.held; });
    for (auto& [name, key] : keys_)
        key.down = key.up = false;
    // Ended and cancelled touches go first, since the loop below would turn them back to
    // Stationary.
    std::erase_if(touches_, [](const TouchSlot& s) { return Gone(s.touch.phase); });
    for (TouchSlot& s : touches_) {
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = Vec2(0.0f);
        s.frameStart = s.touch.position;
    }
    inputString_.clear();
}

// True means the event is used up, not that the state changed: a press on a button already held is
// consumed without a new `down`.
bool InputSystem::Press(Button& button) {
    if (button.down || button.up)
        return false;
    if (!button.held)
        button.held = button.down = true;
    return true;
}

bool InputSystem::Release(Button& button) {
    if (button.down || button.up)
        return false;
    if (button.held) {
        button.held = false;
        button.up = true;
    }
    return true;
}

InputSystem::TouchSlot* InputSystem::FindTouch(int finger) {
    for (TouchSlot& s : touches_) {
        if (s.touch.fingerId == finger)
            return &s;
    }
    return nullptr;
}

// Waits while anything went down in this frame, so that press is seen before it is let go. Past
// the check, `Release` can refuse only a button that already came up in this frame, so its result
// can be ignored.
bool InputSystem::ReleaseEverything() {
    const bool pressedNow =
        std::any_of(mouse_.begin(), mouse_.end(), [](const Button& b) { return b.down; }) ||
        std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.down; }) ||
        std::any_of(touches_.begin(), touches_.end(),
                    [](const TouchSlot& s) { return s.touch.phase == TouchPhase::Began; });
    if (pressedNow)
        return false;
    for (Button& b : mouse_)
        Release(b);
    for (auto& [name, key] : keys_)
        Release(key);
    for (TouchSlot& s : touches_) {
        if (!Gone(s.touch.phase))
            s.touch.phase = TouchPhase::Canceled;
    }
    return true;
}

bool InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::MousePresence:
            mousePresent_ = e.id != 0;
            return true;
        case InputEventType::MouseMove:
            mousePresent_ = true;
            mousePosition_ = e.position;
            return true;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp: {
            mousePresent_ = true;
            // An unknown button is consumed, because returning false would block the queue for
            // good.
            if (!ValidButton(e.id))
                return true;
            Button& b = mouse_[static_cast<std::size_t>(e.id)];
            if (!(e.type == InputEventType::MouseDown ? Press(b) : Release(b)))
                return false;
            // Taken only once the change is accepted, so a waiting release doesn't move the
            // pointer early.
            mousePosition_ = e.position;
            return true;
        }
        case InputEventType::TouchBegin: {
            if (TouchSlot* s = FindTouch(e.id)) {
                // The same finger again in its first or last frame: wait for the next frame.
                if (s->touch.phase == TouchPhase::Began || Gone(s->touch.phase))
                    return false;
                return true;
            }
            touches_.push_back({Touch{e.id, e.position, Vec2(0.0f), TouchPhase::Began}, e.position});
            return true;
        }
        case InputEventType::TouchMove: {
            TouchSlot* s = FindTouch(e.id);
            if (s == nullptr || Gone(s->touch.phase))
                return true;
            s->touch.position = e.position;
            // Measured from the frame's start, not from the last event, so several moves add up:
            // from x 100 to 110 and then 130 gives 30, not 20.
            s->touch.deltaPosition = e.position - s->frameStart;
            // A finger that lands and moves in one frame still reads Began, so the landing isn't
            // missed.
            if (s->touch.phase != TouchPhase::Began)
                s->touch.phase = TouchPhase::Moved;
            return true;
        }
        case InputEventType::TouchEnd:
        case InputEventType::TouchCancel: {
            TouchSlot* s = FindTouch(e.id);
            if (s == nullptr || Gone(s->touch.phase))
                return true;
            if (s->touch.phase == TouchPhase::Began)
                return false;
            if (e.type == InputEventType::TouchEnd) {
                s->touch.position = e.position;
                s->touch.deltaPosition = e.position - s->frameStart;
                s->touch.phase = TouchPhase::Ended;
            } else {
                s->touch.phase = TouchPhase::Canceled;
            }
            return true;
        }
        case InputEventType::KeyDown:
            return Press(keys_[LowerCase(e.text)]);
        case InputEventType::KeyUp: {
            auto it = keys_.find(LowerCase(e.text));
            return it == keys_.end() || Release(it->second);
        }
        case InputEventType::Text:
            inputString_ += e.text;
            return true;
        case InputEventType::ScreenSize:
            SetScreenSize(e.position);
            return true;
        case InputEventType::FocusLost:
            return ReleaseEverything();
    }
    return true;
}

bool InputSystem::GetMouseButton(int button) const {
    return ValidButton(button) && mouse_[static_cast<std::size_t>(button)].held;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return ValidButton(button) && mouse_[static_cast<std::size_t>(button)].down;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return ValidButton(button) && mouse_[static_cast<std::size_t>(button)].up;
}

std::vector<Touch> InputSystem::touches() const {
    std::vector<Touch> out;
    out.reserve(touches_.size());
    for (const TouchSlot& s : touches_)
        out.push_back(s.touch);
    return out;
}

bool InputSystem::GetKey(std::string_view name) const {
    auto it = keys_.find(LowerCase(name));
    return it != keys_.end() && it->second.held;
}
bool InputSystem::GetKeyDown(std::string_view name) const {
    auto it = keys_.find(LowerCase(name));
    return it != keys_.end() && it->second.down;
}
bool InputSystem::GetKeyUp(std::string_view name) const {
    auto it = keys_.find(LowerCase(name));
    return it != keys_.end() && it->second.up;
}

// A size below one pixel on either axis is ignored and the previous one stays.
void InputSystem::SetScreenSize(Vec2 pixels) {
    if (pixels.x >= 1.0f && pixels.y >= 1.0f)
        screenSize_ = pixels;
}

// A present mouse hides touches entirely. Without one the oldest touch leads; if it lifts while
// another finger is down, that finger leads from the next frame, without a `down` of its own.
PointerState InputSystem::pointer() const {
    PointerState p;
    if (mousePresent_) {
        const Button& b = mouse_[0];
        p.present = p.fromMouse = true;
        p.down = b.down;
        p.held = b.held;
        p.up = b.up;
        p.position = mousePosition_;
        return p;
    }
    if (touches_.empty())
        return p;
    const Touch& t = touches_.front().touch;
    p.present = true;
    p.down = t.phase == TouchPhase::Began;
    p.held = !Gone(t.phase);
    p.up = t.phase == TouchPhase::Ended;
    p.canceled = t.phase == TouchPhase::Canceled;
    p.position = t.position;
    return p;
}

}  // namespace engine
