#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class LoadScope;
class Object;
class PrefabCache;
class Scene;

/// Makes objects from the JSON of scene and prefab files: hierarchy, names, tags, layers, active flags,
/// transforms, components with their fields, prefab instances with their overrides; then resolves the
/// references of each file once all of it exists. The caller holds the world's creation batch open, so
/// components wake only after the whole scene or instance is built. Used inside engine/assets.
class ObjectBuilder {
public:
    ObjectBuilder(Scene& scene, const ComponentRegistry& registry, PrefabCache& prefabs);

    /// Builds every object of a scene document ({"objects": [...]}) as roots of the scene.
    bool BuildScene(const nlohmann::json& document, const std::string& file);
    /// Builds one instance of a prefab under `parent` (null: a root); null on error.
    Object* BuildPrefab(std::string_view name, Object* parent);

    /// The first error, as "file: /json/path: what".
    const std::string& error() const { return error_; }
    /// After an error: deactivates and destroys whatever was built, so nothing half made ever wakes.
    void DiscardBuilt();

private:
    enum class Role { Child, SceneRoot, PrefabRoot };

    Object* BuildNode(const nlohmann::json& node, const std::string& path, Object* parent, LoadScope& scope,
                      Role role, std::optional<bool> activeOverride);
    Object* Instantiate(std::string_view name, const std::string& namePath, const std::string& fromFile,
                        Object* parent, std::optional<bool> active);
    Object& Make(std::string name, Object* parent);
    bool ApplyTransform(const nlohmann::json& node, const std::string& path, Object& object,
                        LoadScope& scope);
    bool AddComponents(const nlohmann::json& list, const std::string& path, Object& object, LoadScope& scope);
    bool ApplyOverrides(const nlohmann::json& overrides, const std::string& path, Object& root,
                        LoadScope& scope);
    bool Fail(const LoadScope& scope, const std::string& path, std::string_view message);
    bool Fail(std::string error);

    Scene& scene_;
    const ComponentRegistry& registry_;
    PrefabCache& prefabs_;
    Object* buildParent_ = nullptr;
    std::vector<Object*> built_;
    std::vector<std::string> prefabStack_;
    int depth_ = 0;
    std::string error_;
};

}  // namespace engine
