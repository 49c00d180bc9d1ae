#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>

#include "engine/core/Image.h"

namespace engine {
class TextureLibrary;
}

namespace engine::net {

/// Downloaded pictures kept in a `TextureLibrary` within a budget of bytes: putting one that would pass
/// it takes the oldest ones out of the library first. Pictures that others put there are not touched.
/// Without it, addresses that keep changing would pile up pictures for the whole run.
class ImageCache {
public:
    /// Six of the largest pictures a promotion may download (2048 x 2048): one shown, one prepared.
    static constexpr std::size_t kDefaultBudgetBytes = 6u * 2048u * 2048u * 4u;

    explicit ImageCache(std::size_t budgetBytes = kDefaultBudgetBytes) : budgetBytes_(budgetBytes) {}

    /// Puts `image` under `name` (replacing an earlier one, which then counts as new) and evicts the
    /// oldest entries while the total passes the budget; the newest entry always stays.
    void Put(TextureLibrary& library, std::string name, Image image);
    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }
    std::size_t budgetBytes() const { return budgetBytes_; }

private:
    struct Entry {
        std::string name;
        std::size_t bytes = 0;
    };

    void Forget(TextureLibrary& library, std::string_view name);

    std::size_t budgetBytes_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_;  // oldest first
};

}  // namespace engine::net
