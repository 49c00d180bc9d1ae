#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

/// State behaviour types by the names that controller files use. A world service: the game registers its
/// behaviours at start-up and provides the registry (`World::Own`), animators look it up when they bind.
class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        factories_[std::move(name)] = [] { return std::make_unique<T>(); };
    }
    void Register(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

    /// A new behaviour of the named type, or nullptr when the name is unknown.
    std::unique_ptr<StateMachineBehaviour> Create(std::string_view name) const {
        const auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }
    bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
