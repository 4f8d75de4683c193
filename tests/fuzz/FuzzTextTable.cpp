// The text table: any table file either loads or gives one message, and every text of a
// loaded one reads in every language.
#include "tests/fuzz/FuzzSupport.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/services/Device.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "game/MyLocalization/GameLocalization.h"

// Registering the game's types synthesizes its sounds: seconds, which must not count as
// the first input's run time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    app::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto root = fuzz::ScratchContent(false);
    fuzz::WriteFile(root / "templates" / "MyGameLocalization.json", data, size);
    eng::PrefsStore prefs;
    eng::Device device;
    eng::MemoryAnalytics analytics;
    eng::ScopedServices services(&prefs, &device, &analytics);
    eng::World world;  // fresh, so no table is cached from the last input
    eng::ContentLibrary library(world, root);
    std::string error;
    eng::Object* table = library.LoadTemplate(GameLocalization::kResourceName, error);
    if (!table) {
        if (error.empty()) std::abort();
        return 0;
    }
    eng::Object* copy = world.Instantiate(table);
    GameLocalization::cl = copy->GetComponent<GameLocalization>();
    size_t total = 0;
    for (int32_t lang = -1; lang <= 4; ++lang) {
        GameLocalization::cgl = lang;
        for (int32_t id = -2; id < 400; ++id) total += GameLocalization::GetCL(id).size();
    }
    GameLocalization::cl = nullptr;
    return total == static_cast<size_t>(-1);
}
