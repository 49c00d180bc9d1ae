#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/AdsConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/net/HttpOperation.h"

namespace Ads {

/// Fetches the remote ad settings text, parses it into `config` and hands that record to the listeners
/// of `OnConfigReceived`. Idle until `LoadConfig`; then it asks every 30 seconds until a text arrives.
/// The listeners hear at most twice: once with the record unchanged after the first server error, once
/// with the parsed record.
class AdsConfigProvider : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AdsConfigProvider";
    static constexpr std::string_view kDefaultConfigUrl = "http://config.example.com/ram/pellwick_io.txt";
    /// Game seconds between two requests, and after the successful one before the routine ends.
    static constexpr float kRetrySeconds = 30.0f;
    /// The settings text is a few lines; anything bigger is not it.
    static constexpr std::size_t kMaxConfigBytes = 64u * 1024u;

    /// Listeners of the settings. Adding and removing are safe from any thread; listeners run on the main
    /// thread, outside the lock, so one may remove itself.
    class ConfigEvent {
    public:
        using Handler = std::function<void(const AdsConfig&)>;
        engine::Subscription Add(Handler handler);
        bool Remove(engine::Subscription token);
        bool empty() const;
        void Raise(const AdsConfig& config) const;

    private:
        mutable std::mutex lock_;
        std::vector<std::pair<engine::Subscription, std::shared_ptr<const Handler>>> entries_;
        engine::Subscription lastToken_ = 0;
    };

    /// The configuration address as ASCII bytes (0..127; others decode as '?').
    std::vector<int> configUrlBytes = AsciiBytes(kDefaultConfigUrl);
    ConfigEvent OnConfigReceived;
    /// The one settings record: every parse writes into it, every notification passes it.
    AdsConfig config;

    /// With the settings' `adsOff` deactivates this object; otherwise starts a `LoadConfigRoutine`.
    void LoadConfig();
    /// Applies `text` to `config` for the running platform and returns it.
    const AdsConfig& ParseConfig(std::string_view text);

    static std::vector<int> AsciiBytes(std::string_view text);
    static std::string DecodeAscii(const std::vector<int>& bytes);

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    engine::Routine LoadConfigRoutine();
    /// Null when the world has no networking.
    std::shared_ptr<const engine::net::HttpOperation> StartRequest();
    void JudgeResponse(const engine::net::HttpResponse& response, bool& received, bool& defaultsSent);
};

}  // namespace Ads
