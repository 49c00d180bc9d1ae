#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace Orbello {

class AndroidActivity;

/// Asks Android whether an app is installed; false everywhere else and on any failure.
class AndroidAppChecker {
public:
    /// The current activity that the world's Android binding provides, or null.
    static AndroidActivity* GetCurrentActivity(const engine::World& world);
    static bool IsAppInstalled(const engine::World& world, std::string_view packageName);
};

}  // namespace Orbello
