#include "game/state/StateTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/LevelLoader.h"
#include "game/state/StartSceneScript.h"

#include <string>
#include <utility>

namespace {

using eng::Json;

void NoArguments(const std::string& op, const Json& args) {
    if (!args.is_null() && !(args.is_array() && args.empty())) throw eng::FieldError(op + " takes no arguments, got " + args.dump());
}

void AddLoad(const std::string& op, void (*load)()) {
    eng::TypeRegistry::Get().AddStaticOperation(op, [op, load](const Json& args) {
        NoArguments(op, args);
        load();
        return Json();
    });
}

}  // namespace

void RegisterGameStateTypes() {
    eng::RegisterComponent<StartSceneScript>("StartSceneScript");
    AddLoad("LevelLoader.LoadMainMenu", &LevelLoader::LoadMainMenu);
    AddLoad("LevelLoader.LoadGarage", &LevelLoader::LoadGarage);
    AddLoad("LevelLoader.LoadWorld", &LevelLoader::LoadWorld);
    eng::TypeRegistry::Get().AddStaticOperation("LevelLoader.LoadLevel", [](const Json& args) {
        const Json& name = args.is_array() && args.size() == 1 ? args[0] : args;
        if (!name.is_string() || name.get<std::string>().empty())
            throw eng::FieldError("LevelLoader.LoadLevel takes one scene name, got " + args.dump());
        LevelLoader::LoadLevel(name.get<std::string>());
        return Json();
    });
}
