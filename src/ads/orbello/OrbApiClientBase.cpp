/*
 * Carries requests for the components that derive from it. The send methods wrap the callbacks and
 * start a routine on the component, which builds the request, waits frame by frame for the HTTP
 * client and then calls back from within the routine. Text requests need a session, since the
 * address and key come from the service entry that matches serviceId; image requests need neither.
 * Failures, including a missing client, come back through the error callback as an ApiError.
 */
#include "ads/orbello/OrbApiClientBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/ImageCache.h"

namespace Orbello {

namespace {

ApiError RequestFailed(const engine::net::HttpResponse& response) {
    return ApiError{response.statusCode, ApiError::kErrorRequestFailed, response.error};
}

}  // namespace

void OrbApiClientBase::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("serviceId", serviceId);
}

const OrbServiceDefinition* OrbApiClientBase::FindService() const {
    const Orbello* owner = sdk.get();
    // The service list belongs to the session, so before one exists no lookup can succeed. An
    // empty id is refused here rather than matched against an entry with an empty id.
    if (owner == nullptr || !owner->sessionSettings.has_value() || serviceId.empty())
        return nullptr;
    for (const OrbServiceDefinition& service : owner->sessionSettings->services) {
        // The first entry with the id wins. The pointer leads into the session settings, so it
        // should not be kept across a wait; the two getters below copy the string out instead.
        if (service.id == serviceId)
            return &service;
    }
    return nullptr;
}

std::string OrbApiClientBase::GetServiceUrl() const {
    const OrbServiceDefinition* service = FindService();
    return service != nullptr ? service->url : std::string{};
}

std::string OrbApiClientBase::GetServiceKey() const {
    const OrbServiceDefinition* service = FindService();
    return service != nullptr ? service->key : std::string{};
}

std::string OrbApiClientBase::GetAppId() const {
    const Orbello* owner = sdk.get();
    // Without a session the app id is empty, so callers must not take an empty result for a real
    // id.
    return owner != nullptr ? owner->appId : std::string{};
}

void OrbApiClientBase::AddCommonParameters(OrbParameters& parameters) {
    if (Orbello* owner = sdk.get())
        owner->AddCommonParameters(parameters);
}

void OrbApiClientBase::SendRequest(std::string path, TextCallback onText, ErrorCallback onError) {
    SendRequest(std::move(path), OrbParameters{}, std::move(onText), std::move(onError));
}

void OrbApiClientBase::SendRequest(std::string path, OrbParameters parameters, TextCallback onText,
                                   ErrorCallback onError) {
    StartRoutine(Request(
        std::move(path), std::move(parameters),
        [onText = std::move(onText)](const engine::net::HttpResponse&, const std::string& text) {
            // Request calls its success callback without testing it, so a missing text callback is
            // caught here.
            if (onText)
                onText(text);
        },
        std::move(onError)));
}

void OrbApiClientBase::SendImageRequest(std::string url, TextureCallback onTexture, ErrorCallback onError) {
    StartRoutine(ImageRequest(std::move(url), std::move(onTexture), std::move(onError)));
}

void OrbApiClientBase::ApplyLimits(engine::net::HttpRequest& request, float timeoutSeconds,
                                   std::size_t maxBodyBytes) {
    // A broken setting (0, negative, NaN) falls back to the client's default rather than to no limit; a
    // huge one (1e16, which would overflow as milliseconds) is cut to the longest we wait.
    if (std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0f) {
        const double seconds =
            std::clamp(static_cast<double>(timeoutSeconds), kMinTimeoutSeconds, kMaxTimeoutSeconds);
        // A setting of 12.5 becomes 12500 ms. The clamp has to come first, because the cast of an
        // oversized value would be undefined.
        request.timeout = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
        // Connecting is part of the whole request, so its limit may not be longer: with 10 s to
        // connect and 5 s in all, both become 5 s.
        request.connectTimeout = std::min(request.connectTimeout, request.timeout);
    }
    request.maxBodyBytes = maxBodyBytes;
}

float OrbApiClientBase::RequestTimeout() const {
    // Image requests can run before this component has its session object, so the global instance
    // is asked next and the built-in defaults come last.
    const Orbello* owner = sdk.get();
    if (owner == nullptr)
        owner = Orbello::instance();
    return owner != nullptr ? owner->appSettings().requestTimeoutSeconds
                            : OrbelloAppSettings{}.requestTimeoutSeconds;
}

engine::net::ImageCache& OrbApiClientBase::ImageCache() {
    if (auto* cache = world().Find<engine::net::ImageCache>())
        return *cache;
    // Created on first use and owned by the world, so clients in the same world share one cache
    // and one budget.
    return world().Own(std::make_unique<engine::net::ImageCache>());
}

ApiError OrbApiClientBase::InvalidResponse(const engine::net::HttpResponse& response) {
    return ApiError{response.statusCode, ApiError::ErrorInvalidResponse, "Invalid response."};
}

engine::Routine OrbApiClientBase::Request(std::string path, OrbParameters parameters, RawCallback onSuccess,
                                          ErrorCallback onError) {
    if (!sdk) {
        float timer = kSessionWaitSeconds;
        // A component may send a request before the session is there. The wait is limited to
        // kSessionWaitSeconds, after which the caller gets ErrorNotInitialized.
        while (!sdk && timer > 0.0f) {
            timer -= time().deltaTime;
            co_await engine::wait::EndOfFrame{};
        }
        if (!sdk) {
            if (onError)
                onError(ApiError{0, ApiError::ErrorNotInitialized, "Orbello not initialized."});
            co_return;
        }
    }

    // Read only after the wait, since the service list arrives with the session. A session that
    // lacks this service yields empty strings and ends in the error below.
    const std::string url = GetServiceUrl();
    const std::string key = GetServiceKey();
    if (url.empty() || key.empty()) {
        if (onError)
            onError(ApiError{0, ApiError::ErrorServiceNotAvailable, "Service not available."});
        co_return;
    }

    // A path that starts with "http" is taken as a full address. Any other is appended to the
    // service address with no separator added, so "StartSession" relies on that address ending in
    // a slash.
    engine::net::HttpRequest request(path.starts_with("http") ? path : url + path);
    request.AddHeader("x-functions-key", key);
    AddCommonParameters(parameters);
    // Parameters travel as request headers, and one with an empty value is left out altogether.
    for (const auto& [name, value] : parameters.entries()) {
        if (!value.empty())
            request.AddHeader(name, value);
    }
    ApplyLimits(request, RequestTimeout(), Orbello::kMaxTextBodyBytes);

    engine::net::HttpResponse response;
    if (auto* http = world().FindSystem<engine::net::HttpSystem>()) {
        // The operation is polled once per frame, so the callbacks run in step with the game and
        // may touch its components.
        const auto operation = http->client().Start(std::move(request));
        while (!operation->done)
            co_await engine::wait::NextFrame{};
        response = operation->response;
    } else {
        // A missing client takes the same way out as a failed transfer, with the default status
        // code.
        response.error = "no HTTP client";
    }

    if (response.Succeeded()) {
        onSuccess(response, response.Text());
    } else if (onError) {
        onError(RequestFailed(response));
    }
}

engine::Routine OrbApiClientBase::ImageRequest(std::string url, TextureCallback onTexture,
                                               ErrorCallback onError) {
    engine::net::HttpRequest request(url);
    ApplyLimits(request, RequestTimeout(), engine::net::HttpRequest::kDefaultMaxBodyBytes);
    engine::net::ImageResponse response;
    // No service key and no common parameters are added here: the picture address is requested as
    // it stands.
    auto* http = world().FindSystem<engine::net::HttpSystem>();
    auto* textures = world().Find<engine::TextureLibrary>();
    if (http != nullptr && textures != nullptr) {
        const auto operation = http->client().StartImage(std::move(request), {kMaxImageSide, kMaxImageSide});
        while (!operation->done)
            co_await engine::wait::NextFrame{};
        response = operation->response;
    } else {
        response.error = http == nullptr ? "no HTTP client" : "no texture library";
    }

    if (response.Succeeded()) {
        // One slot per address, and a budget for them all: addresses that keep changing push the oldest
        // pictures out instead of piling up.
        std::string name = "orbello:" + url;
        // Looked up again, because the library found before the wait may be gone by now.
        textures = world().Find<engine::TextureLibrary>();
        if (textures != nullptr) {
            // The picture is stored before the callback runs, so the name passed on can be used at
            // once.
            ImageCache().Put(*textures, name, std::move(*response.image));
            if (onTexture)
                onTexture(name);
            co_return;
        }
        response.error = "no texture library";
    }
    // A request that runs to its end reports either a texture or an error, never both.
    // DownloadTexture in the cross-promotion service depends on this: it waits until one of the
    // two has been called.
    if (onError)
        onError(ApiError{response.http.statusCode, ApiError::kErrorRequestFailed, response.error});
}

}  // namespace Orbello
