#include "app/GameApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/DataDir.h"
#include "engine/services/Device.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/PrefsAutosave.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/Ads/AdsTypes.h"
#include "tools/soundgen/RegisterSynthesizedClips.h"
#include "game/garage/GarageTypes.h"
#include "game/state/GameStateOperations.h"
#include "game/state/StateTypes.h"
#include "game/truck/TruckTypes.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"

#include <charconv>
#include <cstring>
#include <iostream>

namespace app {

const char* Usage() {
    return "usage: truckgame [options]\n"
           "  --headless          run without a window at a fixed frame step\n"
           "  --script FILE       run a scenario (docs/scenarios.md); exit 0 when all holds\n"
           "  --frames N          headless without a script: run N frames, then exit\n"
           "  --seed N            seed of the world's random source (default 1)\n"
           "  --frame-step S      seconds per headless frame (default 1/60)\n"
           "  --data-dir DIR      save store and analytics log folder\n"
           "  --content DIR       content folder (scenes, templates)\n"
           "  --lang CODE         system language override (en, ru, uk, de, zh-Hans, zh-Hant ...)\n"
           "  --scene NAME        first scene (default StartScene)\n"
           "  --validate          check every content file and exit\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    auto value = [&](int& i) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    auto number = [&](const char* s, auto& out) {
        const char* end = s + std::strlen(s);
        auto [p, ec] = std::from_chars(s, end, out);
        if (ec != std::errc() || p != end) {
            error = std::string("not a number: ") + s;
            return false;
        }
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--help" || a == "-h") {
            error.clear();
            return std::nullopt;
        } else if (a == "--script" || a == "--data-dir" || a == "--content" || a == "--lang" || a == "--scene") {
            if (!(v = value(i))) return std::nullopt;
            (a == "--script" ? o.script : a == "--data-dir" ? o.dataDir : a == "--content" ? o.contentDir : a == "--lang" ? o.lang : o.startScene) = v;
        } else if (a == "--seed") {
            if (!(v = value(i)) || !number(v, o.seed)) return std::nullopt;
        } else if (a == "--frames") {
            if (!(v = value(i)) || !number(v, o.frames)) return std::nullopt;
        } else if (a == "--frame-step") {
            if (!(v = value(i)) || !number(v, o.frameStep)) return std::nullopt;
            if (!(o.frameStep > 0 && o.frameStep <= 1)) {
                error = "--frame-step must be in (0, 1]";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The game's sounds are made, not loaded: every clip name content refers to exists.
    soundgen::RegisterSynthesizedClips();
    eng::RegisterPhysicsTypes();
    eng::RegisterAudioTypes();
    eng::RegisterUiTypes();
    eng::RegisterRenderTypes();
    RegisterGameStateOperations();
    RegisterGameTruckTypes();
    RegisterGameStateTypes();
    RegisterGameAdsTypes();
    RegisterGameUiTypes();
    RegisterGameWorldTypes();
    RegisterGameGarageTypes();
}

GameApp::GameApp(const Options& options) : options_(options) {
    RegisterAllTypes();
    const std::filesystem::path data = options_.dataDir.empty() ? eng::DefaultDataDir() : std::filesystem::path(options_.dataDir);
    prefs_ = std::make_unique<eng::PrefsStore>(data);
    device_ = std::make_unique<eng::Device>(eng::Device::FromEnvironment());
    if (!options_.lang.empty()) device_->SetSystemLanguage(eng::ParseLanguage(options_.lang));
    analytics_ = std::make_unique<eng::FileAnalytics>(data);
    services_ = std::make_unique<eng::ScopedServices>(prefs_.get(), device_.get(), analytics_.get());

    world_ = std::make_unique<eng::World>(options_.seed);
    physics_ = std::make_unique<eng::PhysicsWorld>(*world_);
    tweens_ = std::make_unique<eng::TweenSystem>(*world_);
    audio_ = std::make_unique<eng::AudioSystem>(*world_);
    autosave_ = std::make_unique<eng::PrefsAutosave>(*world_, *prefs_);
    eng::ContentLoader(eng::ContentRoot(options_.contentDir)).Install(*world_);
}

GameApp::~GameApp() {
    // Systems end before their world; the last save happens as the autosave ends.
    autosave_.reset();
    audio_.reset();
    tweens_.reset();
    physics_.reset();
    world_.reset();
    services_.reset();
}

bool GameApp::Start() {
    std::string err;
    if (!world_->LoadSceneNow(options_.startScene, &err)) {
        std::cerr << "truckgame: " << err << "\n";
        return false;
    }
    return true;
}

void GameApp::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(options_.frameStep);
}

bool GameApp::LoadScene(const std::string& name, std::string& error) { return world_->LoadSceneNow(name, &error); }

namespace {
std::string NotAControl(eng::Object* o) { return "\"" + o->Path() + "\" is no control (no button or pointer events)"; }
std::string NotTaking(eng::Object* o) { return "\"" + o->Path() + "\" does not take input now (inactive, disabled or not interactable)"; }
}  // namespace

bool GameApp::Click(eng::Object* o, std::string& error) {
    auto* button = o->GetComponent<eng::Button>();
    auto* pointer = o->GetComponent<eng::PointerEvents>();
    if (!button && !pointer) {
        error = NotAControl(o);
        return false;
    }
    bool took = false;
    if (pointer) took = pointer->PointerDown();
    if (pointer) took = pointer->PointerUp() || took;
    if (button) took = button->Press() || took;
    if (!took) error = NotTaking(o);
    return took;
}

bool GameApp::Hold(eng::Object* o, std::string& error) {
    auto* pointer = o->GetComponent<eng::PointerEvents>();
    if (!pointer) {
        error = "\"" + o->Path() + "\" has no pointer events to hold";
        return false;
    }
    if (!pointer->PointerDown()) {
        error = NotTaking(o);
        return false;
    }
    return true;
}

bool GameApp::Release(eng::Object* o, std::string& error) {
    auto* pointer = o->GetComponent<eng::PointerEvents>();
    if (!pointer) {
        error = "\"" + o->Path() + "\" has no pointer events to release";
        return false;
    }
    pointer->PointerUp();  // a release always lands, even on a control that went inactive
    return true;
}

std::optional<std::string> GameApp::ReadText(eng::Object* o) {
    if (auto* t = o->GetComponent<eng::Text>()) return t->text;
    return std::nullopt;
}

int GameApp::PrefInt(const std::string& key, int def) { return prefs_->GetInt(key, def); }
float GameApp::PrefFloat(const std::string& key, float def) { return prefs_->GetFloat(key, def); }
void GameApp::SetPrefInt(const std::string& key, int v) { prefs_->SetInt(key, v); }
void GameApp::SetPrefFloat(const std::string& key, float v) { prefs_->SetFloat(key, v); }
bool GameApp::HasPref(const std::string& kind, const std::string& key) {
    return kind == "int" ? prefs_->HasInt(key) : prefs_->HasFloat(key);
}

bool GameApp::Screenshot(const std::string&, std::string& error) {
    error = "screenshots need a window (run without --headless)";
    return false;
}

int GameApp::RunHeadless() {
    if (!options_.script.empty()) {
        ScenarioRunner runner(*this, std::cout);
        return runner.RunFile(options_.script).ok() ? 0 : 1;
    }
    if (!Start()) return 1;
    StepFrames(options_.frames < 0 ? 600 : options_.frames);
    return 0;
}

}  // namespace app
