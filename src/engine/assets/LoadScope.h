#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/json/JsonFieldReader.h"

namespace engine {

class Component;
class ComponentRegistry;
class Object;

/// The objects and ids of one file being built (a scene, or one prefab instance), and the references its
/// fields hold, resolved together once the whole file exists. Paths: "@/Root/Child" from the scene's
/// roots (in a prefab "@/" is the prefab's root), "@." the object holding the field, "@./Child" below it;
/// "#Type" after a path picks a component by its registered name; {"ref": "id"} names an `id` of the file.
class LoadScope final : public JsonReferenceSink {
public:
    LoadScope(std::string file, const ComponentRegistry& registry);
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    const std::string& file() const { return file_; }

    /// A root of a scene file ("@/Name/..."), or the single root of a prefab ("@/..." is itself).
    void AddRoot(Object& root) { roots_.push_back(&root); }
    void SetPrefabRoot(Object& root) { prefabRoot_ = &root; }
    /// Registers an id; false with an error when the file already used it.
    bool AddId(const std::string& id, Object* object, Component* component, const std::string& path,
               std::string& outError);

    /// An error message when `v` is not a reference (a list of them when `list`), or "" when it is; for a
    /// bad element of a list its index is appended to `inOutPath`.
    static std::string CheckForm(const nlohmann::json& v, bool list, std::string& inOutPath);
    std::string FormError(const nlohmann::json& v, bool list, std::string& inOutPath) const override {
        return CheckForm(v, list, inOutPath);
    }

    void AddObjectRef(const nlohmann::json& v, std::string path, Object* self, Ref<Object>* target) override;
    void AddObjectRefs(const nlohmann::json& v, std::string path, Object* self,
                       std::vector<Ref<Object>>* target) override;
    void AddComponentRef(const nlohmann::json& v, std::string path, Object* self,
                         ComponentSlot slot) override;
    void AddComponentRefs(const nlohmann::json& v, std::string path, Object* self,
                          ComponentListSlot slot) override;

    /// Resolves every reference added; false with the first dangling or mistyped one in `outError`.
    bool Resolve(std::string& outError);

private:
    enum class Kind { Object, Objects, Component, Components };
    struct Pending {
        Kind kind;
        nlohmann::json value;
        std::string path;
        Object* self;
        Ref<Object>* object = nullptr;
        std::vector<Ref<Object>>* objects = nullptr;
        ComponentSlot slot = {};
        ComponentListSlot list = {};
    };
    struct Target {
        Object* object = nullptr;
        Component* component = nullptr;
    };

    /// The target of one reference (both null for null); false with a message when it names nothing.
    bool Find(const nlohmann::json& v, Object* self, Target& out, std::string& outMessage) const;
    bool FindObject(const nlohmann::json& v, Object* self, Object*& out, std::string& outMessage) const;
    bool FindComponent(const nlohmann::json& v, Object* self, const std::function<bool(Component*)>& assign,
                       std::string_view typeName, std::string& outMessage) const;

    std::string file_;
    const ComponentRegistry& registry_;
    std::vector<Object*> roots_;
    Object* prefabRoot_ = nullptr;
    std::map<std::string, Target, std::less<>> ids_;
    std::vector<Pending> pending_;
};

}  // namespace engine
