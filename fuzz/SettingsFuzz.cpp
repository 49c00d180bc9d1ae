// The settings assets: the game's settings and the SDK's app settings, read as their loaders read them.
#include "FuzzTarget.h"
#include "ads/orbello/OrbelloAppSettings.h"
#include "engine/assets/JsonFields.h"
#include "game/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    std::string error;
    game::GameSettings settings;
    if (!game::GameSettings::ReadFrom(text, settings, &error) && error.empty())
        __builtin_trap();
    Orbello::OrbelloAppSettings app;
    error.clear();
    if (!engine::JsonFields::Read(text, app, &error, "OrbelloAppSettings") && error.empty())
        __builtin_trap();
    return 0;
}
