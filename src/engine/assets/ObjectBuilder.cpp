/*
 * Builds scene objects from parsed JSON, either a whole scene document or one prefab by name.
 * BuildNode creates one object and calls itself for the children; for a node with "prefab" it goes
 * through Instantiate, which loads the prefab's document and comes back to BuildNode for its root.
 * Each file gets its own LoadScope, whose references are resolved after that file's nodes are
 * built. The first failure is kept in error_ and ends the build, but objects made so far stay in
 * the scene until DiscardBuilt is called.
 */
#include "engine/assets/ObjectBuilder.h"

#include <algorithm>
#include <iterator>

#include "engine/assets/LoadScope.h"
#include "engine/assets/PrefabCache.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/json/JsonFieldReader.h"

namespace engine {

using nlohmann::json;

namespace {

// Deeper nesting of prefabs than this is a mistake in the files, not a design.
constexpr std::size_t kMaxPrefabDepth = 16;
// Hierarchies are built recursively; a file nested deeper than this is refused rather than overflowing.
constexpr int kMaxObjectDepth = 256;

constexpr std::string_view kObjectKeys[] = {"name",   "id",        "tag",        "layer",
                                            "active", "transform", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"prefab", "overrides"};

bool IsKnownKey(const std::string& key, bool instance) {
    auto in = [&](const auto& keys) {
        return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
    };
    return in(kObjectKeys) || (instance && in(kInstanceKeys));
}

// Must name types the same way as LoadScope::Find does, so that an override key and a "#Type"
// reference mean the same component type.
std::string_view TypeNameOf(const ComponentRegistry& registry, const Component& c) {
    const std::string_view name = registry.NameOf(c);
    return name.empty() ? c.typeName() : name;
}

}  // namespace

ObjectBuilder::ObjectBuilder(Scene& scene, const ComponentRegistry& registry, PrefabCache& prefabs)
    : scene_(scene), registry_(registry), prefabs_(prefabs) {}

bool ObjectBuilder::Fail(const LoadScope& scope, const std::string& path, std::string_view message) {
    return Fail(JsonFieldReader::FormatError(scope.file(), path, message));
}

// Keeps the first error, the one closest to the cause, even if later calls fail as well. Returns
// false so that callers can fail in one statement.
bool ObjectBuilder::Fail(std::string error) {
    if (error_.empty())
        error_ = std::move(error);
    return false;
}

// Records just the objects placed directly under buildParent_; the others hang below one of these.
// buildParent_ must therefore be set before the first node is built, as BuildScene and BuildPrefab
// do.
Object& ObjectBuilder::Make(std::string name, Object* parent) {
    Object& object = scene_.CreateObject(std::move(name), parent);
    if (parent == buildParent_)
        built_.push_back(&object);
    return object;
}

void ObjectBuilder::DiscardBuilt() {
    for (Object* object : built_) {
        if (object->alive() && !object->destroyRequested()) {
            object->SetActive(false);
            object->Destroy();
        }
    }
    built_.clear();
}

bool ObjectBuilder::BuildScene(const json& document, const std::string& file) {
    LoadScope scope(file, registry_);
    buildParent_ = nullptr;
    if (!document.is_object())
        return Fail(scope, "", "expected an object with \"objects\"");
    // Extra top-level keys are refused before anything is built, so a misspelled key creates no
    // objects.
    for (const auto& [key, value] : document.items()) {
        if (key != "objects")
            return Fail(scope, "/" + JsonFieldReader::PointerToken(key), "unknown key");
    }
    const auto objects = document.find("objects");
    if (objects == document.end())
        return Fail(scope, "", "expected an object with \"objects\"");
    if (!objects->is_array())
        return Fail(scope, "/objects", "expected an array");
    for (std::size_t i = 0; i < objects->size(); ++i) {
        if (!BuildNode((*objects)[i], "/objects/" + std::to_string(i), nullptr, scope, Role::SceneRoot,
                       std::nullopt))
            return false;
    }
    std::string error;
    // Runs after the loop because an object may refer to a root further down the array.
    if (!scope.Resolve(error))
        return Fail(std::move(error));
    return true;
}

Object* ObjectBuilder::BuildPrefab(std::string_view name, Object* parent) {
    buildParent_ = parent;
    return Instantiate(name, "", "", parent, std::nullopt);
}

Object* ObjectBuilder::Instantiate(std::string_view name, const std::string& namePath,
                                   const std::string& fromFile, Object* parent, std::optional<bool> active) {
    // Errors about the name belong to the file that names the prefab; errors inside it to the prefab.
    auto failHere = [&](const std::string& message) {
        Fail(fromFile.empty() ? message : JsonFieldReader::FormatError(fromFile, namePath, message));
        return nullptr;
    };
    if (!AssetFolder::IsValidName(name, true))
        return failHere("invalid prefab name \"" + std::string(name) + "\"");
    // prefabStack_ holds the prefabs now being built, outermost first. If A contains B and B names
    // A, the stack is [A, B] and the second A is refused. Using B twice side by side works,
    // because the first B has been popped by then.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end())
        return failHere("prefab \"" + std::string(name) + "\" contains itself");
    if (prefabStack_.size() >= kMaxPrefabDepth)
        return failHere("prefabs nested too deep");
    std::string file;
    std::string error;
    const auto document = prefabs_.Get(name, file, error);
    if (!document)
        return failHere(fromFile.empty() ? error : "no prefab \"" + std::string(name) + "\" (" + error + ")");

    prefabStack_.emplace_back(name);
    // A scope of its own keeps ids local to this instance, so the same prefab can be placed twice
    // without its ids clashing.
    LoadScope scope(file, registry_);
    Object* root = BuildNode(*document, "", parent, scope, Role::PrefabRoot, active);
    prefabStack_.pop_back();
    if (root == nullptr)
        return nullptr;
    // The prefab's references are settled before the outer file applies its overrides, whose
    // references wait in the outer scope and are therefore written last.
    if (std::string resolveError; !scope.Resolve(resolveError)) {
        Fail(std::move(resolveError));
        return nullptr;
    }
    return root;
}

// Checks the keys first, settles activity and name, creates the object and registers it in the
// scope, then applies transform, components, children and overrides in that order. A null result
// means the error is already recorded and the caller must stop.
Object* ObjectBuilder::BuildNode(const json& node, const std::string& path, Object* parent, LoadScope& scope,
                                 Role role, std::optional<bool> activeOverride) {
    if (!node.is_object()) {
        Fail(scope, path, "expected an object");
        return nullptr;
    }
    // depth_ counts the open BuildNode calls across prefab files as well. An instance takes two
    // levels, one for its node and one for the prefab's root, and the 257th nested call is
    // refused.
    if (depth_ >= kMaxObjectDepth) {
        Fail(scope, path, "objects nested too deep");
        return nullptr;
    }
    // Undoes the count on every way out, early error returns included.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } guard(depth_);
    const auto prefab = node.find("prefab");
    const bool instance = prefab != node.end();
    for (const auto& [key, value] : node.items()) {
        if (!IsKnownKey(key, instance)) {
            Fail(scope, path + "/" + JsonFieldReader::PointerToken(key),
                 key == "overrides" ? "\"overrides\" needs a \"prefab\"" : "unknown key");
            return nullptr;
        }
    }
    auto field = [&](const char* key) -> const json* {
        const auto it = node.find(key);
        return it == node.end() ? nullptr : &*it;
    };
    auto at = [&](const char* key) { return path + "/" + key; };

    std::optional<bool> active = activeOverride;
    if (const json* v = field("active")) {
        if (!v->is_boolean()) {
            Fail(scope, at("active"), "expected true or false");
            return nullptr;
        }
        // The value from the outer file wins: an instance with "active": false stays inactive even
        // if the prefab's root says true. If the instance has no "active", the prefab's own value
        // applies.
        if (!active)
            active = v->get<bool>();
    }
    const json* name = field("name");
    if (name && !name->is_string()) {
        Fail(scope, at("name"), "expected a string");
        return nullptr;
    }

    // Activity is settled before any component is added, so components of inactive objects never queue.
    Object* object = nullptr;
    if (instance) {
        if (!prefab->is_string()) {
            Fail(scope, at("prefab"), "expected a prefab name");
            return nullptr;
        }
        object =
            Instantiate(prefab->get_ref<const std::string&>(), at("prefab"), scope.file(), parent, active);
        if (object == nullptr)
            return nullptr;
    } else {
        object = &Make(name ? name->get<std::string>() : std::string("Object"), parent);
        if (active)
            object->SetActive(*active);
    }
    // Needed for an instance, whose root was created with the name in the prefab; for a plain
    // object it repeats the name given to Make.
    if (name)
        object->SetName(name->get<std::string>());
    if (role == Role::SceneRoot)
        scope.AddRoot(*object);
    else if (role == Role::PrefabRoot)
        scope.SetPrefabRoot(*object);

    if (const json* v = field("id")) {
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            Fail(scope, at("id"), "expected a non-empty string");
            return nullptr;
        }
        if (std::string error; !scope.AddId(v->get<std::string>(), object, nullptr, at("id"), error)) {
            Fail(std::move(error));
            return nullptr;
        }
    }
    if (const json* v = field("tag")) {
        if (!v->is_string()) {
            Fail(scope, at("tag"), "expected a string");
            return nullptr;
        }
        object->SetTag(v->get<std::string>());
    }
    if (const json* v = field("layer")) {
        // A name goes through the world's layer table, where a negative result is refused. A
        // number must be an integer in range: 31 passes, 32 fails.
        int layer = -1;
        if (v->is_string()) {
            const auto& layerName = v->get_ref<const std::string&>();
            layer = scene_.world().layers().NameToLayer(layerName);
            if (layer < 0) {
                Fail(scope, at("layer"),
                     "cannot use the layer \"" + layerName + "\" (empty, or all 32 layers are taken)");
                return nullptr;
            }
        } else if (!JsonFieldReader::ToInt(*v, layer) || layer < 0 || layer > 31) {
            Fail(scope, at("layer"), "expected a layer name or 0..31");
            return nullptr;
        }
        object->SetLayer(layer);
    }
    if (const json* v = field("transform"); v && !ApplyTransform(*v, at("transform"), *object, scope))
        return nullptr;
    if (const json* v = field("components"); v && !AddComponents(*v, at("components"), *object, scope))
        return nullptr;
    if (const json* v = field("children")) {
        if (!v->is_array()) {
            Fail(scope, at("children"), "expected an array");
            return nullptr;
        }
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!BuildNode((*v)[i], at("children") + "/" + std::to_string(i), object, scope, Role::Child,
                           std::nullopt))
                return nullptr;
        }
    }
    // Comes last, so object paths in the overrides can also reach the children and components this
    // node has just added.
    if (const json* v = field("overrides"); v && !ApplyOverrides(*v, at("overrides"), *object, scope))
        return nullptr;
    return object;
}

// Absent keys leave the current value alone, so an instance that gives only "position" keeps the
// prefab's rotation and scale.
bool ObjectBuilder::ApplyTransform(const json& node, const std::string& path, Object& object,
                                   LoadScope& scope) {
    if (!node.is_object())
        return Fail(scope, path, "expected an object");
    Transform& t = object.transform();
    for (const auto& [key, value] : node.items()) {
        const std::string at = path + "/" + JsonFieldReader::PointerToken(key);
        Vec3 v(0.0f);
        if (key == "position" || key == "rotation") {
            if (!JsonFieldReader::ToVec3(value, v))
                return Fail(scope, at, "expected an array of 3 numbers");
            if (key == "position")
                t.SetLocalPosition(v);
            else
                t.SetLocalEulerAngles(v);
        } else if (key == "scale") {
            // A single number scales all three axes: 2 becomes (2, 2, 2).
            float uniform = 1.0f;
            if (JsonFieldReader::ToFloat(value, uniform))
                v = Vec3(uniform);
            else if (!JsonFieldReader::ToVec3(value, v))
                return Fail(scope, at, "expected a number or an array of 3 numbers");
            t.SetLocalScale(v);
        } else {
            return Fail(scope, at, "unknown key");
        }
    }
    return true;
}

bool ObjectBuilder::AddComponents(const json& list, const std::string& path, Object& object,
                                  LoadScope& scope) {
    if (!list.is_array())
        return Fail(scope, path, "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string at = path + "/" + std::to_string(i);
        if (!entry.is_object())
            return Fail(scope, at, "expected an object");
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
            return Fail(scope, at + "/type", "expected a component type name");
        std::unique_ptr<Component> component = registry_.Create(type->get_ref<const std::string&>());
        if (!component)
            return Fail(scope, at + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
        const auto id = entry.find("id");
        if (id != entry.end() && (!id->is_string() || id->get_ref<const std::string&>().empty()))
            return Fail(scope, at + "/id", "expected a non-empty string");
        // Fields go in before the component joins its object: a bad file leaves nothing behind.
        JsonFieldReader reader(entry, at, scope.file(), &scope, &object, {"type", "id"});
        // References met here are queued in scope and may point into the component. Handing over
        // the unique_ptr does not move the component itself, so those pointers still hold at
        // Resolve. If reading fails the component is freed, and the build ends before Resolve
        // could use them.
        component->Fields(reader);
        if (!reader.Finish())
            return Fail(reader.error());
        Component* added = object.AddComponent(std::move(component));
        if (id != entry.end()) {
            // Registered without an object, so a {"ref": id} to it fits component fields, while
            // FindObject refuses it.
            if (std::string error; !scope.AddId(id->get<std::string>(), nullptr, added, at + "/id", error))
                return Fail(std::move(error));
        }
    }
    return true;
}

// Keys are object paths below the instance's root, then component types, then fields: {"Arm/Hand":
// {"Light": {...}}} sets fields of the Light on Hand. Both "" and "." mean the root itself.
bool ObjectBuilder::ApplyOverrides(const json& overrides, const std::string& path, Object& root,
                                   LoadScope& scope) {
    if (!overrides.is_object())
        return Fail(scope, path, "expected an object of object paths");
    for (const auto& [objectPath, byType] : overrides.items()) {
        const std::string at = path + "/" + JsonFieldReader::PointerToken(objectPath);
        Object* target = &root;
        if (!objectPath.empty() && objectPath != ".") {
            Transform* t = root.transform().Find(objectPath);
            if (t == nullptr)
                return Fail(scope, at, "no object \"" + objectPath + "\" in the prefab");
            target = &t->object();
        }
        if (!byType.is_object())
            return Fail(scope, at, "expected an object of component types");
        for (const auto& [type, fields] : byType.items()) {
            const std::string fieldsAt = at + "/" + JsonFieldReader::PointerToken(type);
            Component* component = nullptr;
            // The first component with that type name takes the fields. Finding none is an error,
            // since overrides change components but never add them.
            for (const auto& c : target->components()) {
                if (TypeNameOf(registry_, *c) == type) {
                    component = c.get();
                    break;
                }
            }
            if (component == nullptr)
                return Fail(scope, fieldsAt, "no " + type + " on \"" + objectPath + "\"");
            // The outer file's scope is passed, so references in overrides use that file's ids and
            // "@/" paths, while "@." is the object being overridden.
            JsonFieldReader reader(fields, fieldsAt, scope.file(), &scope, target);
            component->Fields(reader);
            if (!reader.Finish())
                return Fail(reader.error());
        }
    }
    return true;
}

}  // namespace engine
