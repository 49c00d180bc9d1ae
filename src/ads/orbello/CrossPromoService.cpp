/*
 * Keeps one promotion ready ahead of time. A preparation first fetches the weighted set if there
 * is none, and the arriving set starts the next preparation, which draws an item, lets a dynamic
 * one be replaced by a fresh answer, downloads its pictures one by one and only then publishes it
 * as readyPromo. The loading flag keeps ordinary preparations from overlapping, so each way out
 * has to release it. Views take the ready item through DisplayCachedPromo, which reports the
 * impression and starts the next preparation at once.
 */
#include "ads/orbello/CrossPromoService.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <random>

#include "ads/orbello/AndroidAppChecker.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/JsonRecordWriter.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/PlatformServices.h"

namespace Orbello {

CrossPromoService::CrossPromoService() : draws_(std::random_device{}()) {}

void CrossPromoService::Start() {
    // The requests look up their address and key by this id, so it has to be set before the first
    // preparation asks for the set.
    serviceId = std::string(kServiceId);
    PreparePromo(kAttempts, false);
}

void CrossPromoService::OnDisable() {
    loading = false;
    pendingPromo.reset();
    lastTexture.clear();
}

void CrossPromoService::PreparePromo(int attempts, bool force) {
    StartRoutine(PrepareRoutine(attempts, force));
}

void CrossPromoService::FetchPromoSet() {
    // Raised before the request goes out, so a view that asks meanwhile does not start a second
    // fetch.
    loading = true;
    SendJsonRequest<CrossPromoSet>(
        "StartSession", [this](const CrossPromoSet& set) { OnPromoSet(set); },
        [this](const ApiError& error) { OnPromoSetError(error); });
}

void CrossPromoService::OnPromoSet(const CrossPromoSet& set) {
    // Whatever happens to the set, the service must stay able to load again.
    loading = false;
    try {
        // Filtering works on a copy, so promoSet never holds a half-filtered list if something
        // throws midway.
        CrossPromoSet filtered = set;
        FilterPromoSet(filtered);
        promoSet = std::move(filtered);
    } catch (const std::exception& error) {
        OnPromoSetError(ApiError{0, ApiError::ErrorInvalidResponse, error.what()});
        return;
    }
    // This call is not forced and would return at once if loading were still true, hence the reset
    // at the top.
    PreparePromo(kAttempts, false);
}

void CrossPromoService::OnPromoSetError(const ApiError& error) {
    // No retry is scheduled here. With the set empty and loading released, the next call to
    // DisplayCachedPromo fetches again.
    promoSet.reset();
    loading = false;
    log().Info(error.message);
}

void CrossPromoService::FilterPromoSet(CrossPromoSet& set) const {
    auto& items = set.items;
    // One pass: dropping items one by one from the middle of a long list costs a frame of minutes.
    std::erase_if(
        items, [this](const CrossPromoItem& item) { return ShouldSkipApp(item.orbAppid, item.storeAppId); });
    if (items.size() > kMaxItems)
        items.resize(kMaxItems);
    // The first copy of each item is already in the list, so only the extra ones are counted. With
    // A at weight 3 and B at weight 1, unique is 2, entries is 4 and the list becomes A, B, A, A:
    // A fills three places of four. A weight of 0 or less still leaves the item its one place.
    const std::size_t unique = items.size();
    std::size_t entries = unique;
    for (const CrossPromoItem& item : items)
        entries += static_cast<std::size_t>(std::clamp(item.instances, 1, kMaxInstances) - 1);
    items.reserve(std::min(entries, kMaxEntries));  // no reallocation while items copy themselves
    for (std::size_t i = 0; i < unique && items.size() < kMaxEntries; ++i) {
        const int weight = std::min(items[i].instances, kMaxInstances);
        for (int n = 1; n < weight && items.size() < kMaxEntries; ++n)
            items.push_back(items[i]);
    }
}

bool CrossPromoService::ShouldSkipApp(std::string_view orbAppid, std::string_view storeAppId) const {
    // An item without an app id cannot be compared with this app, so it is kept without asking
    // whether its store app is installed.
    if (orbAppid.empty())
        return false;
    if (orbAppid == GetAppId())
        return true;
    return AndroidAppChecker::IsAppInstalled(world(), storeAppId);
}

std::string CrossPromoService::FormatCpm(float cpm) {
    char buffer[64];
    // Unlike the printf family, to_chars ignores the locale, so a device set to a decimal comma
    // still sends 12.5 as "12.5".
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), cpm, std::chars_format::general, 7);
    return result.ec == std::errc{} ? std::string(buffer, result.ptr) : std::string("0");
}

void CrossPromoService::AddTrackingParameters(const CrossPromoItem& item, OrbParameters& parameters) {
    parameters.Add("campaign", item.campaign);
    parameters.Add("creative", item.creative);
    parameters.Add("cpm", FormatCpm(item.cpm));
    parameters.Add("medium", item.medium);
    parameters.Add("ad-devid", item.adDevId);
    parameters.Add("cp-appid", item.orbAppid);
    parameters.Add("cp-store-appid", item.storeAppId);
}

std::shared_ptr<CrossPromoItem> CrossPromoService::DeepCopy(const CrossPromoItem& item) {
    // Written and read back, so the copy shares nothing with the set (its textures stay behind).
    auto copy = std::make_shared<CrossPromoItem>();
    engine::net::JsonRecordReader::Read(engine::net::JsonRecordWriter::Write(item), *copy);
    return copy;
}

std::shared_ptr<const CrossPromoItem> CrossPromoService::DisplayCachedPromo() {
    // Nothing in the service clears promoReady once it is set: if the next preparation fails, the
    // same promotion is handed out again and counts as a further impression.
    if (!promoReady) {
        PreparePromo(kAttempts, false);
        return nullptr;
    }
    // This pointer keeps the item alive for the view even when the preparation started below
    // replaces readyPromo.
    std::shared_ptr<const CrossPromoItem> shown = readyPromo;
    StartRoutine(TrackImpression(*shown));
    PreparePromo(kAttempts, false);
    return shown;
}

void CrossPromoService::ClickPromo(const CrossPromoItem& item) {
    StartRoutine(TrackClick(item));
}

engine::Routine CrossPromoService::PrepareRoutine(int attempts, bool force) {
    // The retry after a failed dynamic answer runs while loading is still true, so it must pass
    // force to get beyond this check.
    if (loading && !force)
        co_return;
    // End of the retries. Starting from 3 attempts, a dynamic item that keeps failing is tried at
    // 3, 2 and 1, and the call with 0 releases loading.
    if (attempts < 1) {
        pendingPromo.reset();
        loading = false;
        co_return;
    }
    if (!promoSet.has_value()) {
        // The routine ends here instead of waiting, because OnPromoSet starts a new preparation
        // when the set arrives.
        FetchPromoSet();
        co_return;
    }
    if (promoSet->items.empty())
        co_return;

    loading = true;
    const int count = static_cast<int>(promoSet->items.size());
    pendingPromo = DeepCopy(promoSet->items[static_cast<std::size_t>(draws_.Range(0, count))]);

    if (pendingPromo->IsDynamic()) {
        // An empty adDevId marks a dynamic request that brought nothing usable. It is cleared
        // first, so a value left from the set cannot pass for an answer.
        pendingPromo->adDevId.clear();
        co_await StartRoutine(FetchDynamicPromo());
        if (pendingPromo == nullptr || pendingPromo->adDevId.empty()) {
            co_await engine::wait::RealSeconds{kDynamicRetrySeconds};
            co_await StartRoutine(PrepareRoutine(attempts - 1, true));
            co_return;
        }
    }

    // The three downloads share lastTexture, so each result must be stored before the next
    // download starts and clears it.
    co_await StartRoutine(DownloadTexture(pendingPromo->imageUrl));
    pendingPromo->imageTexture = lastTexture;
    co_await StartRoutine(DownloadTexture(pendingPromo->imageEffectUrl));
    pendingPromo->imageEffectTexture = lastTexture;
    co_await StartRoutine(DownloadTexture(pendingPromo->imageOverlayUrl));
    pendingPromo->imageOverlayTexture = lastTexture;
    lastTexture.clear();

    // One picture is enough to show a promotion. With none, the item is dropped and the earlier
    // readyPromo stays in place.
    if (pendingPromo->imageTexture.empty() && pendingPromo->imageEffectTexture.empty() &&
        pendingPromo->imageOverlayTexture.empty()) {
        loading = false;
        pendingPromo.reset();
        co_return;
    }
    readyPromo = std::move(pendingPromo);
    promoReady = true;
    loading = false;
    pendingPromo.reset();
}

engine::Routine CrossPromoService::DownloadTexture(std::string url) {
    lastTexture.clear();
    if (url.empty())
        co_return;
    // The flag is shared with the callbacks, so it stays valid for them even if this routine has
    // already been stopped and its locals are gone.
    auto done = std::make_shared<bool>(false);
    SendImageRequest(
        url,
        [this, done](const std::string& texture) {
            lastTexture = texture;
            *done = true;
        },
        [done](const ApiError&) { *done = true; });
    while (!*done)
        co_await engine::wait::NextFrame{};
}

engine::Routine CrossPromoService::FetchDynamicPromo() {
    auto answered = std::make_shared<bool>(false);
    SendJsonRequest<CrossPromoItem>(
        "DynamicAd",
        [this, answered](const CrossPromoItem& answer) {
            *answered = true;
            // OnDisable may have dropped the preparation while the request was under way.
            if (pendingPromo == nullptr)
                return;
            if (!ShouldSkipApp(answer.orbAppid, answer.storeAppId)) {
                // The answer replaces the drawn item as a whole, including its pictures, click
                // address and duration.
                pendingPromo = DeepCopy(answer);
            } else {
                pendingPromo->adDevId.clear();
            }
        },
        [this, answered](const ApiError&) {
            *answered = true;
            if (pendingPromo != nullptr)
                pendingPromo->adDevId.clear();
        });
    while (!*answered)
        co_await engine::wait::EndOfFrame{};
}

engine::Routine CrossPromoService::TrackImpression(CrossPromoItem item) {
    OrbParameters parameters;
    AddTrackingParameters(item, parameters);
    SendRequest(
        "TrackImpression", std::move(parameters), [](const std::string&) {}, nullptr);
    // Without this statement the body would have no coroutine keyword and would not compile as a
    // routine. The item is taken by value, so the caller's may go away meanwhile.
    co_return;
}

engine::Routine CrossPromoService::TrackClick(CrossPromoItem item) {
    // An item without an address is neither reported nor opened.
    if (item.clickUrl.empty())
        co_return;
    OrbParameters parameters;
    AddTrackingParameters(item, parameters);
    // The report is started before the address is checked, so a click on a refused address is
    // still counted.
    SendRequest(
        "TrackClick", std::move(parameters), [](const std::string&) {}, nullptr);
    for (int frame = 0; frame < 3; ++frame)
        co_await engine::wait::EndOfFrame{};
    // The address comes from the backend: only web addresses leave the game, never other schemes.
    if (!engine::platform::DesktopUrlOpener::IsOpenableUrl(item.clickUrl)) {
        log().Warning("Orbello click address refused: not an http(s) address");
        co_return;
    }
    if (auto* services = world().Find<engine::platform::PlatformServices>())
        services->urlOpener().OpenUrl(item.clickUrl);
}

}  // namespace Orbello
