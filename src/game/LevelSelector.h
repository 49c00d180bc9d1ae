#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/EventParameters.h"
#include "game/Profile.h"

namespace engine::platform {
class AnalyticsA;
}

namespace game {

/// Knows the level scenes in play order, loads the current one, chooses the next after a victory and
/// reports each level start and finish to analytics service A. Levels are played once in list order,
/// then drawn from a pool refilled whenever it runs empty, never one of the `kRecentLevelsKept` most
/// recently selected. All progress lives in the profile, so every level scene carries its own selector
/// with the same list.
class LevelSelector : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LevelSelector";
    static constexpr std::string_view kLevelStartEvent = "level_start";
    static constexpr std::string_view kLevelFinishEvent = "level_finish";
    static constexpr std::string_view kLevelNumberParameter = "level_number";
    static constexpr std::string_view kLevelNameParameter = "level_name";
    static constexpr std::string_view kLevelCountParameter = "level_count";
    static constexpr std::size_t kRecentLevelsKept = 6;

    /// The level scenes' names in play order; indices into it are what the profile stores. Names hold no
    /// ",", and the part after the first "_" tells the levels apart.
    std::vector<std::string> levelsNames;
    engine::Ref<Profile> profile;
    /// Parameters of the level events, refilled before each one.
    engine::platform::EventParameters eventParameters;

    /// Reports "level_start" and loads the current level's scene (or the settings' debug level). A saved
    /// level index outside the list is put back to the first level first.
    void LoadCurrentLevel();
    /// Loads the first scene of the list whose name contains `text`; nothing when none does.
    void LoadTargetLevel(std::string_view text);
    /// After a victory, while the won level is still current: counts it, reports "level_finish" and
    /// chooses the next level.
    void SelectNextLevel();
    /// The current scene name after its first "_" (the whole name when it has none); empty without levels.
    std::string currentLevelName() const;
    /// `completedLevelsTotal` + 1.
    int currentLevelNumber() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    /// The app may be quitting: hand the analytics buffer over now.
    void OnDestroy() override;

private:
    engine::platform::AnalyticsA* analytics() const;
    /// The saved current index when it names a level of the list, else 0.
    int CurrentIndex() const;
    int IndexOfName(std::string_view name) const;
    /// Sends the buffer, refills `eventParameters` from the saved values and reports `eventName`.
    void ReportLevelEvent(std::string_view eventName);
    /// Draws the next level from the saved pool (refilling it when empty) and returns its list index.
    int DrawFromPool(const std::deque<int>& recent);
};

}  // namespace game
