#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orbello {

/// Names and texts that a request carries as headers, kept in the order they were added: the backend
/// reads them in that order.
class OrbParameters {
public:
    using Entry = std::pair<std::string, std::string>;

    /// Adds `name` = `value`. A name already held is a caller's mistake: the first value stays and false
    /// returns, so a request never carries one header twice.
    bool Add(std::string name, std::string value) {
        if (Has(name))
            return false;
        entries_.emplace_back(std::move(name), std::move(value));
        return true;
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    /// The value of `name`, or null when it is not held.
    const std::string* Find(std::string_view name) const {
        for (const Entry& e : entries_) {
            if (e.first == name)
                return &e.second;
        }
        return nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace Orbello
