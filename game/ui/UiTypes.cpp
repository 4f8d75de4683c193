/*
 * Makes the interface helpers callable by name, as two components with their fields and a set of
 * static operations that take JSON arguments. A panel call runs through Arguments, which settles
 * the argument count, and then Panel, which turns the path into an object of the current world.
 * Bad input at either step throws eng::FieldError, so the helper itself is not reached.
 */
#include "game/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ui/Anim.h"
#include "game/ui/GameIcons.h"
#include "game/ui/MyUIHelper.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UIClickSound.h"

#include <string>
#include <vector>

namespace {

using eng::Json;

// An array gives its elements, null gives none and any other value counts as one argument. With a
// count of 1, "Canvas/PanelMain" and ["Canvas/PanelMain"] are therefore the same call, while []
// throws with "got 0".
std::vector<Json> Arguments(const std::string& op, const Json& args, size_t count) {
    std::vector<Json> items;
    if (args.is_array())
        items.assign(args.begin(), args.end());
    else if (!args.is_null())
        items.push_back(args);
    if (items.size() != count)
        throw eng::FieldError(op + " takes " + std::to_string(count) + " argument(s), got " + std::to_string(items.size()));
    return items;
}

// The result is not null: a missing world ends in the same error as a path that finds nothing.
eng::Object* Panel(const std::string& op, const Json& path) {
    if (!path.is_string()) throw eng::FieldError(op + ": expected an object path, got " + path.dump());
    eng::World* world = eng::World::Current();
    eng::Object* o = world ? world->Find(path.get<std::string>(), true) : nullptr;
    if (!o) throw eng::FieldError(op + ": no object at the path \"" + path.get<std::string>() + "\" (a path from a root)");
    return o;
}

void AddPanelOperation(const std::string& op, void (*fn)(eng::Object*)) {
    // The lambda outlives this call inside the registry, so it holds its own copy of the name and
    // the function pointer.
    eng::TypeRegistry::Get().AddStaticOperation(op, [op, fn](const Json& args) {
        fn(Panel(op, Arguments(op, args, 1)[0]));
        return Json();
    });
}

}  // namespace

void RegisterGameUiTypes() {
    RegisterGameIcons();
    using eng::TypeBuilder;
    eng::RegisterComponent<Anim>("Anim", [](TypeBuilder<Anim>& f) {
        f.Field("scale", &Anim::scale);
        f.Field("scaleLoop", &Anim::scaleLoop);
        f.Field("scaleTo", &Anim::scaleTo);
        f.Field("scaleTime", &Anim::scaleTime);
        f.Field("scaleEaseType", &Anim::scaleEaseType);
        f.Field("move", &Anim::move);
        f.Field("moveLoop", &Anim::moveLoop);
        f.Field("moveFrom", &Anim::moveFrom);
        f.Field("moveVector3", &Anim::moveVector3);
        f.Field("moveTime", &Anim::moveTime);
        f.Field("moveEaseType", &Anim::moveEaseType);
        f.Field("color", &Anim::color);
        f.Field("colorLoop", &Anim::colorLoop);
        f.Field("colorFrom", &Anim::colorFrom);
        f.Field("colorSet", &Anim::colorSet);
        f.Field("colorTime", &Anim::colorTime);
        f.Field("colorEaseType", &Anim::colorEaseType);
        f.Operation("startAnim", [](Anim& a, const Json&) { return Json(a.startAnim()); });
    });
    eng::RegisterComponent<UIClickSound>("UIClickSound", [](TypeBuilder<UIClickSound>& f) {
        f.Field("clickAudioClip", &UIClickSound::clickAudioClip);
    });

    auto& reg = eng::TypeRegistry::Get();
    AddPanelOperation("PanelFader.ShowPanel", &PanelFader::ShowPanel);
    AddPanelOperation("PanelFader.HidePanel", &PanelFader::HidePanel);
    reg.AddStaticOperation("MyUIHelper.Fade", [](const Json& args) {
        const auto a = Arguments("MyUIHelper.Fade", args, 2);
        // The alpha is checked before the path is looked up, so when both are wrong the error
        // names the alpha.
        if (!a[1].is_number()) throw eng::FieldError("MyUIHelper.Fade: expected an alpha number, got " + a[1].dump());
        MyUIHelper::Fade(Panel("MyUIHelper.Fade", a[0]), a[1].get<float>());
        return Json();
    });
    reg.AddStaticOperation("UIClickSound.Click", [](const Json& args) {
        // Called only for its count check; the empty list it returns is dropped.
        Arguments("UIClickSound.Click", args, 0);
        UIClickSound::Click();
        return Json();
    });
    reg.AddStaticOperation("UIClickSound.init", [](const Json& args) {
        Arguments("UIClickSound.init", args, 0);
        // Reads the static flag at the time of the call, not at registration.
        return Json(UIClickSound::init);
    });
}
