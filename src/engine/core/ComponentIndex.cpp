/*
 * Keeps one list of components per looked-up type, in load order. The first Of for a type fills
 * its list from the existing components; after that Attach, Detach and Move update the lists whose
 * test accepts the component. They only append, leave null holes or mark a list unsorted, and Tidy
 * settles the rest before Of returns the entries.
 */
#include "engine/core/ComponentIndex.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

namespace {

bool Before(const ComponentIndex::Entry& a, const ComponentIndex::Entry& b) {
    return a.order < b.order;
}

}  // namespace

bool ComponentIndex::List::Holds(const Component& component) {
    // typeid reads the dynamic type, so the component must still be whole: inside Component's
    // destructor it would name Component itself.
    const std::type_index type(typeid(component));
    auto it = verdicts.find(type);
    if (it == verdicts.end())
        it = verdicts.emplace(type, test(component)).first;
    return it->second;
}

void ComponentIndex::List::Tidy() {
    if (holes > 0) {
        std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
        holes = 0;
    }
    if (unsorted) {
        std::stable_sort(entries.begin(), entries.end(), Before);
        unsorted = false;
    }
}

ComponentIndex::Entry* ComponentIndex::List::Find(const Component& component, LoadOrder order) {
    // The binary search needs sorted entries, and `order` must be the place stored in the entry,
    // or the search misses it.
    if (unsorted)
        Tidy();
    auto it = std::lower_bound(entries.begin(), entries.end(), Entry{nullptr, order}, Before);
    // Holes keep their place, so the entry lies among those of the same order.
    for (; it != entries.end() && it->order == order; ++it) {
        if (it->component == &component)
            return &*it;
    }
    return nullptr;
}

const std::vector<ComponentIndex::Entry>& ComponentIndex::Of(std::type_index type, Test test) {
    auto& slot = lists_[type];
    if (!slot) {
        slot = std::make_unique<List>();
        slot->test = test;
        List& list = *slot;
        existing_([&list](Component& c, LoadOrder order) {
            if (list.Holds(c))
                list.entries.push_back({&c, order});
        });
        list.unsorted = true;
    }
    slot->Tidy();
    return slot->entries;
}

void ComponentIndex::Attach(Component& component, LoadOrder order) {
    for (auto& [type, list] : lists_) {
        if (!list->Holds(component))
            continue;
        // With the last entry at {5, 0}, adding {5, 1} keeps the order, while {3, 0} sets the flag
        // for the next Tidy.
        if (!list->entries.empty() && order < list->entries.back().order)
            list->unsorted = true;
        list->entries.push_back({&component, order});
    }
}

void ComponentIndex::Detach(const Component& component, LoadOrder order) {
    for (auto& [type, list] : lists_) {
        if (!list->Holds(component))
            continue;
        if (Entry* entry = list->Find(component, order)) {
            entry->component = nullptr;
            ++list->holes;
        }
    }
}

void ComponentIndex::Move(const Component& component, LoadOrder from, LoadOrder to) {
    for (auto& [type, list] : lists_) {
        if (!list->Holds(component))
            continue;
        // Looked up under the old place, which the entry still carries until the next line changes
        // it.
        if (Entry* entry = list->Find(component, from)) {
            entry->order = to;
            list->unsorted = true;
        }
    }
}

}  // namespace engine
