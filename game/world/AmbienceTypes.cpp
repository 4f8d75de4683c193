#include "game/world/AmbienceTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/world/GarageSmoke.h"
#include "game/world/LevelMusic.h"
#include "game/world/MusicMenu.h"

using eng::Json;
using eng::TypeBuilder;

void RegisterGameAmbienceTypes() {
    eng::RegisterComponent<LevelMusic>("LevelMusic", [](TypeBuilder<LevelMusic>& f) {
        f.Field("levelMusicClips", &LevelMusic::levelMusicClips);
        f.Field("a", &LevelMusic::a);
        f.Field("c", &LevelMusic::c);
        f.Field("cml", &LevelMusic::cml);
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
        f.Operation("RefreshVolume", [](MusicMenu& m, const Json&) {
            m.RefreshVolume();
            return Json();
        });
    });
    eng::RegisterComponent<GarageSmoke>("GarageSmoke", [](TypeBuilder<GarageSmoke>& f) {
        f.Field("cCar", &GarageSmoke::cCar);
        f.Field("smokeObject", &GarageSmoke::smokeObject);
        f.Field("carHp", &GarageSmoke::carHp);
        f.Field("cCarHp", &GarageSmoke::cCarHp);
        f.Operation("SetSmoke", [](GarageSmoke& g, const Json&) {
            g.SetSmoke();
            return Json();
        });
    });
}
