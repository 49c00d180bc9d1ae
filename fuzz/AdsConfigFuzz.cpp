// The remote ads configuration: any text, for each platform.
#include "FuzzTarget.h"
#include "ads/AdsConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    using engine::platform::DevicePlatform;
    for (DevicePlatform platform : {DevicePlatform::Android, DevicePlatform::IOS, DevicePlatform::Other}) {
        Ads::AdsConfig config;
        config.Apply(text, platform);
        // A damaged text never leaves an identifier empty.
        if (config.interstitialId.empty() || config.bannerId.empty() || config.rewardedId.empty())
            __builtin_trap();
    }
    return 0;
}
