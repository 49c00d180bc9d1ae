/*
 * Answers whether a package is installed by asking the activity the world provides, but only after
 * the device has reported itself as Android. A missing service or activity leads to false, so
 * callers need no platform check of their own.
 */
#include "ads/orbello/AndroidAppChecker.h"

#include "ads/orbello/AndroidActivity.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

namespace Orbello {

AndroidActivity* AndroidAppChecker::GetCurrentActivity(const engine::World& world) {
    return world.Find<AndroidActivity>();
}

bool AndroidAppChecker::IsAppInstalled(const engine::World& world, std::string_view packageName) {
    auto* services = world.Find<engine::platform::PlatformServices>();
    if (services == nullptr || services->deviceInfo().platform() != engine::platform::DevicePlatform::Android)
        return false;
    AndroidActivity* activity = GetCurrentActivity(world);
    // An empty name is turned away here, before the activity is asked.
    if (activity == nullptr || packageName.empty())
        return false;
    try {
        return activity->GetPackageInfo(packageName, 0);
    } catch (...) {
        // "Not installed" is the safe answer: the item is shown rather than the game failing.
        return false;
    }
}

}  // namespace Orbello
