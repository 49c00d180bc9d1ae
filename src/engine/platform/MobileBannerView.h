#pragma once

#include <string>

#include "engine/platform/AdTypes.h"

namespace engine::platform {

/// A banner view of the mobile-ads service, standard size (320x50). Main thread.
class MobileBannerView {
public:
    MobileBannerView() = default;
    MobileBannerView(const MobileBannerView&) = delete;
    MobileBannerView& operator=(const MobileBannerView&) = delete;
    virtual ~MobileBannerView() = default;

    virtual const std::string& adUnitId() const = 0;
    virtual BannerPosition position() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool visible() const = 0;
};

}  // namespace engine::platform
