/*
 * Gives the asset tests their components and nested records. These hand their members to a visitor
 * in Fields, under the keys that scene and resource files use, so a key renamed here must be
 * renamed in the files too. Probe reads its references on waking and writes through Note to the
 * world's Journal, which a test then compares line by line. RegisterTestComponents must run before
 * a scene that names these types is loaded.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

// Small components that exercise the loader: one field of every kind, references, and a probe that
// notes what it sees when it wakes.
namespace assets_test {

/// What probes saw when they woke, provided to the world as a service.
struct Journal {
    std::vector<std::string> lines;
};

class Body : public engine::Component {
public:
    // The same name is returned by typeName and repeated as the registration string below, so the
    // three must change together.
    static constexpr std::string_view kTypeName = "Body";
    float mass = 1.0f;
    void Fields(engine::FieldVisitor& v) override { v.Field("mass", mass); }
    std::string_view typeName() const override { return kTypeName; }
};

enum class Mode { Idle, Chase, Flee };
// Names stand in enumerator order, so index 2 is Flee in both. A new mode needs its name at the
// same position and a larger array size.
inline constexpr std::array<std::string_view, 3> kModeNames = {"Idle", "Chase", "Flee"};

// Not a component, so Fields overrides nothing. The visitor reaches it as a field of another type,
// which gives error paths such as /stats/lives.
struct Stats {
    float speed = 2.0f;
    int lives = 3;
    void Fields(engine::FieldVisitor& v) {
        v.Field("speed", speed);
        v.Field("lives", lives);
    }
};

struct Wave {
    std::string prefab;
    int count = 1;
    void Fields(engine::FieldVisitor& v) {
        v.Field("prefab", prefab);
        v.Field("count", count);
    }
};

/// A field of every kind the visitor has.
class Everything : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Everything";
    bool flag = false;
    int count = 0;
    float ratio = 0.5f;
    std::string mesh = "Cube";
    engine::Vec2 size{1.0f, 1.0f};
    engine::Vec3 offset{0.0f};
    engine::Vec4 tint{1.0f};
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> names;
    std::vector<engine::Vec3> points;
    std::vector<engine::Vec4> palette;
    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<engine::Object>> targets;
    engine::Ref<Body> body;
    std::vector<engine::Ref<Body>> bodies;
    Mode mode = Mode::Idle;
    Stats stats;
    std::vector<Wave> waves;
    // Not offered as a field: it changes only when the Poke operation runs.
    int pokes = 0;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("ratio", ratio);
        v.Field("mesh", mesh);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("ints", ints);
        v.Field("floats", floats);
        v.Field("names", names);
        v.Field("points", points);
        v.Field("palette", palette);
        v.Field("target", target);
        v.Field("targets", targets);
        v.Field("body", body);
        v.Field("bodies", bodies);
        v.Field("mode", mode, kModeNames);
        v.Field("stats", stats);
        v.Field("waves", waves);
        // The lambda captures this, so the bound operation must not be called after the component
        // is gone.
        v.Method("Poke", [this] { ++pokes; });
    }
    std::string_view typeName() const override { return kTypeName; }
};

/// Notes "<object>: target=<name|none> objects=<count in scene>" when it wakes, and "<object>: enable".
class Probe : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Probe";
    engine::Ref<engine::Object> target;
    engine::Ref<Body> body;
    float speed = 1.0f;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("body", body);
        v.Field("speed", speed);
    }
    std::string_view typeName() const override { return kTypeName; }

protected:
    // Reads the target while waking, so a reference resolved any later would show as "none".
    void Awake() override {
        Note(object().name() + ": target=" + (target ? target->name() : std::string("none")) +
             " objects=" + std::to_string(object().scene().objects().size()));
    }
    void OnEnable() override { Note(object().name() + ": enable"); }

private:
    void Note(std::string line) {
        // Without a Journal in the world the line is dropped, so a probe also works in a world
        // that provides none.
        if (auto* journal = world().Find<Journal>())
            journal->lines.push_back(std::move(line));
    }
};

// Scene files name a type by these strings; a name that isn't registered is refused as an unknown
// component type.
inline void RegisterTestComponents(engine::ComponentRegistry& registry) {
    registry.Register<Body>("Body");
    registry.Register<Everything>("Everything");
    registry.Register<Probe>("Probe");
}

}  // namespace assets_test
