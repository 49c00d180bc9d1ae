/*
 * Holds the one shared set of tuning values, loads it from a resource on first demand and converts
 * the debug level between enum value and name. The first instance() call goes through
 * LoadResource, which has the resource loader fill a default-built object by way of Fields. The
 * cached object and the text of the last load error are shared static state, and ResetInstance
 * clears both. A missing resource leaves the cache empty, while a damaged one caches the defaults.
 */
#include "game/GameSettings.h"

#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"

namespace game {

// Owns the settings; instance() hands out a plain pointer into it, so callers must not delete that
// pointer or hold it across ResetInstance.
std::unique_ptr<GameSettings> GameSettings::self;

namespace {

// A function-local static is built on first use, so the text is ready even if settings are
// requested while other statics are still being initialized.
std::string& LoadErrorText() {
    static std::string text;
    return text;
}

}  // namespace

std::string_view GameSettings::LevelNameText(LevelName level) {
    // A negative value turns into a huge unsigned index, so the single upper-bound test below
    // covers both ends: -1 and 15 both give "none".
    const auto index = static_cast<std::size_t>(level);
    return index < kLevelNames.size() ? kLevelNames[index] : kLevelNames[0];
}

std::optional<GameSettings::LevelName> GameSettings::ParseLevelName(std::string_view text) {
    // The position found is cast straight to the enum, so the table must list the names in enum
    // order without gaps: "Level03_CUBE" sits at index 3 and has value 3.
    for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
        if (kLevelNames[i] == text)
            return static_cast<LevelName>(i);
    }
    return std::nullopt;
}

std::optional<GameSettings::LevelName> GameSettings::FindLevelName(std::string_view text) {
    // An empty text is contained in every string, so without this test it would select
    // Level01_ARENA.
    if (text.empty())
        return std::nullopt;
    // Starts at 1 to leave out "none". List order settles several matches: "CUBE" gives
    // Level03_CUBE although Level04_CUBEPLUS contains it too.
    for (std::size_t i = 1; i < kLevelNames.size(); ++i) {
        if (kLevelNames[i].find(text) != std::string_view::npos)
            return static_cast<LevelName>(i);
    }
    return std::nullopt;
}

GameSettings* GameSettings::instance() {
    if (!self)
        self = LoadResource(LoadErrorText());
    return self.get();
}

const GameSettings& GameSettings::instanceOrDefaults() {
    // Built once and kept until the program ends, so the returned reference stays valid. A caller
    // that holds on to it will not see settings loaded later, so ask again instead of storing it.
    static const GameSettings defaults;
    const GameSettings* shared = instance();
    return shared != nullptr ? *shared : defaults;
}

// The reference is to the live text: a later load or ResetInstance changes what an earlier caller
// sees through it. Copy it to keep a message.
const std::string& GameSettings::lastLoadError() {
    return LoadErrorText();
}

void GameSettings::ResetInstance() {
    self.reset();
    LoadErrorText().clear();
}

bool GameSettings::ReadFrom(std::string_view text, GameSettings& settings, std::string* outError) {
    return engine::JsonFields::Read(text, settings, outError, kResourceName);
}

std::unique_ptr<GameSettings> GameSettings::LoadResource(std::string& outError) {
    const engine::Resources resources;
    if (!resources.Exists(kResourceName)) {
        // Goes through LoadErrorText when called from instance(), so the reason, with the folder
        // searched, can be read from lastLoadError().
        outError =
            "no resource \"" + std::string(kResourceName) + "\" in " + resources.folder().root().string();
        return nullptr;
    }
    // A damaged asset still gives a playable game: the code's defaults, with the reason kept.
    auto settings = std::make_unique<GameSettings>();
    std::string error;
    // Load works on an object that already holds the defaults, so keys absent from the asset keep
    // their initializers from the header.
    if (!resources.Load(kResourceName, *settings, &error)) {
        outError = error + "; playing with the built-in settings, the same as the shipped ones";
    } else {
        // An earlier attempt may have left a "no resource" message; without this it would outlive
        // the successful load.
        outError.clear();
    }
    // Returned after a failed read as well. instance() then caches these defaults and does not
    // retry the damaged asset until ResetInstance is called.
    return settings;
}

// The strings are the keys of the asset file. Since an unknown key fails the load, renaming or
// removing one here makes assets that still contain it fall back to the defaults; a new member
// needs a line here before an asset can set it.
void GameSettings::Fields(engine::FieldVisitor& v) {
    v.Field("adsOff", adsOff);
    // Passing the name table lets the asset hold the level as text, such as "Level07_S", instead
    // of a number.
    v.Field("levelName", levelName, kLevelNames);
    v.Field("userCharacterInitialKickPower", userCharacterInitialKickPower);
    v.Field("botCharacterInitialKickPower", botCharacterInitialKickPower);
    v.Field("characterKickBonus", characterKickBonus);
    v.Field("characterFieldOfView", characterFieldOfView);
    v.Field("userCharacterInitialSpeed", userCharacterInitialSpeed);
    v.Field("botCharacterInitialSpeed", botCharacterInitialSpeed);
    v.Field("characterSpeedBonus", characterSpeedBonus);
    v.Field("characterScaleDelta", characterScaleDelta);
    v.Field("characterMaxScale", characterMaxScale);
    v.Field("characterDragAmount", characterDragAmount);
    v.Field("userCharacterSpeedCheatingFactor", userCharacterSpeedCheatingFactor);
    v.Field("maxBottomKickWithoutAimingAngle", maxBottomKickWithoutAimingAngle);
    v.Field("bottomKickUpForce", bottomKickUpForce);
    v.Field("inputControllerRadius", inputControllerRadius);
    v.Field("botExtraOpponentsAmount", botExtraOpponentsAmount);
    v.Field("botLookDistance", botLookDistance);
    v.Field("botOrdinaryLookAroundCooldown", botOrdinaryLookAroundCooldown);
    v.Field("botExtraLookAroundCooldown", botExtraLookAroundCooldown);
    v.Field("botOrdinaryLookAroundProbability", botOrdinaryLookAroundProbability);
    v.Field("botExtraLookAroundProbability", botExtraLookAroundProbability);
    v.Field("botOrdinaryPursueProbability", botOrdinaryPursueProbability);
    v.Field("botExtraPursueProbability", botExtraPursueProbability);
    v.Field("pursueTargetPredictionTime", pursueTargetPredictionTime);
    v.Field("pursueTargetRefreshCooldown", pursueTargetRefreshCooldown);
    v.Field("pursuePathRefreshCooldown", pursuePathRefreshCooldown);
    v.Field("wanderingPathLength", wanderingPathLength);
    v.Field("minBotsSpawnCooldown", minBotsSpawnCooldown);
    v.Field("maxBotsSpawnCooldown", maxBotsSpawnCooldown);
    v.Field("userCharacterSafeRadius", userCharacterSafeRadius);
    v.Field("kickCooldown", kickCooldown);
    v.Field("bottomKickCooldown", bottomKickCooldown);
    v.Field("maxKickDistance", maxKickDistance);
    v.Field("botKicksBotKnockDownDistance", botKicksBotKnockDownDistance);
    v.Field("botKicksUserKnockDownDistance", botKicksUserKnockDownDistance);
    v.Field("userKicksBotKnockDownDistance", userKicksBotKnockDownDistance);
    v.Field("botkickUp_user", botkickUp_user);
    v.Field("botxbot_kickUp_Random", botxbot_kickUp_Random);
    v.Field("userkickbot_Up_Random", userkickbot_Up_Random);
    v.Field("kickUp_Rotation", kickUp_Rotation);
    v.Field("userkickDown", userkickDown);
    v.Field("kickDown_Random", kickDown_Random);
    v.Field("userkickDown_Random", userkickDown_Random);
    v.Field("kickDown_Rotation", kickDown_Rotation);
    v.Field("kick_lookAt", kick_lookAt);
    v.Field("userFencePush", userFencePush);
    v.Field("camDist", camDist);
    v.Field("kickUp_Spin_Axis", kickUp_Spin_Axis);
    v.Field("kickUp_Spin_Power", kickUp_Spin_Power);
    v.Field("bot_camKick_Power", bot_camKick_Power);
    v.Field("user_camKick_Power", user_camKick_Power);
    v.Field("bot_camKick_Frequency", bot_camKick_Frequency);
    v.Field("user_camKick_Frequency", user_camKick_Frequency);
    v.Field("wakeUpStartSpeed", wakeUpStartSpeed);
    v.Field("wakeUpManualRotationAngle", wakeUpManualRotationAngle);
    v.Field("wakeUpRotationForce", wakeUpRotationForce);
    v.Field("fencePushForce", fencePushForce);
    v.Field("stepsLifeTimeDuration", stepsLifeTimeDuration);
    v.Field("stepsDisappearDuration", stepsDisappearDuration);
    v.Field("fireKickPowerFractionForVictim", fireKickPowerFractionForVictim);
    v.Field("fireKickPowerLostFraction", fireKickPowerLostFraction);
    v.Field("fireKickMultiplier", fireKickMultiplier);
}

}  // namespace game
