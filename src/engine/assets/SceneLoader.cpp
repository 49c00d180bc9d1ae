/*
 * Turns scene files into live objects. Install hooks Load and Exists into the world's scene
 * manager; Load reads the file and passes its text to LoadText, which parses it and has an
 * ObjectBuilder fill the scene inside one creation batch. Prefabs used by a scene come from the
 * same cache as the PrefabLibrary's.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/World.h"
#include "engine/json/JsonFieldReader.h"

namespace engine {

namespace {
constexpr std::string_view kFolder = "scenes";
}

SceneLoader::SceneLoader(AssetFolder folder, const ComponentRegistry& registry, PrefabLibrary& prefabs)
    : folder_(std::move(folder)), registry_(registry), prefabs_(prefabs) {}

void SceneLoader::Install(World& world) {
    world.scenes().SetLoader(
        [this](Scene& scene, std::string_view name, std::string& error) { return Load(scene, name, error); },
        [this](std::string_view name) { return Exists(name); });
    world.Provide<PrefabLibrary>(&prefabs_);
}

bool SceneLoader::Load(Scene& scene, std::string_view name, std::string& outError) {
    std::string text;
    if (!folder_.Read(kFolder, name, false, text, outError))
        return false;
    return LoadText(scene, text, folder_.DisplayPath(kFolder, name), outError);
}

bool SceneLoader::LoadText(Scene& scene, std::string_view text, std::string_view file,
                           std::string& outError) {
    nlohmann::json document;
    // Parsed before the batch opens, so malformed JSON returns with the scene untouched and no
    // batch to close.
    if (!JsonFieldReader::Parse(text, file, document, outError))
        return false;
    World& world = scene.world();
    world.BeginCreation();
    ObjectBuilder builder(scene, registry_, prefabs_.cache());
    const bool ok = builder.BuildScene(document, std::string(file));
    if (!ok) {
        outError = builder.error();
        // Discarding comes before EndCreation, so that closing the batch finds nothing half made
        // to wake.
        builder.DiscardBuilt();
    }
    world.EndCreation();
    return ok;
}

bool SceneLoader::Exists(std::string_view name) const {
    return folder_.Exists(kFolder, name, false);
}

std::vector<std::string> SceneLoader::SceneNames() const {
    return folder_.List(kFolder);
}

}  // namespace engine
