#include "game/MyLocalization/GameLocalization.h"

#include "engine/services/Services.h"

int32_t GameLocalization::cgl = -1;

int32_t GameLocalization::LoadCGL() {
    const int32_t v = eng::Services::prefs().GetInt("CGL", -1);
    if (v != -1) return v;
    int32_t choice = 0;
    switch (eng::Services::device().systemLanguage()) {
        case eng::SystemLanguage::Russian: choice = 1; break;
        case eng::SystemLanguage::Chinese:
        case eng::SystemLanguage::ChineseSimplified:
        case eng::SystemLanguage::ChineseTraditional: choice = 2; break;
        default: choice = 0; break;
    }
    SavedCGL(choice);
    return choice;
}

void GameLocalization::SavedCGL(int32_t a) { eng::Services::prefs().SetInt("CGL", a); }
