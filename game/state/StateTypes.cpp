/*
 * Registers two components by name and exposes level loading, the graphics level and the interface
 * size as operations on JSON arguments. Each operation checks its arguments before it calls the
 * game code, so a wrong type or count throws eng::FieldError with the arguments quoted and changes
 * nothing.
 */
#include "game/state/StateTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/AutoGraphics.h"
#include "game/state/LevelLoader.h"
#include "game/state/MoreSettings.h"
#include "game/state/StartSceneScript.h"

#include <string>
#include <utility>

namespace {

using eng::Json;

// Accepts null or an empty list; anything else, an empty object included, throws.
void NoArguments(const std::string& op, const Json& args) {
    if (!args.is_null() && !(args.is_array() && args.empty())) throw eng::FieldError(op + " takes no arguments, got " + args.dump());
}

void AddLoad(const std::string& op, void (*load)()) {
    // The lambda copies op and the function pointer because it is called after this function has
    // returned.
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
        // Unwraps a list of one, so "GarageScene" and ["GarageScene"] mean the same. A longer list
        // stays a list and fails the string test below.
        const Json& name = args.is_array() && args.size() == 1 ? args[0] : args;
        if (!name.is_string() || name.get<std::string>().empty())
            throw eng::FieldError("LevelLoader.LoadLevel takes one scene name, got " + args.dump());
        LevelLoader::LoadLevel(name.get<std::string>());
        return Json();
    });
    eng::RegisterComponent<AutoGraphics>("AutoGraphics", [](auto& f) {
        f.Field("fps", &AutoGraphics::fps);
        f.Field("fpsC", &AutoGraphics::fpsC);
        f.Field("aFps", &AutoGraphics::aFps);
        f.Operation("SetAutoGraphics", [](AutoGraphics& g, const Json& args) {
            NoArguments("AutoGraphics.SetAutoGraphics", args);
            g.SetAutoGraphics();
            return Json();
        });
    });
    AddLoad("AutoGraphics.StartAutoGraphics", &AutoGraphics::StartAutoGraphics);
    eng::TypeRegistry::Get().AddStaticOperation("AutoGraphics.SetGraphics", [](const Json& args) {
        const Json& level = args.is_array() && args.size() == 1 ? args[0] : args;
        // 2 passes but 2.0 does not, since JSON keeps it as a floating-point number.
        if (!level.is_number_integer())
            throw eng::FieldError("AutoGraphics.SetGraphics takes one integer level, got " + args.dump());
        AutoGraphics::SetGraphics(level.get<int32_t>());
        return Json();
    });
    // With a percent: sets the interface size as its row does; the size in use either way.
    eng::TypeRegistry::Get().AddStaticOperation("MoreSettings.InterfaceScale", [](const Json& args) {
        const Json& percent = args.is_array() && args.size() == 1 ? args[0] : args;
        // Null and [] skip the write and only read.
        if (!percent.is_null() && !(percent.is_array() && percent.empty())) {
            if (!percent.is_number_integer())
                throw eng::FieldError("MoreSettings.InterfaceScale takes one integer percent, got " + args.dump());
            MoreSettings::InterfaceScale(percent.get<int32_t>());
        }
        // Read back after the write, so the answer is the clamped and rounded size: [200] gives
        // 140 and [104] gives 100.
        return Json(MoreSettings::InterfaceScale());
    });
}
