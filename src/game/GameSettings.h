#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

namespace game {

/// The game's single tuning asset, stored among the resources as "GameSettings" and loaded on first use
/// of `instance`. Every member's initializer is the value a freshly created asset carries; the shipped
/// asset may override any of them. Code reads the fields straight from the shared instance and never
/// writes them at run time (the command line's debug level override aside).
class GameSettings {
public:
    /// Debug override of the level to load; a member matches a level scene whose name contains it.
    enum class LevelName : std::int32_t {
        none = 0,
        Level01_ARENA,
        Level02_BRIDGE,
        Level03_CUBE,
        Level04_CUBEPLUS,
        Level05_EIGHT,
        Level06_PLUS,
        Level07_S,
        Level08_SPINNER,
        Level09_TRIANGLE,
        Level10_TRIPLET,
        Level11_CITY_01,
        Level12_BEACH,
        Level13_MOVING_FENCE,
        Level14_BOWTIE,
    };
    /// Member names by value, as the asset file and the command line write them.
    static constexpr std::array<std::string_view, 15> kLevelNames = {
        "none",
        "Level01_ARENA",
        "Level02_BRIDGE",
        "Level03_CUBE",
        "Level04_CUBEPLUS",
        "Level05_EIGHT",
        "Level06_PLUS",
        "Level07_S",
        "Level08_SPINNER",
        "Level09_TRIANGLE",
        "Level10_TRIPLET",
        "Level11_CITY_01",
        "Level12_BEACH",
        "Level13_MOVING_FENCE",
        "Level14_BOWTIE",
    };
    /// The member's name ("none" for a value outside the enumeration).
    static std::string_view LevelNameText(LevelName level);
    /// The member with exactly this name, or none when no member has it.
    static std::optional<LevelName> ParseLevelName(std::string_view text);
    /// The first member (in list order, "none" aside) whose name contains `text`, case-sensitively, as the
    /// level selector matches scene names; none when no member's name does or `text` is empty.
    static std::optional<LevelName> FindLevelName(std::string_view text);

    static constexpr std::string_view kResourceName = "GameSettings";

    /// The shared settings: the cached instance, else the resource "GameSettings" loaded now and cached.
    /// Null while the resource is missing; every call then tries the load again.
    static GameSettings* instance();
    /// `instance`, or the code's defaults while the resource is missing, for readers that must go on.
    static const GameSettings& instanceOrDefaults();
    /// Why the last load failed; empty after a clean load. A damaged asset (malformed, a value of the
    /// wrong type, an unknown key) gives the code's defaults and says so here.
    static const std::string& lastLoadError();
    /// Drops the cached instance, so the next `instance` loads again (tests, reloading the asset).
    static void ResetInstance();

    /// Fills `settings` from an asset text, as strictly as the resource loader: values the text lacks
    /// keep what `settings` holds; a malformed text, a wrong type or an unknown key fails with the reason
    /// and leaves `settings` untouched.
    static bool ReadFrom(std::string_view text, GameSettings& settings, std::string* outError = nullptr);

    void Fields(engine::FieldVisitor& v);

    // Ads
    bool adsOff = false;
    // Debug
    LevelName levelName = LevelName::none;
    // Characters
    float userCharacterInitialKickPower = 10.0f;
    float botCharacterInitialKickPower = 9.0f;
    float characterKickBonus = 0.025f;
    /// Full angle in degrees.
    float characterFieldOfView = 120.0f;
    float userCharacterInitialSpeed = 0.5f;
    float botCharacterInitialSpeed = 0.475f;
    float characterSpeedBonus = 0.01f;
    float characterScaleDelta = 0.1f;
    float characterMaxScale = 1.5f;
    float characterDragAmount = 2.0f;
    float userCharacterSpeedCheatingFactor = 0.05f;
    // Kicks
    /// Degrees.
    float maxBottomKickWithoutAimingAngle = 45.0f;
    float bottomKickUpForce = 1.0f;
    // Player control
    /// Screen pixels.
    float inputControllerRadius = 270.0f;
    // Bots
    std::int32_t botExtraOpponentsAmount = 3;
    float botLookDistance = 1.0f;
    float botOrdinaryLookAroundCooldown = 2.0f;
    float botExtraLookAroundCooldown = 1.0f;
    float botOrdinaryLookAroundProbability = 0.5f;
    float botExtraLookAroundProbability = 0.75f;
    float botOrdinaryPursueProbability = 0.15f;
    float botExtraPursueProbability = 0.35f;
    float pursueTargetPredictionTime = 0.2f;
    float pursueTargetRefreshCooldown = 5.0f;
    float pursuePathRefreshCooldown = 0.1f;
    std::int32_t wanderingPathLength = 10;
    float minBotsSpawnCooldown = 0.05f;
    float maxBotsSpawnCooldown = 0.15f;
    float userCharacterSafeRadius = 2.5f;
    float kickCooldown = 1.0f;
    float bottomKickCooldown = 0.5f;
    float maxKickDistance = 1.0f;
    // Kicks
    float botKicksBotKnockDownDistance = 0.75f;
    float botKicksUserKnockDownDistance = 0.65f;
    float userKicksBotKnockDownDistance = 0.95f;
    float botkickUp_user = 0.0f;
    engine::Vec2 botxbot_kickUp_Random{0.0f, 0.0f};
    engine::Vec2 userkickbot_Up_Random{0.0f, 0.0f};
    /// Euler angles in degrees.
    engine::Vec3 kickUp_Rotation{0.0f, 0.0f, 0.0f};
    float userkickDown = 0.0f;
    engine::Vec2 kickDown_Random{0.0f, 0.0f};
    engine::Vec2 userkickDown_Random{0.0f, 0.0f};
    engine::Vec3 kickDown_Rotation{0.0f, 0.0f, 0.0f};
    bool kick_lookAt = true;
    float userFencePush = 1.0f;
    // Player control and camera
    float camDist = 6.81f;
    // Kicks
    /// About the body's right axis: a kicked character somersaults and lands lying. Spun about its
    /// length it kept its heading upright and landed on its feet, spinning like a top.
    std::vector<engine::Vec3> kickUp_Spin_Axis{engine::Vec3{1.0f, 0.0f, 0.0f}};
    engine::Vec2 kickUp_Spin_Power{1.0f, 1.0f};
    // Camera kick
    engine::Vec2 bot_camKick_Power{14.0f, 20.0f};
    engine::Vec2 user_camKick_Power{14.0f, 20.0f};
    /// Percent.
    float bot_camKick_Frequency = 15.0f;
    /// Percent.
    float user_camKick_Frequency = 15.0f;
    // Kicks
    float wakeUpStartSpeed = 0.3f;
    /// Degrees. Within this the lying body is turned upright by hand; a narrow window left it rolling
    /// to and fro for seconds, and each roll could carry it over an edge.
    float wakeUpManualRotationAngle = 45.0f;
    float wakeUpRotationForce = 0.02f;
    float fencePushForce = 2.0f;
    // Looks
    /// Seconds.
    float stepsLifeTimeDuration = 3.0f;
    /// Seconds.
    float stepsDisappearDuration = 2.0f;
    // Fire kick
    float fireKickPowerFractionForVictim = 0.7f;
    /// Per second.
    float fireKickPowerLostFraction = 0.1f;
    float fireKickMultiplier = 2.0f;

private:
    /// Loads the resource; null when it is missing.
    static std::unique_ptr<GameSettings> LoadResource(std::string& outError);

    /// The cached instance behind `instance`: the one singleton of the settings, by design.
    static std::unique_ptr<GameSettings> self;
};

}  // namespace game
