#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

/// Where a component stands in load order: its object's place (objects of the kept scene after those of
/// the active one), then its own place on the object.
struct LoadOrder {
    std::uint64_t object = 0;
    std::uint64_t component = 0;

    auto operator<=>(const LoadOrder&) const = default;
};

/// The components of every loaded scene by the type they are looked up as, so that finding them takes no
/// walk over every object. A list is made on the first look-up of its type and kept as components are
/// attached and freed; whether a component belongs to it is decided once per concrete type.
class ComponentIndex {
public:
    using Test = bool (*)(const Component&);
    struct Entry {
        Component* component;
        LoadOrder order;
    };

    /// Calls its argument for every component that exists, each with its place.
    using Walk = std::function<void(const std::function<void(Component&, LoadOrder)>&)>;

    explicit ComponentIndex(Walk existing) : existing_(std::move(existing)) {}
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;
    ~ComponentIndex() = default;

    /// Every component that is a T, in load order; made from the existing components on the first call.
    template <class T>
    const std::vector<Entry>& Of() {
        return Of(std::type_index(typeid(T)), &IsA<T>);
    }
    const std::vector<Entry>& Of(std::type_index type, Test test);

    /// Every list made so far gains `component` when it is of the list's type.
    void Attach(Component& component, LoadOrder order);
    /// Takes `component` out of every list; it is about to be freed.
    void Detach(const Component& component, LoadOrder order);
    /// The component's place has changed (its object moved to the kept scene).
    void Move(const Component& component, LoadOrder from, LoadOrder to);

    /// How many lists exist (for tests and tools).
    std::size_t listCount() const { return lists_.size(); }

    template <class T>
    static bool IsA(const Component& component) {
        if constexpr (std::is_same_v<T, Component>) {
            (void)component;
            return true;
        } else {
            return dynamic_cast<const T*>(&component) != nullptr;
        }
    }

private:
    struct List {
        Test test = nullptr;
        /// The verdict of `test` for each concrete type met so far.
        std::unordered_map<std::type_index, bool> verdicts;
        std::vector<Entry> entries;
        bool unsorted = false;
        std::size_t holes = 0;

        bool Holds(const Component& component);
        void Tidy();
        Entry* Find(const Component& component, LoadOrder order);
    };

    Walk existing_;
    std::unordered_map<std::type_index, std::unique_ptr<List>> lists_;
};

}  // namespace engine
