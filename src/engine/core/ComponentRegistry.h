#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Component types by the names that scene and prefab files use. Each module registers its own types
/// in one explicit function, so nothing depends on static initialisation order.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        names_[std::type_index(typeid(T))] = name;
        factories_[std::move(name)] = [] {
            auto made = std::make_unique<T>();
            Component::Describe<T>(*made);
            return made;
        };
    }

    /// A new component of the named type, or nullptr when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const {
        auto it = factories_.find(std::string(name));
        return it == factories_.end() ? nullptr : it->second();
    }
    bool Has(std::string_view name) const { return factories_.count(std::string(name)) > 0; }
    /// The registered name of a component's type, or "" when it was never registered.
    std::string_view NameOf(const Component& component) const {
        auto it = names_.find(std::type_index(typeid(component)));
        return it == names_.end() ? std::string_view{} : std::string_view(it->second);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, factory] : factories_)
            out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
