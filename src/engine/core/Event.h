#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Token of one subscription to an `Event`; 0 is never issued.
using Subscription = std::uint64_t;

/// A list of handlers called in subscription order.
/// - The same handler may be added twice and is then called twice.
/// - `Remove` with a handler's token takes out that subscription; `RemoveLatest` takes out the latest one
///   made with the given key (handlers added through `Add(key, fn)`).
/// - A raise calls the handlers that were subscribed when it began; one removed during the raise is not
///   called if it has not been reached yet.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Add(Handler handler) { return Add(nullptr, std::move(handler)); }

    /// Subscribes a handler tagged with `key` (usually the listener), so it can be removed by key.
    Subscription Add(const void* key, Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++lastToken_, key, std::move(handler), true});
        entries_.push_back(entry);
        return entry->token;
    }

    bool Remove(Subscription token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->live = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    /// Removes the latest subscription made with `key`.
    bool RemoveLatest(const void* key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->key == key) {
                (*it)->live = false;
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    /// Removes every subscription made with `key`.
    void RemoveAll(const void* key) {
        std::erase_if(entries_, [key](const auto& e) {
            if (e->key != key)
                return false;
            e->live = false;
            return true;
        });
    }

    void Clear() {
        for (auto& e : entries_)
            e->live = false;
        entries_.clear();
    }

    void Raise(Args... args) const {
        if (entries_.empty())
            return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->live)
                e->handler(args...);
        }
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Subscription token;
        const void* key;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Subscription lastToken_ = 0;
};

}  // namespace engine
