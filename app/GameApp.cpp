/*
 * Turns the command line into one run of the game: in a window, headless, scripted, autoplayed,
 * recorded or replayed. ParseOptions fills the options, the constructor builds storage, world and
 * window from them, and Run picks the mode. Frames go through StepFrames or the window loop into
 * Step, which also writes the recording; a replay steps the world itself and compares state
 * hashes. Calls that scenarios make, such as Click or SetPrefInt, record a command before they
 * act, so a replay can repeat them between the same frames. The rig owns the world and the saves,
 * and the other members hold pointers into it.
 */
#include "app/GameApp.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/TestAdNetworks.h"
#include "engine/ads/TestAdOverlay.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/DataDir.h"
#include "engine/services/Device.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/PrefsAutosave.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/SystemLanguage.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui_render/UiRenderer.h"
#include "app/Autoplay.h"
#include "game/state/MoreSettings.h"
#include "game/truck/MobileControlsBinder.h"

#include <chrono>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <thread>

namespace app {

const char* Usage() {
    return "usage: truckgame [options]\n"
           "  --headless          run without a window at a fixed frame step\n"
           "  --script FILE       run a scenario (docs/scenarios.md); exit 0 when all holds\n"
           "                      (in a window unless --headless)\n"
           "  --frames N          without a script: run N frames of --frame-step, then exit\n"
           "  --screenshot FILE   in a window: save the last frame as PNG before exiting\n"
           "  --size WxH          window size in points (default 1280x720)\n"
           "  --fullscreen        start fullscreen (F11 or Alt+Enter toggles)\n"
           "  --no-vsync          do not wait for the display; the loop paces itself to the\n"
           "                      quality settings' target frame rate\n"
           "  --autoplay N        headless: play N missions end to end through the buttons\n"
           "  --seed N            seed of the world's random source (default 1)\n"
           "  --frame-step S      seconds per frame headless, in scripts and with --frames\n"
           "                      (default 1/60; the autoplay 0.1)\n"
           "  --data-dir DIR      save store and analytics log folder\n"
           "  --content DIR       content folder (scenes, templates)\n"
           "  --lang CODE         system language override (en, ru, uk, de, zh-Hans, zh-Hant ...)\n"
           "  --scene NAME        first scene (default StartScene)\n"
           "  --validate          check every content file and exit\n"
           "  --record FILE       write the run's input to FILE, frame by frame, as it goes\n"
           "  --replay FILE       play a recorded run back (headless or in a window), checking\n"
           "                      the world's state against the recording\n";
}

// Gives no options on failure, with the reason in error; an empty error means that help was asked
// for. Options that exclude each other are checked after the loop, because they may come in either
// order.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // The index is taken by reference and moved onto the value, so the loop does not read that
    // value as the next option.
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
        // The whole text has to be used up: for "12x" the parse stops at the x, p is not end, and
        // the value is refused. The generic out parameter lets one helper serve whole and
        // fractional options.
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
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--screenshot") {
            if (!(v = value(i))) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--size") {
            if (!(v = value(i))) return std::nullopt;
            const std::string size = v;
            const size_t x = size.find('x');
            // "1280x720" splits at index 4 into 1280 and 720. The message number() leaves for a
            // bad half is replaced by the one below, which shows the expected form.
            if (x == std::string::npos || !number(size.substr(0, x).c_str(), o.width) ||
                !number(size.substr(x + 1).c_str(), o.height) || o.width <= 0 || o.height <= 0) {
                error = "--size wants WIDTHxHEIGHT in points, e.g. 1280x720, not \"" + size + "\"";
                return std::nullopt;
            }
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--help" || a == "-h") {
            error.clear();
            return std::nullopt;
        } else if (a == "--record" || a == "--replay") {
            if (!(v = value(i))) return std::nullopt;
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--script" || a == "--data-dir" || a == "--content" || a == "--lang" || a == "--scene") {
            if (!(v = value(i))) return std::nullopt;
            (a == "--script" ? o.script : a == "--data-dir" ? o.dataDir : a == "--content" ? o.contentDir : a == "--lang" ? o.lang : o.startScene) = v;
            // The language is checked here because the constructor passes the parsed value on
            // without looking at it.
            if (a == "--lang" && eng::ParseLanguage(o.lang) == eng::SystemLanguage::Unknown) {
                error = "--lang: unknown language \"" + o.lang + "\" (e.g. en, ru, uk, de, es, zh-Hans, zh-Hant)";
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            if (!(v = value(i)) || !number(v, o.autoplay)) return std::nullopt;
            if (o.autoplay < 1) {
                error = "--autoplay wants at least 1 mission";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!(v = value(i)) || !number(v, o.seed)) return std::nullopt;
        } else if (a == "--frames") {
            if (!(v = value(i)) || !number(v, o.frames)) return std::nullopt;
            if (o.frames < 0) {
                error = "--frames wants 0 or more frames";
                return std::nullopt;
            }
        } else if (a == "--frame-step") {
            if (!(v = value(i)) || !number(v, o.frameStep)) return std::nullopt;
            // Remembered so that the autoplay's longer default step replaces only a step the user
            // did not choose.
            o.frameStepGiven = true;
            // The world takes at most this much time a frame; a longer step would run slower than asked.
            if (!(o.frameStep > 0 && o.frameStep <= eng::Time{}.maxFrameDelta)) {
                // Written as a negated range, the test also refuses NaN, which from_chars reads
                // from the text "nan" and which fails every comparison.
                error = "--frame-step must be more than 0 and at most 0.1 s";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (!o.replay.empty() && (!o.record.empty() || !o.script.empty() || o.autoplay > 0)) {
        error = "--replay plays a recorded run: it goes with no --record, --script or --autoplay";
        return std::nullopt;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window (drop --headless)";
        return std::nullopt;
    }
    return o;
}

namespace {

// Walks depth first, an object before its children. The result is shared by the whole walk, so
// once it is set the remaining children and roots return at once.
void FindFirstOfType(eng::Object* o, const eng::TypeInfo* type, eng::Component*& found) {
    if (found) return;
    if ((found = eng::detail::FindComponentOfType(o, type))) return;
    for (eng::Object* ch : o->children()) FindFirstOfType(ch, type, found);
}

// The object a scene component's reference field points at ("UIWorld", "btnPause"), read
// through its field table, so the app needs no header of the world interface.
eng::Object* ReferencedObject(eng::World& w, const char* typeName, const char* field) {
    const eng::TypeInfo* type = eng::FindTypeInfo(typeName);
    const eng::FieldInfo* f = type ? type->Field(field) : nullptr;
    if (!f) return nullptr;
    eng::Component* c = nullptr;
    // The scene is searched anew on each call, so the answer fits the scene that is loaded now and
    // no pointer is kept across a load.
    for (eng::Object* r : w.roots()) FindFirstOfType(r, type, c);
    if (!c) return nullptr;
    // The field comes out as JSON, where a set reference is a path to look up. Anything else, an
    // empty path included, gives null, which callers treat as having no such button.
    const eng::Json path = f->write(c, nullptr);
    return path.is_string() && !path.get<std::string>().empty() ? w.Find(path.get<std::string>(), true) : nullptr;
}

// The keyboard and gamepad drive through the scene's own registry of driving controls
// and the world interface's buttons.
eng::InputBindings DrivingBindings() {
    eng::InputBindings b;
    b.resolve = [](eng::World& w, eng::Control c) -> eng::Object* {
        using eng::Control;
        // The driving controls come from the scene's binder. Other controls leave this switch by
        // its default and go on to the second one; without a binder, Gas or Brake reach that one's
        // default and give null.
        if (const MobileControlsBinder* m = MobileControlsBinder::mobileButtons.get()) switch (c) {
                case Control::Gas: return m->gasButton.get();
                case Control::Brake: return m->brakeButton.get();
                case Control::Left: return m->leftButton.get();
                case Control::Right: return m->rightButton.get();
                case Control::Handbrake: return m->handbrakeButton.get();
                case Control::SteeringWheel: return m->steeringWheel.get();
                case Control::TouchPad: return m->touchPad.get();
                default: break;
            }
        switch (c) {
            case Control::Camera: return ReferencedObject(w, "UIWorld", "btnCamera");
            case Control::Light: return ReferencedObject(w, "UIWorld", "btnLight");
            case Control::Map: return ReferencedObject(w, "UIWorld", "btnMap");
            case Control::MapClose: return ReferencedObject(w, "UIWorld", "btnMapX");
            case Control::Pause: return ReferencedObject(w, "UIWorld", "btnPause");
            default: return nullptr;
        }
    };
    return b;
}

}  // namespace

// The order matters here. The options get their final values first, from the replay's header or
// the autoplay's default; the recorder then writes them to its own header; after that the rig
// takes the saves over. Errors cannot be returned from here, so replayError_ keeps them for Run.
GameApp::GameApp(const Options& options) : options_(options) {
    RegisterAllTypes();
    // The app's own storage on phones, the per-user data folder elsewhere.
    std::filesystem::path data = options_.dataDir.empty() ? eng::AppStorageDir() : std::filesystem::path(options_.dataDir);
    if (data.empty()) data = eng::DefaultDataDir();
    RigSettings rig;
    rig.seed = options_.seed;
    // A replay starts from the recorded run's seed, scene, step, language and saves, and
    // leaves the player's own saves alone.
    if (!options_.replay.empty() && ReadReplay(options_.replay, replay_, replayError_)) {
        // The recorded values overwrite those from the command line, so a --seed or --lang given
        // with --replay has no effect. When the recording cannot be read, the other branch opens
        // the normal saves, but Run reports the error and returns before any frame.
        options_.seed = rig.seed = replay_.header.seed;
        options_.startScene = replay_.header.scene;
        options_.frameStep = replay_.header.frameStep;
        options_.lang = replay_.header.lang;
        rig.prefs = std::make_unique<eng::PrefsStore>();
        if (!rig.prefs->SetContents(replay_.header.prefs, replayError_)) replayError_ = options_.replay + ": bad saves: " + replayError_;
    } else {
        rig.prefs = std::make_unique<eng::PrefsStore>(data);
    }
    // This has to precede opening the recorder, whose header stores the frame step.
    if (options_.autoplay > 0 && !options_.frameStepGiven) options_.frameStep = kAutoplayFrameStep;
    // The header takes the saves as they are before the first frame, while this function still
    // holds them; further down they move into the rig.
    if (!options_.record.empty())
        recorder_ = ReplayWriter::Open(options_.record, {options_.seed, options_.startScene, options_.frameStep, options_.lang, rig.prefs->Contents()},
                                       replayError_);
    rig.device = std::make_unique<eng::Device>(eng::Device::FromEnvironment());
    // A phone has no locale variables: its settings say the language.
    if (eng::RunningOnPhone() && rig.device->systemLanguage() == eng::SystemLanguage::Unknown)
        rig.device->SetSystemLanguage(eng::PreferredLanguage());
    // Set last, so --lang wins over both the environment and the phone's settings.
    if (!options_.lang.empty()) rig.device->SetSystemLanguage(eng::ParseLanguage(options_.lang));
    // The graphics levels draw less far on phones.
    rig.device->SetMobile(eng::RunningOnPhone());
    // A replay gets no analytics, so playing a recording back adds nothing to the log.
    if (options_.replay.empty()) rig.analytics = std::make_unique<eng::FileAnalytics>(data);
    rig.content = options_.contentDir;
    rig.sounds = true;
    if (!options_.headless) {
        eng::WindowOptions& w = rig.window.emplace();
        w.title = "Truck Delivery";
        w.width = options_.width;
        w.height = options_.height;
        w.fullscreen = options_.fullscreen;
        w.vsync = options_.vsync;
        rig.soundDevice = true;
    }
    rig_ = std::make_unique<GameRig>(std::move(rig));
    // These are plain pointers into the rig and hold until the destructor resets it. The window is
    // null in a headless run and also when it could not be created; RunChosen tells the two apart.
    prefs_ = &rig_->prefs();
    world_ = &rig_->world();
    window_ = rig_->window();
    windowError_ = rig_->windowError();
    autosave_ = std::make_unique<eng::PrefsAutosave>(*world_, *prefs_);
    // The desktop test networks' videos: in a window they wait for the viewer's skip or
    // close; headless they play to their end by themselves.
    eng::ads::TestNetwork::SetViewer(window_ != nullptr);
    adOverlay_ = std::make_unique<eng::ads::TestAdOverlay>(*world_, std::vector<eng::ads::TestNetwork*>{&eng::ads::TestA(), &eng::ads::TestB()});
    MoreSettings::ApplyInterfaceScale();
    if (window_) {
        pump_ = std::make_unique<eng::EventPump>();
        // Here, a gamepad's motor is the device's.
        rig_->device().SetVibration([this] { return pump_ && pump_->CanRumble(); },
                                    [this](float strength, float seconds) {
                                        if (pump_) pump_->Rumble(strength, seconds);
                                    });
        input_ = std::make_unique<eng::InputRouter>(*world_, DrivingBindings());
        MoreSettings::ApplyKeys();
        // Quitting only sets a flag. The frame in progress is finished, and the loops look at the
        // flag before they start another.
        input_->SetCommands({[this] { window_->SetFullscreen(!window_->fullscreen()); }, [this] { quit_ = true; }});
        rig_->ui()->SetPressedQuery([this](const eng::Object* o) { return input_->IsPressed(o); });
    }
}

GameApp::~GameApp() {
    // Systems end before their world; the last save happens as the autosave ends.
    input_.reset();
    autosave_.reset();
    adOverlay_.reset();
    rig_.reset();
    // The vibration callbacks of the rig's device use the pump, so the pump goes after the rig.
    pump_.reset();
}

// Replays, the autoplay and plain runs load their first scene here. A script run does not: its
// file goes to the runner without this call.
bool GameApp::Start() {
    std::string err;
    if (!world_->LoadSceneNow(options_.startScene, &err)) {
        std::cerr << "truckgame: " << err << "\n";
        return false;
    }
    return true;
}

void GameApp::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // After a quit the remaining frames still run, as bare world steps without polling or
        // drawing to the window, so a caller that asked for 100 frames gets 100.
        if (window_ && !quit_)
            WindowFrame(options_.frameStep);
        else
            Step(options_.frameStep);
    }
}

// The hash is taken after the world has stepped, the same point at which RunReplay takes its own;
// moving one without the other would make the recordings differ. Each frame stores its own dt, so
// a windowed run with uneven frame times can be replayed too. Without a recorder no hash is
// computed.
void GameApp::Step(float dt) {
    world_->Step(dt);
    ++frames_;
    if (!recorder_) return;
    lastHash_ = WorldStateHash(*world_, prefs_);
    recorder_->Frame(dt, lastHash_);
    // Every 600 frames is 10 s of play at the default step of 1/60.
    if (frames_ % 600 == 0) ShowHash("record", false);
}

void GameApp::ShowHash(const char* what, bool last) {
    char line[96];
    // Recording and replay print the same form, so their hashes can be compared by eye. The casts
    // are needed because %llu and %llx want unsigned long long, which uint64_t is not on every
    // platform.
    std::snprintf(line, sizeof line, "%s: %sframe %llu hash %016llx", what, last ? "end at " : "",
                  static_cast<unsigned long long>(frames_), static_cast<unsigned long long>(lastHash_));
    std::cout << line << "\n";
}

void GameApp::Record(const std::string& command) {
    // During a replay there is no recorder, as --replay refuses --record, so commands that are
    // played back are not recorded again.
    if (recorder_) recorder_->Command(command);
}

namespace {
// A path a replay finds the same object by; quoted when it has blanks.
std::string PathArg(const eng::Object* o) { return eng::Json(o->Path()).dump(); }
std::string NumberArg(float v) {
    char buf[32];
    // Nine significant digits bring any float back exactly when read: 0.1f is written as
    // 0.100000001. Fewer could change a save value in the replay, and the hash with it.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
}  // namespace

// Works through the recorded entries in order. Events, screen sizes and commands take effect
// between frames, as they did in the recording; each frame entry then steps the world by the
// recorded time and compares the hash. Returns 0 for a match and 1 for a difference, a failed
// command or a scene that did not load.
int GameApp::RunReplay() {
    if (!Start()) return 1;
    // A run recorded in a window had the input router; a replay needs the same systems.
    bool windowed = false;
    // Only WindowFrame records screen entries, and it writes one ahead of a frame's events, so
    // finding one shows that the run had a window. The router made for it is what lets the event
    // and screen cases below use input_ without a check.
    for (const ReplayEntry& e : replay_.entries) windowed = windowed || e.kind == ReplayEntry::Kind::Screen;
    if (windowed && !input_) {
        input_ = std::make_unique<eng::InputRouter>(*world_, DrivingBindings());
        MoreSettings::ApplyKeys();
    }
    std::ostringstream discard;
    ScenarioRunner runner(*this, discard);
    uint64_t firstMismatch = 0;
    for (const ReplayEntry& e : replay_.entries) {
        if (quit_ || firstMismatch) break;  // what follows a difference says nothing more
        switch (e.kind) {
            case ReplayEntry::Kind::Event: input_->Handle(e.event); break;
            case ReplayEntry::Kind::Screen: input_->SetScreen({e.width, e.height}, e.scale); break;
            case ReplayEntry::Kind::Command:
                // What the runner prints is kept back and emptied before each command, so a
                // failure shows the output of that command alone.
                discard.str("");
                if (!runner.RunText(e.command, "replay").ok()) {
                    std::cout << "replay: the recorded command \"" << e.command << "\" did not run: " << discard.str();
                    return 1;
                }
                break;
            case ReplayEntry::Kind::Frame:
                if (window_) {
                    // Live input is not the replay's: only the window's own events count.
                    events_.clear();
                    pump_->Poll(events_);
                    for (const eng::PlatformEvent& p : events_) HandleAppEvent(p);
                }
                // Steps the world directly instead of through Step, since the time comes from the
                // recording and there is nothing to record.
                world_->Step(e.dt);
                if (window_) window_->Swap();
                ++frames_;
                lastHash_ = WorldStateHash(*world_, prefs_);
                if (lastHash_ != e.hash && firstMismatch == 0) {
                    firstMismatch = frames_;
                    char line[128];
                    std::snprintf(line, sizeof line, "replay: frame %llu differs from the recording (hash %016llx, recorded %016llx)",
                                  static_cast<unsigned long long>(frames_), static_cast<unsigned long long>(lastHash_),
                                  static_cast<unsigned long long>(e.hash));
                    std::cout << line << "\n";
                }
                if (frames_ % 600 == 0) ShowHash("replay", false);
                break;
        }
    }
    ShowHash("replay", true);
    std::cout << "replay: " << (firstMismatch ? "differs from the recording" : "matches the recording") << "\n";
    return firstMismatch ? 1 : 0;
}

bool GameApp::LoadScene(const std::string& name, std::string& error) {
    // Dumping the name as JSON quotes it, so a name with blanks or quotation marks stays one
    // argument in the recorded command.
    Record("load " + eng::Json(name).dump());
    return world_->LoadSceneNow(name, &error);
}

namespace {
std::string NotAControl(eng::Object* o) { return "\"" + o->Path() + "\" is no control (no button or pointer events)"; }
std::string NotTaking(eng::Object* o) { return "\"" + o->Path() + "\" does not take input now (inactive, disabled or not interactable)"; }
}  // namespace

bool GameApp::IsControl(eng::Object* o) { return o->GetComponent<eng::Button>() || o->GetComponent<eng::PointerEvents>(); }

bool GameApp::Click(eng::Object* o, std::string& error) {
    Record("press " + PathArg(o));
    auto* button = o->GetComponent<eng::Button>();
    auto* pointer = o->GetComponent<eng::PointerEvents>();
    if (!button && !pointer) {
        error = NotAControl(o);
        return false;
    }
    // An object may have both components: it then gets pointer down, pointer up and the button
    // press, and one of them taking it is enough. Each call stands to the left of ||, so it runs
    // even when an earlier one took; the other way round, an accepted down would skip its up.
    bool took = false;
    if (pointer) took = pointer->PointerDown();
    if (pointer) took = pointer->PointerUp() || took;
    if (button) took = button->Press() || took;
    if (!took) error = NotTaking(o);
    return took;
}

// Only the press is sent; the control stays down until Release is called for it.
bool GameApp::Hold(eng::Object* o, std::string& error) {
    Record("hold " + PathArg(o));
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
    Record("release " + PathArg(o));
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
void GameApp::SetPrefInt(const std::string& key, int v) {
    Record("setpref int " + eng::Json(key).dump() + " " + std::to_string(v));
    prefs_->SetInt(key, v);
}
void GameApp::SetPrefFloat(const std::string& key, float v) {
    Record("setpref float " + eng::Json(key).dump() + " " + NumberArg(v));
    prefs_->SetFloat(key, v);
}
bool GameApp::HasPref(const std::string& kind, const std::string& key) {
    // Any kind other than "int" is looked up among the floats.
    return kind == "int" ? prefs_->HasInt(key) : prefs_->HasFloat(key);
}

bool GameApp::Screenshot(const std::string& file, std::string& error) {
    eng::RenderSystem* render = rig_->render();
    if (!render) {
        error = "screenshots need a window (run without --headless)";
        return false;
    }
    // "{size}" in the name is the window's size, so one scenario serves every size.
    std::string name = file;
    // With the default window "shot-{size}.png" becomes "shot-1280x720.png". The 6 is the length
    // of the placeholder, and only its first occurrence is replaced.
    if (const size_t at = name.find("{size}"); at != std::string::npos)
        name.replace(at, 6, std::to_string(options_.width) + "x" + std::to_string(options_.height));
    const std::filesystem::path parent = std::filesystem::path(name).parent_path();
    std::error_code ec;
    // An error here is not looked at, since a missing folder makes the save below fail and that is
    // reported.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!render->Screenshot(name)) {
        error = "cannot write the screenshot " + name;
        return false;
    }
    return true;
}

bool GameApp::Key(const std::string& name, bool down, std::string& error) {
    const eng::Key k = eng::KeyFromName(name);
    if (k == eng::Key::Unknown) {
        error = "no key named \"" + name + "\" (A ... Z, Num0 ... Num9, Space, Escape, Up, F11 ...)";
        return false;
    }
    if (!window_) {
        error = "keys need a window (run without --headless)";
        return false;
    }
    // The key only enters the event queue and reaches the game when the next WindowFrame polls it,
    // so a script has to step a frame to see its effect. That poll also records it, which is why
    // this function records no command.
    if (!eng::EventPump::PushKey(k, down)) {
        error = std::string("the window's event queue took no ") + name;
        return false;
    }
    return true;
}

// The modes are tried in a fixed order: replay, autoplay, script, plain frames. Only the first
// that was asked for runs.
int GameApp::RunHeadless() {
    if (!options_.replay.empty()) return RunReplay();
    if (options_.autoplay > 0) {
        // The number of missions is the only setting taken from the command line; speed limit,
        // pauses and timeout keep their defaults.
        AutoplaySettings play;
        play.missions = options_.autoplay;
        return Start() ? RunAutoplay(*this, play, std::cout) : 1;
    }
    if (!options_.script.empty()) {
        ScenarioRunner runner(*this, std::cout);
        return runner.RunFile(options_.script).ok() ? 0 : 1;
    }
    if (!Start()) return 1;
    // A negative count means that --frames was not given, and 600 frames are run instead; 0 runs
    // none.
    StepFrames(options_.frames < 0 ? 600 : options_.frames);
    return 0;
}

// ---------------------------------------------------------------- windowed runs

int GameApp::Run() {
    // Holds what went wrong in the constructor: an unreadable recording, bad saves in it, or a
    // record file that did not open. Nothing has been stepped yet.
    if (!replayError_.empty()) {
        std::cerr << "truckgame: " << replayError_ << "\n";
        return 2;
    }
    const int code = RunChosen();
    if (recorder_) ShowHash("record", true);
    return code;
}

int GameApp::RunChosen() {
    if (window_) return RunWindowed();
    if (options_.headless) return RunHeadless();
    // From here on a window was wanted but could not be made. A screenshot cannot do without one,
    // so that run fails, while the others go on headless.
    if (!options_.screenshot.empty()) {
        std::cerr << "truckgame: cannot take a screenshot: " << windowError_ << "\n";
        return 1;
    }
    std::cerr << "truckgame: " << windowError_ << "; running headless instead\n";
    // With nothing else asked for, the game plays itself: five missions by the autopilot.
    if (options_.script.empty() && options_.frames < 0 && options_.autoplay <= 0) {
        options_.autoplay = 5;
        // With a recorder the step stays as it is, because the recording's header was already
        // written with it in the constructor.
        if (!options_.frameStepGiven && !recorder_) options_.frameStep = kAutoplayFrameStep;
    }
    return RunHeadless();
}

int GameApp::RunWindowed() {
    int code = 0;
    if (!options_.replay.empty()) {
        code = RunReplay();
    } else if (!options_.script.empty()) {
        ScenarioRunner runner(*this, std::cout);
        code = runner.RunFile(options_.script).ok() ? 0 : 1;
    } else if (!Start()) {
        return 1;
    } else if (options_.frames >= 0) {
        StepFrames(options_.frames);
    } else {
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        while (!quit_) {
            const Clock::time_point start = Clock::now();
            // The time passed on runs from the start of the previous frame to the start of this
            // one, so sleeping and waiting for the display are included. The first frame gets
            // almost 0.
            WindowFrame(std::chrono::duration<float>(start - last).count());
            last = start;
            // Minimised, it idles; without vsync it waits out the rest of the target frame time.
            const int target = eng::QualitySettings::Get().targetFrameRate;
            // The wait is measured from the frame's start, so the work done counts towards it: at
            // a target of 60 the next frame begins 16666 microseconds after this one began, or at
            // once when the work took longer.
            if (hidden_)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            else if (!options_.vsync && target > 0)
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / target));
        }
    }
    // Taken after the chosen mode has ended, so it shows the last frame of a script, a replay or a
    // counted run alike.
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!Screenshot(options_.screenshot, error)) {
            std::cerr << "truckgame: " << error << "\n";
            return 1;
        }
    }
    autosave_->Flush();
    return code;
}

namespace {
// While a video covers the screen, keys and gamepad buttons do not reach the game under it
// (the window's own shortcuts still work; releases still land).
bool KeptFromTheGame(const eng::PlatformEvent& e) {
    if (e.type == eng::PlatformEventType::ControllerButtonDown) return true;
    // Everything but a key press passes, so pointer events and releases still reach the router.
    if (e.type != eng::PlatformEventType::KeyDown) return false;
    const eng::Key k = e.key.key;
    const bool ctrl = e.key.modifiers & eng::kModCtrl, alt = e.key.modifiers & eng::kModAlt;
    // F11, Alt+Enter and Ctrl+Q pass. Enter without Alt, or Q without Ctrl, is kept back.
    return !(k == eng::Key::F11 || (alt && k == eng::Key::Enter) || (ctrl && k == eng::Key::Q));
}
}  // namespace

// The screen size goes to the router before the events, so pointer positions are read against the
// current size. The recorder receives the same sequence, size, events and then the frame from
// Step, and RunReplay depends on that order.
void GameApp::WindowFrame(float dt) {
    const glm::ivec2 drawable = window_->drawableSize();
    input_->SetScreen(drawable, window_->pixelScale());
    if (recorder_) recorder_->Screen(drawable.x, drawable.y, window_->pixelScale());
    events_.clear();
    pump_->Poll(events_);
    for (const eng::PlatformEvent& e : events_) {
        HandleAppEvent(e);
        if (recorder_) recorder_->Event(e);
        if (adOverlay_->showing() && KeptFromTheGame(e)) continue;
        input_->Handle(e);
    }
    Step(dt);
    window_->Swap();
}

void GameApp::PauseDriving() {
    // Only a mission being driven: a panel already open has paused the world itself.
    if (world_->time().timeScale != 1) return;
    // Goes through the pause button, as a player would, and only while it is shown; a scene
    // without the button, such as a menu, is left alone.
    if (eng::Object* pause = ReferencedObject(*world_, "UIWorld", "btnPause"))
        if (auto* button = pause->GetComponent<eng::Button>(); button && pause->activeInHierarchy()) button->Press();
}

void GameApp::HandleAppEvent(const eng::PlatformEvent& e) {
    using T = eng::PlatformEventType;
    if (e.type == T::WindowHidden || e.type == T::WindowShown) hidden_ = e.type == T::WindowHidden;
    switch (e.type) {
        case T::Quit:
        case T::WindowCloseRequested:
        // Quitting falls through to the cases below, so the saves are also written when the window
        // closes. As quit_ is already set by then, the driving is not paused.
        case T::AppTerminating: quit_ = true; [[fallthrough]];
        // The player may not come back: what is unsaved is written now.
        case T::WindowFocusLost:
        case T::WindowHidden:
        case T::AppWillEnterBackground:
        case T::AppDidEnterBackground:
            autosave_->Flush();
            if (!quit_ && MoreSettings::PauseInBackground()) PauseDriving();
            break;
        default: break;
    }
}

}  // namespace app
