#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/FieldVisitor.h"

namespace engine {

class Component;
class ComponentRegistry;

/// Serialized fields to and from JSON text, for records (settings, tools, tests) and for components
/// outside a scene. Reading is as strict as in scene files; references cannot be read here (they need a
/// scene: use `SceneLoader::LoadText`).
class JsonFields {
public:
    /// Reads one JSON object into the fields `visit` declares; false with "file: /path: what".
    static bool Read(std::string_view text, const std::function<void(FieldVisitor&)>& visit,
                     std::string_view file, std::string* outError);

    /// Reads into `record`; a copyable record is left untouched when the text is wrong.
    template <class R>
    static bool Read(std::string_view text, R& record, std::string* outError = nullptr,
                     std::string_view file = "(text)") {
        if constexpr (std::is_copy_constructible_v<R> && std::is_move_assignable_v<R>) {
            R copy = record;
            if (!Read(
                    text, [&copy](FieldVisitor& v) { copy.Fields(v); }, file, outError))
                return false;
            record = std::move(copy);
            return true;
        } else {
            return Read(
                text, [&record](FieldVisitor& v) { record.Fields(v); }, file, outError);
        }
    }

    /// The fields `visit` declares as one JSON object (keys in declaration order); `indent` < 0: compact.
    static std::string Write(const std::function<void(FieldVisitor&)>& visit, int indent = -1);
    template <class R>
    requires(!std::is_base_of_v<Component, R>) static std::string Write(R& record, int indent = -1) {
        return Write([&record](FieldVisitor& v) { record.Fields(v); }, indent);
    }
    /// A component as a scene file holds it: {"type": "Name", fields...}. References are written as paths
    /// from the scene's roots ("@/Root/Child", "@/Root/Child#Type").
    static std::string Write(Component& component, const ComponentRegistry* registry = nullptr,
                             int indent = -1);
};

}  // namespace engine
