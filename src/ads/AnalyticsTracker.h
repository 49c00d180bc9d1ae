#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine::platform {
class PlatformServices;
}

namespace Ads {

/// Starts analytics service B and reports the level progression to it: a start event when a match
/// begins, a complete or fail event when it ends. The first tracker created is kept in `instance` across
/// scene loads; a later one destroys its own object. Without a kept tracker every report is dropped.
class AnalyticsTracker : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AnalyticsTracker";

    /// The kept tracker, or null.
    static AnalyticsTracker* instance();

    static void TrackLevelStart(int levelNumber, std::string_view levelName);
    /// Score 1, whatever the victims.
    static void TrackLevelCompleted(int levelNumber, std::string_view levelName, int victims);
    /// Score = the player's final place.
    static void TrackLevelFailed(int levelNumber, std::string_view levelName, int victims, int place);
    /// Zero-padded to five digits ("00001"; -1 gives "0000-1"); 10000 and more unpadded.
    static std::string FormatLevelNumber(int levelNumber);

    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::platform::PlatformServices* services() const;
    static std::string LevelText(int levelNumber, std::string_view levelName);

    /// The kept tracker: one of the game's few singletons, reset when it is destroyed.
    static engine::Ref<AnalyticsTracker> kept;
};

}  // namespace Ads
