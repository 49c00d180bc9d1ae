#pragma once

#include <string_view>

namespace Orbello {

/// The running Android activity, as an Android player binding exposes it to the game: the world service
/// `world.Provide<Orbello::AndroidActivity>(...)`. Absent on every other platform.
class AndroidActivity {
public:
    virtual ~AndroidActivity() = default;
    /// The activity's package manager's "getPackageInfo(packageName, flags)": true when it answered with
    /// the package's information. May throw when the Java side fails.
    virtual bool GetPackageInfo(std::string_view packageName, int flags) = 0;
};

}  // namespace Orbello
