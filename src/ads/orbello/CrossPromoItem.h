#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"

namespace Orbello {

/// One promotion of another app, as the cross-promotion service sends it. The three textures are filled
/// on the service's own copy while it prepares the item; they never travel.
struct CrossPromoItem {
    static constexpr std::string_view kDynamicPlacement = "@dynamic";

    std::string orbAppid;
    /// The promoted app's store id (on Android its package name).
    std::string storeAppId;
    /// "@dynamic": the content comes from the dynamic request at each preparation.
    std::string placementType;
    std::string imageUrl;
    std::string imageEffectUrl;
    std::string imageOverlayUrl;
    /// Opened on a click; without it a click does nothing.
    std::string clickUrl;
    std::string creative;
    std::string campaign;
    bool adLabel = true;
    /// Weight: how many times the item stands in the list that promotions are drawn from.
    int instances = 1;
    /// Seconds a view shows the item.
    int duration = 60;
    std::string adDevId;
    float cpm = 0.0f;
    std::string medium = "cp";

    // Names in the world's `engine::TextureLibrary`; empty when the picture is missing.
    std::string imageTexture;
    std::string imageEffectTexture;
    std::string imageOverlayTexture;

    void Fields(engine::FieldVisitor& v);
    bool IsDynamic() const { return placementType == kDynamicPlacement; }
};

}  // namespace Orbello
