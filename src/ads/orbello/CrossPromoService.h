#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/orbello/ApiError.h"
#include "ads/orbello/CrossPromoItem.h"
#include "ads/orbello/CrossPromoSet.h"
#include "ads/orbello/OrbApiClientBase.h"
#include "engine/core/Random.h"

namespace Orbello {

/// Advertises the publisher's other apps: fetches the app's promotion set from the session's
/// "crosspromo" service, drops this app and installed apps, keeps one promotion prepared with its
/// pictures downloaded and reports impressions and clicks. Sits on the `Orbello` object; the
/// cross-promotion views are its only users.
class CrossPromoService : public OrbApiClientBase {
public:
    static constexpr std::string_view kTypeName = "CrossPromoService";
    static constexpr std::string_view kServiceId = "crosspromo";
    static constexpr int kAttempts = 3;
    static constexpr float kDynamicRetrySeconds = 0.5f;
    /// Bounds on what a set may make of the service: the items kept after dropping, the weight of one
    /// item, and the entries of the weighted list. A set beyond them is cut, never refused.
    static constexpr std::size_t kMaxItems = 500;
    static constexpr int kMaxInstances = 20;
    static constexpr std::size_t kMaxEntries = 2'000;

    /// The filtered set; none until it arrives and again after a failed set request.
    std::optional<CrossPromoSet> promoSet;
    /// The prepared promotion that a view gets next. Shared: a view keeps showing its copy while the
    /// service prepares the next one.
    std::shared_ptr<const CrossPromoItem> readyPromo = std::make_shared<CrossPromoItem>();
    bool promoReady = false;
    bool loading = false;
    /// The texture name of the last image download; empty when it failed.
    std::string lastTexture;
    /// The promotion under preparation.
    std::shared_ptr<CrossPromoItem> pendingPromo;

    CrossPromoService();
    std::string_view typeName() const override { return kTypeName; }

    bool IsLoading() const { return loading; }
    bool IsPromoReady() const { return promoReady; }
    /// The prepared promotion (its impression reported) or null; starts preparing the next one.
    std::shared_ptr<const CrossPromoItem> DisplayCachedPromo();
    /// Reports a click on `item` and opens its `clickUrl` three frames later.
    void ClickPromo(const CrossPromoItem& item);

    void FetchPromoSet();
    void OnPromoSet(const CrossPromoSet& set);
    void OnPromoSetError(const ApiError& error);
    void FilterPromoSet(CrossPromoSet& set) const;
    bool ShouldSkipApp(std::string_view orbAppid, std::string_view storeAppId) const;
    static void AddTrackingParameters(const CrossPromoItem& item, OrbParameters& parameters);
    /// `cpm` as the backend reads it: up to 7 significant digits, a point as separator.
    static std::string FormatCpm(float cpm);

    /// Runs the preparation routine on this component.
    void PreparePromo(int attempts, bool force);

protected:
    void Start() override;
    /// Stopped routines cannot finish a preparation: drop it so the next one can run.
    void OnDisable() override;

private:
    engine::Routine PrepareRoutine(int attempts, bool force);
    engine::Routine DownloadTexture(std::string url);
    engine::Routine FetchDynamicPromo();
    engine::Routine TrackImpression(CrossPromoItem item);
    engine::Routine TrackClick(CrossPromoItem item);
    static std::shared_ptr<CrossPromoItem> DeepCopy(const CrossPromoItem& item);

    /// Promotions are drawn apart from the game's numbers: a draw made whenever the network answers would
    /// shift every later number of a match, and a seeded run would no longer play the same way twice.
    engine::Random draws_;
};

}  // namespace Orbello
