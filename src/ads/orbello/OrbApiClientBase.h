#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ads/orbello/ApiError.h"
#include "ads/orbello/OrbParameters.h"
#include "ads/orbello/Orbello.h"
#include "engine/core/Component.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/JsonRecordReader.h"

namespace engine::net {
class ImageCache;
}

namespace Orbello {

/// Base of the SDK's service components: sends requests to its service's endpoint of the current session
/// with the common parameters, and downloads images. Sits on the `Orbello` object, whose successful
/// session start links it (`sdk`). Every failure reaches the caller's error callback as an `ApiError`.
class OrbApiClientBase : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "OrbApiClientBase";
    /// How long a request sent before the first session waits for it, seconds of game time.
    static constexpr float kSessionWaitSeconds = 10.0f;

    using TextCallback = std::function<void(const std::string&)>;
    using ErrorCallback = std::function<void(const ApiError&)>;
    /// The texture's name in the world's `engine::TextureLibrary`.
    using TextureCallback = std::function<void(const std::string&)>;

    /// The `id` of the session's service entry that this component talks to.
    std::string serviceId;
    /// The SDK whose session this component uses; none until a session start succeeds.
    engine::Ref<Orbello> sdk;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// The url / key of the first session entry whose id is `serviceId`; empty when there is none.
    std::string GetServiceUrl() const;
    std::string GetServiceKey() const;
    std::string GetAppId() const;
    void AddCommonParameters(OrbParameters& parameters);

    void SendRequest(std::string path, TextCallback onText, ErrorCallback onError);
    /// `parameters` are extra headers, sent before the common parameters in their order.
    void SendRequest(std::string path, OrbParameters parameters, TextCallback onText, ErrorCallback onError);

    /// The same request, its body read as a JSON record of type T (keys the text lacks keep their
    /// defaults). A body that is not one JSON object fails with `ApiError::ErrorInvalidResponse`.
    template <class T>
    void SendJsonRequest(std::string path, std::function<void(const T&)> onRecord, ErrorCallback onError) {
        SendJsonRequest<T>(std::move(path), OrbParameters{}, std::move(onRecord), std::move(onError));
    }
    template <class T>
    void SendJsonRequest(std::string path, OrbParameters parameters, std::function<void(const T&)> onRecord,
                         ErrorCallback onError) {
        // Built before the call: the order in which arguments are evaluated is unspecified.
        RawCallback onSuccess = [onRecord = std::move(onRecord), onError](
                                    const engine::net::HttpResponse& response, const std::string& text) {
            std::optional<T> record;
            try {
                record = engine::net::JsonRecordReader::Parse<T>(text);
            } catch (const std::exception&) {
                // Out of memory for a record: an invalid answer like any other, never a dead routine.
            }
            if (record.has_value()) {
                if (onRecord)
                    onRecord(*record);
            } else if (onError) {
                onError(InvalidResponse(response));
            }
        };
        StartRoutine(
            Request(std::move(path), std::move(parameters), std::move(onSuccess), std::move(onError)));
    }

    /// Downloads a picture (no headers, no session needed) into the world's texture library, within the
    /// byte budget of the world's `engine::net::ImageCache` (oldest pictures out first).
    void SendImageRequest(std::string url, TextureCallback onTexture, ErrorCallback onError);

    /// Sets the time-outs and the body limit of an SDK request.
    static void ApplyLimits(engine::net::HttpRequest& request, float timeoutSeconds,
                            std::size_t maxBodyBytes);
    /// Pictures larger than this are refused before they are decoded.
    static constexpr int kMaxImageSide = 2048;
    /// The range that a request's time-out setting is held to, seconds.
    static constexpr double kMinTimeoutSeconds = 0.5;
    static constexpr double kMaxTimeoutSeconds = 120.0;

protected:
    using RawCallback = std::function<void(const engine::net::HttpResponse&, const std::string&)>;

    engine::Routine Request(std::string path, OrbParameters parameters, RawCallback onSuccess,
                            ErrorCallback onError);
    engine::Routine ImageRequest(std::string url, TextureCallback onTexture, ErrorCallback onError);

private:
    static ApiError InvalidResponse(const engine::net::HttpResponse& response);
    const OrbServiceDefinition* FindService() const;
    /// The world's cache of downloaded pictures, made on first use.
    engine::net::ImageCache& ImageCache();
    float RequestTimeout() const;
};

}  // namespace Orbello
