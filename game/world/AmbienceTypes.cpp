/*
 * Registers the ambience components by name, so their fields can be set and a few of their methods
 * called through JSON operations. Most operations ignore their arguments, call one method on the
 * component and answer with a null Json. SetLights and SetSkybox take a value and check it first,
 * throwing eng::FieldError before the component is touched. DayNightCycle also reports static
 * state, which is shared by its instances rather than held in one of them.
 */
#include "game/world/AmbienceTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/AIScript.h"
#include "game/world/CenterOfMass.h"
#include "game/world/ChildSpinner.h"
#include "game/world/DayNightCycle.h"
#include "game/world/FloatingMarker.h"
#include "game/world/GarageSmoke.h"
#include "game/world/HaloBlinker.h"
#include "game/world/LevelMusic.h"
#include "game/world/MusicMenu.h"
#include "game/world/PlayerPositionFollower.h"
#include "game/world/PlayerYawFollower.h"
#include "game/world/Spinner.h"
#include "game/world/WeatherSetter.h"

using eng::Json;
using eng::TypeBuilder;

void RegisterGameAmbienceTypes() {
    eng::RegisterAnimTypes();  // the pedestrians' animator
    eng::RegisterComponent<LevelMusic>("LevelMusic", [](TypeBuilder<LevelMusic>& f) {
        f.Field("levelMusicClips", &LevelMusic::levelMusicClips);
        f.Field("a", &LevelMusic::a);
        f.Field("c", &LevelMusic::c);
        f.Field("cml", &LevelMusic::cml);
        // Both music operations act on the component they are called on and return null, so an
        // effect has to be read back through the fields above.
        f.Operation("StartLevelMusic", [](LevelMusic& m, const Json&) {
            m.StartLevelMusic();
            return Json();
        });
        f.Operation("LevelMusicCheck", [](LevelMusic& m, const Json&) {
            m.LevelMusicCheck();
            return Json();
        });
    });
    eng::RegisterComponent<MusicMenu>("MusicMenu", [](TypeBuilder<MusicMenu>& f) {
        f.Field("mainMenuAudioClip", &MusicMenu::mainMenuAudioClip);
        // Lets a caller have the volume applied again on demand; arguments are ignored.
        f.Operation("RefreshVolume", [](MusicMenu& m, const Json&) {
            m.RefreshVolume();
            return Json();
        });
    });
    eng::RegisterComponent<DayNightCycle>("DayNightCycle", [](TypeBuilder<DayNightCycle>& f) {
        f.Field("directionalLight", &DayNightCycle::directionalLight);
        f.Field("refreshRate", &DayNightCycle::refreshRate);
        f.Field("nightLightIntensity", &DayNightCycle::nightLightIntensity);
        f.Field("dayLightIntensity", &DayNightCycle::dayLightIntensity);
        f.Field("nightSkyboxColor", &DayNightCycle::nightSkyboxColor);
        f.Field("daySkyboxColor", &DayNightCycle::daySkyboxColor);
        f.Field("nightAmbientColor", &DayNightCycle::nightAmbientColor);
        f.Field("dayAmbientColor", &DayNightCycle::dayAmbientColor);
        f.Field("lightsGOList", &DayNightCycle::lightsGOList);
        // The fields from here to setLights are registered in the same way as the settings above,
        // so working values can be read and also overwritten from outside while the cycle runs.
        f.Field("startLightIntensity", &DayNightCycle::startLightIntensity);
        f.Field("cLightIntensity", &DayNightCycle::cLightIntensity);
        f.Field("cSkyboxColor", &DayNightCycle::cSkyboxColor);
        f.Field("cAmbientColor", &DayNightCycle::cAmbientColor);
        f.Field("lStep", &DayNightCycle::lStep);
        f.Field("csStep", &DayNightCycle::csStep);
        f.Field("caStep", &DayNightCycle::caStep);
        f.Field("aS", &DayNightCycle::aS);
        f.Field("setLights", &DayNightCycle::setLights);
        f.Field("menuDay", &DayNightCycle::menuDay);
        // Returns the step as it stands after ChangeDay, so the caller needs no second query.
        // cStep is static: the value is the same whichever DayNightCycle is asked.
        f.Operation("ChangeDay", [](DayNightCycle& d, const Json&) {
            d.ChangeDay();
            return Json(DayNightCycle::cStep);
        });
        f.Operation("SetLights", [](DayNightCycle& d, const Json& args) {
            // Accepts true or [true]. Any other array, such as [] or [true, false], is left whole
            // and then fails the bool check, which also covers a wrong count. Both branches are
            // existing objects, so the reference points into args and nothing is copied.
            const Json& on = args.is_array() && args.size() == 1 ? args[0] : args;
            if (!on.is_boolean()) throw eng::FieldError("DayNightCycle.SetLights takes one bool, got " + args.dump());
            d.SetLights(on.get<bool>());
            return Json();
        });
        // The component is needed only to address the operation; this query and the next read
        // static members and leave the instance alone.
        f.Operation("cStep", [](DayNightCycle&, const Json&) { return Json(DayNightCycle::cStep); });
        f.Operation("lights", [](DayNightCycle&, const Json&) { return Json(DayNightCycle::lights); });
    });
    eng::RegisterComponent<WeatherSetter>("WeatherSetter", [](TypeBuilder<WeatherSetter>& f) {
        f.Field("worldLight", &WeatherSetter::worldLight);
        f.Field("rainGo", &WeatherSetter::rainGo);
        f.Field("weatherList", &WeatherSetter::weatherList);
        // By index into weatherList.
        f.Operation("SetSkybox", [](WeatherSetter& w, const Json& args) {
            // Unwraps a one-element array as SetLights does, so 2 and [2] mean the same index.
            const Json& i = args.is_array() && args.size() == 1 ? args[0] : args;
            // The type test comes first because get would throw its own kind of error on a value
            // that is not a number. The range is compared in signed 64 bits, before the cast to
            // size_t, since -1 would turn into a huge index there. With 3 entries, 0 to 2 pass and
            // 3 throws; with an empty list every index throws.
            if (!i.is_number_integer() || i.get<int64_t>() < 0 ||
                i.get<int64_t>() >= static_cast<int64_t>(w.weatherList.size()))
                throw eng::FieldError("WeatherSetter.SetSkybox takes an index into weatherList (" +
                                      std::to_string(w.weatherList.size()) + " entries), got " + args.dump());
            // The cast cannot change the value here, because the check above has limited it to the
            // size of the list.
            w.SetSkybox(w.weatherList[static_cast<size_t>(i.get<int64_t>())]);
            return Json();
        });
    });
    eng::RegisterComponent<GarageSmoke>("GarageSmoke", [](TypeBuilder<GarageSmoke>& f) {
        f.Field("cCar", &GarageSmoke::cCar);
        f.Field("smokeObject", &GarageSmoke::smokeObject);
        f.Field("carHp", &GarageSmoke::carHp);
        f.Field("cCarHp", &GarageSmoke::cCarHp);
        // Runs SetSmoke at once on this component, for instance after one of the fields above was
        // changed.
        f.Operation("SetSmoke", [](GarageSmoke& g, const Json&) {
            g.SetSmoke();
            return Json();
        });
    });
    // The field is an enum; its value names come from the eng::EnumNames specialization beside
    // AnimEnum, which must gain an entry whenever the enum does.
    eng::RegisterComponent<AIScript>("AIScript", [](TypeBuilder<AIScript>& f) {
        f.Field("startAnimation", &AIScript::startAnimation);
    });
    // Registered without a builder function, since it has no fields or operations to expose.
    eng::RegisterComponent<ChildSpinner>("ChildSpinner");
    eng::RegisterComponent<Spinner>("Spinner", [](TypeBuilder<Spinner>& f) {
        f.Field("go", &Spinner::go);
        f.Field("rotationAxis", &Spinner::rotationAxis);
        f.Field("rotateSpeed", &Spinner::rotateSpeed);
        f.Field("local", &Spinner::local);
    });
    eng::RegisterComponent<HaloBlinker>("HaloBlinker", [](TypeBuilder<HaloBlinker>& f) {
        f.Field("timer", &HaloBlinker::timer);
        f.Field("go", &HaloBlinker::go);
        f.Field("a", &HaloBlinker::a);
    });
    eng::RegisterComponent<CenterOfMass>("CenterOfMass", [](TypeBuilder<CenterOfMass>& f) {
        f.Field("com", &CenterOfMass::com);
    });
    // The strings repeat the members' spelling, "Tranfsorm". Data that sets these fields has to
    // spell them the same way, so the strings cannot be corrected on their own.
    eng::RegisterComponent<PlayerYawFollower>("PlayerYawFollower", [](TypeBuilder<PlayerYawFollower>& f) {
        f.Field("pTranfsorm", &PlayerYawFollower::pTranfsorm);
        f.Field("myTranfsorm", &PlayerYawFollower::myTranfsorm);
    });
    // Unlike in PlayerYawFollower, the names here are spelled "Transform"; the two components'
    // field names are not interchangeable.
    eng::RegisterComponent<PlayerPositionFollower>("PlayerPositionFollower",
                                                   [](TypeBuilder<PlayerPositionFollower>& f) {
                                                       f.Field("myTransform", &PlayerPositionFollower::myTransform);
                                                       f.Field("pTransform", &PlayerPositionFollower::pTransform);
                                                   });
    eng::RegisterComponent<FloatingMarker>("FloatingMarker", [](TypeBuilder<FloatingMarker>& f) {
        f.Field("goTransform", &FloatingMarker::goTransform);
        f.Field("cameraTransform", &FloatingMarker::cameraTransform);
    });
}
