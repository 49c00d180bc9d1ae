#pragma once

#include <string_view>

namespace Orbello {

/// The store names the backend knows; the store argument of `Orbello::Initialize(appId, store)` takes one
/// and it travels as "_appstore".
struct StoreNames {
    static constexpr std::string_view AppStore = "appstore";
    static constexpr std::string_view GooglePlay = "googleplay";
    static constexpr std::string_view Facebook = "facebook";
    static constexpr std::string_view Microsoft = "microsoft";
    static constexpr std::string_view AppGallery = "appgallery";
    static constexpr std::string_view Amazon = "amazon";
    static constexpr std::string_view Web = "web";
    static constexpr std::string_view Poki = "poki";
    static constexpr std::string_view CrazyGames = "crazygames";
    static constexpr std::string_view StandaloneWin = "standalone-win";
    static constexpr std::string_view StandaloneOsx = "standalone-osx";
    static constexpr std::string_view StandaloneLinux = "standalone-linux";
};

}  // namespace Orbello
