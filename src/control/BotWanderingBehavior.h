#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "control/BotMovingBehavior.h"

namespace control {

/// Roams the arena along random paths: walks one, takes the one fetched in advance from its end as the
/// next and reports completion.
class BotWanderingBehavior : public BotMovingBehavior {
public:
    static constexpr std::string_view kTypeName = "BotWanderingBehavior";

    bool firstPathReceived = false;
    /// The path fetched in advance from the end of the current one.
    std::optional<std::vector<engine::Vec3>> nextPath;

    void Clear() override;
    /// Asks for a random path of `wanderingPathLength` units from `from`.
    void RequestWanderPath(const engine::Vec3& from);
    void OnWanderPathReady(const engine::NavPath& result);

    std::string_view typeName() const override { return kTypeName; }

protected:
    void OnPathFinished() override;
    /// Stuck on the way: a fresh random walk from where the bot stands.
    void OnStuck() override { Clear(); }
};

}  // namespace control
